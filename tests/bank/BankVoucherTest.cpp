/*
 * Tests the bank voucher counters, the posting of a stored receipt or payment into GLHist, and the
 * entry window `TfrmBankVoucher`. The fixture sets fiscal year 2024 and reloads the session's
 * company. It also adds bank 1 ("BCA"), whose GLHist lines show ledger account 2. Helpers write
 * voucher rows straight into BankIn/BankOut, or open and fill a new-voucher window. Each test then
 * reads back the counter, voucher, JVCtl and GLHist rows through `rows()`, which returns each row
 * as its columns joined by '|' with NULL as empty. `ScriptedPrompter` records every message shown
 * and hands out queued answers to questions.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest/QTest>

#include <set>
#include <thread>

#include "BankFixture.h"
#include "bank/BankVoucher.h"
#include "bank/BanksForm.h"
#include "bank/BankVoucherForm.h"
#include "platform/db/DbError.h"
#include "platform/ui/Binders.h"
#include "platform/ui/Messages.h"
#include "support/TestDoubles.h"
#include "support/TestSupport.h"

using namespace bank_test;

namespace {

class BankVoucherTest : public BankFixture {
protected:
    void SetUp() override
    {
        BankFixture::SetUp();
        // The company row is reloaded into the session after the UPDATE. The fiscal year the
        // window defaults to and checks against is read from `core::Session`, not from the table.
        db().exec("UPDATE Company SET FiscalYear = 2024");
        core::Session::current().company().load(db());
        // From the refusal cases below, the fourth argument is the bank's ledger account: 0 gives
        // a bank without an account, and bank 1 posts to account 2.
        addBank(1, "BCA", 1, 2);
    }

    QStringList lines()
    {
        // The trailing empty field in the expected lines is the NULL SubAccount1ID. JVID and
        // ChequeID both carry the voucher's own ID.
        return rows(
            "SELECT GLAccountID, GLYear, GLPeriod, Source, TransType, JVNumber, TransDate, Amount,"
            " TransDescription, JVID, ChequeID, Reconciled, Reconciling, SubAccount1ID FROM GLHist");
    }
    // A stored, unposted voucher of `table` ("BankIn"/"BankOut").
    void seedVoucher(const std::string& table, int id, const char* number, QVariant bankId, QVariant amount,
                     int posted = 0)
    {
        // The table name is spliced into every column name, so one helper serves BankIn and
        // BankOut. Rows start at period 3, date 2024-03-10, description 'Setoran' and UpdateNo 2,
        // so a successful post shows as UpdateNo 3.
        db().prepare("INSERT INTO " + table + " (" + table + "ID, " + table + "No, GLYear, GLPeriod, " + table +
                     "Date, Description, " + table +
                     "Amount, BankID, Posted, UpdateNo)"
                     " VALUES (:id, :no, 2024, 3, '2024-03-10', 'Setoran', :amount, :bank, :posted, 2)")
            .bind(":id", id)
            .bind(":no", number)
            .bind(":amount", amount)
            .bind(":bank", bankId)
            .bind(":posted", posted)
            .exec();
    }
    TfrmBankVoucher& newVoucher(const bank::VoucherKind& kind)
    {
        // `openNew` already takes an identity from the counter, so merely opening a window
        // advances BankInCtl/BankOutCtl (see the untouched-window test). The window is
        // heap-allocated and returned by reference; tests end it with close() or `delete &w`.
        auto* w = new TfrmBankVoucher(db(), kind);
        w->openNew();
        w->show();
        return *w;
    }
    void fill(TfrmBankVoucher& w, QVariant bankId, const QString& description, const QString& amount)
    {
        // BankID is set on the header record directly rather than through the bank combo.
        // Description and amount are typed, so the editors' own parsing runs.
        w.header().setValue(QStringLiteral("BankID"), bankId);
        type(w.editTransDescription, description);
        type(w.editChequeAmount, amount);
    }

    services::ScriptedPrompter prompter;
};

// ---------------------------------------------------------------------------------------
// Numbering

TEST_F(BankVoucherTest, CounterTakesIdentityAndNumberByTheRestartRule)
{
    // Rule shown by the cases: the taken id is the stored ID, or 0 when there is no row or it is
    // NULL, and the row keeps id+1. The stored number is kept only within 1001..10000000,
    // otherwise 1001 is taken. The row then keeps number+1. Example: (3, 4711) yields id 3 /
    // "4711" and leaves "4|4712"; (8, 10000001) is out of range, so "1001" is taken and "9|1002"
    // left.
    struct Case {
        const char* seed;  // the counter row before, or nullptr for none
        int64_t id;
        const char* number;
        const char* after;
    } cases[] = {
        {nullptr, 0, "1001", "1|1002"},
        {"(NULL, NULL)", 0, "1001", "1|1002"},
        {"(7, 10000000)", 7, "10000000", "8|10000001"},
        {"(8, 10000001)", 8, "1001", "9|1002"},
        {"(3, 0)", 3, "1001", "4|1002"},
        {"(3, -5)", 3, "1001", "4|1002"},
        {"(3, 1000)", 3, "1001", "4|1002"},
        {"(3, 4711)", 3, "4711", "4|4712"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed ? c.seed : "no row");
        // Each case starts from an empty or freshly seeded BankInCtl so earlier takes don't carry
        // over.
        db().exec("DELETE FROM BankInCtl");
        if (c.seed) db().exec(std::string("INSERT INTO BankInCtl (BankInID, BankInNumber) VALUES ") + c.seed);
        const bank::VoucherIdentity taken = bank::VoucherCounter(db(), bank::CounterTable::BankIn).take();
        EXPECT_EQ(taken.id, c.id);
        EXPECT_EQ(taken.number, QString::fromLatin1(c.number));
        EXPECT_EQ(rows("SELECT BankInID, BankInNumber FROM BankInCtl"), QStringList{c.after});
    }
}

TEST_F(BankVoucherTest, EachCounterTableCountsApart)
{
    // Three counters on one connection; each table has its own ID/number pair. Two BankIn takes
    // leave BankIn at 2|1003, while BankOut and BankTransfer still start from 0/1001.
    bank::VoucherCounter in(db(), bank::CounterTable::BankIn), out(db(), bank::CounterTable::BankOut),
        transfer(db(), bank::CounterTable::BankTransfer);
    in.take();
    in.take();
    EXPECT_EQ(out.take().number, "1001");
    EXPECT_EQ(transfer.take().id, 0);
    EXPECT_EQ(rows("SELECT BankInID, BankInNumber FROM BankInCtl"), QStringList{"2|1003"});
    EXPECT_EQ(rows("SELECT BankOutID, BankOutNumber FROM BankOutCtl"), QStringList{"1|1002"});
    EXPECT_EQ(rows("SELECT TransferID, TransferNumber FROM BankTransferCtl"), QStringList{"1|1002"});
}

TEST_F(BankVoucherTest, TwoUsersTakingAtOnceNeverShareAnIdentity)
{
    struct Case {
        bank::CounterTable table;
        const char* counter;
    } cases[] = {{bank::CounterTable::BankOut, "SELECT BankOutID, BankOutNumber FROM BankOutCtl"},
                 {bank::CounterTable::BankTransfer, "SELECT TransferID, TransferNumber FROM BankTransferCtl"}};
    const std::string path = db().path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        std::vector<int64_t> taken[2];
        // Each thread opens its own connection on the same company file, so the two sets of 40
        // takes compete through the database rather than through a shared object.
        auto user = [&path, &c](std::vector<int64_t>& out) {
            auto conn = testing_support::openCompanyFile(path);
            bank::VoucherCounter counter(*conn, c.table);
            for (int i = 0; i < 40; ++i) out.push_back(counter.take().id);
        };
        std::thread a(user, std::ref(taken[0])), b(user, std::ref(taken[1]));
        a.join();
        b.join();
        std::set<int64_t> all(taken[0].begin(), taken[0].end());
        all.insert(taken[1].begin(), taken[1].end());
        // 80 distinct ids means no take was handed out twice. The counter ends at id 80 and number
        // 1001 + 80 = 1081.
        EXPECT_EQ(all.size(), 80u);
        EXPECT_EQ(rows(c.counter), QStringList{"80|1081"});
    }
}

// ---------------------------------------------------------------------------------------
// Posting a stored voucher

TEST_F(BankVoucherTest, PostingWritesOneSignedLedgerLineOnTheBanksAccount)
{
    // Amounts are stored raw, money(100) being 1000000. Receipts post the amount as is, with
    // source AR/Chq; payments post it negated with AP/Pmt. So 250 becomes -2500000 and a payment
    // of -30 becomes +300000, and a NULL amount posts 0.
    struct Case {
        const bank::VoucherKind& kind;
        QVariant amount;
        const char* line;
    } cases[] = {
        {bank::receiptKind(), QVariant(qlonglong(money(100).raw())),
         "2|2024|3|AR|Chq|5001|2024-03-10|1000000|Setoran|4|4|0|0|"},
        {bank::paymentKind(), QVariant(qlonglong(money(250).raw())),
         "2|2024|3|AP|Pmt|5001|2024-03-10|-2500000|Setoran|4|4|0|0|"},
        {bank::paymentKind(), QVariant(qlonglong(money(-30).raw())),
         "2|2024|3|AP|Pmt|5001|2024-03-10|300000|Setoran|4|4|0|0|"},
        {bank::receiptKind(), QVariant(), "2|2024|3|AR|Chq|5001|2024-03-10|0|Setoran|4|4|0|0|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.table.toStdString() + " " + c.amount.toString().toStdString());
        // JVCtl is reseeded to 9/5001 so each post takes JV ID 9 and number 5001 and must leave
        // the control at 10/5002.
        db().exec(
            "DELETE FROM BankIn; DELETE FROM BankOut; DELETE FROM GLHist; DELETE FROM JVCtl;"
            "INSERT INTO JVCtl (NextJVID, NextJVNumber) VALUES (9, 5001)");
        seedVoucher(c.kind.table.toStdString(), 4, "1001", 1, c.amount);
        const ledger::WrittenJV written = bank::VoucherPosting(db(), c.kind).post(4);
        EXPECT_EQ(written.JVID, 9);
        EXPECT_EQ(lines(), QStringList{c.line});
        // Posting flips Posted to 1 and raises UpdateNo from the seeded 2 to 3. Only GLHist gets a
        // line; JV and GLActual stay empty.
        EXPECT_EQ(rows(("SELECT Posted, UpdateNo FROM " + c.kind.table.toStdString()).c_str()), QStringList{"1|3"});
        EXPECT_EQ(rows("SELECT NextJVID, NextJVNumber FROM JVCtl"), QStringList{"10|5002"});
        EXPECT_TRUE(rows("SELECT * FROM JV").isEmpty());
        EXPECT_TRUE(rows("SELECT * FROM GLActual").isEmpty());
    }
}

TEST_F(BankVoucherTest, PostingRefusesWhatWouldLeaveTheMoneyOnNoAccountOrPostTwice)
{
    // Bank 2 has no ledger account, bank 3 is deleted, and bank 4's account is deleted, one case
    // each for the bank checks below.
    addBank(2, "Kas Kecil", 1, 0);
    addBank(3, "Mandiri", 1, 2, /*deleted=*/true);
    addBank(4, "Bank Lama", 1, 6);  // its ledger account is deleted
    struct Case {
        QVariant bankId;
        int posted;
        const char* deletedAt;
        // Cases: a NULL or unknown bank, a deleted bank, banks whose account is missing, and a
        // voucher that is already posted or soft-deleted. The last two surface as
        // `DbErrorKind::Changed` rather than an input message.
        QString message;  // empty: the voucher was changed meanwhile (-4)
    } cases[] = {
        {QVariant(), 0, nullptr, bank::noBankMessage()},
        {99, 0, nullptr, bank::noBankMessage()},
        {3, 0, nullptr, bank::deletedBankMessage("Mandiri")},
        {2, 0, nullptr, bank::bankWithoutAccountMessage("Kas Kecil")},
        {4, 0, nullptr, bank::bankWithoutAccountMessage("Bank Lama")},
        {1, 1, nullptr, {}},
        {1, 0, "2024-03-11 09:00:00", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bankId.toString().toStdString() + " " + std::to_string(c.posted));
        db().exec("DELETE FROM BankIn");
        seedVoucher("BankIn", 4, "1001", c.bankId, QVariant(qlonglong(money(10).raw())), c.posted);
        if (c.deletedAt) db().prepare("UPDATE BankIn SET DeletedAt = :d").bind(":d", c.deletedAt).exec();
        const QStringList before = rows("SELECT Posted, UpdateNo FROM BankIn");
        // An empty message selects the `db::DbError` path; any other case must raise
        // `ui::InputError` with exactly that text. `ADD_FAILURE` fires if `post` returns at all.
        if (c.message.isEmpty()) {
            try {
                bank::VoucherPosting(db(), bank::receiptKind()).post(4);
                ADD_FAILURE() << "posted";
            } catch (const db::DbError& e) {
                EXPECT_EQ(e.kind(), db::DbErrorKind::Changed);
            }
        } else {
            try {
                bank::VoucherPosting(db(), bank::receiptKind()).post(4);
                ADD_FAILURE() << "posted";
            } catch (const ui::InputError& e) {
                EXPECT_EQ(e.text(), c.message);
            }
        }
        // Every refusal leaves no ledger line, the voucher's Posted and UpdateNo untouched, and
        // JVCtl still empty. So no journal number is drawn before the checks pass.
        EXPECT_TRUE(lines().isEmpty());
        EXPECT_EQ(rows("SELECT Posted, UpdateNo FROM BankIn"), before);
        EXPECT_TRUE(rows("SELECT * FROM JVCtl").isEmpty());
    }
}

// ---------------------------------------------------------------------------------------
// The entry window

TEST_F(BankVoucherTest, NewReceiptIsNumberedStoredAndPostedByOneSave)
{
    // DefaultPeriodPP 2 becomes the new voucher's period, as the period edit and the saved
    // GLPeriod show.
    db().exec("UPDATE Company SET DefaultPeriodPP = 2");
    auto& w = newVoucher(bank::receiptKind());
    EXPECT_EQ(w.windowTitle(), "Bank/Kas Masuk Baru");
    EXPECT_EQ(w.editJVNumber->text(), "1001");
    EXPECT_EQ(w.editGLPeriod->text(), "2");
    EXPECT_EQ(w.editGLYear->text(), "2024");
    EXPECT_EQ(w.header().asDate("BankInDate"), QDate(2024, 3, 15));
    // The counter has already moved to 1|1002 before anything is typed; the window took id 0 and
    // number 1001 when it opened.
    EXPECT_EQ(rows("SELECT BankInID, BankInNumber FROM BankInCtl"), QStringList{"1|1002"});
    fill(w, 1, "Setoran tunai", "100");
    ASSERT_TRUE(w.save());
    EXPECT_TRUE(prompter.messages.empty()) << prompter.lastText().toStdString();
    // One save stores the voucher with the identity taken at open (id 0, "1001") and marks it
    // posted. It also writes its single GLHist line with JVID/ChequeID 0.
    EXPECT_EQ(rows("SELECT BankInID, BankInNo, GLYear, GLPeriod, BankID, BankInAmount, Posted FROM BankIn"),
              QStringList{"0|1001|2024|2|1|1000000|1"});
    EXPECT_EQ(lines(), QStringList{"2|2024|2|AR|Chq|1001|2024-03-15|1000000|Setoran tunai|0|0|0|0|"});
    EXPECT_EQ(w.windowTitle(), "Bank/Kas Masuk 1001");
    EXPECT_TRUE(w.lblPosted->isVisibleTo(&w));
    w.close();
}

TEST_F(BankVoucherTest, PaymentTypesFromItsPeriodAndPostsANegativeLine)
{
    auto& w = newVoucher(bank::paymentKind());
    EXPECT_EQ(w.windowTitle(), "Bank/Kas Keluar Baru");
    // The tab order runs period → year, date → number and description → bank → amount.
    EXPECT_EQ(nextTabStop(w.editGLPeriod), w.editGLYear);
    EXPECT_EQ(nextTabStop(w.editTransDate->lineEdit()), w.editJVNumber);
    EXPECT_EQ(nextTabStop(w.editTransDescription), w.cboBank);
    EXPECT_EQ(nextTabStop(w.cboBank), w.editChequeAmount);
    fill(w, 1, "Bayar listrik", "250");
    ASSERT_TRUE(w.save());
    EXPECT_EQ(lines(), QStringList{"2|2024|3|AP|Pmt|1001|2024-03-15|-2500000|Bayar listrik|0|0|0|0|"});
    w.close();
}

TEST_F(BankVoucherTest, AFailedLedgerLineLeavesNothingButTheUsedNumbersAndKeepsTheInput)
{
    // JVCtl is seeded so the test can show the failed save consumed no journal number.
    db().exec("INSERT INTO JVCtl (NextJVID, NextJVNumber) VALUES (5, 2001)");
    // A TEMP trigger on this connection makes every GLHist insert abort with 'disk penuh', so the
    // failure hits after the voucher row would be written.
    testing_support::runScript(db(), "CREATE TEMP TRIGGER failLine BEFORE INSERT ON GLHist BEGIN SELECT RAISE(ABORT, 'disk penuh'); END");
    auto& w = newVoucher(bank::receiptKind());
    fill(w, 1, "Setoran", "100");
    EXPECT_FALSE(w.save());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.lastText().startsWith("Tidak dapat menambah atau mengubah bank/kas masuk...\r"));
    EXPECT_TRUE(prompter.lastText().contains("disk penuh"));
    // No BankIn row remains, so the voucher insert is undone together with the failed ledger line.
    // The voucher counter stays advanced while JVCtl is back at 5|2001.
    EXPECT_TRUE(rows("SELECT * FROM BankIn").isEmpty());
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_EQ(rows("SELECT NextJVID, NextJVNumber FROM JVCtl"), QStringList{"5|2001"});
    EXPECT_EQ(rows("SELECT BankInID, BankInNumber FROM BankInCtl"), QStringList{"1|1002"});
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.editTransDescription->text(), "Setoran");

    // Once the cause is gone, the same window saves what was typed.
    testing_support::runScript(db(), "DROP TRIGGER failLine");
    // The same window and its typed values save once the trigger is gone, so a failed save leaves
    // the window reusable.
    ASSERT_TRUE(w.save());
    EXPECT_EQ(lines().size(), 1);
    w.close();
}

TEST_F(BankVoucherTest, APostedVoucherIsReadOnlyAndItsSaveWritesNothing)
{
    // The voucher is seeded already posted (last argument 1) with UpdateNo 2.
    seedVoucher("BankIn", 4, "1001", 1, QVariant(qlonglong(money(10).raw())), 1);
    auto* w = new TfrmBankIn(db());
    ASSERT_TRUE(w->openRecord(4));
    w->show();
    EXPECT_EQ(w->windowTitle(), "Bank/Kas Masuk 1001");
    EXPECT_TRUE(w->lblPosted->isVisibleTo(w));
    w->editTransDescription->setFocus();
    // A keystroke in a posted voucher shows the refusal message instead of editing the field.
    QTest::keyClick(w->editTransDescription, Qt::Key_U);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.lastText(), "Posting bank/kas masuk tidak dapat diubah...");
    QPointer<TfrmBankIn> alive(w);
    // OK on a posted voucher closes the window without saving. The deferred delete is flushed so
    // the QPointer can show the window was destroyed.
    w->btnOKClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(lines().isEmpty());
    // Description and UpdateNo are still the seeded values, so nothing was written.
    EXPECT_EQ(rows("SELECT Description, UpdateNo FROM BankIn"), QStringList{"Setoran|2"});
}

TEST_F(BankVoucherTest, AnUnpostedVoucherSavedFromTwoWindowsGetsOneLine)
{
    seedVoucher("BankOut", 4, "1001", 1, QVariant(qlonglong(money(10).raw())));
    auto* first = new TfrmBankOut(db());
    auto* second = new TfrmBankOut(db());
    // Both windows load the same unposted voucher with the same UpdateNo.
    ASSERT_TRUE(first->openRecord(4));
    ASSERT_TRUE(second->openRecord(4));
    ASSERT_TRUE(first->save());
    // The first save posts the voucher and raises its UpdateNo, so the second window's save is
    // refused with the kind's changed message and writes no second line.
    EXPECT_FALSE(second->save());
    EXPECT_EQ(prompter.lastText(), bank::paymentKind().changedMessage());
    EXPECT_EQ(lines().size(), 1);
    delete first;
    delete second;
}

TEST_F(BankVoucherTest, SaveRefusalsKeepTheWindowOpenAndWriteNothing)
{
    struct Case {
        const char* name;
        std::function<void(TfrmBankVoucher&)> setUp;
        // Each case breaks one precondition after a valid fill; the message is the last prompt
        // shown. The warning case answers Cancel to an out-of-range period warning.
        QString message;  // empty: no message (the warning's Cancel)
    } cases[] = {
        {"number taken in the period", [this](TfrmBankVoucher&) { seedVoucher("BankIn", 9, "1001", 1, QVariant()); },
         "No Bank/Kas Masuk sudah ada pada periode ini"},
        {"no bank", [](TfrmBankVoucher& w) { w.header().setValue("BankID", QVariant()); }, bank::noBankMessage()},
        {"no fiscal year", [this](TfrmBankVoucher&) { db().exec("UPDATE Company SET FiscalYear = 0"); },
         "Tahun pembukuan tidak ditemukan...\rLihat data \"Perusahaan\""},
        {"before the fiscal year", [this](TfrmBankVoucher&) { db().exec("UPDATE Company SET FiscalYear = 2025"); },
         "Periode akuntansi kurang dari tahun pembukuan \ryang ada pada data \"Perusahaan\""},
        {"warning cancelled",
         [this](TfrmBankVoucher&) {
             // WPeriodFrom 2025/1 puts the 2024 period outside the warning range, and the queued
             // Cancel answers that warning.
             db().exec("UPDATE Company SET WPeriodFromYYYY = 2025, WPeriodFromPP = 1");
             prompter.answers.push_back(services::mrCancel);
         },
         "Periode akuntansi berada diluar batas \ryang ada pada data \"Perusahaan\"."},
        {"description missing", [](TfrmBankVoucher& w) { w.header().setValue("Description", QVariant()); },
         "Field 'Deskripsi' must have a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying BankInCtl makes each new window take id 0 and number 1001 again; the company
        // limits are reset before each case sets its own.
        db().exec(
            "DELETE FROM BankIn; DELETE FROM BankInCtl;"
            "UPDATE Company SET FiscalYear = 2024, WPeriodFromYYYY = 0, WPeriodFromPP = 0");
        prompter.messages.clear();
        auto& w = newVoucher(bank::receiptKind());
        fill(w, 1, "Setoran", "100");
        c.setUp(w);
        EXPECT_FALSE(w.save());
        ASSERT_FALSE(prompter.messages.empty());
        EXPECT_EQ(prompter.lastText(), c.message);
        EXPECT_TRUE(lines().isEmpty());
        // No row with id 0, the id this window took, so no refusal stores a partial voucher.
        EXPECT_EQ(rows("SELECT COUNT(*) FROM BankIn WHERE BankInID = 0"), QStringList{"0"});
        EXPECT_TRUE(w.isVisible());
        delete &w;
    }
}

TEST_F(BankVoucherTest, AnUntouchedNewVoucherClosesSilentlyWithItsNumbersUsedUp)
{
    auto& w = newVoucher(bank::paymentKind());
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(prompter.messages.empty()) << prompter.lastText().toStdString();
    EXPECT_TRUE(rows("SELECT * FROM BankOut").isEmpty());
    // Closing without input stores nothing but does not return the number: BankOutCtl stays at
    // 1|1002 and the next window gets "1002".
    EXPECT_EQ(rows("SELECT BankOutID, BankOutNumber FROM BankOutCtl"), QStringList{"1|1002"});
    EXPECT_EQ(newVoucher(bank::paymentKind()).editJVNumber->text(), "1002");
}

TEST_F(BankVoucherTest, TheBankButtonShowsTheBankListAtTheVouchersBank)
{
    // The bank list must be registered for `btnBank` to open it by the name "frmBanks".
    bank::registerBanksWindow();
    addBank(2, "Kas Kecil", 1, 1);
    auto& w = newVoucher(bank::receiptKind());
    w.header().setValue("BankID", 2);
    w.btnBank->click();
    auto* list = qobject_cast<TfrmBanks*>(ui::WindowRegistry::instance().find(QStringLiteral("frmBanks")));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    // The list opens positioned on the bank set in the voucher's header (2), not on the first
    // bank.
    EXPECT_EQ(list->query().asInt("BankID"), 2);
    delete &w;
}

TEST_F(BankVoucherTest, TheYearIsTypedAsItsLastTwoDigits)
{
    struct Case {
        const char* typed;
        int year;
        bool refused;
    } cases[] = {{"49", 2049, false}, {"50", 1950, false}, {"100", 2024, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        prompter.messages.clear();
        auto& w = newVoucher(bank::receiptKind());
        type(w.editGLYear, c.typed);
        EXPECT_EQ(w.header().asInt("GLYear"), c.year);
        if (c.refused)
            EXPECT_EQ(prompter.lastText(), "Periode tidak sesuai...\rMasukkan 2 digit tahun");
        else
            EXPECT_TRUE(prompter.messages.empty());
        delete &w;
    }
}

}  // namespace
