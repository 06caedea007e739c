// The pick dialog of posted shipments: only posted ones are offered, however the dialog was
// left; the customer filter narrows them; typing finds the start of the number case-sensitively
// and drops a character that matches nothing; Cancel gives nothing back.

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "SalesFixture.h"
#include "core/ModalScript.h"
#include "sales/ShipmentSearchForm.h"

using namespace sales_test;

namespace {

class ShipmentSearchTest : public SalesFixture {
protected:
    void SetUp() override
    {
        SalesFixture::SetUp();
        db().exec(
            "INSERT INTO Shipment (ShipmentID, OrderNo, CustomerID, Posted) VALUES"
            " (1, '0011', 10000, 1), (2, '0012', 10003, 1), (3, '0013', 10000, 0), (4, 'A021', 10003, 1);");
    }
    static QStringList offered(TfrmShipmentSearch& p)
    {
        QStringList numbers;
        for (int row = 0; row < p.documents.recordCount(); ++row)
            numbers << p.documents.record(row).asString("OrderNo") + " " +
                           p.documents.record(row).asString("CustomerName");
        return numbers;
    }
};

TEST_F(ShipmentSearchTest, OffersThePostedShipmentsFilteredAndSearchedByNumber)
{
    QLineEdit box;
    testing_support::ModalScript first;
    first.then<TfrmShipmentSearch>("frmShipmentSearch", [&](TfrmShipmentSearch& p) {
        EXPECT_EQ(offered(p), (QStringList{"0011 Toko Makmur", "0012 Yayasan", "A021 Yayasan"}));
        EXPECT_EQ(p.cboParty->count(), 2);
        p.setCustomerFilter(10003);
        EXPECT_EQ(offered(p), (QStringList{"0012 Yayasan", "A021 Yayasan"}));
        p.btnCancel->click();
    });
    EXPECT_EQ(sales::pickPostedShipment(&box, 0), std::nullopt);
    EXPECT_TRUE(first.done());

    testing_support::ModalScript second;
    second.then<TfrmShipmentSearch>("frmShipmentSearch", [&](TfrmShipmentSearch& p) {
        EXPECT_EQ(offered(p).size(), 3);  // the filter is gone
        EXPECT_EQ(p.cboParty->currentIndex(), -1);
        EXPECT_EQ(p.ShipmentID(), 2);  // the return's shipment
        QSignalSpy beeps(&p, &ui::PickDialog::nothingFound);
        QTest::keyClicks(p.editFind, "a");  // case-sensitive: nothing starts with "a"
        EXPECT_EQ(p.editFind->text(), "");
        EXPECT_EQ(beeps.count(), 1);
        QTest::keyClicks(p.editFind, "A0");
        EXPECT_EQ(p.ShipmentID(), 4);
        p.btnOK->click();
    });
    EXPECT_EQ(sales::pickPostedShipment(&box, 2), std::optional<qint64>(4));
    EXPECT_TRUE(second.done());
}

}  // namespace
