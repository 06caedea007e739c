// The voucher lists with their filter and find dialogs, and the printed list and voucher.

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

#include "BankFixture.h"
#include "bank/BankBook.h"
#include "bank/BankPostedFilter.h"
#include "bank/BankVoucher.h"
#include "bank/BankVoucherReport.h"
#include "bank/BankVouchersForm.h"
#include "bank/BankVouchersPostForm.h"
#include "bank/BankVouchersReport.h"
#include "core/ModalScript.h"
#include "ledger/PeriodNumberFind.h"
#include "platform/db/Clock.h"
#include "platform/report/Report.h"
#include "platform/services/Prompter.h"
#include "support/TestDoubles.h"
#include "support/TestSupport.h"

using namespace bank_test;

namespace {

// Fixture for the voucher lists. A fixed clock (2024-04-02 14:05:00) makes soft-delete stamps
// predictable, and the list windows are registered so they can be found or created by name.
class BankVouchersFormTest : public BankFixture {
protected:
    void SetUp() override
    {
        BankFixture::SetUp();
        db::Clock::setInstance(&clock);
        db().exec("UPDATE Company SET FiscalYear = 2024");
        core::Session::current().company().load(db());
        addBank(1, "BCA", 1, 2);
        addBank(3, "Mandiri", 1, 2);
        bank::registerBankVoucherLists();
    }
    void TearDown() override
    {
        BankFixture::TearDown();
        // The clock belongs to this fixture and dies with it, so the global instance is cleared
        // rather than left pointing at it.
        db::Clock::setInstance(nullptr);
    }

    // A stored receipt (or payment) of 2024/`period`.
    void voucher(const bank::VoucherKind& kind, int id, const char* number, int period, QVariant bankId, double amount,
                 bool posted = false)
    {
        const std::string t = kind.table.toStdString();
        db().prepare("INSERT INTO " + t + " (" + t + "ID, " + t + "No, GLYear, GLPeriod, " + t + "Date, Description, " +
                     t + "Amount, BankID, Posted, UpdateNo) VALUES (:id, :no, 2024, :p, :d, :desc, :m, :b, :posted, 1)")
            .bind(":id", id)
            .bind(":no", number)
            .bind(":p", period)
            .bind(":d", QDate(2024, period, 10))
            .bind(":desc", QStringLiteral("Voucher %1").arg(number))
            .bind(":m", money(amount))
            .bind(":b", bankId)
            .bind(":posted", posted)
            .exec();
    }
    TfrmBankVouchers* list(const bank::VoucherKind& kind = bank::receiptKind())
    {
        // `findOrCreate` returns the same registered window on later calls, so a test reaches one
        // list instance per kind.
        return ui::WindowRegistry::instance().findOrCreate<TfrmBankVouchers>(kind.listWindow);
    }
    static QStringList shown(TfrmBankVouchers* l)
    {
        QStringList out;
        // Reads the kind's number field from each record in the query's current order, so filters
        // and sorts show up directly.
        for (int r = 0; r < l->query().recordCount(); ++r) out << l->query().record(r).asString(l->kind().numberField);
        return out;
    }
    QStringList messages() const
    {
        QStringList out;
        for (const auto& m : prompter.messages) out << m.text;
        return out;
    }

    db::FixedClock clock{QDateTime(QDate(2024, 4, 2), QTime(14, 5, 0))};
    services::ScriptedPrompter prompter;
};

// ---------------------------------------------------------------------------------------
// The lists

TEST_F(BankVouchersFormTest, TheListsShowLiveVouchersWithABankInTheirColumns)
{
    voucher(bank::receiptKind(), 1, "1001", 3, 1, 1234.5, true);
    // Voucher 2 has no bank and never appears in any list.
    voucher(bank::receiptKind(), 2, "1002", 4, QVariant(), 10);  // without a bank: never listed
    voucher(bank::paymentKind(), 1, "2001", 3, 3, 75);

    for (const bank::VoucherKind* kind : {&bank::receiptKind(), &bank::paymentKind()}) {
        TfrmBankVouchers* l = list(*kind);
        ASSERT_NE(l, nullptr);
        l->show();
        EXPECT_EQ(l->windowTitle(), kind->name);
        QStringList titles, cells;
        QList<int> widths;
        // Hidden columns are skipped, so titles and cells hold only what the user sees.
        for (int c = 0; c < l->model()->columnCount(); ++c) {
            if (l->grid()->isColumnHidden(c)) continue;
            titles << l->model()->headerData(c, Qt::Horizontal).toString();
            cells << l->model()->data(l->model()->index(0, c)).toString();
        }
        const bool receipts = kind == &bank::receiptKind();
        EXPECT_EQ(titles,
                  (QStringList{"Periode", kind->listNumberCaption, "Tanggal", "Bank/Kas", "Deskripsi", "Jumlah"}));
        // The row is shown formatted: the period as "3/2024", the date as "10 Mar 24", and amounts
        // with a thousands separator and two decimals (1234.5 → "1,234.50").
        const QStringList expected =
            receipts ? QStringList{"3/2024", "1001", "10 Mar 24", "BCA", "Voucher 1001", "1,234.50"}
                     : QStringList{"3/2024", "2001", "10 Mar 24", "Mandiri", "Voucher 2001", "75.00"};
        EXPECT_EQ(cells, expected);
        // Receipts carry one extra hidden "Posting" column, so their model has 7 columns against
        // the payments' 6.
        EXPECT_EQ(l->model()->columnCount(), receipts ? 7 : 6);  // the receipts' hidden "Posting"
        EXPECT_EQ(l->query().recordCount(), 1);
        EXPECT_FALSE(l->findChild<QAction*>("mnuPost")->isVisible());
        EXPECT_TRUE(l->mnuPrintVoucher->isVisible());
        EXPECT_EQ(l->mnuPrintVoucher->text(), "Cetak &" + kind->name + "...");
    }
}

TEST_F(BankVouchersFormTest, DeleteAsksFirstAndKeepsTheLedgerLineAndTheNumberSortsAsText)
{
    const bank::VoucherKind& k = bank::receiptKind();
    // Numbers 9999 and 10000 are used because they sort differently as text and as integers.
    voucher(k, 1, "9999", 3, 1, 10);
    voucher(k, 2, "10000", 3, 1, 20);
    // Voucher 1 is posted first so the test can show that deleting it leaves its ledger line in
    // place.
    bank::VoucherPosting(db(), k).post(1);  // saved by the entry window: posted with its ledger line
    const QStringList ledger = testing_support::rowsAsText(db(), {"SELECT GLAccountID, Amount, ChequeID FROM GLHist"});
    ASSERT_EQ(ledger.size(), 1);

    TfrmBankVouchers* l = list();
    l->mnuSortJVno->trigger();
    // The number is sorted as text: "10000" precedes "9999" because '1' < '9'.
    EXPECT_EQ(shown(l), (QStringList{"10000", "9999"}));
    EXPECT_EQ(l->query().order(), "ORDER BY BankInNo");

    // Under a filter: the posted voucher is asked about, Cancel keeps it, OK marks it deleted.
    auto* filter = ui::WindowRegistry::instance().findOrCreate<bank::BankPostedFilterDialog>("frmBankInFilter");
    // The filter dialog runs modally inside the menu action, so its input is queued to run once
    // its event loop starts. `trigger()` returns only after OK closes it.
    QTimer::singleShot(0, [filter] {
        filter->setBankID(1);
        filter->btnOK->click();
    });
    l->findChild<QAction*>("mnuFilter")->trigger();
    ASSERT_TRUE(l->filterChecked());
    // The current record must be 9999 for Delete to act on it.
    l->query().locate("BankInNo", QString("9999"));
    prompter.answers = {services::mrCancel};
    l->findChild<QAction*>("mnuDelete")->trigger();
    EXPECT_EQ(messages(), QStringList{"Hapus Pemasukkan '9999'?"});
    EXPECT_EQ(shown(l), (QStringList{"10000", "9999"}));
    prompter.answers = {services::mrOk};
    l->findChild<QAction*>("mnuDelete")->trigger();
    EXPECT_EQ(shown(l), QStringList{"10000"});
    // Delete only stamps DeletedAt from the fixed clock; Posted stays 1, the GLHist line is
    // unchanged, and the bank book for account 2 still lists one row.
    EXPECT_EQ(testing_support::rowsAsText(db(), {"SELECT DeletedAt, Posted FROM BankIn WHERE BankInID = 1"}),
              QStringList{"2024-04-02 14:05:00|1"});
    EXPECT_EQ(testing_support::rowsAsText(db(), {"SELECT GLAccountID, Amount, ChequeID FROM GLHist"}), ledger);
    EXPECT_EQ(bank::BankBook(db()).rows(2).size(), 1u);
}

TEST_F(BankVouchersFormTest, ClosingOffersThePostingOnlyWhileVouchersWait)
{
    voucher(bank::paymentKind(), 1, "2001", 3, 1, 10, true);
    TfrmBankVouchers* l = list(bank::paymentKind());
    l->show();
    {
        // With only posted vouchers, closing the list opens no dialog; `stalled()` would report
        // one left waiting.
        testing_support::ModalScript none;
        l->close();
        EXPECT_FALSE(none.stalled());
    }
    EXPECT_TRUE(prompter.messages.empty());

    // An unposted voucher makes closing the list offer the posting dialog, which counts it as 1
    // posting.
    voucher(bank::paymentKind(), 2, "2002", 3, 1, 0);  // no lines, amount 0: balanced
    l->show();
    testing_support::ModalScript script;
    script.then<TfrmBankVouchersPost>("frmBankOutPost", [](TfrmBankVouchersPost& d) {
        EXPECT_EQ(d.lblRecordCount->text(), "1 posting Bank/Kas Keluar");
        d.btnCancel->click();
    });
    l->close();
    // `done()` is true only if the scripted dialog actually appeared and was handled.
    EXPECT_TRUE(script.done()) << script.pending().join(',').toStdString();
}

// ---------------------------------------------------------------------------------------
// Filter and find

TEST_F(BankVouchersFormTest, TheFilterChoosesByBankAndPostingState)
{
    const bank::VoucherKind& k = bank::receiptKind();
    voucher(k, 1, "1001", 3, 1, 10, true);
    voucher(k, 2, "1002", 3, 1, 10);
    voucher(k, 3, "1003", 3, 3, 10, true);
    voucher(k, 4, "1004", 3, 3, 10);
    TfrmBankVouchers* l = list();
    // Sorting by period ascending keeps the expected rows in voucher order, because all four share
    // period 3.
    l->mnuSortPeriodAscending->trigger();
    auto* filter = ui::WindowRegistry::instance().findOrCreate<bank::BankPostedFilterDialog>("frmBankInFilter");
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->windowTitle(), "Filter Bank/Kas Masuk");

    struct Case {
        qint64 bank;
        QRadioButton* posted;
        bool reset;
        QString condition;
        QStringList rows;
    };
    // Each condition ANDs the chosen parts before the permanent `DeletedAt IS NULL`. An unset bank
    // (0) or "all" adds no clause. Reset drops everything but the deleted filter and clears the
    // "(Filter)" title.
    const Case cases[] = {
        {1, filter->rbPostedAll, false, "WHERE (BO.BankID = :fBankID) AND (BO.DeletedAt IS NULL)", {"1001", "1002"}},
        {0, filter->rbPostedYes, false, "WHERE (BO.Posted = 1) AND (BO.DeletedAt IS NULL)", {"1001", "1003"}},
        {0, filter->rbPostedNo, false, "WHERE (BO.Posted <> 1) AND (BO.DeletedAt IS NULL)", {"1002", "1004"}},
        {3,
         filter->rbPostedNo,
         false,
         "WHERE (BO.BankID = :fBankID) AND (BO.Posted <> 1) AND (BO.DeletedAt IS NULL)",
         {"1004"}},
        {3, filter->rbPostedYes, true, "WHERE BO.DeletedAt IS NULL", {"1001", "1002", "1003", "1004"}},
    };
    for (const Case& c : cases) {
        QTimer::singleShot(0, [filter, c] {
            filter->setBankID(c.bank);
            c.posted->setChecked(true);
            if (c.reset) filter->btnReset->click();
            filter->btnOK->click();
        });
        l->findChild<QAction*>("mnuFilter")->trigger();
        const bool filtered = !c.reset;
        EXPECT_EQ(l->query().condition(), c.condition);
        EXPECT_EQ(shown(l), c.rows) << c.condition.toStdString();
        EXPECT_EQ(l->filterChecked(), filtered);
        EXPECT_EQ(l->windowTitle(), filtered ? "Bank/Kas Masuk (Filter)" : "Bank/Kas Masuk");
    }

    // "Batal" puts back the choices the dialog was shown with and leaves the list alone.
    QTimer::singleShot(0, [filter] {
        filter->setBankID(1);
        filter->rbPostedYes->setChecked(true);
        filter->btnOK->click();
    });
    l->findChild<QAction*>("mnuFilter")->trigger();
    QTimer::singleShot(0, [filter] {
        filter->setBankID(3);
        filter->rbPostedNo->setChecked(true);
        filter->btnCancel->click();
    });
    l->findChild<QAction*>("mnuFilter")->trigger();
    // After Cancel the dialog shows the confirmed choices again, and the list still holds only
    // posted bank-1 vouchers.
    EXPECT_EQ(filter->BankID(), 1);
    EXPECT_TRUE(filter->rbPostedYes->isChecked());
    EXPECT_EQ(shown(l), QStringList{"1001"});
}

TEST_F(BankVouchersFormTest, TheFindSearchesNumberAndPeriodOnTheListedRows)
{
    const bank::VoucherKind& k = bank::paymentKind();
    voucher(k, 1, "1001", 3, 1, 10);
    voucher(k, 2, "1002", 4, 1, 10);
    voucher(k, 3, "1003", 4, 1, 10);
    TfrmBankVouchers* l = list(k);
    auto* find = ui::WindowRegistry::instance().findOrCreate<ledger::PeriodNumberFindDialog>("frmBankOutFind");
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->windowTitle(), "Cari Bank/Kas");
    EXPECT_EQ(find->numberEdit()->objectName(), "editJV");

    struct Case {
        QString number, period;
        int found;        // the voucher the list stands on after closing; 0 = the dialog stays open
        QString message;  // the refusal, or empty
        QLineEdit* (ledger::PeriodNumberFindDialog::*selected)() const = nullptr;
    };
    // `found` is the BankOutID the list must stand on after OK; 0 means the dialog refuses and
    // stays open. `selected` names the field whose text is selected for retyping after a refusal.
    const Case cases[] = {
        {"1001", "03/2024", 1, {}},
        {"1001", "04/2024", 0, "Bank/Kas '1001' tidak ditemukan pada periode '04/2024'",
         &ledger::PeriodNumberFindDialog::numberEdit},
        {"1002", "00/2024", 2, {}},  // period 0: the number alone
        {"9999", "", 0, "Bank/Kas '9999' tidak ditemukan", &ledger::PeriodNumberFindDialog::numberEdit},
        {"", "04/2024", 3, {}},  // the period's first row in the list's order (newest first)
        {"", "05/2024", 0, "Tidak ada Bank/Kas pada periode '05/2024'", &ledger::PeriodNumberFindDialog::periodEdit},
        {"", "", 1, {}},  // nothing typed: nothing searched, the dialog closes
    };
    for (const Case& c : cases) {
        prompter.messages.clear();
        // Each case starts with the list on voucher 1, so an empty search that changes nothing
        // still shows `found` 1.
        l->query().locate("BankOutID", 1);
        bool stayedOpen = false;
        QString selected;
        // The find dialog runs modally inside `mnuFind`, so the fields are filled and OK clicked
        // from a queued call. The dialog is rejected if OK left it open, so `trigger()` can
        // return.
        QTimer::singleShot(0, [&, find] {
            find->numberEdit()->setText(c.number);
            find->periodEdit()->setText(c.period);
            find->btnOK->click();
            // Visibility right after OK tells whether the search was refused.
            stayedOpen = find->isVisible();
            if (c.selected) selected = (find->*c.selected)()->selectedText();
            if (find->isVisible()) find->reject();
        });
        l->findChild<QAction*>("mnuFind")->trigger();
        const std::string label = (c.number + " " + c.period).toStdString();
        EXPECT_EQ(messages(), c.message.isEmpty() ? QStringList{} : QStringList{c.message}) << label;
        EXPECT_EQ(stayedOpen, c.found == 0) << label;
        if (c.found) {
            EXPECT_EQ(l->currentKey().toInt(), c.found) << label;
        }
        if (c.selected) {
            const bool onNumber = c.selected == &ledger::PeriodNumberFindDialog::numberEdit;
            EXPECT_EQ(selected, onNumber ? c.number : c.period) << label;
        }
        // The number field is empty after every case, whether the dialog closed through OK or
        // through reject.
        EXPECT_TRUE(find->numberEdit()->text().isEmpty()) << label;  // closing empties the fields
    }
}

// ---------------------------------------------------------------------------------------
// Prints

TEST_F(BankVouchersFormTest, TheListPrintHoldsTheFilteredRowsInTheListsOrderAndTheirTotal)
{
    const bank::VoucherKind& k = bank::receiptKind();
    voucher(k, 1, "1001", 3, 1, 10);
    // Vouchers span periods 3–5 and two banks, with amounts chosen to test separators and small
    // decimals.
    voucher(k, 2, "1002", 5, 1, 1234.5);
    voucher(k, 3, "1003", 4, 3, 99);
    voucher(k, 4, "1004", 4, 1, 0.25);
    TfrmBankVouchers* l = list();
    auto* filter = ui::WindowRegistry::instance().findOrCreate<bank::BankPostedFilterDialog>("frmBankInFilter");
    // Filtering on bank 1 leaves 1001, 1002 and 1004.
    QTimer::singleShot(0, [filter] {
        filter->setBankID(1);
        filter->btnOK->click();
    });
    l->findChild<QAction*>("mnuFilter")->trigger();

    // The print receives the list's own statement and bound parameters, so it inherits both the
    // filter and the list's newest-first order.
    TrptBankIns print(db(), l->listStatement(), l->listParameters(), false);
    const report::Page page = print.render().pages.at(0);
    EXPECT_EQ(page.texts("title"), QStringList{"Bank/Kas Masuk"});
    EXPECT_EQ(page.texts("hdrBankInNo"), QStringList{"No. Pemasukkan"});
    // Newest period first: 1002 (5), 1004 (4), 1001 (3). The total is 1234.50 + 0.25 + 10.00 =
    // 1,244.75.
    EXPECT_EQ(page.texts("BankInNo"), (QStringList{"1002", "1004", "1001"}));
    EXPECT_EQ(page.texts("Periodppyyyy"), (QStringList{"5/2024", "4/2024", "3/2024"}));
    EXPECT_EQ(page.texts("BankInAmount"), (QStringList{"1,234.50", "0.25", "10.00"}));
    EXPECT_EQ(page.texts("totBankInAmount"), QStringList{"1,244.75"});
    EXPECT_TRUE(page.hasText("Total:"));
}

TEST_F(BankVouchersFormTest, ThePrintedVoucherShowsItsLinesOrItsHeaderAlone)
{
    // Sub-account 4 ('P9', 'Proyek 9') exists so the second line's third sub-account can be
    // printed with its code and name.
    db().exec("INSERT INTO GLAcSub3 (SubAccountID, SubAccount, SubAccountName) VALUES (4, 'P9', 'Proyek 9')");
    const bank::VoucherKind& k = bank::paymentKind();
    voucher(k, 1, "2001", 3, 3, 150);
    voucher(k, 2, "2002", 4, 1, 80);
    // Lines are inserted out of Seq order to show the print sorts them by Seq. GLAmount 2000000
    // prints as 200.00 in Debit; the -500000 line leaves Debit empty.
    db().exec(
        "INSERT INTO BankOutDet (BankOutID, Seq, GLAccountID, SubAccount1ID, SubAccount2ID, SubAccount3ID,"
        " GLAmount) VALUES (1, 2, 4, NULL, NULL, 4, -500000), (1, 1, 3, 1, NULL, NULL, 2000000)");

    TrptBankOut print(db(), 1, "2001", false);
    const report::Page page = print.render().pages.at(0);
    EXPECT_EQ(page.texts("title"), QStringList{"Bank/Kas Keluar:  2001"});
    EXPECT_EQ(page.texts("Bank"), QStringList{"Mandiri"});
    EXPECT_EQ(page.texts("Periodppyyyy"), QStringList{"3/2024"});
    // Debit, account with sub-accounts and names, line by line in Seq order.
    QStringList lines;
    const QStringList debit = page.texts("Debit"), code = page.texts("GLAccountwSubs"),
                      name = page.texts("AccountNamewSubs");
    ASSERT_EQ(debit.size(), 2);
    // Missing code or name entries become empty strings via `value(i)`, so a short column shows as
    // a mismatch instead of throwing.
    for (int i = 0; i < debit.size(); ++i) lines << debit[i] + "|" + code.value(i) + "|" + name.value(i);
    // Empty sub-account slots print as blank segments, giving "4100- - -P9" for an account with
    // only its third sub-account.
    EXPECT_EQ(lines, (QStringList{"200.00|2100-A01|Hutang Usaha - Jakarta", "|4100- - -P9|Penjualan - Proyek 9"}));
    EXPECT_EQ(page.texts("totDebit"), QStringList{"200.00"});

    // Without lines: the header with its values and no line.
    TrptBankOut bare(db(), 2, "2002", false);
    const report::Page barePage = bare.render().pages.at(0);
    EXPECT_EQ(barePage.texts("title"), QStringList{"Bank/Kas Keluar:  2002"});
    EXPECT_EQ(barePage.texts("BankOutNo"), QStringList{"2002"});
    EXPECT_EQ(barePage.texts("Bank"), QStringList{"BCA"});
    EXPECT_EQ(barePage.texts("Description"), QStringList{"Voucher 2002"});
    EXPECT_TRUE(barePage.texts("GLAccountwSubs").isEmpty());
    EXPECT_TRUE(barePage.hasText("Kode Akun"));
}

}  // namespace
