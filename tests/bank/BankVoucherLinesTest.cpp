// Bank vouchers with their other side as lines: entered in the voucher windows, refused
// unless they balance, saved unposted, posted through their journal vouchers into the period
// totals, so that the bank book, the reconciliation, the trial balance, the balance sheet and
// the general ledger report show one balance. And every voucher needs an amount.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "BankFixture.h"
#include "bank/BankBook.h"
#include "bank/BankReconciliation.h"
#include "bank/BankVoucher.h"
#include "bank/BankVoucherForm.h"
#include "bank/BankVoucherReport.h"
#include "bank/BankVouchersPostForm.h"
#include "bank/VoucherJournalPosting.h"
#include "core/ModalScript.h"
#include "ledger/FStmtStore.h"
#include "ledger/FinancialStmtReport.h"
#include "ledger/GeneralLedgerReport.h"
#include "ledger/JournalPosting.h"
#include "ledger/TrialBalanceReport.h"
#include "platform/report/Report.h"
#include "platform/ui/Binders.h"
#include "platform/ui/Formats.h"
#include "support/PosterRace.h"
#include "support/TestDoubles.h"
#include "support/TestSupport.h"

using namespace bank_test;

namespace {

// One voucher line as a test writes it: the account's identifier, the amount as typed text, an
// optional first sub-account (0 means none) and an optional description (null means none).
struct Line {
    int account;
    const char* amount;
    int sub1 = 0;
    const char* description = nullptr;
};

// Fixture for vouchers with lines: fiscal year 2024, ledger accounts 7 '4200', 8 '3100' and 9
// '6100', and bank 1 "Bank BCA". Voucher windows are built on the heap and deleted by the tests.
class BankVoucherLinesTest : public BankFixture {
protected:
    void SetUp() override
    {
        BankFixture::SetUp();
        db().exec(
            "UPDATE Company SET FiscalYear = 2024;"
            "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType, Suspended) VALUES"
            " (7, '4200', 'Pendapatan Lain', 3, 0), (8, '3100', 'Modal', 5, 0), (9, '6100', 'Listrik', 4, 0)");
        core::Session::current().company().load(db());
        addBank(1, "Bank BCA", 1, 2);
    }
    void TearDown() override
    {
        // Runs deferred deletions so objects scheduled with deleteLater during a test are gone
        // before the base fixture's teardown.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        BankFixture::TearDown();
    }

    TfrmBankVoucher& newVoucher(const bank::VoucherKind& kind)
    {
        // The caller owns the window and must delete it. openNew comes before show, so the window
        // opens on a fresh voucher.
        auto* w = new TfrmBankVoucher(db(), kind);
        w->openNew();
        w->show();
        return *w;
    }
    void fill(TfrmBankVoucher& w, const QString& description, const QString& amount)
    {
        // The bank is set on the header record directly. Description and amount go through their
        // editors as typed text.
        w.header().setValue(QStringLiteral("BankID"), 1);
        type(w.editTransDescription, description);
        type(w.editChequeAmount, amount);
    }
    // A line as the grid leaves it: account picked, amount and description typed, stored in memory.
    static void addLine(TfrmBankVoucher& w, const Line& line)
    {
        db::Query& l = *w.lines();
        l.append();
        l.setValue("GLAccountID", line.account);
        if (line.sub1) l.setValue("SubAccount1ID", line.sub1);
        // The amount passes through the field's text conversion, as if typed in the grid, so
        // "1000000" is parsed into money.
        ui::setFieldText(l, "GLAmount", line.amount);
        if (line.description) l.setValue("LineDescription", QString::fromLatin1(line.description));
        // post() keeps the line in memory and can throw ui::InputError, as it does for a line
        // without an account.
        l.post();
    }
    // A voucher entered and saved in its window; its identifier.
    qint64 enter(const bank::VoucherKind& kind, const QString& amount, std::initializer_list<Line> lines)
    {
        auto& w = newVoucher(kind);
        fill(w, QStringLiteral("Voucher ") + amount, amount);
        for (const Line& l : lines) addLine(w, l);
        // A failed save is reported with the last message, and the test goes on. The identifier is
        // read before the window is deleted.
        EXPECT_TRUE(w.save()) << prompter.lastText().toStdString();
        const qint64 id = w.header().asInt(kind.idField);
        delete &w;
        return id;
    }

    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    db::Money scalarMoney(const char* sql)
    {
        auto st = db().prepare(sql);
        return st.step() && !st.isNull(0) ? st.getMoney(0) : db::Money();
    }

    // Takes the messages the forms show instead of displaying them. lastText() is the most recent
    // one.
    services::ScriptedPrompter prompter;
};

TEST_F(BankVoucherLinesTest, AVoucherWithLinesMustBalanceAndIsSavedUnpostedWithoutALedgerLine)
{
    const bank::VoucherKind& k = bank::receiptKind();
    auto& w = newVoucher(k);
    fill(w, "Penjualan tunai", "1500000");
    // With no lines, lblNoLines says the voucher goes only to the bank book. The totals stay
    // hidden until a line exists.
    EXPECT_TRUE(w.lblNoLines->isVisibleTo(&w));
    EXPECT_EQ(w.lblNoLines->text(), "Tanpa baris akun: hanya tercatat di buku bank, tidak di buku besar.");
    EXPECT_FALSE(w.lblTotals->isVisibleTo(&w));

    addLine(w, {4, "1000000"});
    EXPECT_FALSE(w.lblNoLines->isVisibleTo(&w));
    EXPECT_TRUE(w.lblTotals->isVisibleTo(&w));
    // Lines of 1,000,000 against the amount of 1,500,000 leave a difference of 500,000.
    EXPECT_EQ(w.lblTotals->text(), "Baris: 1,000,000.00     Jumlah: 1,500,000.00     Selisih: 500,000.00");

    // Short of the amount: refused with the difference, nothing written.
    EXPECT_FALSE(w.save());
    // The message gives the difference after a "\r" break. No BankIn row is written, and the
    // window stays open.
    EXPECT_EQ(prompter.lastText(), "Jumlah baris akun tidak sama dengan 'Jumlah'...\rSelisih: 500,000.00");
    EXPECT_TRUE(rows("SELECT * FROM BankIn").isEmpty());
    EXPECT_TRUE(w.isVisible());

    addLine(w, {7, "500000", 1, "Jasa antar"});
    EXPECT_EQ(w.lblTotals->text(), "Baris: 1,500,000.00     Jumlah: 1,500,000.00     Selisih: 0.00");
    prompter.messages.clear();
    ASSERT_TRUE(w.save()) << prompter.lastText().toStdString();
    EXPECT_EQ(prompter.lastText(), bank::waitsForPostingMessage(k, "1001"));
    // Amounts are stored scaled by 10,000, so 1,500,000 is 15000000000. The voucher is unposted at
    // UpdateNo 1.
    EXPECT_EQ(rows("SELECT BankInNo, BankInAmount, Posted, UpdateNo FROM BankIn"), QStringList{"1001|15000000000|0|1"});
    EXPECT_EQ(rows("SELECT Seq, GLAccountID, SubAccount1ID, GLAmount, LineDescription FROM BankInDet ORDER BY Seq"),
              (QStringList{"1|4||10000000000|", "2|7|1|5000000000|Jasa antar"}));
    // Saving writes no journal voucher and no ledger history; those come only with posting.
    EXPECT_TRUE(rows("SELECT * FROM GLHist").isEmpty());
    EXPECT_TRUE(rows("SELECT * FROM JV").isEmpty());
    EXPECT_EQ(w.windowTitle(), "Bank/Kas Masuk 1001");
    EXPECT_FALSE(w.lblPosted->isVisibleTo(&w));

    // Until it is posted it can be changed: the amount and a line together.
    type(w.editChequeAmount, "1600000");
    w.lines()->first();
    w.lines()->edit();
    ui::setFieldText(*w.lines(), "GLAmount", "1100000");
    ASSERT_TRUE(w.save()) << prompter.lastText().toStdString();
    EXPECT_EQ(rows("SELECT BankInAmount, Posted, UpdateNo FROM BankIn"), QStringList{"16000000000|0|2"});
    EXPECT_EQ(rows("SELECT GLAmount FROM BankInDet WHERE Seq = 1"), QStringList{"11000000000"});

    // A line without an account is refused where it is left.
    w.lines()->append();
    ui::setFieldText(*w.lines(), "GLAmount", "5");
    EXPECT_THROW(w.lines()->post(), ui::InputError);
    // Drops the refused line before the window is deleted.
    w.lines()->cancel();
    delete &w;
}

TEST_F(BankVoucherLinesTest, EveryVoucherNeedsAnAmountWithTheFocusOnJumlah)
{
    // Receipts with an empty and a zero amount, a zero payment, and a payment with an empty amount
    // whose one line is 0. A line that balances does not excuse a missing amount.
    struct Case {
        const bank::VoucherKind& kind;
        const char* amount;
        bool withLine;
    } cases[] = {
        {bank::receiptKind(), "", false},
        {bank::receiptKind(), "0", false},
        {bank::paymentKind(), "0", false},
        {bank::paymentKind(), "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.name.toStdString() + " '" + c.amount + "'");
        prompter.messages.clear();
        auto& w = newVoucher(c.kind);
        fill(w, "Tanpa jumlah", c.amount);
        if (c.withLine) addLine(w, {9, "0"});
        // Focus goes elsewhere first, so the check below shows that the refusal moves it to the
        // amount.
        w.editTransDescription->setFocus();
        EXPECT_FALSE(w.save());
        EXPECT_EQ(prompter.lastText(),
                  "Data 'Jumlah' harus diisi...\rLakukan perubahan atau tekan Esc untuk membatalkan");
        EXPECT_EQ(w.focusWidget(), w.editChequeAmount);
        EXPECT_TRUE(w.isVisible());
        delete &w;
    }
    // No voucher row was written in either table in any case.
    EXPECT_TRUE(rows("SELECT * FROM BankIn UNION ALL SELECT * FROM BankOut").isEmpty());
    EXPECT_TRUE(rows("SELECT * FROM GLHist").isEmpty());
}

// A voucher with lines on a bank without a ledger account would wait for a posting that can
// never take it: refused at its save, as the straight posting refuses one without lines.
TEST_F(BankVoucherLinesTest, ABankWithoutALedgerAccountIsRefusedAtSave)
{
    addBank(2, "Kas Kecil", 1, 0);
    // Refused alike with and without lines. Bank 2, added with 0 as its last value, is the bank
    // without a ledger account.
    for (const bool withLine : {true, false}) {
        SCOPED_TRACE(withLine);
        prompter.messages.clear();
        auto& w = newVoucher(bank::receiptKind());
        fill(w, "Setoran", "100");
        // Replaces bank 1, which fill() set.
        w.header().setValue("BankID", 2);
        if (withLine) addLine(w, {4, "100"});
        EXPECT_FALSE(w.save());
        EXPECT_EQ(prompter.lastText(), bank::bankWithoutAccountMessage("Kas Kecil"));
        EXPECT_EQ(w.focusWidget(), w.cboBank);
        delete &w;
    }
    EXPECT_TRUE(rows("SELECT * FROM BankIn").isEmpty());
}

TEST_F(BankVoucherLinesTest, JumlahIsReachedByTabAndEnterAndTheGridKeysAreTheJournalVouchers)
{
    for (const bank::VoucherKind* kind : {&bank::receiptKind(), &bank::paymentKind()}) {
        SCOPED_TRACE(kind->name.toStdString());
        auto& w = newVoucher(*kind);
        auto* grid = w.findChild<QTableView*>("DBGrid1");
        // The editor before the amount depends on numberFirst: the description when it is set, the
        // bank box otherwise.
        EXPECT_EQ(nextTabStop(kind->numberFirst ? w.editTransDescription : static_cast<QWidget*>(w.cboBank)),
                  w.editChequeAmount);
        EXPECT_EQ(nextTabStop(w.editChequeAmount), grid);
        delete &w;
    }

    auto& w = newVoucher(bank::receiptKind());
    // Real key events need an active window, so the test waits until this one is active.
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto* grid = w.findChild<QTableView*>("DBGrid1");
    w.editTransDescription->setFocus();
    QTest::keyClicks(w.editTransDescription, "Setoran");
    QTest::keyClick(w.editTransDescription, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.editChequeAmount);
    QTest::keyClicks(w.editChequeAmount, "250");
    QTest::keyClick(w.editChequeAmount, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    // Return commits the typed amount to the header before focus moves to the grid.
    EXPECT_EQ(w.header().asMoney("BankInAmount"), money(250));

    // A key typed in the account column picks with it; Delete empties the cell again.
    QTest::keyClick(w.editChequeAmount, Qt::Key_PageDown);
    // PageDown from the amount starts a new grid line on its first column, the account.
    EXPECT_TRUE(w.lines()->isEditing());
    EXPECT_EQ(grid->currentIndex().column(), 0);
    // Enter once the picker is up: it first takes the keys typed behind the one that opened it.
    testing_support::ModalScript enter;
    enter.then<QWidget>("frmGLAccountSearch", [](QWidget& picker) { QTest::keyClick(&picker, Qt::Key_Return); });
    // Typing '4' opens the picker. Return there picks account 4, which the grid shows as "4100".
    QTest::keyClick(grid, '4');
    EXPECT_EQ(w.lines()->asInt("GLAccountID"), 4);
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), "4100");
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_TRUE(w.lines()->isNull("GLAccountID"));
    // Drops the half-made line before the window is deleted.
    w.lines()->cancel();
    delete &w;
}

// The user's walk: a receipt of 1,500,000 with two lines and a payment with one, posted and
// carried into the ledger: every view of the bank shows one balance.
TEST_F(BankVoucherLinesTest, PostedVouchersWithLinesShowOneBalanceInEveryViewOfTheBank)
{
    // The bank's opening balance, posted through the journal in January.
    db().exec(
        "INSERT INTO JV (JVID, GLYear, GLPeriod, JVNumber, Source, TransType, TransDate, TransDescription, JVAmount,"
        " Posted, AutoReverse) VALUES (100, 2024, 1, 900, 'GL', 'JV', '2024-01-02', 'Saldo awal', 105000000000, 0, 0);"
        "INSERT INTO JVDet (JVID, Seq, GLAccountID, GLAmount) VALUES (100, 1, 2, 105000000000),"
        " (100, 2, 8, -105000000000)");
    // The opening voucher's 105000000000 is 10,500,000 at the storage scale: a debit to account 2
    // and a credit to account 8. These vouchers add 1,500,000 in and 200,000 out.
    enter(bank::receiptKind(), "1500000", {{4, "1000000"}, {7, "500000", 1}});
    enter(bank::paymentKind(), "200000", {{9, "200000"}});

    // Each kind's posting dialog turns its one waiting voucher into a journal voucher. The journal
    // posting then carries those two and the opening one, three in all, into the ledger.
    for (const bank::VoucherKind* kind : {&bank::receiptKind(), &bank::paymentKind()}) {
        TfrmBankVouchersPost dialog(db(), *kind);
        EXPECT_EQ(dialog.lblRecordCount->text(), "1 posting " + kind->name);
        dialog.btnOK->click();
    }
    ledger::JournalPosting journal(db());
    EXPECT_EQ(journal.post(journal.unposted()).posted, 3);

    // 10,500,000 + 1,500,000 − 200,000 = 11,800,000, the balance every view must show.
    const db::Money inLedger = money(10500000 + 1500000 - 200000);
    const std::vector<bank::BankBookRow> book = bank::BankBook(db()).rows(2);
    ASSERT_FALSE(book.empty());
    // The book's last row carries the running balance.
    EXPECT_EQ(book.back().balance, inLedger);

    bank::BankReconciliation rec(db());
    rec.refresh(2);
    EXPECT_EQ(rec.balance(), inLedger);
    // Ticking every line and reconciling leaves no open line.
    rec.tickAll();
    rec.reconcile();
    EXPECT_EQ(rec.lines().size(), 0u);

    // The trial balance and the balance sheet of March.
    auto tb = ledger::trialBalanceLines(db(), 3, 2024);
    std::map<QString, db::Money> tbBalance;
    for (tb->first(); !tb->eof(); tb->next())
        tbBalance[tb->value("GLAccountwSubs").toString()] = tb->value("ActualBalance").value<db::Money>();
    EXPECT_EQ(tbBalance["1200"], inLedger);
    // Credits show as negative: the two revenue accounts at −1,000,000 and −500,000, the expense
    // at +200,000.
    EXPECT_EQ(tbBalance["4100"], money(-1000000));
    EXPECT_EQ(tbBalance["4200"], money(-500000));  // the totals are kept per account
    EXPECT_EQ(tbBalance["6100"], money(200000));

    // Creates the standard balance sheet layout before reading its lines, keeping each heading's
    // first amount.
    ledger::autoCreateFStmt(db(), ledger::FStmtKind::BalanceSheet, "Neraca: Standar");
    ledger::StmtPrintOptions o;
    o.stmtID = ledger::fstmtStandardId(ledger::FStmtKind::BalanceSheet);
    o.glYear = 2024;
    o.glPeriod = 3;
    o.columnFormat = "Neraca: Standar";
    std::map<QString, db::Money> sheet;
    for (const ledger::StmtPrintLine& l : ledger::statementPrintLines(db(), o))
        if (!l.amounts.empty()) sheet[l.heading] = l.amounts.front();
    EXPECT_EQ(sheet["Total Harta"], inLedger);
    // The two totals cancel, so the sheet balances.
    EXPECT_EQ(sheet["Total Harta"] + sheet["Total Kewajiban & Modal"], db::Money());

    // The general ledger of March: for the bank and both counter accounts the period's total
    // added to the opening balance is the closing balance printed under it.
    TrptGeneralLedger gl(db(), 3, 2024, false);
    const report::Document doc = gl.render();
    // Each account's figures follow its line, page after page.
    std::map<QString, std::map<QString, QString>> printed;
    QString account;
    for (const auto& page : doc.pages) {
        std::vector<report::PageItem> items = page.items;
        // Sorting by top edge puts an account's line before its figures. stable_sort keeps items
        // of one row in order, and `account` carries over from page to page.
        std::stable_sort(items.begin(), items.end(),
                         [](const auto& a, const auto& b) { return a.rect.top() < b.rect.top(); });
        for (const report::PageItem& item : items) {
            if (item.name == "GLAccountwSubs")
                account = item.text;
            else if (item.name == "PeriodOpeningBal" || item.name == "sumAmount" || item.name == "PeriodClosingBal")
                printed[account][item.name] = item.text;
        }
    }
    // For the bank, the 10,500,000 opening plus 1,300,000 (1,500,000 − 200,000) is 11,800,000.
    // Negative amounts print in parentheses.
    for (const auto& [account, opening, total, closing] :
         {std::tuple{"1200", "10,500,000.00", "1,300,000.00", "11,800,000.00"},
          std::tuple{"4100", "0.00", "(1,000,000.00)", "(1,000,000.00)"},
          std::tuple{"4200", "0.00", "(500,000.00)", "(500,000.00)"},
          std::tuple{"6100", "0.00", "200,000.00", "200,000.00"}}) {
        SCOPED_TRACE(account);
        EXPECT_EQ(printed[account]["PeriodOpeningBal"], opening);
        EXPECT_EQ(printed[account]["sumAmount"], total);
        EXPECT_EQ(printed[account]["PeriodClosingBal"], closing);
    }
}

TEST_F(BankVoucherLinesTest, APostingByAnotherUserWhileTheVoucherIsOpenCannotBeSavedOver)
{
    const bank::VoucherKind& k = bank::paymentKind();
    const qint64 id = enter(k, "300000", {{9, "300000"}});
    auto* w = new TfrmBankOut(db());
    ASSERT_TRUE(w->openRecord(id));
    w->show();
    type(w->editTransDescription, "Diubah");

    // A second connection to the same company file, acting as the other user.
    auto other = testing_support::openCompanyFile(core::Session::current().currentDatabasePath.toStdString());
    bank::VoucherJournalPosting theirs(*other, k);
    // The other connection's posting turns the voucher open in the window into a journal voucher
    // and marks it posted.
    EXPECT_EQ(theirs.post(theirs.unposted()).posted, 1);

    prompter.messages.clear();
    // The window's copy is out of date, so its save is refused, and the row keeps its first
    // description and its posted flag.
    EXPECT_FALSE(w->save());
    EXPECT_EQ(prompter.lastText(), k.changedMessage());
    EXPECT_EQ(rows("SELECT Description, Posted FROM BankOut"), QStringList{"Voucher 300000|1"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM JV"), QStringList{"1"});
    // The journal voucher exists but is not posted to the ledger, so GLHist stays empty.
    EXPECT_TRUE(rows("SELECT * FROM GLHist").isEmpty());
    delete w;

    // Posted, it is read-only: its lines too.
    auto* again = new TfrmBankOut(db());
    ASSERT_TRUE(again->openRecord(id));
    again->show();
    EXPECT_TRUE(again->lblPosted->isVisibleTo(again));
    prompter.messages.clear();
    // Adding a line to a posted voucher aborts with the read-only message.
    EXPECT_THROW(again->lines()->append(), db::Abort);
    EXPECT_EQ(prompter.lastText(), "Posting bank/kas keluar tidak dapat diubah...");
    delete again;
}

// A posting program killed in the middle of its run leaves every voucher unposted and no
// journal voucher; the next run posts them all.
TEST_F(BankVoucherLinesTest, AKilledPostingLeavesNothingHalfWritten)
{
    for (int i = 0; i < 4; ++i) enter(bank::receiptKind(), "1000", {{4, "600"}, {7, "400"}});
    const std::string path = core::Session::current().currentDatabasePath.toStdString();
    // Runs the posting helper on the company file and kills it in the middle of its run.
    ASSERT_TRUE(testing_support::killedMidRun(testing_support::testBinDir() + "/voucher_poster",
                                              QString::fromStdString(path), 4));

    auto after = testing_support::openCompanyFile(path);
    // All four are still unposted, and a sum of 4 means each keeps UpdateNo 1.
    EXPECT_EQ(testing_support::rowsAsText(*after, {"SELECT COUNT(*), SUM(UpdateNo) FROM BankIn WHERE Posted = 0"}),
              QStringList{"4|4"});
    EXPECT_EQ(testing_support::rowsAsText(*after, {"SELECT COUNT(*) FROM JV UNION ALL SELECT COUNT(*) FROM JVDet"}),
              (QStringList{"0", "0"}));
    bank::VoucherJournalPosting posting(db(), bank::receiptKind());
    EXPECT_EQ(posting.post(posting.unposted()).posted, 4);
    // Twelve detail rows: three per voucher, one more than its two lines.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM JVDet"), QStringList{"12"});
}

TEST_F(BankVoucherLinesTest, ThePrintedVoucherPrintsItsLines)
{
    const qint64 id = enter(bank::receiptKind(), "1500000", {{4, "1000000"}, {7, "500000", 1}});
    // The printed receipt shows each line's amount in the Debit column.
    const report::Document doc = TrptBankIn(db(), id, "1001", false).render();
    ASSERT_EQ(doc.pages.size(), 1u);
    const auto& page = doc.pages.front();
    EXPECT_EQ(page.texts("Debit"), (QStringList{"1,000,000.00", "500,000.00"}));
    // The second line prints its account joined with sub-account 1.
    EXPECT_EQ(page.texts("GLAccountwSubs"), (QStringList{"4100", "4200-A01"}));
    EXPECT_EQ(page.texts("AccountNamewSubs"), (QStringList{"Penjualan", "Pendapatan Lain - Jakarta"}));
    // 1,000,000 + 500,000 = 1,500,000, the voucher's amount.
    EXPECT_EQ(page.texts("totDebit"), QStringList{"1,500,000.00"});
}

}  // namespace
