#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>

#include <QStatusBar>

#include <gtest/gtest.h>

#include <optional>

#include "core/DocumentEditor.h"
#include "core/DocumentPosting.h"
#include "core/ReadAhead.h"
#include "platform/db/DbError.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Formats.h"
#include "platform/ui/WindowFixture.h"

using namespace window_testing;

namespace {

// A toy document kind: stock adjustments whose posting writes one ledger-history line each.
class TestAdjustmentsPost : public core::DocumentPostingDialog {
public:
    explicit TestAdjustmentsPost(db::Database& db) : core::DocumentPostingDialog(db, "IAdjust", "AdjustmentID")
    {
        countText = " penyesuaian yang akan diposting";
        entryWindowName = "frmTestAdjustment";
        skipMessage = "Satu atau lebih penyesuaian tidak bisa diposting karena telah mengalami perubahan atau dihapus "
                      "sejak terakhir data ditampilkan.";
        recount();
    }
    int failOn = 0;   // the document whose work fails

protected:
    void postDocument(const core::CountedDocument& d) override
    {
        if (d.key.toInt() == failOn) throw std::runtime_error("Akun persediaan tidak ditemukan.");
        database()
            .prepare("INSERT INTO GLHist (GLAccountID, GLYear, GLPeriod, Source, TransType, JVNumber, TransDate,"
                     " Amount, JVID) VALUES (1, 2025, 4, 'IN', 'Adj', 1, '2025-04-30', 10000, :id)")
            .bind(":id", d.key)
            .exec();
    }
};

// The toy kind's editor: an adjustment and its lines, on the shared document editor.
class TestAdjustment : public core::DocumentEditor {
public:
    explicit TestAdjustment(db::Database& db)
        : core::DocumentEditor(db, [] {
              ui::EditorSettings s = ui::tableEditorSettings("frmTestAdjustment", "IAdjust", "AdjustmentID");
              s.messages.changed = "Tidak dapat menambah atau mengubah penyesuaian...\rData telah diubah atau "
                                   "dihapus sejak terakhir data ditampilkan.";
              return s;
          }())
    {
        db::Query& l = addLines({"SELECT *", "FROM IAdjDet", "WHERE AdjustmentID = :AdjustmentID", "ORDER BY Seq"},
                                "AdjustmentID", "Seq");
        linesModel()->addColumn("UnitCost", "Biaya", 90);
        Q_UNUSED(l);
    }
};

class DocumentPostingTest : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        db->exec(
            "INSERT INTO IAdjust (AdjustmentID, GLYear, GLPeriod, AdjDescription, Posted, UpdateNo, DeletedAt) VALUES"
            " (1, 2025, 4, 'Satu', 0, 0, NULL), (2, 2025, 4, 'Dua', 0, 3, NULL), (3, 2025, 4, 'Tiga', 0, NULL, NULL),"
            " (4, 2025, 4, 'Dihapus', 0, 0, '2025-05-01 10:00:00'), (5, 2025, 4, 'Sudah', 1, 0, NULL)");
    }

    QString postedIds()
    {
        auto st = db->prepare("SELECT group_concat(AdjustmentID, ',') FROM (SELECT AdjustmentID FROM IAdjust "
                              "WHERE Posted = 1 ORDER BY AdjustmentID)");
        return st.step() ? st.getText(0) : QString();
    }
};

TEST_F(DocumentPostingTest, DocumentsChangedOrDeletedMeanwhileAreSkippedAndReportedOnce)
{
    TestAdjustmentsPost dialog(*db);
    EXPECT_EQ(dialog.documentCount(), 3);   // the deleted and the posted ones are not counted
    EXPECT_EQ(dialog.lblRecordCount->text(), "3 penyesuaian yang akan diposting");
    auto other = otherUser();
    other->exec("UPDATE IAdjust SET AdjDescription = 'Diubah', UpdateNo = 4 WHERE AdjustmentID = 2");
    other->exec("UPDATE IAdjust SET DeletedAt = '2025-06-01 08:00:00' WHERE AdjustmentID = 3");

    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(postedIds(), "1,5");
    EXPECT_EQ(scalar("SELECT group_concat(JVID) FROM GLHist"), 1);
    // One message: what was posted, then what was skipped.
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.lastText(), ui::postingEndMessage(1, dialog.skipMessage));
    EXPECT_EQ(dialog.ProgressBar1->value(), 3);
}

// The run claims every counted document at once: one counted twice is still posted once, and
// one its work refuses goes back as it was counted while the others stay posted.
TEST_F(DocumentPostingTest, ADocumentCountedTwiceIsPostedOnceAndARefusedOneGoesBackAsCounted)
{
    core::DocumentPosting posting(*db, "IAdjust", "AdjustmentID");
    std::vector<core::CountedDocument> counted = posting.unposted();
    ASSERT_EQ(counted.size(), 3u);
    counted.push_back(counted[0]);
    std::vector<int> worked;
    const auto r = posting.post(counted, [&](const core::CountedDocument& d) {
        worked.push_back(d.key.toInt());
        if (d.key.toInt() == 2) throw core::DocumentRefused("Dua", "Penyesuaian berikut tidak diposting: ");
    });
    EXPECT_EQ(worked, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(r.posted, 2);
    EXPECT_EQ(r.skipped, 1);
    ASSERT_EQ(r.refused.size(), 1u);
    EXPECT_EQ(postedIds(), "1,3,5");
    EXPECT_EQ(scalar("SELECT UpdateNo FROM IAdjust WHERE AdjustmentID = 2"), 3);
    EXPECT_EQ(scalar("SELECT UpdateNo FROM IAdjust WHERE AdjustmentID = 1"), 1);
    EXPECT_EQ(scalar("SELECT UpdateNo FROM IAdjust WHERE AdjustmentID = 3"), 1);
}

// The same run with the claims marked at its end: the same documents posted, skipped and given
// back, each posted row written once with the kind's values; a run that leaves one unmarked, or
// marks outside a run, writes nothing.
TEST_F(DocumentPostingTest, ClaimsMarkedAtTheEndPostWhatWrittenClaimsPost)
{
    core::DocumentPosting posting(*db, "IAdjust", "AdjustmentID");
    std::vector<core::CountedDocument> counted = posting.unposted();
    ASSERT_EQ(counted.size(), 3u);
    counted.push_back(counted[0]);
    core::DocumentPosting::Result r;
    posting.runInOneTransaction([&] {
        db::StagedRows marks(2);
        r = posting.post(
            counted,
            [&](const core::CountedDocument& d) {
                if (d.key.toInt() == 2) throw core::DocumentRefused("Dua", "Penyesuaian berikut tidak diposting: ");
                marks.add(d.key).add(QStringLiteral("Diposting ") + d.key.toString());
            },
            {}, core::DocumentPosting::Claim::MarkedAtEnd);
        posting.markPosted(marks, "AdjDescription = s.c1");
    });
    EXPECT_EQ(r.posted, 2);
    EXPECT_EQ(r.skipped, 1);
    ASSERT_EQ(r.refused.size(), 1u);
    EXPECT_EQ(postedIds(), "1,3,5");
    auto rows = db->prepare("SELECT group_concat(AdjustmentID || ':' || IFNULL(CAST(UpdateNo AS TEXT), '-') || ':' || AdjDescription,"
                            " ' ') FROM (SELECT * FROM IAdjust WHERE AdjustmentID <= 3 ORDER BY AdjustmentID)");
    ASSERT_TRUE(rows.step());
    EXPECT_EQ(rows.getText(0), "1:1:Diposting 1 2:3:Dua 3:1:Diposting 3");
    rows.reset();

    db->exec("UPDATE IAdjust SET Posted = 0 WHERE AdjustmentID IN (1, 3)");
    counted = posting.unposted();
    EXPECT_THROW(posting.runInOneTransaction([&] {
        db::StagedRows marks(2);
        posting.post(
            counted, [&](const core::CountedDocument& d) { marks.add(d.key).add(QStringLiteral("Satu saja")); }, {},
            core::DocumentPosting::Claim::MarkedAtEnd);
        marks.clear();
        marks.add(counted[0].key).add(QStringLiteral("Satu saja"));
        posting.markPosted(marks, "AdjDescription = s.c1");
    }),
                 core::DocumentPostingFailed);
    EXPECT_THROW(posting.post(counted, {}, {}, core::DocumentPosting::Claim::MarkedAtEnd), core::DocumentPostingFailed);
    EXPECT_EQ(postedIds(), "5");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM IAdjust WHERE AdjDescription = 'Satu saja'"), 0);
}

// The counted documents are read once, each finding its row by the key: a plan that scans them
// again for every unposted row of the table makes a long run quadratic.
TEST_F(DocumentPostingTest, TheClaimReadsTheCountedDocumentsOnceAndFindsEachRowByItsKey)
{
    if (testing_support::onServer()) GTEST_SKIP() << "the file engine's own plans and catalog";
    for (const auto& [table, key] : {std::pair{"IAdjust", "AdjustmentID"}, std::pair{"ARPmt", "PaymentID"},
                                     std::pair{"ARInv", "ARInvoiceID"}, std::pair{"APCheq", "ChequeID"}}) {
        core::DocumentPosting posting(*db, table, key);
        for (const std::string& sql : {posting.claimAllSql(), posting.checkAllSql()}) {
            auto plan = db->prepare("EXPLAIN QUERY PLAN " + sql);
            QStringList steps;
            while (plan.step()) steps << plan.getText(3);
            SCOPED_TRACE(steps.join(QStringLiteral(" / ")).toStdString());
            ASSERT_EQ(steps.size(), 2);
            EXPECT_TRUE(steps[0].startsWith(QStringLiteral("SCAN c VIRTUAL TABLE")));
            EXPECT_TRUE(steps[1].startsWith(QStringLiteral("SEARCH ")));
        }
    }
}

// The same on the server, where an unposted document the statistics do not know of yet must
// still be found by its key: a plan that took the table for one unposted row compared every
// counted document with every row of the table (seconds for a few thousand documents).
TEST_F(DocumentPostingTest, OnTheServerTheClaimFindsEachCountedDocumentByItsKey)
{
    if (!testing_support::onServer()) GTEST_SKIP() << "the server's own plans";
    db->exec(
        "WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 3099)\n"
        "INSERT INTO ARInv (ARInvoiceID, InvoiceNo, Posted, UpdateNo) SELECT i, CAST(i AS TEXT), 1, 1 FROM n");
    db->exec("ANALYZE ARInv");
    db->exec("UPDATE ARInv SET Posted = 0");  // entered since the statistics were taken
    core::DocumentPosting posting(*db, "ARInv", "ARInvoiceID");
    const std::vector<core::CountedDocument> counted = posting.unposted();
    ASSERT_EQ(counted.size(), 3000u);
    const db::StagedRows documents = core::stagedDocuments(counted);
    for (const std::string& sql : {posting.claimAllSql(), posting.checkAllSql()}) {
        db::Statement plan(*db, "EXPLAIN " + sql);
        documents.bindTo(plan, ":documents");
        QStringList steps;
        while (plan.step()) steps << plan.getText(0);
        const QString text = steps.join(QLatin1Char('\n'));
        SCOPED_TRACE(text.toStdString());
        // The key joins them (a hash, a merge or an index), never a filter over every pair.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("(Hash|Merge|Index) Cond: \\([^\\n]*arinvoiceid"))
                        .match(text)
                        .hasMatch());
    }
}

// A run reads its documents ahead a chunk at a time, from the worked document on, as they stand
// after the claim; each key once, however often it was counted. A row gone under the claim is
// not found.
TEST_F(DocumentPostingTest, ARunReadsItsDocumentsAheadAChunkAtATime)
{
    db->exec(
        "INSERT INTO IAdjust (AdjustmentID, GLYear, GLPeriod, AdjDescription, Posted, UpdateNo) VALUES"
        " (6, 2025, 4, 'Enam', 0, 0), (7, 2025, 4, 'Tujuh', 0, 0)");
    core::DocumentPosting posting(*db, "IAdjust", "AdjustmentID");
    std::vector<core::CountedDocument> counted = posting.unposted();
    counted.insert(counted.begin() + 1, counted[0]);
    db->exec("UPDATE IAdjust SET UpdateNo = 9 WHERE AdjustmentID = 3");  // another user's change
    struct Adjustment {
        QString description;
        int updateNo = 0;
    };
    using Ahead = core::ReadAhead<Adjustment>;
    db::Statement read(*db,
                       "SELECT s.c0, A.AdjDescription, A.UpdateNo FROM staged_rows(:documents) s\n"
                       "JOIN IAdjust A ON A.AdjustmentID = s.c0 ORDER BY s.rowid");
    QStringList chunks;
    Ahead ahead(
        counted,
        [&](const db::StagedRows& keys, std::unordered_map<int64_t, Adjustment>& into) {
            QStringList chunk;
            Ahead::each(read, keys, [&](const db::Statement& st) {
                chunk << QString::number(st.getInt64(0));
                into[st.getInt64(0)] = {st.getText(1), st.getInt(2)};
            });
            chunks << chunk.join(QLatin1Char(','));
        },
        2);
    QStringList worked;
    const auto r = posting.post(counted, [&](const core::CountedDocument& d) {
        if (d.key.toInt() == 2) db->exec("DELETE FROM IAdjust WHERE AdjustmentID = 7");
        const Adjustment* a = ahead.find(d);
        worked << (a ? QStringLiteral("%1:%2").arg(a->description).arg(a->updateNo) : QStringLiteral("hilang"));
    });
    EXPECT_EQ(r.skipped, 2);
    EXPECT_EQ(worked, (QStringList{"Satu:1", "Dua:4", "Enam:1", "hilang"}));
    EXPECT_EQ(chunks, (QStringList{"1,2", "6", ""}));
}

TEST_F(DocumentPostingTest, AFailureRollsBackTheWholeRunAndStillReportsTheSkipped)
{
    TestAdjustmentsPost dialog(*db);
    dialog.failOn = 3;
    otherUser()->exec("UPDATE IAdjust SET UpdateNo = 4 WHERE AdjustmentID = 2");
    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(postedIds(), "5");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM GLHist"), 0);
    EXPECT_EQ(dialog.ProgressBar1->value(), 0);
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].text, dialog.skipMessage);
    EXPECT_EQ(prompter.messages[1].text, "Akun persediaan tidak ditemukan.");
}

TEST_F(DocumentPostingTest, NothingIsPostedWhileTheEntryWindowIsOpenOrWhenThereIsNothing)
{
    QWidget entry;
    ui::WindowRegistry::instance().add(&entry, "frmTestAdjustment");
    {
        TestAdjustmentsPost dialog(*db);
        dialog.btnOK->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_TRUE(entry.isVisible());   // brought forward instead
        EXPECT_TRUE(prompter.messages.empty());
    }
    {
        TestAdjustmentsPost dialog(*db);
        dialog.entryWindowRefusal = "Aplikasi konflik...\rSilahkan tutup form 'Penyesuaian'";
        dialog.btnOK->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(prompter.lastText(), dialog.entryWindowRefusal);
    }
    EXPECT_EQ(postedIds(), "5");

    db->exec("UPDATE IAdjust SET Posted = 1");
    TestAdjustmentsPost empty(*db);
    EXPECT_EQ(empty.lblRecordCount->text(), "0 penyesuaian yang akan diposting");
    empty.btnOK->click();
    EXPECT_EQ(empty.result(), QDialog::Rejected);
    EXPECT_EQ(prompter.messages.size(), 1u);
}

TEST_F(DocumentPostingTest, ATableWithoutUpdateNoIsClaimedAsItWasCounted)
{
    db->exec("INSERT INTO MReceipt (ReceiptID, ReceiptNo, Comments, Posted) VALUES (1, 'R1', 'a', 0), (2, 'R2', 'b', 0)");
    core::DocumentPosting posting(*db, "MReceipt", "ReceiptID");
    const auto counted = posting.unposted();
    otherUser()->exec("UPDATE MReceipt SET Comments = 'diubah' WHERE ReceiptID = 2");
    std::vector<int> worked;
    const auto result = posting.post(counted, [&](const core::CountedDocument& d) { worked.push_back(d.key.toInt()); });
    EXPECT_EQ(result.posted, 1);
    EXPECT_EQ(result.skipped, 1);
    EXPECT_EQ(worked, std::vector<int>{1});
    EXPECT_EQ(scalar("SELECT Posted FROM MReceipt WHERE ReceiptID = 2"), 0);
}

// Every kind inherits it: a document posted from another connection while its editor holds it
// cannot be saved over; the claim raised its UpdateNo, the late save is refused with the kind's
// changed message and nothing the posting wrote changes.
TEST_F(DocumentPostingTest, ADocumentPostedMeanwhileIsNotSavedOverByItsEditor)
{
    db->exec("INSERT INTO IAdjDet (AdjustmentID, Seq, ItemID, Quantity, UnitCost) VALUES (1, 1, 1, 2, 50000)");
    QPointer<TestAdjustment> editor = new TestAdjustment(*db);
    ASSERT_TRUE(editor->openRecord(1));
    editor->show();
    {
        auto other = otherUser();
        core::DocumentPosting posting(*other, "IAdjust", "AdjustmentID");
        EXPECT_EQ(posting.post(posting.unposted(), {}).posted, 3);
    }
    EXPECT_EQ(scalar("SELECT Posted * 10 + UpdateNo FROM IAdjust WHERE AdjustmentID = 1"), 11);
    const QStringList before = testing_support::rowsAsText(
        *db, {"SELECT * FROM IAdjust ORDER BY AdjustmentID", "SELECT * FROM IAdjDet", "SELECT * FROM GLHist"});

    db::Query& l = *editor->lines();
    l.first();
    l.edit();
    ui::setFieldText(l, "UnitCost", "7.5");
    l.post();
    EXPECT_FALSE(editor->save());
    EXPECT_EQ(prompter.lastText(), editor->settings().messages.changed);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(l.asMoney("UnitCost"), db::Money::fromRaw(75000));
    EXPECT_EQ(testing_support::rowsAsText(
                  *db, {"SELECT * FROM IAdjust ORDER BY AdjustmentID", "SELECT * FROM IAdjDet", "SELECT * FROM GLHist"}),
              before);

    // The editor's own guard holds where a claim did not raise UpdateNo (a kind posted by its
    // own statement): a posted header is never written from an editor.
    db->exec("UPDATE IAdjust SET Posted = 0, UpdateNo = 1 WHERE AdjustmentID = 1");
    ASSERT_TRUE(editor->openRecord(1));
    otherUser()->exec("UPDATE IAdjust SET Posted = 1 WHERE AdjustmentID = 1");
    editor->header().edit();
    editor->header().setValue("AdjDescription", "Diubah");
    EXPECT_FALSE(editor->save());
    EXPECT_EQ(prompter.lastText(), editor->settings().messages.changed);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM IAdjust WHERE AdjDescription = 'Diubah'"), 0);
    editor->findChild<QPushButton*>("btnCancel")->click();
    // An editor left open would count as the entry window being open in the next test.
    delete editor.data();
}

// Unposting through the shared base takes a document back only as it was read, raises its
// UpdateNo with the same statement, and undoes the kind's work in the same transaction.
TEST_F(DocumentPostingTest, UnpostingIsGuardedAndRaisesUpdateNo)
{
    core::DocumentPosting posting(*db, "IAdjust", "AdjustmentID");
    posting.post(posting.unposted(), {});
    const auto state = [&](int id) {
        return scalar("SELECT Posted * 100 + UpdateNo FROM IAdjust WHERE AdjustmentID = " + std::to_string(id));
    };
    ASSERT_EQ(state(1), 101);

    struct Case {
        const char* name;
        const char* meanwhile;   // another user's statement
        std::optional<db::DbErrorKind> refusal;
    };
    const Case cases[] = {
        {"changed", "UPDATE IAdjust SET AdjDescription = 'Lain', UpdateNo = UpdateNo + 1 WHERE AdjustmentID = 1",
         db::DbErrorKind::Changed},
        {"unposted", "UPDATE IAdjust SET Posted = 0 WHERE AdjustmentID = 1", db::DbErrorKind::Changed},
        {"deleted", "UPDATE IAdjust SET DeletedAt = '2025-06-01 08:00:00' WHERE AdjustmentID = 1",
         db::DbErrorKind::Deleted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db->exec("UPDATE IAdjust SET Posted = 1, UpdateNo = 1, DeletedAt = NULL, AdjDescription = 'Satu' "
                 "WHERE AdjustmentID = 1");
        const core::CountedDocument shown = posting.read(1);
        otherUser()->exec(c.meanwhile);
        const QStringList before = testing_support::rowsAsText(*db, {"SELECT * FROM IAdjust ORDER BY AdjustmentID"});
        bool worked = false;
        try {
            posting.unpost(shown, [&](const core::CountedDocument&) { worked = true; });
            ADD_FAILURE() << "unposted";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.kind(), *c.refusal);
        }
        EXPECT_FALSE(worked);
        EXPECT_EQ(testing_support::rowsAsText(*db, {"SELECT * FROM IAdjust ORDER BY AdjustmentID"}), before);
    }

    // A failing undo leaves it posted; a whole one unposts it with UpdateNo raised.
    EXPECT_EQ(state(2), 104);
    EXPECT_THROW(posting.unpost(posting.read(2), [](const core::CountedDocument&) { throw std::runtime_error("x"); }),
                 std::runtime_error);
    EXPECT_EQ(state(2), 104);
    int undone = 0;
    posting.unpost(posting.read(2), [&](const core::CountedDocument& d) { undone = d.key.toInt(); });
    EXPECT_EQ(state(2), 5);
    EXPECT_EQ(undone, 2);
}

TEST_F(DocumentPostingTest, TheListOffersItsPostingWhenClosedWhileDocumentsWait)
{
    ui::ListSettings s = journalListSettings();
    s.hasPosting = true;
    TestJVs list(*db, s);
    list.postingFactory = [&] { return new TestAdjustmentsPost(*db); };
    list.show();
    withModal([](QWidget* d) { static_cast<TestAdjustmentsPost*>(d)->btnOK->click(); }, [&] { list.close(); });
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(postedIds(), "1,2,3,5");
    // Said in a message of its own: the list's status line goes with the list.
    EXPECT_EQ(prompter.lastText(), "Posting selesai: 3 dokumen diposting.");
    prompter.messages.clear();

    // Nothing left: closing asks nothing.
    list.show();
    list.close();
    EXPECT_FALSE(list.isVisible());
    EXPECT_TRUE(prompter.messages.empty());
}

}  // namespace
