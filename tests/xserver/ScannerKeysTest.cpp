// Keys typed as a barcode scanner types them (a key a millisecond, then Enter) into every kind of
// picker opener, through a real X server with a window manager (scripts/with-x-server.sh): the
// first key opens the picker while the rest are on their way to the editor's window or follow
// before the window manager gives the picker the keyboard. Every key reaches the picker's search
// box, Enter acts after them, and the row picked is the one typed, every time.

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTableView>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "bank/BankFixture.h"
#include "bank/BankVoucher.h"
#include "bank/BankVoucherForm.h"
#include "purchasing/PurchaseOrderForm.h"
#include "purchasing/PurchasingFixture.h"
#include "purchasing/VendorItemForm.h"
#include "receivables/ARInvoiceForm.h"
#include "receivables/ReceivablesModule.h"
#include "sales/SalesFixture.h"
#include "sales/SalesOrderForm.h"

namespace {

using Editor = std::unique_ptr<ui::RecordEditor>;

constexpr int Runs = 5;   // each opener, each time a fresh editor

struct Case {
    const char* where;
    std::function<Editor()> open;
    std::function<QWidget*(ui::RecordEditor&)> focus;   // where the keys go
    const char* typed;
    std::function<qint64(ui::RecordEditor&)> picked;
    qint64 expected;
};

// Types `keys` and Enter into the window that has the keyboard, through the X server, and
// waits until they are all typed, no dialog is open and `handled` holds. xdotool can end before
// the X server has passed its keys on, so its end alone does not say the keys were handled.
void scan(const QString& keys, const std::function<bool()>& handled)
{
    QProcess xdotool;
    // A carriage return is typed as the Return key, in the same stream as the text.
    xdotool.start(QStringLiteral("xdotool"),
                  {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("1"), keys + QLatin1Char('\r')});
    ASSERT_TRUE(xdotool.waitForStarted(5000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return xdotool.state() == QProcess::NotRunning && !QApplication::activeModalWidget() && handled(); },
        10000));
    EXPECT_EQ(xdotool.exitCode(), 0) << xdotool.readAllStandardError().toStdString();
}

void runCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        for (int run = 0; run < Runs; ++run) {
            Editor w = c.open();
            w->show();
            w->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
            QWidget* target = c.focus(*w);
            ASSERT_TRUE(target && QTest::qWaitFor([&] { return target->hasFocus(); }, 5000));
            ASSERT_EQ(c.picked(*w), 0) << "run " << run;   // so that a pick shows the keys were handled
            scan(QString::fromLatin1(c.typed), [&] { return c.picked(*w) != 0; });
            EXPECT_EQ(c.picked(*w), c.expected) << "run " << run << ", typed " << c.typed;
            w->buffer().cancel();
        }
    }
}

std::function<QWidget*(ui::RecordEditor&)> box(QLineEdit* (*edit)(ui::RecordEditor&))
{
    return [edit](ui::RecordEditor& w) -> QWidget* {
        QLineEdit* e = edit(w);
        e->setFocus();
        return e;
    };
}

std::function<QWidget*(ui::RecordEditor&)> lineCell(int column)
{
    return [column](ui::RecordEditor& w) -> QWidget* {
        w.focusLines(column, true);
        return QApplication::focusWidget();
    };
}

std::function<qint64(ui::RecordEditor&)> header(const char* field)
{
    return [field](ui::RecordEditor& w) { return w.header().asInt(QString::fromLatin1(field)); };
}

std::function<qint64(ui::RecordEditor&)> line(const char* field)
{
    return [field](ui::RecordEditor& w) { return w.lines()->asInt(QString::fromLatin1(field)); };
}

// Customers and sold items are numbered 1001 to 1005: a key lost on the way picks another.
class SalesScannerKeysTest : public sales_test::SalesFixture {
protected:
    void SetUp() override
    {
        SalesFixture::SetUp();
        receivables::registerReceivablesWindows();
    }
};

TEST_F(SalesScannerKeysTest, TheScannedCustomerAndItemArePicked)
{
    runCases({
        {"order's customer box", newDocument<TfrmSalesOrder>(false),
         box([](ui::RecordEditor& w) { return static_cast<TfrmSalesOrder&>(w).editCustomerNo; }), "1004",
         header("CustomerID"), 10003},
        {"order line's item", newDocument<TfrmSalesOrder>(true), lineCell(TfrmSalesOrder::ItemNoColumn), "1003",
         line("ItemID"), 10002},
        {"invoice line's item", newDocument<TfrmARInvoice>(true), lineCell(TfrmARInvoice::ItemNoColumn), "1002",
         line("ItemID"), 10001},
    });
    EXPECT_TRUE(prompter.messages.empty()) << messageTexts().join('\n').toStdString();
}

// Vendors 7001 and 7002, and Sinar's vendor items 1001 and 1002.
class PurchaseScannerKeysTest : public purchasing_test::PurchasingFixture {
protected:
    void SetUp() override
    {
        PurchasingFixture::SetUp();
        db().exec(
            "INSERT INTO Warehse (WarehouseID, WarehouseName) VALUES (1, 'Pusat');"
            "INSERT INTO Vendor (VendorID, VendorNo, VendorName, CurrencyID, Suspended) VALUES"
            " (20, '7001', 'Maju', 1, 0), (21, '7002', 'Mundur', 1, 0);"
            "INSERT INTO VendItem (VItemID, VItemNo, VItemDescription, VCost, VendorID, ItemID, QtyPerVItem,"
            " Suspended) VALUES (8, '1001', 'Tepung karung', 10000, 7, 10000, 1, 0),"
            " (9, '1002', 'Tepung sak', 10000, 7, 10000, 1, 0)");
    }
    std::function<Editor()> newOrder(bool withVendor)
    {
        return [this, withVendor] {
            auto w = std::make_unique<TfrmPurchaseOrder>(db());
            w->openNew();
            if (withVendor) w->header().setValue("VendorID", 7);
            return Editor(std::move(w));
        };
    }
    std::function<Editor()> newVendorItem()
    {
        return [this] {
            auto w = std::make_unique<TfrmVendorItem>(db());
            w->openNew();
            return Editor(std::move(w));
        };
    }
};

TEST_F(PurchaseScannerKeysTest, TheScannedVendorAndItemsArePicked)
{
    runCases({
        {"order's vendor box", newOrder(false),
         box([](ui::RecordEditor& w) { return static_cast<TfrmPurchaseOrder&>(w).editVendorNo; }), "7002",
         header("VendorID"), 21},
        {"order line's vendor item", newOrder(true), lineCell(TfrmPurchaseOrder::VItemNoColumn), "1002",
         line("VItemID"), 9},
        {"vendor item's item box", newVendorItem(),
         box([](ui::RecordEditor& w) { return static_cast<TfrmVendorItem&>(w).editItemNo; }), "1002",
         header("ItemID"), 10001},
    });
    EXPECT_TRUE(prompter.messages.empty()) << messageTexts().join('\n').toStdString();
}

// Accounts 4100 and 4110.
class BankScannerKeysTest : public bank_test::BankFixture {
protected:
    void SetUp() override
    {
        BankFixture::SetUp();
        db().exec("INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType, Suspended) VALUES"
                  " (10, '4110', 'Penjualan Jasa', 3, 0)");
        addBank(1, QStringLiteral("BCA"), 1, 2);
    }
};

TEST_F(BankScannerKeysTest, TheScannedAccountIsPicked)
{
    const auto newReceipt = [this] {
        auto w = std::make_unique<TfrmBankVoucher>(db(), bank::receiptKind());
        w->openNew();
        w->header().setValue(QStringLiteral("BankID"), 1);
        return Editor(std::move(w));
    };
    runCases({{"receipt line's account", newReceipt, lineCell(0), "4110", line("GLAccountID"), 10}});
    EXPECT_TRUE(prompter.messages.empty()) << messageTexts().join('\n').toStdString();
}

}  // namespace
