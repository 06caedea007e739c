// Keys typed fast into the sales editors' item cells and customer box: the first key opens the
// picker, and every key typed behind it, still on its way to the editor's window, reaches the
// picker's search box whole, as do the keys typed once the picker shows.

#include <QApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "SalesFixture.h"
#include "receivables/ARInvoiceForm.h"
#include "receivables/ReceivablesModule.h"
#include "sales/SalesOrderForm.h"
#include "sales/ShipmentForm.h"
#include "support/TestSupport.h"

using namespace sales_test;

namespace {

using Editor = std::unique_ptr<ui::RecordEditor>;

class SalesTypedKeysTest : public SalesFixture {
protected:
    void SetUp() override
    {
        SalesFixture::SetUp();
        receivables::registerReceivablesWindows();
    }
};

TEST_F(SalesTypedKeysTest, EveryKeyTypedFastReachesThePickerWhole)
{
    const auto itemCell = [](int column) {
        return [column](ui::RecordEditor& w) -> QWidget* {
            w.focusLines(column, true);
            return QApplication::focusWidget();
        };
    };
    const struct {
        const char* where;
        std::function<Editor()> open;
        std::function<QWidget*(ui::RecordEditor&)> focus;   // where the keys go
        const char* fast;    // typed before the picker shows
        const char* later;   // typed into the picker once it shows
        const char* picker;
        const char* box;
        const char* field;   // what the chosen row sets
        qint64 chosen;
    } cases[] = {
        {"order line", newDocument<TfrmSalesOrder>(true), itemCell(TfrmSalesOrder::ItemNoColumn), "1003", "",
         "frmItemSoldSearch", "editFindItemNo", "ItemID", 10002},
        {"shipment line", newDocument<TfrmShipment>(true), itemCell(TfrmShipment::ItemNoColumn), "10", "02",
         "frmItemSoldSearch", "editFindItemNo", "ItemID", 10001},
        {"invoice line", newDocument<TfrmARInvoice>(true), itemCell(TfrmARInvoice::ItemNoColumn), "1003", "",
         "frmItemSoldSearch", "editFindItemNo", "ItemID", 10002},
        {"order's customer box", newDocument<TfrmSalesOrder>(false),
         [](ui::RecordEditor& w) -> QWidget* {
             QWidget* box = static_cast<TfrmSalesOrder&>(w).editCustomerNo;
             box->setFocus();
             return box;
         },
         "1004", "", "frmCustomerSearch", "editFindCustomerNo", "CustomerID", 10003},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        Editor w = c.open();
        const QString searched = testing_support::typeIntoPicker(
            w.get(), [&] { return c.focus(*w); }, c.fast, c.later, c.picker, c.box);
        EXPECT_EQ(searched, QString(c.fast) + c.later);
        db::Dataset& chosenIn = QString(c.field) == "ItemID" ? static_cast<db::Dataset&>(*w->lines()) : w->header();
        EXPECT_EQ(chosenIn.asInt(c.field), c.chosen);
        EXPECT_TRUE(prompter.messages.empty()) << messageTexts().join('\n').toStdString();
        w->buffer().cancel();
    }
}

}  // namespace
