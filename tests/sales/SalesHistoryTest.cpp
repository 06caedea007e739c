// The sales history on a real company file: which invoice lines show, their values, the
// printed totals per currency, the filter's bound conditions and its driving table, the
// year/date exclusivity, the export and the jump to the invoice.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QLocale>

#include "core/LookUpsData.h"
#include "core/MainMenu.h"
#include "core/ModalScript.h"
#include "core/ModuleOpener.h"
#include "core/Session.h"
#include "platform/report/PreviewForm.h"
#include "platform/services/Prompter.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"
#include "receivables/ReceivablesFixture.h"
#include "sales/SalesHistoryForm.h"
#include "support/ReportSweep.h"
#include "support/TestDoubles.h"
#include "support/TestSupport.h"

namespace {

QStringList column(db::Dataset& ds, const char* field)
{
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r) out << ds.record(r).asString(QString::fromLatin1(field));
    return out;
}

QStringList texts(const report::Document& doc, const char* item)
{
    return testing_support::printedTexts(doc, QString::fromLatin1(item));
}

class SalesHistoryTest : public receivables_test::ReceivablesFixture {
protected:
    void SetUp() override
    {
        ReceivablesFixture::SetUp();
        // 1: two lines in another currency (Tepung priced per 50 kg sack). 2: a quote in its
        // number and the description, a customer without salesman, rate 0. 3: not posted.
        // 4: deleted. 5: posted without lines.
        db().exec(
            "UPDATE Company SET FiscalYear = 2024;"
            "UPDATE Item SET UnitWgtGross = 50 WHERE ItemID = 10000;"
            "UPDATE Item SET ItemDescription = 'Roti \"Enak\"' WHERE ItemID = 10002;"
            "INSERT INTO Customer (CustomerID, CustomerNo, CustomerName, SalesmanID) VALUES"
            " (10001, '1002', 'Toko Baru', NULL);"
            "INSERT INTO ARInv (ARInvoiceID, InvoiceNo, CustomerID, InvoiceDate, GLPeriod, GLYear, Posted,"
            " ExchangeRate, DeletedAt) VALUES"
            " (1, '1001', 10000, '2024-03-05', 3, 2024, 1, 2.5, NULL),"
            " (2, 'A''1', 10001, '2024-04-10', 4, 2024, 1, 0, NULL),"
            " (3, '1003', 10000, '2024-04-11', 4, 2024, 0, 1, NULL),"
            " (4, '1004', 10000, '2024-04-12', 4, 2024, 1, 1, '2024-04-13 08:00:00'),"
            " (5, '1005', 10000, '2024-02-01', 2, 2024, 1, 1, NULL);"
            "INSERT INTO ARInvDet (ARInvoiceID, Seq, ItemID, Quantity, UnitPrice, UnitCost) VALUES"
            " (1, 1, 10001, 10, 10 * 10000, 4 * 10000), (1, 2, 10000, 100, 20000 * 10000, 150 * 10000),"
            " (2, 1, 10002, 1.5, 3 * 10000, 1.234 * 10000),"
            " (3, 1, 10001, 1, 10000, 0), (4, 1, 10001, 1, 10000, 0);");
        core::Session::current().company().load(db());
        for (const char* table : {"tblCustomer", "tblItem", "tblSalesman"})
            core::dmLookUps().refreshIfOpen(QString::fromLatin1(table));
        sales::registerSalesHistoryWindows();
    }
    void TearDown() override
    {
        TfrmPreview::closeAll();
        for (const char* name : {"frmSalesHistory", "frmSalesHistoryFilter"})
            delete ui::WindowRegistry::instance().find(QString::fromLatin1(name));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ReceivablesFixture::TearDown();
    }

    // The main menu's opening with the filter answered by `choose` then "Filter".
    TfrmSalesHistory* filtered(const std::function<void(TfrmSalesHistoryFilter&)>& choose)
    {
        testing_support::ModalScript script;
        script.then<TfrmSalesHistoryFilter>("frmSalesHistoryFilter", [&](TfrmSalesHistoryFilter& f) {
            choose(f);
            f.btnOK->click();
            if (f.isVisible()) f.reject();
        });
        core::ModuleOpener opener([](const QString&, const QString&) { return true; });
        opener.open(*core::moduleEntry("mnuSalesHistoryClick"));
        EXPECT_TRUE(script.done());
        return ui::WindowRegistry::instance().find<TfrmSalesHistory>(QStringLiteral("frmSalesHistory"));
    }

    static void all(TfrmSalesHistoryFilter& f)
    {
        f.chkYearAll->setChecked(true);
        f.chkPeriodAll->setChecked(true);
    }

    testing_support::TempDir dir;
    services::ScriptedPrompter prompter;
};

TEST_F(SalesHistoryTest, NeutralChoiceShowsPostedLiveLinesWithTheirValues)
{
    TfrmSalesHistory* w = filtered(all);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Histori Penjualan");
    EXPECT_TRUE(w->listStatement().contains("FROM ARInvDet D LEFT OUTER JOIN ARInv I"));
    EXPECT_TRUE(w->listStatement().contains("WHERE I.Posted = 1 AND I.DeletedAt IS NULL\n") ||
                w->listStatement().endsWith("WHERE I.Posted = 1 AND I.DeletedAt IS NULL ORDER BY I.GLYear DESC, "
                                            "I.GLPeriod DESC, I.InvoiceDate DESC, I.InvoiceNo DESC, D.Seq"))
        << w->listStatement().toStdString();
    // Newest period first; the lines of one invoice in their order.
    EXPECT_EQ(column(w->query(), "InvoiceNo"), QStringList({"A'1", "1001", "1001"}));
    EXPECT_EQ(column(w->query(), "Periodppyyyy"), QStringList({"4/2024", "3/2024", "3/2024"}));
    // Rate 0 and 2.5; 100 kg of Tepung is two sacks; cost times quantity in cents.
    struct Row {
        const char* field;
        QStringList values;
    };
    const Row rows[] = {
        {"ExtAmount", {"4.5", "100", "40000"}},
        {"Domestic", {"4.5", "250", "100000"}},
        {"Profit", {"2.65", "210", "85000"}},
        {"FullName", {"", "Andi Wijaya", "Andi Wijaya"}},
    };
    for (const Row& r : rows) EXPECT_EQ(column(w->query(), r.field), r.values) << r.field;
    // The invoice and the line's number name a row: the list reads its rows by page.
    EXPECT_TRUE(w->query().readsByPage());
}

TEST_F(SalesHistoryTest, PrintedListTotalsOnlyWithRows)
{
    TfrmSalesHistory* w = filtered(all);
    ASSERT_NE(w, nullptr);
    const report::Document full = TrptSalesHistory(w->query(), false).render();
    EXPECT_EQ(texts(full, "title"), QStringList{"Histori Penjualan"});
    EXPECT_EQ(texts(full, "totDomestic"), QStringList{"100,254.50"});
    EXPECT_EQ(texts(full, "lblTotal"), QStringList{"Totals:"});
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // No rows: title, headings and footer, no totals.
    w = filtered([](TfrmSalesHistoryFilter& f) { f.editInvoiceNo->setText("none"); });
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->query().recordCount(), 0);
    const report::Document empty = TrptSalesHistory(w->query(), false).render();
    EXPECT_EQ(texts(empty, "title"), QStringList{"Histori Penjualan"});
    EXPECT_EQ(texts(empty, "hdrProfit"), QStringList{"Profit"});
    EXPECT_EQ(texts(empty, "pageNo").size(), 1);
    EXPECT_TRUE(texts(empty, "lblTotal").isEmpty());
    EXPECT_TRUE(texts(empty, "totDomestic").isEmpty());
}

// A line's amount is in its invoice's currency: the printed totals never add a dollar invoice's
// to the rupiah ones, but total each currency on its own line naming it, while the company's
// amounts, the profit and the quantity add up over every row. A rupiah invoice names the
// company's currency, as the editor takes it from its customer, or none (an older file's):
// both are rupiah. Every amount, at the money bound too, and every caption print whole.
TEST_F(SalesHistoryTest, PrintedTotalsKeepEachCurrencyApart)
{
    db().exec(
        "DELETE FROM ARInvDet; DELETE FROM ARInv;"
        "DELETE FROM Currency;"
        "INSERT INTO Currency (CurrencyID, CurrencyName, ExchangeRate, APGLAccountID, APDiscGLAccountID,"
        " ARGLAccountID, ARDiscGLAccountID) VALUES (1, 'Rupiah', 1, 3, 3, 5, 4),"
        " (2, 'Dolar Amerika (USD)', 15000, 3, 3, 5, 4);"
        "UPDATE Company SET DefaultCurrencyID = 1;"
        "UPDATE Customer SET CurrencyID = 1 WHERE CustomerID = 10000;"
        "UPDATE Customer SET CurrencyID = 2 WHERE CustomerID = 10001;"
        "INSERT INTO ARInv (ARInvoiceID, InvoiceNo, CustomerID, InvoiceDate, GLPeriod, GLYear, Posted, CurrencyID,"
        " ExchangeRate, DeletedAt) VALUES"
        " (11, '2001', 10001, '2024-05-02', 5, 2024, 1, 2, 15000, NULL),"
        " (12, '2002', 10000, '2024-05-03', 5, 2024, 1, 1, 1, NULL),"
        " (13, '2003', 10000, '2024-05-04', 5, 2024, 1, NULL, 1, NULL);"
        "INSERT INTO ARInvDet (ARInvoiceID, Seq, ItemID, Quantity, UnitPrice, UnitCost) VALUES"
        " (11, 1, 10001, 5, 25 * 10000, 20000 * 10000),"
        " (12, 1, 10001, 2, 1000000 * 10000, 600000 * 10000),"
        " (13, 1, 10002, 1, 500000 * 10000, 300000 * 10000);");
    core::Session::current().company().load(db());

    TfrmSalesHistory* w = filtered(all);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(column(w->query(), "CurrencyName"), QStringList({"Rupiah", "Rupiah", "Dolar Amerika (USD)"}));
    TrptSalesHistory print(w->query(), false);
    const report::Document doc = print.render();
    // Newest first, so rupiah is met first; its line and the dollars' come under the totals
    // over every row, each amount on its currency's line.
    EXPECT_EQ(texts(doc, "lblTotal"), QStringList({"Totals:", "Total Rupiah:", "Total Dolar Amerika (USD):"}));
    EXPECT_EQ(texts(doc, "totExtAmount"), QStringList({"", "2,500,000.00", "125.00"}));
    EXPECT_EQ(texts(doc, "totQuantity"), QStringList({"8"}));
    EXPECT_EQ(texts(doc, "totDomestic"), QStringList({"4,375,000.00"}));
    EXPECT_EQ(texts(doc, "totProfit"), QStringList({"2,775,000.00"}));
    std::vector<const report::PageItem*> captions, amounts;
    for (const report::PageItem& i : doc.pages.back().items) {
        if (i.name == "lblTotal") captions.push_back(&i);
        if (i.name == "totExtAmount") amounts.push_back(&i);
        EXPECT_NE(i.text, "2,500,125.00") << "dollars added to rupiah";
    }
    ASSERT_EQ(captions.size(), 3u);
    ASSERT_EQ(amounts.size(), 3u);
    for (size_t n = 0; n < 3; ++n) EXPECT_EQ(captions[n]->rect.top(), amounts[n]->rect.top()) << n;
    EXPECT_EQ(testing_support::sweepReport(print), QStringList());
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The two rupiah invoices alone, one naming the company's currency and one none: one currency,
    // one line.
    w = filtered([](TfrmSalesHistoryFilter& f) {
        all(f);
        ui::chooseKey(f.cboCustomer, 10000);
    });
    ASSERT_NE(w, nullptr);
    const report::Document rupiah = TrptSalesHistory(w->query(), false).render();
    EXPECT_EQ(texts(rupiah, "lblTotal"), QStringList{"Totals:"});
    EXPECT_EQ(texts(rupiah, "totExtAmount"), QStringList{"2,500,000.00"});
    EXPECT_EQ(texts(rupiah, "totDomestic"), QStringList{"2,500,000.00"});
}

TEST_F(SalesHistoryTest, FilterBindsEveryChoiceAndPicksTheDrivingTable)
{
    struct Case {
        const char* name;
        std::function<void(TfrmSalesHistoryFilter&)> choose;
        QStringList invoices;
        bool invoiceDriven;
    };
    const Case cases[] = {
        // An invoice without lines shows once the invoice drives the statement.
        {"customer",
         [](auto& f) {
             all(f);
             ui::chooseKey(f.cboCustomer, 10000);
         },
         {"1001", "1001", "1005"},
         true},
        {"year", [](auto& f) { f.editYear->setText("2024"); }, {"A'1", "1001", "1001", "1005"}, true},
        {"invoice number with a quote",
         [](auto& f) {
             all(f);
             f.editInvoiceNo->setText("A'1");
         },
         {"A'1"},
         true},
        {"item",
         [](auto& f) {
             all(f);
             ui::chooseKey(f.cboItem, 10001);
         },
         {"1001"},
         false},
        {"salesman",
         [](auto& f) {
             all(f);
             ui::chooseKey(f.cboSalesman, 1);
         },
         {"1001", "1001"},
         false},
        {"from-date",
         [](auto& f) {
             all(f);
             f.DateFrom = QDate(2024, 4, 1);
             f.editDateFrom->setText("01 Apr 24");
         },
         {"A'1"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmSalesHistory* w = filtered([&](TfrmSalesHistoryFilter& f) { c.choose(f); });
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), "Histori Penjualan (Filter)");
        EXPECT_EQ(column(w->query(), "InvoiceNo"), c.invoices);
        EXPECT_TRUE(w->query().readsByPage()) << "an invoice without lines is still one row";
        EXPECT_EQ(w->listStatement().contains("FROM ARInv I LEFT OUTER JOIN ARInvDet D"), c.invoiceDriven);
        EXPECT_FALSE(w->listStatement().contains("A'1")) << "values are bound";
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(SalesHistoryTest, RefusalsAndTheYearDateExclusivity)
{
    testing_support::ModalScript script;
    script.then<TfrmSalesHistoryFilter>("frmSalesHistoryFilter", [&](TfrmSalesHistoryFilter& f) {
        // First show: the fiscal year, every period.
        EXPECT_FALSE(f.chkYearAll->isChecked());
        EXPECT_EQ(f.editYear->text(), "2024");
        EXPECT_EQ(f.editPeriod->text(), "<All>");
        struct Bad {
            QLineEdit* box;
            QString text;
            QString message;
        };
        const Bad bad[] = {
            {f.editYear, "2024) OR (1=1", "Tahun '2024) OR (1=1' tidak sesuai"},
            {f.editPeriod, "1.5", "Periode '1.5' tidak sesuai"},
            {f.editItem, "9999", "No. Item '9999' tidak ditemukan."},
        };
        for (const Bad& b : bad) {
            SCOPED_TRACE(b.text.toStdString());
            f.btnResetClick();
            if (b.box != f.editYear) all(f);
            // Typed into the box: its "All" is cleared first.
            b.box->setFocus();
            if (b.box == f.editPeriod) f.chkPeriodAll->setChecked(false);
            b.box->setText(b.text);
            emit b.box->textEdited(b.text);
            prompter.messages.clear();
            f.btnOK->click();
            ASSERT_EQ(prompter.messages.size(), 1u);
            EXPECT_TRUE(prompter.messages.back().text.startsWith(b.message)) << prompter.lastText().toStdString();
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(ui::WindowRegistry::instance().find(QStringLiteral("frmSalesHistory")), nullptr);
        }
        f.btnResetClick();
        // The item number follows the item: typed, it chooses; the choice emptied, it empties.
        f.editItem->setText("1002");
        emit f.editItem->textEdited("1002");
        EXPECT_EQ(ui::chosenKey(f.cboItem), 10001);
        f.cboItem->setCurrentIndex(-1);
        EXPECT_EQ(f.editItem->text(), "");
        // A date after a year turns both to "<All>"; typing a year clears the dates.
        f.editYear->setText("2024");
        emit f.editYear->textEdited("2024");
        f.DateFrom = QDate(2024, 4, 1);
        f.editDateFrom->setText("01 Apr 24");
        EXPECT_TRUE(f.chkYearAll->isChecked());
        EXPECT_EQ(f.editYear->text(), "<All>");
        f.editYear->setText("2023");
        emit f.editYear->textEdited("2023");
        EXPECT_FALSE(f.chkYearAll->isChecked());
        EXPECT_FALSE(f.DateFrom.isValid());
        EXPECT_EQ(f.editDateFrom->text(), "");
        f.reject();
    });
    core::ModuleOpener opener([](const QString&, const QString&) { return true; });
    opener.open(*core::moduleEntry("mnuSalesHistoryClick"));
    EXPECT_TRUE(script.done());
}

TEST_F(SalesHistoryTest, ExportAndInvoiceJump)
{
    QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));  // a decimal comma
    TfrmSalesHistory* w = filtered(all);
    ASSERT_NE(w, nullptr);
    for (const char* ext : {"txt", "xls"}) {
        SCOPED_TRACE(ext);
        const QString name = QString::fromStdString(dir.file(std::string("history.") + ext));
        prompter.fileAnswers = {name};
        w->mnuExportClick();
        EXPECT_EQ(prompter.fileRequests.back().fileName, "Histori Penjualan");
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 4);
        const QChar sep = QLatin1String(ext) == QLatin1String("xls") ? QChar('\t') : QChar(',');
        const QStringList head = testing_support::readCsvCells(lines[0], sep);
        EXPECT_EQ(head.size(), 15);
        const QStringList roti = testing_support::readCsvCells(lines[1], sep);
        ASSERT_EQ(roti.size(), 15);
        EXPECT_EQ(roti[6], "Roti \"Enak\"");
        EXPECT_EQ(roti[7], "1.5");
        EXPECT_EQ(roti[14], "");
        EXPECT_TRUE(lines[1].endsWith(sep));
        if (sep == ',') {
            EXPECT_TRUE(lines[1].contains("\"Roti \"\"Enak\"\"\""));
        }
    }
    QLocale::setDefault(QLocale::c());

    // A line opens its invoice; an invoice without lines opens nothing.
    const auto editors = [] {
        int n = 0;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible() && t->inherits("TfrmARInvoice")) ++n;
        return n;
    };
    w->query().first();
    w->mnuInvoiceClick();
    EXPECT_EQ(editors(), 1);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TfrmSalesHistory* byCustomer = filtered([](TfrmSalesHistoryFilter& f) { ui::chooseKey(f.cboCustomer, 10000); });
    ASSERT_NE(byCustomer, nullptr);
    ASSERT_TRUE(byCustomer->query().locate("InvoiceNo", "1005"));
    byCustomer->mnuInvoiceClick();
    EXPECT_EQ(editors(), 1);
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->inherits("TfrmARInvoice")) t->close();
}

}  // namespace

namespace {

// The profit is the home-currency amount less the cost rounded to cents once, from the exact
// product: a cost first rounded to ten-thousandths and then to cents comes out a cent high.
TEST(SalesHistoryValues, TheCostIsRoundedOnceAtTheEnd)
{
    struct Case {
        double quantity, price, rate, cost;
        const char* profit;
    };
    const Case cases[] = {
        {0.5, 10, 1, 1.0099, "4.50"},
        {3, 2, 0, 0.3335, "5.00"},
        {-0.5, 10, 2, 1.0099, "-9.50"},
    };
    for (const Case& c : cases) {
        const sales::HistoryValues v = sales::historyValues(c.quantity, db::Money::fromDouble(c.price), 0, c.rate,
                                                            db::Money::fromDouble(c.cost));
        EXPECT_EQ(QString::number(v.profit.toDouble(), 'f', 2), QString::fromLatin1(c.profit)) << c.cost;
    }
}

}  // namespace
