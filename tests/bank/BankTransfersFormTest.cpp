// The transfer list: its rows and columns, the delete, filter, find and sort, the posting offered
// on close, and the printed list and transfer.

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "BankFixture.h"
#include "bank/BankPostedFilter.h"
#include "bank/BankTransferPostForm.h"
#include "bank/BankTransferReport.h"
#include "bank/BankTransfersForm.h"
#include "bank/BankTransfersReport.h"
#include "core/ModalScript.h"
#include "core/ModuleOpener.h"
#include "core/Security.h"
#include "ledger/PeriodNumberFind.h"
#include "platform/ui/WindowRegistry.h"
#include "support/TestDoubles.h"

using namespace bank_test;

namespace {

// Fixture for the transfer list, with fiscal year 2024 and two banks, 1 "Bank A" and 2 "Bank B".
// Its helpers write transfer rows straight into the table, fetch the list and filter windows from
// the window registry, and script the modal filter dialog.
class BankTransfersFormTest : public BankFixture {
protected:
    void SetUp() override
    {
        BankFixture::SetUp();
        // The session keeps its own loaded copy of the company, so it is reloaded after the year
        // changes in the table.
        db().exec("UPDATE Company SET FiscalYear = 2024");
        core::Session::current().company().load(db());
        addBank(1, "Bank A", 1, 1);
        addBank(2, "Bank B", 1, 2);
        // Registers the transfer windows, which list(), filter() and the find test then fetch from
        // the registry by name.
        bank::registerBankTransferWindows();
    }

    // A live transfer of 2024/`period`.
    void transfer(int id, const char* number, int period, QVariant from, QVariant to, double amount,
                  bool posted = false)
    {
        // The date is always the 10th of the period's month in 2024, so period 3 prints as "10 Mar
        // 24", and period must be 1 to 12 for a valid QDate. The description is "Transfer " plus
        // the number, and a null `to` leaves the receiving bank empty.
        db().prepare(
                "INSERT INTO BankTransfer (TransferID, TransferNo, GLYear, GLPeriod, TransferDate, Description,"
                " FromBankID, ToBankID, TransferAmount, Posted, Reconciled, UpdateNo)"
                " VALUES (:id, :no, 2024, :p, :d, :desc, :from, :to, :m, :posted, 0, 1)")
            .bind(":id", id)
            .bind(":no", number)
            .bind(":p", period)
            .bind(":d", QDate(2024, period, 10))
            .bind(":desc", QStringLiteral("Transfer %1").arg(number))
            .bind(":from", from)
            .bind(":to", to)
            .bind(":m", money(amount))
            .bind(":posted", posted)
            .exec();
    }
    TfrmBankTransfers* list()
    {
        return ui::WindowRegistry::instance().findOrCreate<TfrmBankTransfers>(QStringLiteral("frmBankTransfers"));
    }
    // Reads TransferNo from every record in the query's current order, so one comparison checks
    // both which transfers show and how they are sorted.
    static QStringList shown(TfrmBankTransfers* l)
    {
        QStringList out;
        for (int r = 0; r < l->query().recordCount(); ++r) out << l->query().record(r).asString("TransferNo");
        return out;
    }
    bank::BankPostedFilterDialog* filter()
    {
        return ui::WindowRegistry::instance().findOrCreate<bank::BankPostedFilterDialog>("frmBankTransferFilter");
    }
    // The filter dialog runs modally when mnuFilter fires, so its inputs are queued on a
    // zero-delay timer that runs inside the dialog's event loop. OK ends that loop, and trigger()
    // returns with the list re-read. Bank 0 adds no bank term. The reset button is clicked after
    // the bank and radio are set, so it overrides them.
    void applyFilter(TfrmBankTransfers* l, qint64 bank, QRadioButton* posted, bool reset = false)
    {
        auto* f = filter();
        QTimer::singleShot(0, [f, bank, posted, reset] {
            f->setBankID(bank);
            posted->setChecked(true);
            if (reset) f->btnReset->click();
            f->btnOK->click();
        });
        l->findChild<QAction*>("mnuFilter")->trigger();
    }
    QStringList messages() const
    {
        QStringList out;
        for (const auto& m : prompter.messages) out << m.text;
        return out;
    }

    // Takes the messages the forms show instead of displaying them. Tests read its texts and clear
    // it between cases.
    services::ScriptedPrompter prompter;
};

}  // namespace

TEST_F(BankTransfersFormTest, TheListShowsLiveTransfersWithBothBanksAndDeletesWithoutAQuestion)
{
    transfer(1, "1001", 3, 1, 2, 100, true);
    transfer(2, "1002", 4, 2, 1, 2500.5);
    transfer(3, "1003", 4, 1, QVariant(), 10);  // no receiving bank: never listed
    transfer(4, "1004", 4, 1, 2, 10);
    // Transfer 4 is soft-deleted through DeletedAt. The journal voucher numbered 1001 in period 3
    // stands beside the posted transfer 1001.
    db().exec(
        "UPDATE BankTransfer SET DeletedAt = '2024-03-01 08:00:00' WHERE TransferID = 4;"
        "INSERT INTO JV (JVID, JVNumber, GLYear, GLPeriod, Source, TransType, TransDescription, Posted)"
        " VALUES (0, 1001, 2024, 3, 'TR', 'Trx', 'No. Transfer 1001', 0)");
    TfrmBankTransfers* l = list();
    l->show();
    EXPECT_EQ(l->windowTitle(), "Transfer Bank/Kas");
    // 1003 has no receiving bank and 1004 is deleted. 1002 (period 4) comes before 1001 (period 3)
    // in the list's opening order.
    EXPECT_EQ(shown(l), (QStringList{"1002", "1001"}));
    QStringList captions, cells;
    // Row 1 is transfer 1001. Its period shows as month/year with no leading zero, its amount with
    // two decimals and its posting as "Ya".
    for (int c = 0; c < l->model()->columnCount(); ++c) {
        captions << l->model()->headerData(c, Qt::Horizontal).toString();
        cells << l->model()->data(l->model()->index(1, c)).toString();
    }
    EXPECT_EQ(captions, (QStringList{"Periode", "No. Transfer", "Tanggal", "Dari Bank/Kas", "Ke Bank/Kas", "Deskripsi",
                                     "Jumlah", "Posting"}));
    EXPECT_EQ(cells, (QStringList{"3/2024", "1001", "10 Mar 24", "Bank A", "Bank B", "Transfer 1001", "100.00", "Ya"}));

    // A posted transfer leaves the list at once, stamped with the clock's time; its voucher stays.
    l->query().locate("TransferID", 1);
    l->findChild<QAction*>("mnuDelete")->trigger();
    EXPECT_TRUE(prompter.messages.empty()) << prompter.lastText().toStdString();
    EXPECT_EQ(shown(l), QStringList{"1002"});
    EXPECT_EQ(rows("SELECT DeletedAt FROM BankTransfer WHERE TransferID = 1"), QStringList{"2024-03-15 14:05:09"});
    // The journal voucher inserted above is still the only one.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM JV"), QStringList{"1"});
}

TEST_F(BankTransfersFormTest, TheFilterChoosesBySendingBankAndPostingAndResetShowsEveryLiveTransfer)
{
    transfer(1, "1001", 3, 1, 2, 10, true);
    transfer(2, "1002", 3, 2, 1, 10);
    transfer(3, "1003", 3, 2, 1, 10, true);
    transfer(4, "1004", 3, 1, 2, 10, true);
    db().exec("UPDATE BankTransfer SET DeletedAt = '2024-03-01 08:00:00' WHERE TransferID = 4");
    TfrmBankTransfers* l = list();
    // All four transfers share period 3, so ascending period order lists them by number, the order
    // the expected rows use.
    l->mnuSortPeriodAscending->trigger();
    auto* f = filter();
    EXPECT_EQ(f->windowTitle(), "Filter Bank/Kas Transfer");

    // Trace: bank 2 with "all" keeps 1002 and 1003, both sent from bank 2; adding "not posted"
    // drops the posted 1003. The reset case clears bank 2 and "posted", leaving only the deleted
    // test, and never shows the deleted 1004.
    struct Case {
        qint64 bank;
        QRadioButton* posted;
        bool reset;
        QString condition;
        QStringList rows;
    } cases[] = {
        {0, f->rbPostedYes, false, "WHERE (BO.Posted = 1) AND (BO.DeletedAt IS NULL)", {"1001", "1003"}},
        {2, f->rbPostedAll, false, "WHERE (BO.FromBankID = :fBankID) AND (BO.DeletedAt IS NULL)", {"1002", "1003"}},
        {2,
         f->rbPostedNo,
         false,
         "WHERE (BO.FromBankID = :fBankID) AND (BO.Posted <> 1) AND (BO.DeletedAt IS NULL)",
         {"1002"}},
        {2, f->rbPostedYes, true, "WHERE BO.DeletedAt IS NULL", {"1001", "1002", "1003"}},
    };
    // The cases run in turn on one window, so each filter replaces the one before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition.toStdString());
        applyFilter(l, c.bank, c.posted, c.reset);
        EXPECT_EQ(l->query().condition(), c.condition);
        EXPECT_EQ(shown(l), c.rows);
        EXPECT_EQ(l->windowTitle(), c.reset ? "Transfer Bank/Kas" : "Transfer Bank/Kas (Filter)");
    }
}

// The main menu's entry shows the list again with its filter and order as they stand, re-read.
TEST_F(BankTransfersFormTest, TheMenuReopensTheListWithItsFilter)
{
    transfer(1, "1001", 3, 1, 2, 10, true);
    transfer(2, "1002", 3, 2, 1, 10);
    // The opener checks the menu's right through the security check on the current session before
    // opening.
    core::ModuleOpener opener([](const QString& right, const QString& title) {
        return core::SecurityCheck(core::Session::current(), right, title);
    });
    auto* l = dynamic_cast<TfrmBankTransfers*>(opener.open(*core::moduleEntry("mnuBankTransferClick")));
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->isVisible());
    applyFilter(l, 0, filter()->rbPostedYes);
    // Written after the list was read, 1003 only shows if reopening re-reads the query.
    transfer(3, "1003", 3, 1, 2, 10, true);
    l->hide();
    EXPECT_EQ(opener.open(*core::moduleEntry("mnuBankTransferClick")), l);
    EXPECT_TRUE(l->isVisible());
    EXPECT_EQ(l->windowTitle(), "Transfer Bank/Kas (Filter)");
    // Both are in period 3, and the list's order puts the higher number first.
    EXPECT_EQ(shown(l), (QStringList{"1003", "1001"}));
}

TEST_F(BankTransfersFormTest, TheFindNamesWhatItMissedAndABlankMonthSearchesTheNumberAlone)
{
    transfer(1, "1001", 3, 1, 2, 10);
    transfer(2, "1002", 4, 1, 2, 10);
    transfer(3, "1003", 4, 1, 2, 10);
    TfrmBankTransfers* l = list();
    auto* find = ui::WindowRegistry::instance().findOrCreate<ledger::PeriodNumberFindDialog>("frmBankTransferFind");
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(find->windowTitle(), "Cari Transfer Bank/Kas");

    // "  /2024" has a blank month and searches by number alone, as an empty period does. A blank
    // number with a period finds a transfer of that period. Each miss names what was searched.
    struct Case {
        QString number, period;
        int found;  // the transfer the list stands on; 0: the dialog stays open
        QString message;
    } cases[] = {
        {"1001", "03/2024", 1, {}},
        {"1001", "04/2024", 0, "Transfer Bank/Kas '1001' tidak ditemukan pada periode '04/2024'"},
        {"1002", "  /2024", 2, {}},
        {"9999", "", 0, "Transfer Bank/Kas '9999' tidak ditemukan"},
        {"", "04/2024", 3, {}},
        {"", "05/2024", 0, "Tidak ada Bank/Kas pada periode '05/2024'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.number + " " + c.period).toStdString());
        prompter.messages.clear();
        l->query().locate("TransferID", 1);
        bool stayedOpen = false;
        // This runs in the modal find dialog's event loop, taking the case and stayedOpen by
        // reference. A miss leaves the dialog open, so it is rejected to let trigger() return.
        QTimer::singleShot(0, [&, find] {
            find->numberEdit()->setText(c.number);
            find->periodEdit()->setText(c.period);
            find->btnOK->click();
            stayedOpen = find->isVisible();
            if (stayedOpen) find->reject();
        });
        l->findChild<QAction*>("mnuFind")->trigger();
        EXPECT_EQ(messages(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
        EXPECT_EQ(stayedOpen, c.found == 0);
        if (c.found) {
            EXPECT_EQ(l->currentKey().toInt(), c.found);
        }
    }
}

TEST_F(BankTransfersFormTest, SortingReReadsOnlyWhenTheOrderChangesAndTheNumberSortsAsText)
{
    transfer(1, "999", 3, 1, 2, 10);
    transfer(2, "1000", 3, 1, 2, 10);
    TfrmBankTransfers* l = list();
    int reads = 0;
    // Counts each opening of the query, that is each re-read.
    l->query().afterOpen += [&reads](db::Dataset&) { ++reads; };
    l->mnuSortPeriodDescending->trigger();
    // Choosing the order already in force does not re-read, so reads stays 1.
    l->mnuSortPeriodDescending->trigger();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(l->query().order(), "ORDER BY GLYear DESC, GLPeriod DESC, TransferNo DESC");
    l->mnuSortJVno->trigger();
    // The number sorts as text: "1000" comes before "999" because '1' is less than '9'. A numeric
    // sort would reverse them.
    EXPECT_EQ(shown(l), (QStringList{"1000", "999"}));
    // The sort actions exclude each other, so choosing another clears this check.
    EXPECT_FALSE(l->mnuSortPeriodDescending->isChecked());
}

TEST_F(BankTransfersFormTest, ClosingOffersThePostingOnlyWhileTransfersWait)
{
    TfrmBankTransfers* l = list();
    {
        // A script with no steps: with no transfer waiting, closing must open no modal dialog.
        testing_support::ModalScript none;
        l->show();
        l->close();
        EXPECT_FALSE(none.stalled());
        EXPECT_FALSE(l->isVisible());
    }
    transfer(1, "1001", 3, 1, 2, 10);
    transfer(2, "1002", 3, 2, 1, 10);
    l->show();
    testing_support::ModalScript script;
    // The posting dialog counts the two unposted transfers, and OK posts both before the close
    // finishes.
    script.then<TfrmBankTransferPost>("frmBankTransferPost", [](TfrmBankTransferPost& d) {
        EXPECT_EQ(d.lblRecordCount->text(), "2 posting Transfer Bank/Kas");
        d.btnOK->click();
    });
    l->close();
    EXPECT_TRUE(script.done()) << script.pending().join(',').toStdString();
    EXPECT_FALSE(l->isVisible());
    EXPECT_EQ(rows("SELECT COUNT(*) FROM BankTransfer WHERE Posted = 1"), QStringList{"2"});
    // The list is re-read after posting, so its current row shows as posted.
    EXPECT_TRUE(l->query().asBool("Posted"));
}

// ---------------------------------------------------------------------------------------
// Prints

TEST_F(BankTransfersFormTest, TheListPrintHoldsTheFilteredRowsInTheListsOrderAndTheirTotal)
{
    transfer(1, "1001", 3, 1, 2, 10);
    transfer(2, "1002", 5, 1, 2, 1234.5, true);
    transfer(3, "1003", 4, 2, 1, 99);
    transfer(4, "1004", 4, 1, 2, 0.25);
    TfrmBankTransfers* l = list();
    // Bank 1 with all postings leaves 1001, 1002 and 1004, because 1003 is sent from bank 2.
    applyFilter(l, 1, filter()->rbPostedAll);

    for (const bool a4 : {false, true}) {
        // The print takes the list's own statement and parameters, so it shares the filter and the
        // order by period descending: 1002 (May), 1004 (April), 1001 (March).
        TrptBankTransfers print(db(), l->listStatement(), l->listParameters(), a4);
        const report::Document doc = print.render();
        const report::Page& page = doc.pages.at(0);
        EXPECT_EQ(page.texts("title"), QStringList{"Transfer Bank/Kas"});
        EXPECT_EQ(page.texts("TransferNo"), (QStringList{"1002", "1004", "1001"}));
        EXPECT_EQ(page.texts("Periodppyyyy"), (QStringList{"5/2024", "4/2024", "3/2024"}));
        EXPECT_EQ(page.texts("FromBank"), (QStringList{"Bank A", "Bank A", "Bank A"}));
        EXPECT_EQ(page.texts("TransferAmount"), (QStringList{"1,234.50", "0.25", "10.00"}));
        EXPECT_EQ(page.texts("Posted"), (QStringList{"Ya", "Tidak", "Tidak"}));
        // 1,234.50 + 0.25 + 10.00 = 1,244.75.
        EXPECT_EQ(page.texts("totTransferAmount"), QStringList{"1,244.75"});
        EXPECT_TRUE(page.hasText("Total:"));
        if (a4) {
            EXPECT_EQ(qRound(doc.pageSizeMm().width()), 210);
        }
    }
}

TEST_F(BankTransfersFormTest, ThePrintedTransferIsOneA5PageWhateverTheDefaultPaper)
{
    transfer(7, "1007", 3, 1, 2, 250000);
    TrptBankTransfer print(db(), 7);
    const report::Document doc = print.render();
    ASSERT_EQ(doc.pageCount(), 1);
    // 148 by 210 mm, one A5 page.
    EXPECT_EQ(qRound(doc.pageSizeMm().width()), 148);
    EXPECT_EQ(qRound(doc.pageSizeMm().height()), 210);
    const report::Page& page = doc.pages[0];
    // The number follows the title's colon after two spaces.
    EXPECT_EQ(page.texts("title"), QStringList{"Transfer Bank/Kas:  1007"});
    EXPECT_EQ(page.texts("TransferNo"), QStringList{"1007"});
    EXPECT_EQ(page.texts("Periodppyyyy"), QStringList{"3/2024"});
    EXPECT_EQ(page.texts("TransferDate"), QStringList{"10 Mar 24"});
    EXPECT_EQ(page.texts("FromBank"), QStringList{"Bank A"});
    EXPECT_EQ(page.texts("ToBank"), QStringList{"Bank B"});
    EXPECT_EQ(page.texts("Description"), QStringList{"Transfer 1007"});
    EXPECT_EQ(page.texts("TransferAmount"), QStringList{"250,000.00"});
    for (const char* label : {"No:", "Periode:", "Tanggal:", "Dari Bank/Kas:", "Ke Bank/Kas:", "Deskripsi:", "Total:"})
        EXPECT_TRUE(page.hasText(label)) << label;
}
