/*
 * Tests the dataset classes Query and Table on the CompanyFixture file of five accounts and two
 * journal vouchers with two lines each. A Query is built from numbered SQL lines with :name
 * parameters, opened, and read by field name at a current row that navigation, locate and refresh
 * move. edit or append puts it in Edit or Insert, setValue checks each value against declared or
 * schema rules, and post writes through the optimistic guard, running the hooks windows attach.
 * otherUser() supplies a second connection that changes rows behind the dataset.
 */
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <limits>

#include "support/TestSupport.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/db/Clock.h"
#include "platform/db/DatasetFixture.h"
#include "support/TestDoubles.h"

using db::ColType;
using db::DatasetState;
using db::Money;
using db::Query;
using db::Table;
using dataset_testing::CompanyFixture;
using dataset_testing::messageOf;
using dataset_testing::nativeCodeOf;

namespace {

class DatasetTest : public CompanyFixture {
protected:
    // The chart of accounts list as the list windows write it.
    std::unique_ptr<Query> accounts()
    {
        auto q = std::make_unique<Query>(*db, QStringList{"SELECT GLAccountID, GLAccount, AccountName, AccountType",
                                                          "FROM GLAccnt", "WHERE DeletedAt IS NULL",
                                                          "ORDER BY GLAccount"});
        q->open();
        return q;
    }
    std::unique_ptr<Query> journal(int jvid)
    {
        // The JVID parameter is set before open; a query opened without its parameter fails, as a
        // later test shows.
        auto q = std::make_unique<Query>(*db, QStringList{"SELECT *", "FROM JV", "WHERE JVID = :JVID"});
        q->setParam("JVID", jvid);
        q->open();
        return q;
    }
};

TEST_F(DatasetTest, OpeningReadsTypedValuesAndLeavesNoReadOpen)
{
    Query q(*db, {"SELECT J.*, J.JVAmount * 2 AS Twice, COUNT(*) OVER () AS Lines", "FROM JV J",
                  "WHERE JVID = :JVID"});
    // Declaring Twice as Currency makes the doubled raw amount read as money, 12345678 giving
    // 24691356; left to inference it would be an integer, as Lines is.
    q.declareField("Twice", ColType::Currency);
    q.setParam("JVID", 2);
    q.open();

    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.value("JVAmount").value<Money>(), Money::fromRaw(12345678));
    EXPECT_EQ(q.asMoney("Twice"), Money::fromRaw(24691356));   // declared: money, not a count
    EXPECT_EQ(q.value("TransDate").toDate(), QDate(2025, 4, 1));
    EXPECT_EQ(q.value("Posted").typeId(), QMetaType::Bool);
    EXPECT_TRUE(q.asBool("Posted"));
    EXPECT_EQ(q.value("GLYear").typeId(), QMetaType::LongLong);
    EXPECT_TRUE(q.isNull("VendorID"));
    // A null integer reads as 0 through asInt, while isNull still tells it apart.
    EXPECT_EQ(q.asInt("VendorID"), 0);
    EXPECT_EQ(q.field("Lines").type(), ColType::Integer);   // inferred from what it holds

    // Metadata from the schema: size, required flag, origin.
    EXPECT_EQ(q.field("TransDescription").size(), 60);
    EXPECT_EQ(q.field("TransDescription").originTable(), "JV");
    EXPECT_EQ(q.field("Twice").originTable(), "");

    // The read ended: no statement of this connection is still stepping, so another user's
    // commit and a full checkpoint go through and a refresh sees the new row.
    EXPECT_FALSE(testing_support::readOpen(*db));
    auto other = otherUser();
    other->exec("UPDATE JV SET TransDescription = 'Diubah' WHERE JVID = 2");
    if (!db->isServer()) {   // the file engine's log is copied back whole
        auto ck = other->prepare("PRAGMA wal_checkpoint(TRUNCATE)");
        ASSERT_TRUE(ck.step());
        EXPECT_EQ(ck.getInt(0), 0) << "a reader still holds a snapshot";
    }
    q.refresh();
    EXPECT_EQ(q.asString("TransDescription"), "Diubah");
}

TEST_F(DatasetTest, NavigationWalksTheRowsInOrder)
{
    auto q = accounts();
    QStringList seen;
    for (q->first(); !q->eof(); q->next()) seen << q->asString("GLAccount");
    EXPECT_EQ(seen, (QStringList{"1-1000", "1-1100", "1-2000", "2-1000", "4-1000"}));
    // Leaving the forward loop past the end keeps recNo at 5, the last row; the backward loop ends
    // at 1.
    EXPECT_EQ(q->recNo(), 5);

    QStringList back;
    for (q->last(); !q->bof(); q->prior()) back << q->asString("GLAccount");
    EXPECT_EQ(back.size(), 5);
    EXPECT_EQ(back.first(), "4-1000");
    EXPECT_EQ(q->recNo(), 1);

    // recNo counts from 1 and currentRow from 0, so setRecNo(3) is currentRow 2; record(4) reads
    // row 4 without moving.
    q->setRecNo(3);
    EXPECT_EQ(q->asString("AccountName"), "Bank BCA");
    EXPECT_EQ(q->record(4).asString("AccountName"), "Penjualan");   // read without moving
    EXPECT_EQ(q->currentRow(), 2);

    Query empty(*db, {"SELECT * FROM GLAccnt WHERE 1=2"});
    empty.open();
    // With no rows, first() leaves both bof and eof true, recNo 0, and AccountName reads as null.
    empty.first();
    EXPECT_TRUE(empty.eof());
    EXPECT_TRUE(empty.bof());
    EXPECT_EQ(empty.recNo(), 0);
    EXPECT_TRUE(empty.isNull("AccountName"));
}

TEST_F(DatasetTest, LocateFindsExactAndPrefixMatchesWithAndWithoutCase)
{
    struct Case {
        const char* field;
        QVariant value;
        db::LocateOptions options;
        const char* expected;   // GLAccount of the row found, "" for no match
    };
    // The first option flag ignores case and the second matches a prefix. "Kas" alone finds
    // nothing; as a prefix it finds 1-1000, the first Kas account in GLAccount order, and "kas b"
    // needs both flags to reach 1-1100. On an integer field the text "4" matches the number 4,
    // while "x" matches nothing.
    const Case cases[] = {
        {"AccountName", "Bank BCA", {}, "1-2000"},
        {"AccountName", "bank bca", {}, ""},
        {"AccountName", "bank bca", {true, false}, "1-2000"},
        {"AccountName", "Kas", {}, ""},
        {"AccountName", "Kas", {false, true}, "1-1000"},
        {"AccountName", "kas b", {true, true}, "1-1100"},
        {"AccountName", "kas b", {false, true}, ""},
        {"GLAccountID", 4, {}, "2-1000"},
        {"GLAccountID", QString("4"), {}, "2-1000"},
        {"GLAccountID", "x", {}, ""},
    };
    for (const Case& c : cases) {
        auto q = accounts();
        // Each case starts on row 5, 4-1000, so a miss can be seen to leave the cursor there.
        q->setRecNo(5);
        const bool found = q->locate(c.field, c.value, c.options);
        EXPECT_EQ(found, *c.expected != 0) << c.field << " " << c.value.toString().toStdString();
        EXPECT_EQ(q->asString("GLAccount"), found ? QString(c.expected) : QString("4-1000"))
            << "a miss does not move";
    }

    auto q = accounts();
    // Several fields go in one string separated by semicolons, with one value per field in the
    // same order.
    EXPECT_TRUE(q->locate("AccountType;AccountName", {1, "Kas Besar"}));
    EXPECT_EQ(q->asInt("GLAccountID"), 2);
    EXPECT_EQ(q->lookup("GLAccountID", 5, "AccountName").toString(), "Penjualan");
    EXPECT_EQ(q->asInt("GLAccountID"), 2) << "lookup does not move";
    EXPECT_FALSE(q->lookup("GLAccountID", 99, "AccountName").isValid());
}

TEST_F(DatasetTest, FilterHidesRowsUntilCleared)
{
    auto q = accounts();
    q->setRecNo(4);
    // The current row was 2-1000, of type 2, which the filter hides, so the cursor moves to the
    // first visible row; locate and lookup then search only visible rows.
    q->setFilter([](const db::Record& r) { return r.asInt("AccountType") == 1; });
    EXPECT_EQ(q->recordCount(), 3);
    EXPECT_EQ(q->recNo(), 1);
    EXPECT_FALSE(q->locate("AccountName", "Penjualan"));
    EXPECT_FALSE(q->lookup("GLAccountID", 5, "AccountName").isValid());
    q->clearFilter();
    EXPECT_EQ(q->recordCount(), 5);
    EXPECT_TRUE(q->locate("AccountName", "Penjualan"));
}

TEST_F(DatasetTest, RefreshKeepsTheCurrentRowByKey)
{
    auto q = accounts();
    ASSERT_TRUE(q->locate("GLAccountID", 4));
    auto other = otherUser();
    // The new account 1-0500 sorts first and pushes account 4 from row 4 to row 5; refresh finds
    // it again by key, not by position.
    other->exec("INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType) VALUES (6, '1-0500', 'Giro', 1)");
    q->refresh();
    EXPECT_EQ(q->recordCount(), 6);
    EXPECT_EQ(q->asInt("GLAccountID"), 4);
    EXPECT_EQ(q->recNo(), 5);

    // The row is gone: the cursor stays where it was, as near as the rows allow.
    other->exec("UPDATE GLAccnt SET DeletedAt = '2025-01-01 00:00:00' WHERE GLAccountID = 4");
    // With account 4 gone, refresh keeps row number 5, which is now account 5, 4-1000.
    q->refresh();
    EXPECT_EQ(q->recordCount(), 5);
    EXPECT_EQ(q->recNo(), 5);
    EXPECT_EQ(q->asInt("GLAccountID"), 5);
}

TEST_F(DatasetTest, QueryLinesCountFromOneAndTheConditionAndOrderLinesAreReplaceable)
{
    auto q = accounts();
    EXPECT_EQ(q->line(3), "WHERE DeletedAt IS NULL");
    EXPECT_EQ(q->condition(), q->line(3));
    EXPECT_EQ(q->order(), "ORDER BY GLAccount");

    // The trailing -- comment is harmless only because the lines are joined with line breaks: the
    // ORDER BY on the next line still applies, as the name order below shows.
    q->setCondition("WHERE (AccountType = :Type) AND (DeletedAt IS NULL) -- filtered");
    q->setOrder("ORDER BY AccountName");
    q->setParam("Type", 1);
    EXPECT_EQ(q->recordCount(), 5) << "a changed line waits for the next open or refresh";
    q->refresh();
    QStringList names;
    for (q->first(); !q->eof(); q->next()) names << q->asString("AccountName");
    EXPECT_EQ(names, (QStringList{"Bank BCA", "Kas Besar", "Kas Kecil"}));

    // Lines past the end are added; a window with its condition on another line says so.
    Query h(*db, {"SELECT *", "FROM GLHist"});
    h.setConditionLineNo(11);
    h.setOrderLineNo(12);
    h.setCondition("WHERE (GLAccountID = 1)");
    EXPECT_EQ(h.lineCount(), 11);
    EXPECT_EQ(h.line(11), "WHERE (GLAccountID = 1)");
    h.open();
    EXPECT_TRUE(h.isEmpty());

    Query missing(*db, {"SELECT * FROM JV WHERE JVID = :JVID"});
    // The JVID parameter is never set, so open fails with a message naming it and leaves the query
    // inactive.
    EXPECT_NE(messageOf([&] { missing.open(); }).find("JVID"), std::string::npos);
    EXPECT_FALSE(missing.isActive());
}

TEST_F(DatasetTest, TableFollowsAnIndexAndItsMaster)
{
    Table accountsByName(*db, "GLAccnt");
    // Opening follows the named index: AccountName1 starts at the alphabetically first name, and
    // PeriodJVNumberDESC puts the voucher of the later period, JVID 2, first.
    accountsByName.setIndexName("AccountName1");
    accountsByName.open();
    EXPECT_EQ(accountsByName.asString("AccountName"), "Bank BCA");

    Table jv(*db, "JV");
    jv.setIndexName("PeriodJVNumberDESC");
    jv.open();
    EXPECT_EQ(jv.asInt("JVID"), 2);

    Table lines(*db, "JVDet");
    lines.setIndexFieldNames("Seq");
    // Linked to the master on JVID, the detail shows only the lines of the master's current row
    // and follows it when the master moves; an appended line gets the master's JVID.
    lines.setMaster(&jv, "JVID");
    lines.open();
    EXPECT_EQ(lines.recordCount(), 2);
    EXPECT_EQ(lines.asMoney("GLAmount"), Money::fromRaw(12345678));
    jv.next();
    EXPECT_EQ(jv.asInt("JVID"), 1);
    EXPECT_EQ(lines.asMoney("GLAmount"), Money::fromRaw(1500000));

    // A new line belongs to the master's row.
    lines.append();
    EXPECT_EQ(lines.asInt("JVID"), 1);
    lines.setValue("Seq", 3);
    lines.setValue("GLAccountID", 2);
    lines.setValue("GLAmount", Money::fromUnits(0));
    lines.post();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM JVDet WHERE JVID = 1"), 3);
}

TEST_F(DatasetTest, QueryDetailReopensWithTheMastersKey)
{
    auto master = accounts();
    Query detail(*db, {"SELECT JVID, Seq, GLAmount", "FROM JVDet", "WHERE GLAccountID = :GLAccountID",
                       "ORDER BY JVID"});
    // The detail's :GLAccountID is taken from the master's current row and the detail reopens when
    // the master moves: account 1 has one line, account 5 two, the first by JVID being JV 1's
    // -1500000. Closing the master empties the detail.
    detail.setMaster(master.get(), "GLAccountID");
    detail.open();
    EXPECT_EQ(detail.recordCount(), 1);   // Kas Kecil
    ASSERT_TRUE(master->locate("AccountName", "Penjualan"));
    EXPECT_EQ(detail.recordCount(), 2);
    EXPECT_EQ(detail.asMoney("GLAmount"), Money::fromRaw(-1500000));
    master->close();
    EXPECT_TRUE(detail.isEmpty());
}

TEST_F(DatasetTest, CalculatedAndLookupFieldsFollowTheirRow)
{
    Table glaccnt(*db, "GLAccnt");
    glaccnt.open();
    Query lines(*db, {"SELECT *", "FROM JVDet", "WHERE JVID = :JVID", "ORDER BY Seq"});
    // AccountName is read from glaccnt where its GLAccountID equals the line's, and Side is D for
    // a positive amount, K otherwise; both are worked out from whatever record is current, the
    // edit buffer included.
    lines.addLookupField("AccountName", ColType::String, "GLAccountID", glaccnt, "GLAccountID", "AccountName", 50);
    lines.addCalculatedField("Side", ColType::String, [](const db::Record& r) {
        return r.asMoney("GLAmount") > Money() ? QString("D") : QString("K");
    });
    lines.setParam("JVID", 1);
    lines.open();
    EXPECT_EQ(lines.asString("AccountName"), "Kas Kecil");
    EXPECT_EQ(lines.asString("Side"), "D");
    EXPECT_EQ(lines.record(1).asString("AccountName"), "Penjualan");
    EXPECT_TRUE(lines.field("Side").readOnly());

    lines.edit();
    lines.setValue("GLAccountID", 3);
    lines.setValue("GLAmount", Money::fromUnits(-5));
    EXPECT_EQ(lines.asString("AccountName"), "Bank BCA") << "the record being edited";
    EXPECT_EQ(lines.asString("Side"), "K");
    // A null key makes the lookup null, the calculated field refuses a value, and cancel brings
    // back the stored line with its lookup.
    lines.setValue("GLAccountID", QVariant());
    EXPECT_TRUE(lines.isNull("AccountName"));
    EXPECT_NE(messageOf([&] { lines.setValue("Side", "D"); }), "");
    lines.cancel();
    EXPECT_EQ(lines.asString("AccountName"), "Kas Kecil");
}

TEST_F(DatasetTest, ChecksUseTheFieldsLabelsAndTheSystemsMessages)
{
    Query q(*db, {"SELECT *", "FROM JV", "WHERE 1=2"});
    // Labels replace column names in messages: the range 1..12 refuses 13 naming 'Period', the
    // schema size of 60 refuses 61 characters, and GLYear refuses text and 40000, which lies
    // outside a small integer. A double given for money throws logic_error instead of a field
    // message.
    q.declareField("GLYear").setDisplayLabel("Year of Period").setRequired(true);
    q.declareField("GLPeriod").setDisplayLabel("Period").setRange(1, 12);
    q.declareField("TransDescription").setDisplayLabel("Deskripsi").setRequired(true).setRequiredMessage(
        "Data '%1' harus diisi");
    q.open();
    q.append();

    EXPECT_NE(messageOf([&] { q.setValue("GLPeriod", 13); }).find("'Period'"), std::string::npos);
    EXPECT_TRUE(q.isNull("GLPeriod")) << "a refused value is not stored";
    q.setValue("GLPeriod", 12);
    EXPECT_NE(messageOf([&] { q.setValue("TransDescription", QString(61, 'x')); }).find("60"), std::string::npos);
    EXPECT_NE(messageOf([&] { q.setValue("GLYear", "dua ribu"); }).find("Year of Period"), std::string::npos);
    EXPECT_NE(messageOf([&] { q.setValue("GLYear", 40000); }), "") << "outside a small integer";
    EXPECT_THROW(q.setValue("JVAmount", 1.5), std::logic_error) << "money never comes from a double";

    // Required fields are checked at post, GLYear first with the default wording, then
    // TransDescription with its own message, whose %1 takes the label; each refusal leaves the row
    // in Insert with its values.
    q.setValue("JVID", 10);
    EXPECT_EQ(messageOf([&] { q.post(); }), "Field 'Year of Period' must have a value");
    q.setValue("GLYear", 2025);
    EXPECT_EQ(messageOf([&] { q.post(); }), "Data 'Deskripsi' harus diisi");
    EXPECT_EQ(q.state(), DatasetState::Insert) << "a refused post keeps what was typed";
    EXPECT_EQ(q.asInt("GLPeriod"), 12);
    // Empty text turns into NULL and would fail the required check again.
    q.setValue("TransDescription", "");
    EXPECT_TRUE(q.isNull("TransDescription")) << "an empty text is stored as NULL";
    q.setValue("TransDescription", "Jurnal baru");
    q.post();
    EXPECT_EQ(scalar("SELECT GLPeriod FROM JV WHERE JVID = 10"), 12);

    // After cancel the dataset is back in Browse, where setValue is refused.
    q.cancel();
    EXPECT_NE(messageOf([&] { q.setValue("GLYear", 2026); }), "") << "values change only in Edit or Insert";
}

TEST_F(DatasetTest, HooksRunInTheOrderTheWindowsRelyOn)
{
    auto q = journal(1);
    QStringList calls;
    q->onNewRecord += [&](db::Dataset& d) {
        calls << "new";
        // onNewRecord fills defaults without marking the record modified, so cancelling that
        // append writes nothing and returns to JVID 1.
        d.setValue("JVID", 20);
        d.setValue("Source", "GL");
    };
    q->beforePost += [&](db::Dataset& d) {
        calls << "beforePost";
        d.setValue("UpdateNo", d.asInt("UpdateNo") + 1);
    };
    q->afterPost += [&](db::Dataset&) { calls << "afterPost"; };
    q->beforeEdit += [&](db::Dataset& d) {
        calls << "beforeEdit";
        if (d.asBool("Posted")) throw db::Abort();
    };
    q->beforeDelete += [&](db::Dataset&) { calls << "beforeDelete"; };
    q->afterScroll += [&](db::Dataset&) { calls << "scroll"; };

    q->append();
    EXPECT_FALSE(q->modified()) << "defaults of a new record are no change";
    q->cancel();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM JV WHERE JVID = 20"), 0);
    EXPECT_EQ(q->asInt("JVID"), 1);

    q->append();
    q->setValue("TransDescription", "Baru");
    EXPECT_TRUE(q->modified());
    // A second beforePost hook that aborts makes post throw db::Abort and keeps the row in Insert.
    q->beforePost += [&](db::Dataset&) {
        calls << "refused";
        throw db::Abort();
    };
    EXPECT_THROW(q->post(), db::Abort);
    EXPECT_EQ(q->state(), DatasetState::Insert);
    q->cancel();

    calls.clear();
    // Voucher 2 is posted, so the beforeEdit hook aborts the edit. The final list holds only the
    // scroll after the delete, none for this refresh.
    q->setParam("JVID", 2);
    q->refresh();
    EXPECT_THROW(q->edit(), db::Abort);
    EXPECT_EQ(q->state(), DatasetState::Browse) << "a refused edit leaves the record alone";
    q->remove();
    EXPECT_EQ(calls, (QStringList{"beforeEdit", "beforeDelete", "scroll"}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM JV WHERE JVID = 2"), 0);
}

TEST_F(DatasetTest, PostingWritesThroughTheOptimisticGuard)
{
    auto q = journal(1);
    q->edit();
    q->setValue("TransDescription", "Setoran modal awal");
    q->post();
    // The post raises UpdateNo from 0 to 1 and copies it into the dataset, so the next post is
    // guarded by 1 and matches. Money::fromUnits(200) is stored raw as 2000000, ten thousand raw
    // per unit.
    EXPECT_EQ(scalar("SELECT UpdateNo FROM JV WHERE JVID = 1"), 1) << "a save raises UpdateNo";
    EXPECT_EQ(q->asInt("UpdateNo"), 1);
    q->edit();
    q->setValue("JVAmount", Money::fromUnits(200));
    q->post();   // the guard matches the raised number: no false conflict
    EXPECT_EQ(scalar("SELECT JVAmount FROM JV WHERE JVID = 1"), 2000000);

    // Another user changed the row since it was read: -4, and the edit is kept.
    auto other = otherUser();
    // The other user's update raises UpdateNo, so the guard answers RowChanged; the dataset stays
    // in Edit with the typed text.
    other->exec("UPDATE JV SET TransDescription = 'Lain', UpdateNo = UpdateNo + 1 WHERE JVID = 1");
    q->edit();
    q->setValue("TransDescription", "Punya saya");
    EXPECT_EQ(nativeCodeOf([&] { q->post(); }), db::DbError::RowChanged);
    EXPECT_EQ(q->state(), DatasetState::Edit);
    EXPECT_EQ(q->asString("TransDescription"), "Punya saya");
    q->cancel();

    // Deleted meanwhile (outright or marked): -6.
    auto q2 = journal(2);
    other->exec("DELETE FROM JV WHERE JVID = 2");
    q2->edit();
    q2->setValue("TransDescription", "x");
    EXPECT_EQ(nativeCodeOf([&] { q2->post(); }), db::DbError::RowDeleted);
    // The refresh picks up the raised UpdateNo, so only the deletion mark differs and the guard
    // answers RowDeleted.
    q->refresh();
    other->exec("UPDATE JV SET DeletedAt = '2025-05-01 10:00:00' WHERE JVID = 1");
    q->edit();
    q->setValue("TransDescription", "x");
    EXPECT_EQ(nativeCodeOf([&] { q->post(); }), db::DbError::RowDeleted);

    // A table without UpdateNo is guarded by every value read.
    auto acc = accounts();
    // GLAccnt has no UpdateNo, so the guard compares the values read; account 1, the current row,
    // was renamed, and both the edit and the delete are refused while the row stays in the list.
    other->exec("UPDATE GLAccnt SET AccountName = 'Kas Kantor' WHERE GLAccountID = 1");
    acc->edit();
    acc->setValue("AccountType", 2);
    EXPECT_EQ(nativeCodeOf([&] { acc->post(); }), db::DbError::RowChanged);
    acc->cancel();
    EXPECT_EQ(nativeCodeOf([&] { acc->remove(); }), db::DbError::RowChanged);
    EXPECT_EQ(acc->recordCount(), 5) << "a refused delete keeps the row";
}

TEST_F(DatasetTest, ADuplicateKeyNamesItsIndex)
{
    auto acc = accounts();
    acc->append();
    acc->setValue("GLAccountID", 6);
    acc->setValue("GLAccount", "1-2000");
    acc->setValue("AccountName", "Bank Lain");
    acc->setValue("AccountType", 1);
    std::string index;
    // The unique index on GLAccount is named in the error; the row stays in Insert so the number
    // can be changed and posted again.
    EXPECT_EQ(nativeCodeOf([&] { acc->post(); }, &index), db::DbError::DuplicateKey);
    EXPECT_EQ(index, "GLAccount");
    EXPECT_EQ(acc->state(), DatasetState::Insert);
    acc->setValue("GLAccount", "1-3000");
    acc->post();
    EXPECT_EQ(acc->recordCount(), 6);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GLAccnt WHERE GLAccount = '1-3000'"), 1);
}

TEST_F(DatasetTest, ANewRowTakesItsNumberFromTheFile)
{
    Query hist(*db, {"SELECT *", "FROM GLHist", "WHERE 1=2"});
    hist.open();
    hist.append();
    hist.setValue("GLAccountID", 1);
    // Money::fromRaw(-125) is stored as the raw -125; GLHistID is given by the file when the post
    // writes.
    hist.setValue("Amount", Money::fromRaw(-125));
    // The schema's required columns are checked before anything is written.
    EXPECT_EQ(messageOf([&] { hist.post(); }), "Field 'GLYear' must have a value");
    hist.setValue("GLYear", 2025);
    hist.setValue("GLPeriod", 3);
    hist.setValue("Source", "GL");
    hist.setValue("JVNumber", 1001);
    hist.setValue("TransDate", QDate(2025, 3, 15));
    hist.post();
    EXPECT_GT(hist.asInt("GLHistID"), 0);
    EXPECT_EQ(scalar("SELECT Amount FROM GLHist WHERE GLHistID = " + std::to_string(hist.asInt("GLHistID"))), -125);
}

TEST_F(DatasetTest, AKeyGivenAtWriteIsTheLargestStoredPlusOneWhenTheRowIsWritten)
{
    Query accounts(*db, {"SELECT *", "FROM GLAccnt", "WHERE 1=2"});
    accounts.setKeyGivenAtWrite("GLAccountID");
    accounts.setCachedUpdates(true);
    accounts.open();
    accounts.append();
    accounts.setValue("GLAccount", "5-1000");
    accounts.setValue("AccountName", "Biaya Listrik");
    accounts.setValue("AccountType", 4);
    accounts.post();
    // With a key given at write and cached updates, post only caches, so the key stays null. The
    // other user's row 6, though marked deleted, counts as the largest stored, so applyUpdates
    // gives 7; the next direct post gives 8.
    EXPECT_TRUE(accounts.isNull("GLAccountID"));   // nothing taken while typing

    // Meanwhile another user adds an account (and one is marked deleted): the write takes
    // the next key after theirs.
    auto other = otherUser();
    other->exec("INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType, DeletedAt)"
                " VALUES (6, '5-2000', 'Biaya Air', 4, '2025-01-01 00:00:00')");
    {
        db::Transaction tx(*db);
        accounts.applyUpdates();
        tx.commit();
    }
    accounts.commitUpdates();
    EXPECT_EQ(accounts.asInt("GLAccountID"), 7);
    EXPECT_EQ(scalar("SELECT GLAccountID FROM GLAccnt WHERE GLAccount = '5-1000'"), 7);

    // Without cached updates the key is given by the post itself.
    accounts.setCachedUpdates(false);
    accounts.append();
    accounts.setValue("GLAccount", "5-3000");
    accounts.setValue("AccountName", "Biaya Telepon");
    accounts.setValue("AccountType", 4);
    accounts.post();
    EXPECT_EQ(accounts.asInt("GLAccountID"), 8);
}

TEST_F(DatasetTest, SoftDeleteStampsTheClockAndDropsTheRow)
{
    db::FixedClock clock(QDateTime(QDate(2025, 6, 30), QTime(14, 5, 9)));
    // The fixed clock is set before the delete and removed right after, so later code reads the
    // real clock again; the stamp is the fixed time.
    db::Clock::setInstance(&clock);
    auto acc = accounts();
    ASSERT_TRUE(acc->locate("GLAccountID", 3));
    acc->softDelete();
    db::Clock::setInstance(nullptr);

    EXPECT_EQ(acc->recordCount(), 4);
    // With account 3 gone the next row, account 4, becomes current.
    EXPECT_EQ(acc->asInt("GLAccountID"), 4) << "the next row becomes current";
    auto st = db->prepare("SELECT DeletedAt FROM GLAccnt WHERE GLAccountID = 3");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.getText(0), "2025-06-30 14:05:09");
    acc->refresh();
    EXPECT_FALSE(acc->locate("GLAccountID", 3));
}

TEST_F(DatasetTest, AListWithJoinsIsReadOnlyUnlessItNamesItsTable)
{
    Query q(*db, {"SELECT D.JVID, D.Seq, D.GLAmount, A.AccountName", "FROM JVDet D JOIN GLAccnt A ON A.GLAccountID = D.GLAccountID",
                  "WHERE D.JVID = 1", "ORDER BY D.Seq"});
    q.open();
    // A join makes the list read-only until setUpdateTable names JVDet; the key fields then come
    // from that table, and 175 units are stored raw as 1750000.
    EXPECT_FALSE(q.canModify());
    EXPECT_THROW(q.edit(), db::DbError);
    q.close();
    q.setUpdateTable("JVDet");
    q.open();
    q.edit();
    q.setValue("GLAmount", Money::fromUnits(175));
    q.post();
    EXPECT_EQ(scalar("SELECT GLAmount FROM JVDet WHERE JVID = 1 AND Seq = 1"), 1750000);
    EXPECT_EQ(q.keyFields(), (QStringList{"JVID", "Seq"}));
}

}  // namespace

// A number stored as REAL (a quantity) stays finite and within ±10^14, as amounts do, so no
// sum of such numbers can turn infinite.
TEST_F(DatasetTest, QuantitiesStayFiniteAndWithinTheirRange)
{
    Query q(*db, {"SELECT *", "FROM IAdjDet", "WHERE 1=2"});
    q.open();
    q.append();
    // 1e14 times 1.0000001 lies just over the bound, while 1e14 itself is accepted; values beyond
    // ±1e14, infinities and NaN are refused with a message and leave Quantity null, and so is
    // "1e308" given as text.
    for (double bad : {1e308, -1e15, 1.0e14 * 1.0000001, std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_NE(messageOf([&] { q.setValue("Quantity", bad); }).find("tidak sah"), std::string::npos) << bad;
        EXPECT_TRUE(q.isNull("Quantity")) << bad;
    }
    EXPECT_NE(messageOf([&] { q.setValue("Quantity", "1e308"); }), "") << "typed as text";
    for (double good : {1e14, -1e14, 2.5, 0.0}) {
        q.setValue("Quantity", good);
        EXPECT_EQ(q.value("Quantity").toDouble(), good);
    }
}
