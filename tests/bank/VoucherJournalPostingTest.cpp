// The posting of stored bank vouchers into journal vouchers, on a real company file with a
// second connection as another user and a second program posting at once.

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include "BankFixture.h"
#include "bank/BankVoucherForm.h"
#include "bank/BankVouchersPostForm.h"
#include "bank/VoucherJournalPosting.h"
#include "ledger/VoucherSums.h"
#include "platform/db/DbError.h"
#include "support/PosterRace.h"
#include "support/PostingEquivalence.h"
#include "support/TestDoubles.h"
#include "support/TestSupport.h"

using namespace bank_test;

namespace {

struct DetLine {
    int account;
    double amount;
    int sub1 = 0;
};

class VoucherJournalPostingTest : public BankFixture {
protected:
    // Sets the fiscal year to 2024 and reloads the session's company from the file so the session
    // sees that year, then adds bank 1 with ledger account 2 and bank 2 with 0 in that place; per
    // its own comment, bank 2 has no ledger account.
    void SetUp() override
    {
        BankFixture::SetUp();
        db().exec("UPDATE Company SET FiscalYear = 2024");
        core::Session::current().company().load(db());
        addBank(1, "BCA", 1, 2);
        addBank(2, "Kas Kecil", 1, 0);  // no ledger account
    }

    // A stored voucher of `kind`, unposted unless said, with its lines.
    void voucher(const bank::VoucherKind& kind, int id, double amount, std::initializer_list<DetLine> lines,
                 QVariant bankId = 1, const char* deletedAt = nullptr)
    {
        // The kind's table name serves as both the table and the prefix of its columns, so BankIn
        // gives BankInID, BankInNo and BankInAmount, and its lines go to the same name plus Det.
        const std::string t = kind.table.toStdString();
        // Each voucher's number is 1000 + id, so voucher 4 is named "1004" in refusal lists;
        // DeletedAt is NULL unless a time is given.
        db().prepare("INSERT INTO " + t + " (" + t + "ID, " + t + "No, GLYear, GLPeriod, " + t + "Date, Description, " +
                     t +
                     "Amount, BankID, Posted, UpdateNo, DeletedAt)"
                     " VALUES (:id, :no, 2024, 3, '2024-03-10', 'Setoran', :amount, :bank, 0, 1, :deleted)")
            .bind(":id", id)
            .bind(":no", QString::number(1000 + id))
            .bind(":amount", money(amount))
            .bind(":bank", bankId)
            .bind(":deleted", deletedAt ? QVariant(QString::fromLatin1(deletedAt)) : QVariant())
            .exec();
        // Seq counts from 1 in the order the lines are given, and the journal lines later keep
        // that order after the bank's own line.
        int seq = 0;
        // A line with sub1 of 0 stores a NULL first sub-account.
        for (const DetLine& l : lines)
            db().prepare("INSERT INTO " + t + "Det (" + t +
                         "ID, Seq, GLAccountID, SubAccount1ID, GLAmount)"
                         " VALUES (:id, :seq, :a, :s, :m)")
                .bind(":id", id)
                .bind(":seq", ++seq)
                .bind(":a", l.account)
                .bind(":s", l.sub1 ? QVariant(l.sub1) : QVariant())
                .bind(":m", money(l.amount))
                .exec();
    }
    // Each row comes back as one string with its columns joined by '|', and a NULL shows as an
    // empty field.
    QStringList rows(const std::string& sql) { return testing_support::rowsAsText(db(), {sql.c_str()}); }
    QStringList journals()
    {
        // Amounts are stored scaled by 10000 and printed with two decimals, so a voucher of 100
        // reads back as "100.00".
        return rows(
            "SELECT JVID, JVNumber, GLYear, GLPeriod, Source, TransType, TransDate, TransDescription, BankID,"
            " BankInID, BankOutID, printf('%.2f', JVAmount / 10000.0), Posted, AutoReverse FROM JV ORDER BY JVID");
    }
    QStringList journalLines()
    {
        return rows(
            "SELECT JVID, Seq, GLAccountID, printf('%.2f', GLAmount / 10000.0), SubAccount1ID, SubAccount2ID,"
            " SubAccount3ID FROM JVDet ORDER BY JVID, Seq");
    }
    QString posted(const bank::VoucherKind& kind)
    {
        // Gives the ids of the posted vouchers in ascending order, such as "1,7"; when none are
        // posted, group_concat yields NULL, which reads back as an empty string.
        return rows("SELECT group_concat(" + kind.idField.toStdString() + ", ',') FROM (SELECT " +
                    kind.idField.toStdString() + " FROM " + kind.table.toStdString() + " WHERE Posted = 1 ORDER BY 1)")
            .value(0);
    }
    // An empty list means no JVCtl row exists, which the tests use to show that a run wrote no
    // counter.
    QStringList counter() { return rows("SELECT NextJVID, NextJVNumber FROM JVCtl"); }
    QStringList messages() const
    {
        QStringList out;
        for (const auto& m : prompter.messages) out << m.text;
        return out;
    }

    // Records every message the code under test shows, in order; tests clear it between rounds.
    services::ScriptedPrompter prompter;
};

// ---------------------------------------------------------------------------------------

TEST_F(VoucherJournalPostingTest, AReceiptAndAPaymentEachBecomeOneUnpostedJournalVoucher)
{
    // The journal ids come from NextJVID, so the two vouchers become JV 7 and 8 and the counter
    // ends at 9; their numbers come out as 1001 and 1002 with 1003 next.
    db().exec("INSERT INTO JVCtl (NextJVID, NextJVNumber) VALUES (7, 10000001)");
    voucher(bank::receiptKind(), 1, 100, {{4, 60, 1}, {1, 40}});
    voucher(bank::paymentKind(), 1, 100, {{3, 60}, {4, 40}});

    // Each kind is posted through its own dialog; both vouchers are id 1 (number 1001) in their
    // own tables.
    for (const bank::VoucherKind* kind : {&bank::receiptKind(), &bank::paymentKind()}) {
        TfrmBankVouchersPost dialog(db(), *kind);
        EXPECT_EQ(dialog.lblRecordCount->text(), "1 posting " + kind->name);
        dialog.btnOK->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.ProgressBar1->value(), 1);
        EXPECT_EQ(posted(*kind), "1");
    }
    // Each run shows its own completion message, so two runs give two.
    EXPECT_EQ(messages(), (QStringList{"Posting selesai: 1 dokumen diposting.", "Posting selesai: 1 dokumen diposting."}));
    // A receipt fills BankInID with source BR and debits the bank by +100 while its lines go
    // negative; a payment fills BankOutID with source BP and has the signs reversed. Both start
    // unposted with AutoReverse 0.
    EXPECT_EQ(journals(), (QStringList{
                              "7|1001|2024|3|BR|Chq|2024-03-10|No. Kwitansi 1001|1|1||100.00|0|0",
                              "8|1002|2024|3|BP|Chq|2024-03-10|No. Kwitansi 1001|1||1|100.00|0|0",
                          }));
    // The bank's account first, then the lines in their order with their sub-accounts.
    EXPECT_EQ(journalLines(), (QStringList{
                                  "7|1|2|100.00|||",
                                  "7|2|4|-60.00|1||",
                                  "7|3|1|-40.00|||",
                                  "8|1|2|-100.00|||",
                                  "8|2|3|60.00|||",
                                  "8|3|4|40.00|||",
                              }));
    EXPECT_EQ(counter(), QStringList{"9|1003"});
    // Posting raises the receipt's UpdateNo from 1 to 2, marking it as changed for anyone holding
    // the earlier version.
    EXPECT_EQ(rows("SELECT UpdateNo FROM BankIn"), QStringList{"2"});
}

TEST_F(VoucherJournalPostingTest, OnlyLiveBalancedVouchersOfABankWithAnAccountArePosted)
{
    const bank::VoucherKind& k = bank::receiptKind();
    voucher(k, 1, 50, {{4, 50}});
    voucher(k, 2, 50, {{4, 50}}, 1, "2024-03-11 08:00:00");  // deleted: never posted
    voucher(k, 3, 50, {{4, 50}}, QVariant());                // no bank: never offered
    voucher(k, 4, 50, {{4, 50}}, 2);                         // bank without account: named
    voucher(k, 5, 80, {});                                   // no lines: named
    voucher(k, 6, 80, {{4, 50}});                            // lines short of the amount: named
    voucher(k, 7, 50, {{4, 30}, {4, 20}});

    // refused() names vouchers by their numbers: 1004 because its bank has no account, and 1005
    // and 1006 because their lines do not add up to the amount. The deleted voucher and the one
    // without a bank appear in neither list.
    bank::VoucherJournalPosting posting(db(), k);
    const bank::RefusedVouchers refused = posting.refused();
    EXPECT_EQ(refused.withoutAccount, QStringList{"1004"});
    EXPECT_EQ(refused.unbalanced, (QStringList{"1005", "1006"}));

    TfrmBankVouchersPost dialog(db(), k);
    // The count is 5, for vouchers 1, 4, 5, 6 and 7; the refused ones still count, while the
    // deleted and bankless ones are not offered.
    EXPECT_EQ(dialog.lblRecordCount->text(), "5 posting Bank/Kas Masuk");
    dialog.btnOK->click();
    // Voucher 7 balances through two lines, 30 + 20 = 50, so it posts alongside voucher 1.
    EXPECT_EQ(posted(k), "1,7");
    EXPECT_EQ(rows("SELECT BankInID FROM JV ORDER BY JVID"), (QStringList{"1", "7"}));
    // No journal line lacks an account, so bank 2's missing account never reached JVDet.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM JVDet WHERE GLAccountID IS NULL"), QStringList{"0"});
    // The completion text comes first, then each refusal group after "\r\r", with the names quoted
    // and separated by commas.
    EXPECT_EQ(messages(), QStringList{"Posting selesai: 2 dokumen diposting.\r\r"
                                      "Bank/Kas Masuk berikut tidak diposting karena Bank/Kas-nya tidak mempunyai akun "
                                      "buku besar: '1004'.\r\rBank/Kas Masuk berikut tidak diposting karena rinciannya "
                                      "tidak sama dengan jumlahnya: '1005', '1006'."});
}

// One voucher beyond the range of amounts (written by another program) is left unposted, as it
// was, and named; the four others post.
TEST_F(VoucherJournalPostingTest, OneVoucherBeyondTheRangeOfAmountsIsNamedAndTheOthersPost)
{
    // One Scale above the raw limit, written straight into the stored columns so it skips money()
    // and stands for a value another program wrote.
    const std::string beyond = std::to_string(db::Money::LimitRaw + db::Money::Scale);
    for (const bank::VoucherKind* kind : {&bank::receiptKind(), &bank::paymentKind()}) {
        SCOPED_TRACE(kind->name.toStdString());
        const std::string t = kind->table.toStdString();
        for (int id = 1; id <= 5; ++id) voucher(*kind, id, 10, {{4, 10}});
        // Voucher 3 (number 1003) gets the oversized value in both its amount and its line, so it
        // still balances and is refused only for its size.
        db().exec("UPDATE " + t + " SET " + t + "Amount = " + beyond + " WHERE " + t + "ID = 3");
        db().exec("UPDATE " + t + "Det SET GLAmount = " + beyond + " WHERE " + t + "ID = 3");
        // Drops the messages from the previous kind's round, so each round checks only its own.
        prompter.messages.clear();

        TfrmBankVouchersPost dialog(db(), *kind);
        // The oversized voucher is still offered, so the count stays 5.
        EXPECT_EQ(dialog.lblRecordCount->text(), "5 posting " + kind->name);
        dialog.btnOK->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // The progress bar reaches 5, so the refused voucher is counted as processed.
        EXPECT_EQ(dialog.ProgressBar1->value(), 5);
        EXPECT_EQ(posted(*kind), "1,2,4,5");
        // Voucher 3 keeps UpdateNo 1, so it was left exactly as it was.
        EXPECT_EQ(rows("SELECT UpdateNo FROM " + t + " WHERE " + t + "ID = 3"), QStringList{"1"});
        EXPECT_EQ(messages(), QStringList{"Posting selesai: 4 dokumen diposting.\r\r" + kind->name +
                                          " berikut tidak diposting karena total Debit atau Kreditnya melebihi batas "
                                          "yang diizinkan (" +
                                          ledger::amountLimitText() + "): '1003'."});
    }
    // Across both kinds there are 8 journal vouchers, 4 receipts and 4 payments.
    EXPECT_EQ(rows("SELECT COUNT(*), COUNT(BankInID), COUNT(BankOutID) FROM JV"), QStringList{"8|4|4"});

    // The plain class reports it the same way.
    db().exec("UPDATE BankIn SET BankInAmount = 100000, Posted = 0 WHERE BankInID = 3");
    // Receipt 3 is brought back into range and unposted, and receipt 6 is added beyond the range,
    // without a date or description.
    db().exec("UPDATE BankInDet SET GLAmount = 100000 WHERE BankInID = 3");
    db().exec(
        "INSERT INTO BankIn (BankInID, BankInNo, GLYear, GLPeriod, BankInAmount, BankID, Posted, UpdateNo) "
        "VALUES (6, '1006', 2024, 3, " +
        beyond + ", 1, 0, 1)");
    db().exec("INSERT INTO BankInDet (BankInID, Seq, GLAccountID, GLAmount) VALUES (6, 1, 4, " + beyond + ")");
    // Calling post() with unposted() directly reports 1 posted and one refusal naming 1006, while
    // receipts 1 to 5 now all show as posted.
    bank::VoucherJournalPosting posting(db(), bank::receiptKind());
    const auto result = posting.post(posting.unposted());
    EXPECT_EQ(result.posted, 1);
    ASSERT_EQ(result.refused.size(), 1u);
    EXPECT_EQ(result.refused[0].name, "1006");
    EXPECT_EQ(posted(bank::receiptKind()), "1,2,3,4,5");
}

// A voucher with a line on an account or sub-account that is not there or was deleted, in the
// middle of a run, is refused by name and left as it was; the others post exactly as a run
// without it does.
TEST_F(VoucherJournalPostingTest, AVoucherOnAMissingAccountMidRunIsRefusedAloneAndTheRestPostAsWithoutIt)
{
    // Numbers the comparison files so that each case writes to a file of its own.
    int round = 0;
    for (const bank::VoucherKind* kind : {&bank::receiptKind(), &bank::paymentKind()}) {
        const std::string t = kind->table.toStdString();
        const QString account = QStringLiteral("akunnya tidak ada atau sudah dihapus");
        const QString subAccount = QStringLiteral("sub-akunnya tidak ada atau sudah dihapus");
        // Four ways to spoil voucher 2, each paired with the reason expected: a line on missing
        // account 999, deleting account 3 which its second line uses, a missing first sub-account
        // 99, and a second sub-account that exists but is deleted.
        for (const auto& [spoil, reason] : std::vector<std::pair<std::string, QString>>{
                 {"UPDATE " + t + "Det SET GLAccountID = 999 WHERE " + t + "ID = 2 AND Seq = 2", account},
                 {"UPDATE GLAccnt SET DeletedAt = '2024-01-01 00:00:00' WHERE GLAccountID = 3", account},
                 {"UPDATE " + t + "Det SET SubAccount1ID = 99 WHERE " + t + "ID = 2 AND Seq = 2", subAccount},
                 {"INSERT INTO GLAcSub2 (SubAccountID, SubAccount, SubAccountName, DeletedAt) VALUES"
                  " (8, 'L1', 'Lama', '2024-01-01 00:00:00'); UPDATE " +
                      t + "Det SET SubAccount2ID = 8 WHERE " + t + "ID = 2 AND Seq = 1",
                  subAccount}}) {
            SCOPED_TRACE(spoil);
            // Resets the vouchers, journals, account deletions and the extra sub-account before
            // each case, so no spoiling carries into the next.
            db().exec("DELETE FROM " + t + "; DELETE FROM " + t +
                      "Det; DELETE FROM JV; DELETE FROM JVDet;"
                      " UPDATE GLAccnt SET DeletedAt = NULL; DELETE FROM GLAcSub2 WHERE SubAccountID = 8");
            voucher(*kind, 1, 10, {{4, 10}});
            // Voucher 2 (number 1002) is the only one that uses account 3, and the only one any
            // case spoils.
            voucher(*kind, 2, 10, {{4, 5}, {3, 5}});
            voucher(*kind, 3, 10, {{4, 10}});
            // Passes the spoiling and the comparison run in which voucher 2 is deleted instead,
            // the posting to perform, the name and reason expected, the tables with their ordering
            // keys (JV, JVDet, JVCtl), and queries over voucher 2's own rows.
            testing_support::expectRefusedAlone(
                db(), dir.path() + QStringLiteral("/without%1.abs").arg(++round), spoil,
                "UPDATE " + t + " SET DeletedAt = '2024-03-20 10:00:00' WHERE " + t + "ID = 2",
                [kind](db::Database& file) {
                    bank::VoucherJournalPosting posting(file, *kind);
                    return posting.post(posting.unposted());
                },
                "1002", reason, {{"JV", "JVID"}, {"JVDet", "JVID, Seq"}, {"JVCtl", "rowid"}},
                {("SELECT * FROM " + t + " WHERE " + t + "ID = 2").c_str(),
                 ("SELECT * FROM " + t + "Det WHERE " + t + "ID = 2").c_str()});
        }
    }
}

TEST_F(VoucherJournalPostingTest, NothingToPostWritesNothingAndTheOpenEntryWindowRefuses)
{
    {
        // With no payment vouchers the count is 0, and OK rejects without writing or showing
        // anything.
        TfrmBankVouchersPost dialog(db(), bank::paymentKind());
        // The title is built from the table name, while the count label uses the kind's display
        // name.
        EXPECT_EQ(dialog.windowTitle(), "Posting BankOut");
        EXPECT_EQ(dialog.lblRecordCount->text(), "0 posting Bank/Kas Keluar");
        dialog.btnOK->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    voucher(bank::receiptKind(), 1, 10, {{4, 10}});
    // An open, shown entry window for receipts makes the receipt posting refuse with one conflict
    // message that names the window.
    auto* entry = new TfrmBankIn(db());
    entry->openNew();
    entry->show();
    {
        TfrmBankVouchersPost dialog(db(), bank::receiptKind());
        EXPECT_EQ(dialog.windowTitle(), "Posting BankIn");
        dialog.btnOK->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    EXPECT_EQ(messages(), QStringList{"Aplikasi konflik...\rSilahkan tutup form 'Bank/Kas Masuk'"});
    // The window is deleted only after the checks; nothing was posted, no journal was written, and
    // no counter row was created.
    delete entry;
    EXPECT_EQ(posted(bank::receiptKind()), "");
    EXPECT_TRUE(journals().isEmpty());
    EXPECT_TRUE(counter().isEmpty());
}

TEST_F(VoucherJournalPostingTest, AVoucherAnotherUserChangedAfterTheCountIsSkippedWithOneMessage)
{
    const bank::VoucherKind& k = bank::paymentKind();
    for (int id = 1; id <= 3; ++id) voucher(k, id, 10, {{4, 10}});
    // The dialog counts 3 before the other user's changes, so it still offers vouchers 2 and 3.
    TfrmBankVouchersPost dialog(db(), k);
    EXPECT_EQ(dialog.lblRecordCount->text(), "3 posting Bank/Kas Keluar");
    // A second connection to the same company file stands in for another user.
    auto other = testing_support::openCompanyFile(core::Session::current().currentDatabasePath.toStdString());
    // Voucher 2 is changed with its UpdateNo raised, and voucher 3 is deleted.
    other->exec("UPDATE BankOut SET Description = 'diubah', UpdateNo = UpdateNo + 1 WHERE BankOutID = 2");
    other->exec("UPDATE BankOut SET DeletedAt = '2024-03-12 08:00:00' WHERE BankOutID = 3");
    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Only voucher 1 posts; the other two are covered by one shared message rather than named.
    EXPECT_EQ(posted(k), "1");
    EXPECT_EQ(rows("SELECT BankOutID FROM JV"), QStringList{"1"});
    EXPECT_EQ(messages(), QStringList{"Posting selesai: 1 dokumen diposting.\r\r"
                                      "Satu atau lebih Bank/Kas Keluar tidak dapat diposting karena telah mengalami "
                                      "perubahan atau dihapus sejak data terakhir ditampilkan."});
}

TEST_F(VoucherJournalPostingTest, AFailureOnTheThirdOfFiveLeavesEverythingAsItWas)
{
    const bank::VoucherKind& k = bank::receiptKind();
    // A counter of 20/2000 that must come through the failed run untouched.
    db().exec("INSERT INTO JVCtl (NextJVID, NextJVNumber) VALUES (20, 2000)");
    for (int id = 1; id <= 5; ++id) voucher(k, id, 10, {{4, 10}});
    // A temporary trigger on this connection aborts the journal insert for voucher 3 with the text
    // 'disk penuh'.
    testing_support::runScript(db(), 
        "CREATE TEMP TRIGGER failThird BEFORE INSERT ON JV WHEN NEW.BankInID = 3"
        " BEGIN SELECT RAISE(ABORT, 'disk penuh'); END");
    TfrmBankVouchersPost dialog(db(), k);
    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);  // the list refreshes after a run that started
    // The bar reads 0 even though vouchers 1 and 2 were processed before the failure.
    EXPECT_EQ(dialog.ProgressBar1->value(), 0);
    // Exactly one message, and it carries the database's error text.
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.lastText().contains("disk penuh")) << prompter.lastText().toStdString();
    // Vouchers 1 and 2, handled before the failure, are undone too: none is posted, every UpdateNo
    // is still 1, no journal or line exists, and the counter is unchanged.
    EXPECT_EQ(posted(k), "");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM BankIn WHERE UpdateNo <> 1"), QStringList{"0"});
    EXPECT_TRUE(journals().isEmpty());
    EXPECT_TRUE(journalLines().isEmpty());
    EXPECT_EQ(counter(), QStringList{"20|2000"});
}

// Two programs post the same receipts at once, in small batches and opposite orders: each
// receipt gets exactly one journal voucher.
TEST_F(VoucherJournalPostingTest, TwoProgramsPostingAtOnceWriteOneJournalVoucherPerVoucher)
{
    // Sixty receipts are inserted in a single transaction before either program starts.
    const int count = 60;
    {
        db::Transaction tx(db());
        for (int id = 1; id <= count; ++id) voucher(bank::receiptKind(), id, 10, {{4, 10}});
        tx.commit();
    }
    // Runs the voucher_poster program twice on the same company file and expects their postings to
    // add up to exactly 60.
    EXPECT_EQ(testing_support::postWithTwoPrograms(testing_support::testBinDir() + "/voucher_poster",
                                                   core::Session::current().currentDatabasePath, count),
              count);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM BankIn WHERE Posted = 1"), QStringList{QString::number(count)});
    // Every journal voucher has a distinct receipt and a distinct number, so no receipt was posted
    // twice.
    EXPECT_EQ(rows("SELECT COUNT(*), COUNT(DISTINCT BankInID), COUNT(DISTINCT JVNumber) FROM JV"),
              QStringList{QStringLiteral("%1|%1|%1").arg(count)});
    // Each receipt gives two lines: the bank's line and its single detail line.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM JVDet"), QStringList{QString::number(2 * count)});
}

}  // namespace
