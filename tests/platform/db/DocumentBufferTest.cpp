/*
 * Tests DocumentBuffer, which treats a journal voucher's header dataset and its master-linked line
 * dataset as one unit that is saved or cancelled whole. Each test opens a JV header with its JVDet
 * lines through openVoucher and edits through the Query datasets. It then calls save or cancel on
 * the buffer and compares the file's rows, read with plain statements through stored, with the
 * expected text. The header's beforePost hook raises UpdateNo and sums the positive line amounts,
 * so the stored header shows how many saves succeeded and the debit total. Failed saves are
 * provoked through a second connection from otherUser.
 */
#include <gtest/gtest.h>

#include "platform/db/DocumentBuffer.h"
#include "platform/db/Query.h"
#include "platform/db/DatasetFixture.h"

using db::DocumentBuffer;
using db::Money;
using db::Query;
using dataset_testing::CompanyFixture;
using dataset_testing::nativeCodeOf;

namespace {

// A journal voucher editor's data: the header and its lines, as the editor opens them.
class DocumentBufferTest : public CompanyFixture {
protected:
    void openVoucher(int jvid)
    {
        header = std::make_unique<Query>(*db, QStringList{"SELECT *", "FROM JV", "WHERE JVID = :JVID"});
        header->setParam("JVID", jvid);
        lines = std::make_unique<Query>(*db, QStringList{"SELECT *", "FROM JVDet", "WHERE JVID = :JVID", "ORDER BY Seq"});
        // The lines take :JVID from the header's current row, so the header is opened before the
        // lines further down.
        lines->setMaster(header.get(), "JVID");
        buffer = std::make_unique<DocumentBuffer>(*header);
        buffer->addLines(*lines);
        // The header's rules at every save: UpdateNo raised, the amount from the lines.
        header->beforePost += [this](db::Dataset& h) {
            h.setValue("UpdateNo", h.asInt("UpdateNo") + 1);
            Money debits;
            for (int i = 0; i < lines->recordCount(); ++i)
                if (lines->record(i).asMoney("GLAmount") > Money()) debits += lines->record(i).asMoney("GLAmount");
            h.setValue("JVAmount", debits);
        };
        // Throwing db::Abort from beforeEdit refuses a posted voucher; the posted-document test
        // shows line edits, removals and appends are refused along with it.
        header->beforeEdit += [](db::Dataset& h) {
            if (h.asBool("Posted")) throw db::Abort();
        };
        header->open();
        lines->open();
    }

    // JVID is left unset because a new line takes the header's key, as the new-document test
    // checks.
    void addLine(int seq, int account, int64_t units)
    {
        lines->append();
        lines->setValue("Seq", seq);
        lines->setValue("GLAccountID", account);
        lines->setValue("GLAmount", Money::fromUnits(units));
    }

    // The voucher as the file holds it: "JVAmount|UpdateNo|Seq:account:amount ...".
    std::string stored(int jvid)
    {
        auto h = db->prepare("SELECT JVAmount, UpdateNo FROM JV WHERE JVID = :id");
        h.bind(":id", jvid);
        // Money columns hold ten-thousandths, so dividing by 10000 turns Money::fromUnits(250)
        // back into 250; with no header row the text starts with "none", followed by any lines.
        std::string out = h.step() ? std::to_string(h.getInt64(0) / 10000) + "|" + std::to_string(h.getInt64(1))
                                   : std::string("none");
        auto l = db->prepare("SELECT Seq, GLAccountID, GLAmount FROM JVDet WHERE JVID = :id ORDER BY Seq");
        l.bind(":id", jvid);
        while (l.step())
            out.append(" ").append(std::to_string(l.getInt64(0))).append(":").append(std::to_string(l.getInt64(1)))
                .append(":").append(std::to_string(l.getInt64(2) / 10000));
        return out;
    }

    std::unique_ptr<Query> header, lines;
    std::unique_ptr<DocumentBuffer> buffer;
};

TEST_F(DocumentBufferTest, ANewDocumentIsWrittenWholeOnSave)
{
    // Opens on JVID 0 with an empty header, into which a new voucher is appended.
    openVoucher(0);
    header->onNewRecord += [](db::Dataset& h) {
        h.setValue("JVID", 7);
        h.setValue("GLYear", 2025);
        h.setValue("GLPeriod", 5);
        h.setValue("JVNumber", 1003);
    };
    header->append();
    EXPECT_FALSE(buffer->isModified()) << "an untouched new document";
    addLine(1, 1, 250);
    addLine(2, 5, -250);
    EXPECT_EQ(lines->record(0).asInt("JVID"), 7) << "lines take the header's key";
    EXPECT_TRUE(buffer->isModified());
    EXPECT_EQ(stored(7), "none") << "nothing reaches the file before the save";

    buffer->save();
    // 250 is the only positive line amount and 1 is the first raise of UpdateNo.
    EXPECT_EQ(stored(7), "250|1 1:1:250 2:5:-250");
    EXPECT_FALSE(buffer->isModified());

    // Saving again after more changes writes only those.
    lines->first();
    lines->edit();
    lines->setValue("GLAmount", Money::fromUnits(300));
    lines->next();
    lines->edit();
    lines->setValue("GLAmount", Money::fromUnits(-300));
    buffer->save();
    // The second save brings JVAmount to the new 300 debit and UpdateNo to 2.
    EXPECT_EQ(stored(7), "300|2 1:1:300 2:5:-300");
}

TEST_F(DocumentBufferTest, ChangedDeletedAndNewLinesAreSavedTogether)
{
    openVoucher(1);
    lines->first();
    lines->edit();
    lines->setValue("GLAmount", Money::fromUnits(400));
    EXPECT_EQ(header->state(), db::DatasetState::Edit) << "a line change puts the header into edit";
    lines->last();
    lines->remove();
    addLine(3, 2, -100);
    addLine(4, 4, -300);
    // Before the save the file still holds the voucher as read: 150 and -150 on Seq 1 and 2.
    EXPECT_EQ(stored(1), "150|0 1:1:150 2:5:-150");
    buffer->save();
    // The edited Seq 1, the removed Seq 2 and both new lines land in one save; 400 is the only
    // positive amount.
    EXPECT_EQ(stored(1), "400|1 1:1:400 3:2:-100 4:4:-300");
}

TEST_F(DocumentBufferTest, CancelLeavesTheFileUntouched)
{
    openVoucher(1);
    lines->first();
    lines->edit();
    lines->setValue("GLAmount", Money::fromUnits(999));
    lines->next();
    lines->remove();
    addLine(5, 3, 1);
    // Cancel reads both datasets again, so the removed line returns and the added one is gone.
    buffer->cancel();
    EXPECT_EQ(stored(1), "150|0 1:1:150 2:5:-150");
    EXPECT_EQ(lines->recordCount(), 2);
    EXPECT_EQ(lines->record(0).asMoney("GLAmount"), Money::fromUnits(150)) << "the buffer is as read again";
    EXPECT_EQ(lines->record(1).asMoney("GLAmount"), Money::fromUnits(-150));
    EXPECT_FALSE(buffer->isModified());

    // A new document cancelled leaves no header and no orphaned lines.
    openVoucher(0);
    header->onNewRecord += [](db::Dataset& h) { h.setValue("JVID", 8); };
    header->append();
    header->setValue("GLYear", 2025);
    addLine(1, 1, 5);
    // For a document never saved, cancel drops both the appended header and its line.
    buffer->cancel();
    EXPECT_EQ(stored(8), "none");
    EXPECT_TRUE(header->isEmpty());
}

TEST_F(DocumentBufferTest, AFailedSaveRollsBackEverythingAndKeepsTheInput)
{
    // A duplicate line key (another user wrote Seq 3 meanwhile) after the header was written.
    openVoucher(1);
    header->edit();
    header->setValue("TransDescription", "Setoran modal tambahan");
    addLine(3, 2, 50);
    auto other = otherUser();
    other->exec("INSERT INTO JVDet (JVID, Seq, GLAccountID, GLAmount) VALUES (1, 3, 4, 0)");
    std::string index;
    // nativeCodeOf runs the save and gives the native code of the DbError thrown, with the failing
    // index name written into index.
    EXPECT_EQ(nativeCodeOf([&] { buffer->save(); }, &index), db::DbError::DuplicateKey);
    EXPECT_EQ(index, "JVDetPK");
    // The other user's Seq 3 line is committed, while UpdateNo stays 0 and the new description
    // never reached the file, yet the dataset keeps that description for another try.
    EXPECT_EQ(stored(1), "150|0 1:1:150 2:5:-150 3:4:0") << "the header change was rolled back";
    EXPECT_EQ(header->asString("TransDescription"), "Setoran modal tambahan");
    EXPECT_EQ(lines->recordCount(), 3);
    EXPECT_TRUE(buffer->isModified());

    // The user changes the number and saves again: everything goes in.
    lines->last();
    lines->edit();
    lines->setValue("Seq", 4);
    buffer->save();
    // 200 is the debits 150 and 50; UpdateNo 1 records the one successful save since the voucher
    // was read.
    EXPECT_EQ(stored(1), "200|1 1:1:150 2:5:-150 3:4:0 4:2:50");

    // The header changed by another user: -4, nothing written, the input kept.
    other->exec("UPDATE JV SET UpdateNo = UpdateNo + 1 WHERE JVID = 1");
    lines->first();
    lines->remove();
    addLine(6, 3, 10);
    // UpdateNo in the file no longer matches what was read, so the save reports RowChanged before
    // any line is written, as stored shows.
    EXPECT_EQ(nativeCodeOf([&] { buffer->save(); }), db::DbError::RowChanged);
    EXPECT_EQ(stored(1), "200|2 1:1:150 2:5:-150 3:4:0 4:2:50");
    EXPECT_EQ(lines->recordCount(), 3);
    // The dataset never loaded the other user's Seq 3, so after removing Seq 1 it holds Seq 2, 4
    // and the new 6.
    EXPECT_EQ(lines->record(2).asInt("Seq"), 6);
}

TEST_F(DocumentBufferTest, APostedDocumentRefusesLineChanges)
{
    openVoucher(2);
    lines->first();
    // The refused edit leaves the line in Browse; removal and append are refused likewise, so the
    // count and modified flag stay unchanged.
    EXPECT_THROW(lines->edit(), db::Abort);
    EXPECT_EQ(lines->state(), db::DatasetState::Browse);
    EXPECT_THROW(lines->remove(), db::Abort);
    EXPECT_THROW(lines->append(), db::Abort);
    EXPECT_EQ(lines->recordCount(), 2);
    EXPECT_FALSE(buffer->isModified());
}

}  // namespace
