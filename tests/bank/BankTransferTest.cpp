// Bank transfers: their numbering, the editor and its save, the posting into journal vouchers
// (also by two programs at once), and the way a posted transfer reaches the bank book.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest/QTest>

#include "BankFixture.h"
#include "bank/BankBook.h"
#include "bank/BankTransfer.h"
#include "bank/BankTransferForm.h"
#include "bank/BankTransferPostForm.h"
#include "bank/BanksForm.h"
#include "ledger/JournalPosting.h"
#include "ledger/VoucherSums.h"
#include "platform/ui/Binders.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowRegistry.h"
#include "support/PosterRace.h"
#include "support/TestDoubles.h"
#include "support/TestSupport.h"

using namespace bank_test;

namespace {

class BankTransferTest : public BankFixture {
protected:
    void SetUp() override
    {
        BankFixture::SetUp();
        // The company row is changed first and then reloaded into the session, so the session's
        // company reads fiscal year 2024; swapping these two steps would leave the session with
        // the year read before the update.
        db().exec("UPDATE Company SET FiscalYear = 2024");
        core::Session::current().company().load(db());
        addBank(1, "Bank A", 1, 1);
        addBank(2, "Bank B", 1, 2);
        // Bank 3 is the one whose ledger account is gone: the refusal and posting cases use it
        // whenever they need a bank that cannot be posted.
        addBank(3, "Kas Kecil", 1, 6);  // its account is deleted
    }

    // Each row comes back as its fields joined by "|", in TransferID order, and tests compare
    // whole rows, so changing this column list changes every expected string that uses it.
    QStringList transfers()
    {
        return rows(
            "SELECT TransferID, TransferNo, GLYear, GLPeriod, TransferDate, Description, FromBankID, ToBankID,"
            " TransferAmount, Posted, UpdateNo FROM BankTransfer ORDER BY TransferID");
    }
    QStringList vouchers()
    {
        return rows(
            "SELECT JVID, JVNumber, GLYear, GLPeriod, Source, TransType, TransDate, TransDescription, BankInID,"
            " BankOutID, BankID, JVAmount, Posted, AutoReverse FROM JV ORDER BY JVID");
    }
    QStringList voucherLines()
    {
        return rows(
            "SELECT JVID, Seq, GLAccountID, SubAccount1ID, SubAccount2ID, SubAccount3ID, GLAmount FROM JVDet"
            " ORDER BY JVID, Seq");
    }
    // group_concat over the ordered subquery gives a list such as "1,5"; when no transfer is
    // posted the tests expect an empty string here.
    QString postedIds()
    {
        return rows(
                   "SELECT group_concat(TransferID) FROM (SELECT TransferID FROM BankTransfer WHERE Posted = 1"
                   " ORDER BY TransferID)")
            .value(0);
    }
    // A stored transfer of period 3/2024 numbered 1000 + id.
    void seedTransfer(int id, QVariant from, QVariant to, double amount, int posted = 0)
    {
        // The number is 1000 plus the id, so transfer 4 is "1004" in titles and messages; UpdateNo
        // starts at 1 so another connection raising it to 2 marks the row as changed since it was
        // read; the amount goes through money(), so 10 is stored as 100000.
        db().prepare(
                "INSERT INTO BankTransfer (TransferID, TransferNo, GLYear, GLPeriod, TransferDate, Description,"
                " FromBankID, ToBankID, TransferAmount, Posted, Reconciled, UpdateNo)"
                " VALUES (:id, :no, 2024, 3, '2024-03-10', 'Pindah kas', :from, :to, :amount, :posted, 0, 1)")
            .bind(":id", id)
            .bind(":no", QString::number(1000 + id))
            .bind(":from", from)
            .bind(":to", to)
            .bind(":amount", money(amount))
            .bind(":posted", posted)
            .exec();
    }
    // The window is created on the heap because OK and Cancel close it and delete it later; tests
    // that do neither delete it themselves. openNew already takes an identity and a number from
    // BankTransferCtl.
    TfrmBankTransfer& newTransfer()
    {
        auto* w = new TfrmBankTransfer(db());
        w->openNew();
        w->show();
        return *w;
    }
    // The banks are set directly on the header record, bypassing the combos, while the description
    // and amount are typed into their controls so that their edit handling runs as it would for a
    // user.
    void fill(TfrmBankTransfer& w, QVariant from, QVariant to, const QString& description, const QString& amount)
    {
        w.header().setValue(QStringLiteral("FromBankID"), from);
        w.header().setValue(QStringLiteral("ToBankID"), to);
        type(w.editTransDescription, description);
        type(w.editChequeAmount, amount);
    }
    // Collects the text of every prompt in the order it arrived, so a test can check both which
    // messages appeared and how many.
    QStringList messageTexts() const
    {
        QStringList out;
        for (const auto& m : prompter.messages) out << m.text;
        return out;
    }

    // Records messages instead of showing them; cases that loop clear it first so that each one
    // counts only its own prompts.
    services::ScriptedPrompter prompter;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Numbering

TEST_F(BankTransferTest, EachStartedTransferTakesTheNextIdentityAndNumberEvenWhenAbandoned)
{
    // Traced from the cases: with no counter row the first transfer gets id 0 and number 1001 and
    // the row ends as "2|1003"; a counter number of 10000001 restarts at 1001; a counter number of
    // 10000000 is handed out once and the next one is 1001.
    struct Case {
        const char* counter;  // the counter row before, or none
        std::vector<std::pair<qint64, QString>> started;
        const char* after;
    } cases[] = {
        {nullptr, {{0, "1001"}, {1, "1002"}}, "2|1003"},
        {"(5, 10000001)", {{5, "1001"}}, "6|1002"},
        {"(7, 10000000)", {{7, "10000000"}, {8, "1001"}}, "9|1002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter ? c.counter : "no row");
        // Emptying the counter table before each case makes the case start only from its own
        // counter row.
        db().exec("DELETE FROM BankTransferCtl");
        if (c.counter)
            db().exec(std::string("INSERT INTO BankTransferCtl (TransferID, TransferNumber) VALUES ") + c.counter);
        for (const auto& [id, number] : c.started) {
            auto& w = newTransfer();
            EXPECT_EQ(w.header().asInt("TransferID"), id);
            EXPECT_EQ(w.editJVNumber->text(), number);
            // Closing an untouched new transfer asks nothing and stores nothing, yet the counter
            // has already moved on, so every started transfer uses up an id and a number.
            EXPECT_TRUE(w.close());  // abandoned untouched: no question, nothing stored
        }
        EXPECT_EQ(rows("SELECT TransferID, TransferNumber FROM BankTransferCtl"), QStringList{c.after});
    }
    EXPECT_TRUE(transfers().isEmpty());
    EXPECT_TRUE(prompter.messages.empty()) << prompter.lastText().toStdString();
}

// Two connections taking transfer numbers at once: see the counter's test in BankVoucherTest.

// ---------------------------------------------------------------------------------------
// The editor

TEST_F(BankTransferTest, ANewTransferIsTypedInOrderAndStoredWithoutTouchingTheLedger)
{
    // A default period of 2 shows that a new transfer takes its period from the company; its date,
    // 15 March 2024, is the test's today.
    db().exec("UPDATE Company SET DefaultPeriodPP = 2");
    auto& w = newTransfer();
    EXPECT_EQ(w.windowTitle(), "Transfer Bank/Kas Baru");
    EXPECT_EQ(w.editGLPeriod->text(), "2");
    EXPECT_EQ(w.editGLYear->text(), "2024");
    EXPECT_EQ(w.header().asDate("TransferDate"), QDate(2024, 3, 15));
    EXPECT_FALSE(w.lblPosted->isVisibleTo(&w));
    // Each control's next tab stop must be the control that follows it in this list.
    QWidget* order[] = {w.editJVNumber, w.editGLPeriod, w.editGLYear,           w.editTransDate->lineEdit(),
                        w.cboFromBank,  w.cboToBank,    w.editTransDescription, w.editChequeAmount};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        EXPECT_EQ(nextTabStop(order[i]), order[i + 1]) << order[i]->objectName().toStdString();
    // All three banks are listed, and the combo shows every one of them without scrolling.
    EXPECT_EQ(w.cboFromBank->count(), 3);
    EXPECT_EQ(w.cboFromBank->maxVisibleItems(), 3);

    fill(w, 1, 2, "Setor ke bank", "250000");
    QPointer<TfrmBankTransfer> alive(&w);
    w.btnOKClick();
    // The window deletes itself with deleteLater, so the pending DeferredDelete events have to be
    // processed before the QPointer becomes null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(prompter.messages.empty()) << prompter.lastText().toStdString();
    // Amount 250000 is stored as 2500000000 with Posted 0 and UpdateNo 1; saving alone writes no
    // voucher, which the next line checks.
    EXPECT_EQ(transfers(), QStringList{"0|1001|2024|2|2024-03-15|Setor ke bank|1|2|2500000000|0|1"});
    EXPECT_TRUE(vouchers().isEmpty());

    // Reopening by id checks that the title uses the transfer number and that the combo shows the
    // bank's name, not its id.
    auto* stored = new TfrmBankTransfer(db());
    ASSERT_TRUE(stored->openRecord(0));
    EXPECT_EQ(stored->windowTitle(), "Transfer Bank/Kas 1001");
    EXPECT_EQ(stored->cboToBank->currentText(), "Bank B");
    delete stored;
}

TEST_F(BankTransferTest, SaveRefusalsKeepTheWindowOpenWithWhatWasTyped)
{
    // Each case breaks exactly one thing after a valid fill, then expects a single message
    // starting with the given text and, where named, the focus placed on the offending control.
    struct Case {
        const char* name;
        std::function<void(TfrmBankTransfer&)> setUp;
        QString message;
        const char* focus;  // the control that takes the focus, or none
    } cases[] = {
        {"no sending bank", [](TfrmBankTransfer& w) { w.header().setValue("FromBankID", QVariant()); },
         bank::noBankMessage("Dari Bank/Kas"), "cboFromBank"},
        {"no receiving bank", [](TfrmBankTransfer& w) { w.header().setValue("ToBankID", QVariant()); },
         bank::noBankMessage("Ke Bank/Kas"), "cboToBank"},
        {"a bank without a ledger account", [](TfrmBankTransfer& w) { w.header().setValue("ToBankID", 3); },
         bank::bankWithoutAccountMessage("Kas Kecil"), "cboToBank"},
        {"number taken in the period",
         [this](TfrmBankTransfer&) {
             // The seeded row is given number 1001 in period 3, which is the number the new
             // transfer takes, so saving hits the duplicate-number rule.
             seedTransfer(9, 1, 2, 5);
             db().exec("UPDATE BankTransfer SET TransferNo = '1001', GLPeriod = 3");
         },
         "No Transfer Bank/Kas sudah ada pada periode ini", "editJVNumber"},
        {"description missing", [](TfrmBankTransfer& w) { w.header().setValue("Description", QVariant()); },
         "Field 'Deskripsi' must have a value", nullptr},
        {"engine failure",
         [this](TfrmBankTransfer&) {
             // The temporary trigger aborts every insert, so the engine's own text, "disk penuh",
             // appears after the "\r" in the message.
             testing_support::runScript(db(), 
                 "CREATE TEMP TRIGGER failSave BEFORE INSERT ON BankTransfer BEGIN SELECT RAISE(ABORT, 'disk penuh'); "
                 "END");
         },
         "Tidak dapat menambah atau mengubah transfer bank/kas...\rdisk penuh", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing both tables and dropping the trigger keeps the cases independent and makes each
        // new transfer id 0 with number 1001 again.
        testing_support::runScript(db(), "DELETE FROM BankTransfer; DELETE FROM BankTransferCtl; DROP TRIGGER IF EXISTS failSave");
        prompter.messages.clear();
        auto& w = newTransfer();
        fill(w, 1, 2, "Setor", "100");
        c.setUp(w);
        EXPECT_FALSE(w.save());
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_TRUE(prompter.lastText().startsWith(c.message)) << prompter.lastText().toStdString();
        if (c.focus) {
            EXPECT_EQ(w.focusWidget() ? w.focusWidget()->objectName() : QString(), c.focus);
        }
        // A refused save must not leave a partial row behind.
        EXPECT_EQ(rows("SELECT COUNT(*) FROM BankTransfer WHERE TransferID = 0"), QStringList{"0"});
        EXPECT_TRUE(w.isVisible());
        // After a refusal, the description control and the header record still hold the same
        // value, so nothing typed has been lost.
        EXPECT_EQ(w.editTransDescription->text(), w.header().asString("Description"));
        delete &w;
    }
}

// Delete in a bank combo clears that bank; each bank button shows the bank list at its bank.
TEST_F(BankTransferTest, TheBankCombosClearWithDeleteAndTheirButtonsShowTheBankList)
{
    // Registering the banks window lets a bank button open it through the registry under the name
    // frmBanks.
    bank::registerBanksWindow();
    auto& w = newTransfer();
    fill(w, 1, 2, "Setor", "100");
    w.cboFromBank->setFocus();
    // Delete clears only the focused combo's bank; the receiving bank stays 2.
    QTest::keyClick(w.cboFromBank, Qt::Key_Delete);
    EXPECT_TRUE(w.header().isNull("FromBankID"));
    EXPECT_EQ(w.header().asInt("ToBankID"), 2);
    w.btnToBank->click();
    auto* list = qobject_cast<TfrmBanks*>(ui::WindowRegistry::instance().find(QStringLiteral("frmBanks")));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    // The list opens positioned on the bank chosen in the combo whose button was pressed.
    EXPECT_EQ(list->query().asInt("BankID"), 2);
    delete &w;
}

TEST_F(BankTransferTest, TheYearIsTypedAsItsLastTwoDigitsAndPlusStartsFromToday)
{
    struct Case {
        const char* typed;
        int year;
        bool refused;
    } cases[] = {{"49", 2049, false}, {"50", 1950, false}, {"123", 2024, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        prompter.messages.clear();
        auto& w = newTransfer();
        type(w.editGLYear, c.typed);
        EXPECT_EQ(w.header().asInt("GLYear"), c.year);
        EXPECT_EQ(messageTexts(),
                  c.refused ? QStringList{"Periode tidak sesuai...\rMasukkan 2 digit tahun"} : QStringList{});
        delete &w;
    }

    auto& w = newTransfer();
    // With the date cleared, Plus counts from today, 15 March 2024, and gives the 16th.
    w.header().setValue("TransferDate", QVariant());
    QLineEdit* date = w.editTransDate->lineEdit();
    date->setFocus();
    QTest::keyClick(date, Qt::Key_Plus);
    EXPECT_EQ(w.header().asDate("TransferDate"), QDate(2024, 3, 16));
    delete &w;
}

TEST_F(BankTransferTest, APostedTransferRefusesChangeAndCancelLeavesAStoredOneAsItWas)
{
    seedTransfer(4, 1, 2, 10, 1);
    seedTransfer(5, 1, 2, 20);
    // The snapshot is taken before either window opens, so the final comparison shows that neither
    // the posted transfer nor the cancelled edit changed anything stored.
    const QStringList before = transfers();

    auto* posted = new TfrmBankTransfer(db());
    ASSERT_TRUE(posted->openRecord(4));
    posted->show();
    EXPECT_EQ(posted->windowTitle(), "Transfer Bank/Kas 1004");
    EXPECT_TRUE(posted->lblPosted->isVisibleTo(posted));
    posted->editTransDescription->setFocus();
    // Any keystroke in a posted transfer brings the refusal message and nothing else.
    QTest::keyClick(posted->editTransDescription, Qt::Key_U);
    EXPECT_EQ(messageTexts(), QStringList{"Posting transfer bank/kas tidak dapat diubah..."});
    delete posted;

    auto* open = new TfrmBankTransfer(db());
    ASSERT_TRUE(open->openRecord(5));
    open->show();
    type(open->editTransDescription, "Diubah");
    type(open->editChequeAmount, "99");
    QPointer<TfrmBankTransfer> alive(open);
    open->findChild<QPushButton*>("btnCancel")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(transfers(), before);
    // Cancelling after edits shows exactly one prompt, and the stored rows still match the
    // snapshot.
    EXPECT_EQ(prompter.messages.size(), 1u);
}

// ---------------------------------------------------------------------------------------
// Posting

// The worked example: 250,000.00 from bank A (account 1) to bank B (account 2) becomes one
// journal voucher, and the journal posting puts it into the ledger and B's bank book.
TEST_F(BankTransferTest, APostedTransferReachesTheLedgerAndTheReceivingBanksBook)
{
    seedTransfer(0, 1, 2, 250000);
    bank::TransferPosting posting(db());
    // The sending bank's account 1 is credited with minus the amount at Seq 1 and the receiving
    // account 2 is debited at Seq 2; the description carries the transfer number, 1000, and the
    // transfer becomes Posted.
    const auto result = posting.post(posting.unposted());
    EXPECT_EQ(result.posted, 1);
    EXPECT_EQ(vouchers(), QStringList{"0|1001|2024|3|TR|Trx|2024-03-10|No. Transfer 1000|1|2||2500000000|0|0"});
    EXPECT_EQ(voucherLines(), (QStringList{"0|1|1||||-2500000000", "0|2|2||||2500000000"}));
    EXPECT_EQ(postedIds(), "0");

    ledger::JournalPosting journal(db());
    // Journal posting then copies both voucher lines into GLHist with source TR, which is what
    // puts the transfer into bank 2's book as a single "Tunai" row.
    EXPECT_EQ(journal.post(journal.unposted()).posted, 1);
    EXPECT_EQ(rows("SELECT GLAccountID, Amount, Source FROM GLHist ORDER BY GLAccountID"),
              (QStringList{"1|-2500000000|TR", "2|2500000000|TR"}));
    const auto book = bank::BankBook(db()).rows(2);
    ASSERT_EQ(book.size(), 1u);
    EXPECT_EQ(book[0].kind, "Tunai");
    EXPECT_EQ(book[0].description, "No. Transfer 1000");
    EXPECT_EQ(book[0].amount, money(250000));
}

TEST_F(BankTransferTest, AnEmptySetClosesWithCancelAndAnOpenEditorStopsThePosting)
{
    // Neither row can be offered, so the count is 0 and OK only closes the dialog as Rejected.
    seedTransfer(1, 1, QVariant(), 10);  // without a receiving bank: never offered
    seedTransfer(2, 1, 9, 10);           // its receiving bank does not exist
    {
        TfrmBankTransferPost dialog(db());
        EXPECT_EQ(dialog.windowTitle(), "Posting BankTransfer");
        EXPECT_EQ(dialog.lblRecordCount->text(), "0 posting Transfer Bank/Kas");
        dialog.btnOK->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    seedTransfer(3, 1, 2, 10);
    auto& editor = newTransfer();
    {
        TfrmBankTransferPost dialog(db());
        EXPECT_EQ(dialog.documentCount(), 1);
        dialog.btnOK->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_EQ(messageTexts(), QStringList{"Aplikasi konflik...\rSilahkan tutup form 'Transfer Bank/Kas'"});
    delete &editor;
    EXPECT_TRUE(vouchers().isEmpty());
    EXPECT_EQ(postedIds(), "");
}

// One changed by another user after the count is skipped, a deleted one is never posted, one
// whose bank has no ledger account is named; the journal counter's restart rule and a taken
// voucher identifier are stepped over; the one message comes at the end.
TEST_F(BankTransferTest, PostingSkipsWhatChangedNamesWhatCannotBePostedAndTellsOnce)
{
    seedTransfer(1, 1, 2, 100);
    seedTransfer(2, 2, 1, 200);
    seedTransfer(3, 1, 2, 300);
    // Transfer 3 is marked deleted, so only four of the five appear in the count.
    db().exec("UPDATE BankTransfer SET DeletedAt = '2024-03-11 08:00:00' WHERE TransferID = 3");
    seedTransfer(4, 1, 3, 400);
    seedTransfer(5, 2, 1, -50);
    // Identity 7 is already taken by a voucher and the counter number is past the restart point,
    // so the posting uses ids 8 and 9 with numbers 1001 and 1002, leaving the counter at
    // "10|1003".
    db().exec(
        "INSERT INTO JVCtl (NextJVID, NextJVNumber) VALUES (7, 10000001);"
        "INSERT INTO JV (JVID, JVNumber, GLYear, GLPeriod, Source, Posted) VALUES (7, 1, 2024, 3, 'GL', 0)");

    TfrmBankTransferPost dialog(db());
    EXPECT_EQ(dialog.lblRecordCount->text(), "4 posting Transfer Bank/Kas");
    // A second connection raises transfer 2's UpdateNo after the dialog has counted, as another
    // user would; the posting then skips it.
    testing_support::openCompanyFile(db().path())->exec("UPDATE BankTransfer SET UpdateNo = 2 WHERE TransferID = 2");
    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    EXPECT_EQ(postedIds(), "1,5");
    EXPECT_EQ(rows("SELECT JVID, JVNumber, TransDescription, JVAmount FROM JV WHERE Source = 'TR' ORDER BY JVID"),
              (QStringList{"8|1001|No. Transfer 1001|1000000", "9|1002|No. Transfer 1005|500000"}));
    // Transfer 5's amount of -50 gives a voucher amount of 500000, with the sending account 2
    // receiving +500000 at Seq 1, so the signs follow the stored amount.
    EXPECT_EQ(voucherLines(),
              (QStringList{"8|1|1||||-1000000", "8|2|2||||1000000", "9|1|2||||500000", "9|2|1||||-500000"}));
    EXPECT_EQ(rows("SELECT NextJVID, NextJVNumber FROM JVCtl"), QStringList{"10|1003"});
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.lastText(),
              "Posting selesai: 2 dokumen diposting.\r\r"
              "Satu atau lebih Transfer Bank/Kas tidak dapat diposting karena telah mengalami perubahan atau dihapus "
              "sejak data terakhir ditampilkan.\r\r"
              "Transfer Bank/Kas berikut tidak diposting karena Bank/Kas-nya tidak mempunyai akun buku besar: '1004'.");
}

// One transfer beyond the range of amounts (written by another program) is left unposted, as it
// was, and named; the four others post.
TEST_F(BankTransferTest, OneTransferBeyondTheRangeOfAmountsIsNamedAndTheOthersPost)
{
    // id % 2 alternates the direction: odd ids go from bank 2 to bank 1, even ids from bank 1 to
    // bank 2, for amounts of 10, 20, 30 and so on.
    for (int id = 1; id <= 5; ++id) seedTransfer(id, 1 + id % 2, 2 - id % 2, 10 * id);
    // LimitRaw plus one Scale unit puts transfer 3 just beyond the allowed amount, so it stays
    // Posted 0 with UpdateNo 1 while the progress bar still counts all five.
    db().prepare("UPDATE BankTransfer SET TransferAmount = :amount WHERE TransferID = 3")
        .bind(":amount", db::Money::LimitRaw + db::Money::Scale)
        .exec();
    TfrmBankTransferPost dialog(db());
    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.ProgressBar1->value(), 5);
    EXPECT_EQ(postedIds(), "1,2,4,5");
    EXPECT_EQ(rows("SELECT TransDescription FROM JV ORDER BY JVID"),
              (QStringList{"No. Transfer 1001", "No. Transfer 1002", "No. Transfer 1004", "No. Transfer 1005"}));
    EXPECT_EQ(rows("SELECT Posted, UpdateNo FROM BankTransfer WHERE TransferID = 3"), QStringList{"0|1"});
    EXPECT_EQ(messageTexts(), QStringList{"Posting selesai: 4 dokumen diposting.\r\r"
                                          "Transfer Bank/Kas berikut tidak diposting karena total Debit atau Kreditnya "
                                          "melebihi batas yang diizinkan (" +
                                          ledger::amountLimitText() + "): '1003'."});
}

TEST_F(BankTransferTest, AFailureOnTheThirdOfFiveLeavesNothingPosted)
{
    for (int id = 1; id <= 5; ++id) seedTransfer(id, 1, 2, 10 * id);
    // The counter starts at 3|2001 and the trigger aborts the third voucher, so the whole run is
    // rolled back: no transfer posted, no voucher or line written, the counter unchanged and the
    // progress bar back at 0, while the dialog still closes as Accepted with one message carrying
    // the engine's text.
    testing_support::runScript(db(), 
        "INSERT INTO JVCtl (NextJVID, NextJVNumber) VALUES (3, 2001);"
        "CREATE TRIGGER FailThird BEFORE INSERT ON JV WHEN NEW.TransDescription = 'No. Transfer 1003' "
        "BEGIN SELECT RAISE(ABORT, 'jurnal terkunci'); END");
    TfrmBankTransferPost dialog(db());
    dialog.btnOK->click();

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(postedIds(), "");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM BankTransfer WHERE UpdateNo <> 1"), QStringList{"0"});
    EXPECT_TRUE(vouchers().isEmpty());
    EXPECT_TRUE(voucherLines().isEmpty());
    EXPECT_EQ(rows("SELECT NextJVID, NextJVNumber FROM JVCtl"), QStringList{"3|2001"});
    EXPECT_EQ(dialog.ProgressBar1->value(), 0);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.lastText().contains("jurnal terkunci")) << prompter.lastText().toStdString();
}

// Two programs post the same transfers at once, in small batches and opposite orders: each
// transfer gets exactly one journal voucher.
TEST_F(BankTransferTest, TwoProgramsPostingAtOnceWriteOneVoucherPerTransfer)
{
    const int count = 60;
    {
        db::Transaction tx(db());
        // Seeding inside one transaction keeps the 60 inserts fast; odd and even ids alternate
        // between the two directions.
        for (int id = 1; id <= count; ++id) seedTransfer(id, id % 2 ? 1 : 2, id % 2 ? 2 : 1, id);
        tx.commit();
    }
    // The helper program posts from two processes at once and must report 60 in total; the checks
    // that follow show one voucher per transfer, with distinct descriptions and numbers and two
    // lines each.
    EXPECT_EQ(testing_support::postWithTwoPrograms(testing_support::testBinDir() + "/transfer_poster",
                                                   QString::fromStdString(db().path()), count),
              count);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM BankTransfer WHERE Posted = 1"), QStringList{QString::number(count)});
    EXPECT_EQ(rows("SELECT COUNT(*), COUNT(DISTINCT TransDescription), COUNT(DISTINCT JVNumber) FROM JV"),
              QStringList{QStringLiteral("%1|%1|%1").arg(count)});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM JVDet"), QStringList{QString::number(2 * count)});
}
