// The journal list and the opening-balance list, their posting dialogs, the deletion and copy
// of vouchers, and the printed list and voucher.

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "LedgerFixture.h"
#include "core/ModalScript.h"
#include "core/Session.h"
#include "ledger/JVForm.h"
#include "ledger/JVReport.h"
#include "ledger/JVsCommands.h"
#include "ledger/JVsForm.h"
#include "ledger/JVsPostForm.h"
#include "ledger/JVsReport.h"
#include "ledger/JournalTexts.h"
#include "platform/db/DbError.h"
#include "platform/services/AppPaths.h"
#include "platform/db/Clock.h"
#include "platform/services/Prompter.h"
#include "platform/ui/WindowRegistry.h"
#include "support/TestDoubles.h"

using ledger_test::Amount;

namespace {

// The program's connection (the session) on a company file whose default period is 4/2025;
// the fixture's own connection `db` stands for another user.
class JournalWindows : public ledger_test::LedgerFile {
protected:
    void SetUp() override
    {
        LedgerFile::SetUp();
        // The program's session opens on the fixture's file at the fixed clock, and the journal
        // windows are registered before any list() call asks for one by name.
        openAsProgram(clock, 2024, 2025, 4);
        ledger::registerJournalWindows();
    }
    void TearDown() override
    {
        // Windows already closed with deleteLater are destroyed first, so the loop below meets
        // only windows that are still alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const char* name : {"frmJV", "frmJVBalance", "frmJVs", "frmJVBalances", "frmJVsFilter", "frmJVsFind"})
            while (QWidget* w = ui::WindowRegistry::instance().find(name)) delete w;
        closeProgram();
    }

    // This is the program's side; exec and scalar on the fixture's db act as the other user.
    static db::Database& app() { return *core::Session::current().database(); }
    TfrmJVs* list(bool isBalance = false)
    {
        // findOrCreate hands back the open list of that name or builds one, so repeated calls in a
        // test share one window.
        return ui::WindowRegistry::instance().findOrCreate<TfrmJVs>(isBalance ? "frmJVBalances" : "frmJVs");
    }
    // A voucher of another source, as a sub-ledger's posting writes it.
    int64_t payablesVoucher()
    {
        const int64_t id = voucher(2025, 4, {{1, 10}, {2, -10}});
        // Source 'AP' with TransType 'Inv' marks the voucher as written by a sub-ledger, which
        // deletion and copying are expected to refuse.
        exec("UPDATE JV SET Source = 'AP', TransType = 'Inv' WHERE JVID = " + std::to_string(id));
        return id;
    }
    int64_t number(int64_t jvid) { return scalar("SELECT JVNumber FROM JV WHERE JVID = " + std::to_string(jvid)); }
    QStringList messages() const
    {
        QStringList out;
        for (const auto& m : prompter.messages) out << m.text;
        return out;
    }

    // The fixed time 2025-06-10 09:15:00 is what a soft deletion stamps as DeletedAt and the date
    // a saved copy takes.
    db::FixedClock clock{QDateTime(QDate(2025, 6, 10), QTime(9, 15, 0))};
    // Records each message the windows show; tests set its answers before an action that asks a
    // question.
    services::ScriptedPrompter prompter;
};

}  // namespace

// ---------------------------------------------------------------------------------------
// Posting dialogs

TEST_F(JournalWindows, PostingSkipsWhatChangedAfterTheCountAndTellsOnce)
{
    // Four vouchers in 4/2025. The third is unbalanced (70 against −60) and is skipped for that,
    // not because another user changed it.
    const int64_t kept = voucher(2025, 4, {{1, 100}, {2, -100}});
    const int64_t changed = voucher(2025, 4, {{1, 50}, {2, -50}});
    const int64_t unbalanced = voucher(2025, 4, {{1, 70}, {2, -60}});
    const int64_t deleted = voucher(2025, 4, {{1, 5}, {2, -5}});

    TfrmJVsPost dialog(app());
    EXPECT_EQ(dialog.windowTitle(), "Posting Jurnal Umum");
    // The count is taken when the dialog is built, before the other user's change and deletion
    // below.
    EXPECT_EQ(dialog.lblRecordCount->text(), "4 posting Jurnal Umum");
    // Another user changes one voucher and deletes another after the count.
    exec("UPDATE JV SET TransDescription = 'diubah', UpdateNo = COALESCE(UpdateNo, 0) + 1 WHERE JVID = " +
         std::to_string(changed));
    exec("UPDATE JV SET DeletedAt = '2025-06-10 09:00:00' WHERE JVID = " + std::to_string(deleted));

    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(posted(kept));
    EXPECT_EQ(historyLines(kept), 2);
    for (const int64_t skipped : {changed, unbalanced, deleted}) {
        EXPECT_FALSE(posted(skipped)) << skipped;
        EXPECT_EQ(historyLines(skipped), 0) << skipped;
    }
    // Every skip, whatever its reason, is reported in one message: the change-or-deletion notice
    // appears once, and the unbalanced voucher is named by number and period.
    ASSERT_EQ(prompter.messages.size(), 1u) << messages().join(" | ").toStdString();
    const QString text = prompter.lastText();
    EXPECT_EQ(text.count("telah mengalami perubahan atau dihapus"), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("No. %1 (4/2025)").arg(number(unbalanced)))) << text.toStdString();
}

TEST_F(JournalWindows, BothPostingsRefuseWhileTheVoucherEditorIsOpen)
{
    // IsBalance = 1 makes the voucher eligible in both scopes, so the rejection must come from the
    // open editor and not from an empty count.
    const int64_t jv = voucher(2025, 4, {{1, 100}, {2, -100}}, false);
    exec("UPDATE JV SET IsBalance = 1");
    QWidget editor;
    // Registering any widget under "frmJV" is enough for both dialogs to treat the voucher editor
    // as open.
    ui::WindowRegistry::instance().add(&editor, "frmJV");
    for (const ledger::JournalScope scope : {ledger::JournalScope::AllVouchers, ledger::JournalScope::OpeningBalances}) {
        prompter.messages.clear();
        TfrmJVsPost dialog(app(), scope);
        dialog.btnOK->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(messages(), QStringList{"Aplikasi konflik...\rSilahkan tutup form 'Journal Voucher/Umum'"});
        EXPECT_FALSE(posted(jv));
    }
}

TEST_F(JournalWindows, OpeningBalancePostingLeavesOrdinaryVouchersAlone)
{
    const int64_t ordinary = voucher(2025, 4, {{1, 100}, {2, -100}});
    // Only the 3/2025 voucher is marked IsBalance; the ordinary one in the default period must
    // stay unposted by this scope.
    const int64_t opening = voucher(2025, 3, {{1, 300}, {3, -300}});
    exec("UPDATE JV SET IsBalance = 1 WHERE JVID = " + std::to_string(opening));

    TfrmJVsPost dialog(app(), ledger::JournalScope::OpeningBalances);
    EXPECT_EQ(dialog.windowTitle(), "Posting Saldo Awal");
    EXPECT_EQ(dialog.lblRecordCount->text(), "1 posting Jurnal Umum");
    dialog.btnOK->click();
    EXPECT_TRUE(posted(opening));
    EXPECT_FALSE(posted(ordinary));
    EXPECT_EQ(historyLines(ordinary), 0);
    EXPECT_EQ(prompter.lastText(), "Posting selesai: 1 dokumen diposting.");
    prompter.messages.clear();

    // With nothing left to post the dialog closes without a change.
    TfrmJVsPost nothing(app(), ledger::JournalScope::OpeningBalances);
    // The earlier run left no opening-balance voucher to post, so this dialog counts 0.
    EXPECT_EQ(nothing.lblRecordCount->text(), "0 posting Jurnal Umum");
    nothing.btnOK->click();
    EXPECT_EQ(nothing.result(), QDialog::Rejected);
    EXPECT_FALSE(posted(ordinary));
    EXPECT_TRUE(prompter.messages.empty());
}

// ---------------------------------------------------------------------------------------
// Deleting

TEST_F(JournalWindows, DeletionRefusesPostedAndOtherSourcesAndKeepsOrDropsTheLines)
{
    // Three vouchers deletion must refuse or fail on: one posted, one from payables, and one
    // already soft-deleted.
    const int64_t postedJV = voucher(2025, 4, {{1, 10}, {2, -10}});
    exec("UPDATE JV SET Posted = 1 WHERE JVID = " + std::to_string(postedJV));
    const int64_t payables = payablesVoucher();
    const int64_t gone = voucher(2025, 4, {{1, 10}, {2, -10}});
    exec("UPDATE JV SET DeletedAt = '2025-06-01 08:00:00' WHERE JVID = " + std::to_string(gone));

    struct Refusal {
        int64_t jvid;
        QString message;
    };
    // Both modes refuse the same two vouchers with a message naming the voucher number, and leave
    // the header and both lines in place.
    for (const auto how : {ledger::VoucherDeletion::Soft, ledger::VoucherDeletion::Outright})
        for (const Refusal& r :
             {Refusal{postedJV, QStringLiteral("Tidak dapat menghapus Jurnal '%1'...\rData telah diposting.")},
              Refusal{payables,
                      QStringLiteral("Tidak dapat menghapus Jurnal '%1'...\rData tidak bersumber dari Buku Besar.")}}) {
            try {
                ledger::deleteVoucher(app(), r.jvid, how);
                ADD_FAILURE() << "deleted " << r.jvid;
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(QString::fromStdString(e.what()), r.message.arg(number(r.jvid)));
            }
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM JV WHERE DeletedAt IS NULL AND JVID = " + std::to_string(r.jvid)), 1);
            EXPECT_EQ(scalar("SELECT COUNT(*) FROM JVDet WHERE JVID = " + std::to_string(r.jvid)), 2);
        }
    try {
        ledger::deleteVoucher(app(), gone, ledger::VoucherDeletion::Soft);
        ADD_FAILURE() << "deleted twice";
    } catch (const db::DbError& e) {
        // A voucher already soft-deleted is reported as a DbError of kind Deleted, not with a
        // message.
        EXPECT_EQ(e.kind(), db::DbErrorKind::Deleted);
    }

    const int64_t marked = voucher(2025, 4, {{1, 10}, {2, -10}});
    ledger::deleteVoucher(app(), marked, ledger::VoucherDeletion::Soft);
    // Soft deletion stamps the clock's time on the header and keeps the lines; the outright
    // deletion below removes both.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM JV WHERE DeletedAt = '2025-06-10 09:15:00' AND JVID = " +
                     std::to_string(marked)),
              1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM JVDet WHERE JVID = " + std::to_string(marked)), 2);

    const int64_t removed = voucher(2025, 4, {{1, 10}, {2, -10}});
    ledger::deleteVoucher(app(), removed, ledger::VoucherDeletion::Outright);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM JV WHERE JVID = " + std::to_string(removed)), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM JVDet WHERE JVID = " + std::to_string(removed)), 0);
}

TEST_F(JournalWindows, TheListsDeleteAfterTheQuestion)
{
    const int64_t journal = voucher(2025, 4, {{1, 10}, {2, -10}});
    const int64_t opening = voucher(2025, 3, {{1, 20}, {2, -20}});
    exec("UPDATE JV SET IsBalance = 1 WHERE JVID = " + std::to_string(opening));

    TfrmJVs* jvs = list();
    ASSERT_TRUE(jvs->query().locate("JVID", QVariant(qint64(journal))));
    // Cancel leaves both vouchers listed; the following OK soft-deletes the current voucher and
    // the list drops it.
    prompter.answers = {services::mrCancel};
    jvs->findChild<QAction*>("mnuDelete")->trigger();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Hapus Jurnal '%1'?").arg(number(journal))});
    EXPECT_EQ(jvs->query().recordCount(), 2);
    prompter.answers = {services::mrOk};
    jvs->findChild<QAction*>("mnuDelete")->trigger();
    EXPECT_EQ(jvs->query().recordCount(), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM JV WHERE DeletedAt IS NOT NULL AND JVID = " + std::to_string(journal)), 1);

    // The opening-balance list removes its voucher with the lines; a voucher deleted in the
    // journal list is not shown there.
    exec("UPDATE JV SET IsBalance = 1 WHERE JVID = " + std::to_string(journal));
    // The soft-deleted voucher is now marked IsBalance as well, yet the balances list shows only
    // the opening voucher.
    TfrmJVs* balances = list(true);
    EXPECT_EQ(balances->windowTitle(), "Saldo Awal Akun");
    ASSERT_EQ(balances->query().recordCount(), 1);
    prompter.answers = {services::mrOk};
    balances->findChild<QAction*>("mnuDelete")->trigger();
    EXPECT_TRUE(balances->query().isEmpty());
    // Deleting from the balances list removes the header and its lines, as the Outright mode above
    // does.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM JVDet WHERE JVID = " + std::to_string(opening)), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM JV WHERE JVID = " + std::to_string(opening)), 0);
}

// ---------------------------------------------------------------------------------------
// Copying

// A copy is read, never written: the editor holds it until the user saves. Saved, it is a whole
// new voucher; cancelled, it leaves nothing behind.
TEST_F(JournalWindows, ACopyIsWrittenOnlyWhenTheEditorSavesIt)
{
    // The counter starts at 7/2001, so the saved copy's number can be checked against it.
    exec("INSERT INTO JVCtl (NextJVID, NextJVNumber) VALUES (7, 2001)");
    const int64_t source = voucher(2024, 11, {{1, 100}, {2, -40}, {3, -60}}, true);
    // Seq becomes 12, 14 and 16 and every line gets SubAccount2ID 4, so the copy must carry both
    // over unchanged instead of renumbering.
    exec("UPDATE JVDet SET Seq = Seq * 2 + 10, SubAccount2ID = 4 WHERE JVID = " + std::to_string(source));
    const auto lines = [&](int64_t jvid) {
        QStringList out;
        auto st = db->prepare("SELECT Seq, GLAccountID, SubAccount2ID, GLAmount FROM JVDet WHERE JVID = :id ORDER BY Seq");
        st.bind(":id", jvid);
        while (st.step())
            out << QStringLiteral("%1:%2:%3:%4").arg(st.getInt(0)).arg(st.getInt(1)).arg(st.getInt(2)).arg(st.getInt64(3));
        return out;
    };
    // Encodes both counts in one number, vouchers × 1000 + lines, so one comparison shows that
    // neither count changed.
    const auto vouchers = [&] { return scalar("SELECT COUNT(*) FROM JV") * 1000 + scalar("SELECT COUNT(*) FROM JVDet"); };
    TfrmJVs* jvs = list();
    const auto copyFromList = [&]() -> TfrmJV* {
        EXPECT_TRUE(jvs->query().locate("JVID", QVariant(qint64(source))));
        // The copy opens in the editor registered as "frmJV"; an empty prompter shows that no
        // refusal was raised.
        jvs->mnuCopy->trigger();
        EXPECT_TRUE(prompter.messages.empty()) << messages().join(" | ").toStdString();
        auto* editor = qobject_cast<TfrmJV*>(ui::WindowRegistry::instance().find("frmJV"));
        EXPECT_NE(editor, nullptr);
        return editor;
    };

    // "&Batal": no voucher, no line.
    const int64_t before = vouchers();
    TfrmJV* editor = copyFromList();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), "New (copied) Journal Voucher");
    // The editor already holds the three source lines and the debit total of 100, while the counts
    // stay unchanged.
    EXPECT_EQ(editor->lines()->recordCount(), 3);
    EXPECT_EQ(editor->TotalDebits(), ledger_test::money(100));
    EXPECT_EQ(vouchers(), before);
    editor->findChild<QPushButton*>("btnCancel")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(vouchers(), before);

    // "&Simpan": a new voucher in the default period, dated today, with every line.
    editor = copyFromList();
    ASSERT_NE(editor, nullptr);
    // The identifier is read from the editor before saving and then used to find the saved header.
    const int64_t copy = editor->header().asInt("JVID");
    editor->findChild<QPushButton*>("btnOK")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(prompter.messages.empty()) << messages().join(" | ").toStdString();
    auto header = db->prepare("SELECT GLYear, GLPeriod, TransDate, TransDescription, JVAmount, AutoReverse, Posted, "
                              "Source, TransType, IsBalance, JVNumber FROM JV WHERE JVID = :id");
    header.bind(":id", copy);
    ASSERT_TRUE(header.step());
    // The year and period are the session default, 4/2025, and the date is the clock's; only the
    // description comes from the 11/2024 source.
    EXPECT_EQ(header.getInt(0), 2025);
    EXPECT_EQ(header.getInt(1), 4);
    EXPECT_EQ(header.getDate(2), QDate(2025, 6, 10));
    EXPECT_EQ(header.getText(3), "Jurnal 11/2024");
    EXPECT_EQ(header.getMoney(4), ledger_test::money(100));
    EXPECT_TRUE(header.getBool(5));
    EXPECT_FALSE(header.getBool(6));
    EXPECT_EQ(header.getText(7) + header.getText(8), "GLJV");
    EXPECT_FALSE(header.getBool(9));
    EXPECT_GE(header.getInt(10), 2001);
    header.reset();
    // Each entry reads Seq:account:sub-account:raw amount. 100 is stored as raw 1000000, so −40
    // becomes −400000.
    EXPECT_EQ(lines(copy), QStringList({"12:1:4:1000000", "14:2:4:-400000", "16:3:4:-600000"}));
    // After saving, the list stands on the new voucher.
    EXPECT_EQ(jvs->currentKey().toLongLong(), copy);
}

// A voucher of another source is refused before any editor opens; a deleted one is gone.
TEST_F(JournalWindows, ACopyOfAForeignOrDeletedVoucherIsRefused)
{
    const int64_t payables = payablesVoucher();
    const int64_t deleted = voucher(2025, 4, {{1, 10}, {2, -10}});
    exec("UPDATE JV SET DeletedAt = '2025-06-01 08:00:00' WHERE JVID = " + std::to_string(deleted));
    // Read before the refusals so the end can show that neither refusal advanced the number
    // counter.
    const int64_t nextNumber = scalar("SELECT NextJVNumber FROM JVCtl");
    try {
        ledger::readVoucherCopy(app(), payables);
        ADD_FAILURE() << "copied a payables voucher";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromStdString(e.what()),
                  QStringLiteral("Unable to copy JV '%1'...\rIts source is not GL").arg(number(payables)));
    }
    try {
        ledger::readVoucherCopy(app(), deleted);
        ADD_FAILURE() << "copied a deleted voucher";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.kind(), db::DbErrorKind::Deleted);
    }
    // Neither refused copy opened an editor window.
    EXPECT_EQ(ui::WindowRegistry::instance().find("frmJV"), nullptr);
    EXPECT_EQ(scalar("SELECT NextJVNumber FROM JVCtl"), nextNumber);
}

// ---------------------------------------------------------------------------------------
// Filter, find, sort

TEST_F(JournalWindows, FilterKeepsDeletedVouchersOutAndFindNamesWhatItMissed)
{
    // Five vouchers: gl1 in 3/2025, gl2 in 4/2025, one posted, one soft-deleted, and one from
    // payables.
    const int64_t gl1 = voucher(2025, 3, {{1, 10}, {2, -10}});
    const int64_t gl2 = voucher(2025, 4, {{1, 10}, {2, -10}});
    const int64_t glPosted = voucher(2025, 4, {{1, 10}, {2, -10}});
    exec("UPDATE JV SET Posted = 1 WHERE JVID = " + std::to_string(glPosted));
    const int64_t glDeleted = voucher(2025, 4, {{1, 10}, {2, -10}});
    exec("UPDATE JV SET DeletedAt = '2025-06-01 08:00:00' WHERE JVID = " + std::to_string(glDeleted));
    payablesVoucher();

    TfrmJVs* jvs = list();
    const auto shown = [&] {
        std::vector<int64_t> out;
        for (int r = 0; r < jvs->query().recordCount(); ++r) out.push_back(jvs->query().record(r).asInt("JVNumber"));
        return out;
    };
    auto* filter = ui::WindowRegistry::instance().findOrCreate<TfrmJVsFilter>("frmJVsFilter");
    ASSERT_NE(filter, nullptr);
    filter->show();   // its first show records the choices "&Reset" returns to
    filter->hide();
    filter->cboSource->setCurrentIndex(filter->cboSource->findText("GL JVs"));
    filter->rbPostedNo->setChecked(true);
    // The list's own filter entry hands the list to the dialog.
    QTimer::singleShot(0, [filter] { filter->btnOK->click(); });
    // The click is queued on a zero timer so that it runs while the dialog opened by this trigger
    // is showing.
    jvs->findChild<QAction*>("mnuFilter")->trigger();
    // Only the unposted GL vouchers that are not deleted remain, with gl2 listed before gl1.
    EXPECT_EQ(shown(), (std::vector<int64_t>{number(gl2), number(gl1)}));
    EXPECT_EQ(jvs->windowTitle(), "Jurnal Umum (Filter)");
    QStringList cells;
    for (int column = 0; column < jvs->model()->columnCount(); ++column)
        cells << jvs->model()->data(jvs->model()->index(1, column)).toString();
    // Row 1 is gl1, shown as period, number, source with type, date, description, amount and
    // posted flag.
    EXPECT_EQ(cells, QStringList({"3/2025", QString::number(number(gl1)), "GL JV", "28 Mar 25", "Jurnal 3/2025",
                                  "10.00", "Tidak"}));

    // Reset returns to the choices recorded at the first show, so the title drops "(Filter)" and
    // every voucher but the deleted one is listed.
    QTimer::singleShot(0, [filter] {
        filter->btnReset->click();
        filter->btnOK->click();
    });
    jvs->findChild<QAction*>("mnuFilter")->trigger();
    EXPECT_EQ(jvs->windowTitle(), "Jurnal Umum");
    EXPECT_EQ(shown().size(), 4u);

    jvs->mnuSortJVno->trigger();
    EXPECT_EQ(shown().front(), number(gl1));
    jvs->mnuSortPeriodDescending->trigger();
    EXPECT_EQ(jvs->query().order(), "ORDER BY GLYear DESC, GLPeriod DESC, JVNumber DESC");

    struct Case {
        QString number, period;
        int64_t found;     // the voucher the list stands on, or 0
        QString message;   // the refusal, or empty
    };
    const QString n1 = QString::number(number(gl1));
    // Cases: a number with its own period, the same number with a wrong period, the number alone
    // (empty period or period 0), an unknown number, a period alone landing on its voucher, and a
    // deleted voucher's number, which is not found.
    const Case cases[] = {
        {n1, "03/2025", gl1, {}},
        {n1, "04/2025", 0, "Jurnal Umum '" + n1 + "' tidak ditemukan pada periode '04/2025'"},
        {n1, "", gl1, {}},
        {n1, "00/2024", gl1, {}},  // period 0: the number alone
        {"999", "", 0, "Jurnal Umum '999' tidak ditemukan"},
        {"", "03/2025", gl1, {}},
        {"", "05/2025", 0, "Tidak ada Jurnal Umum pada periode '05/2025'"},
        {QString::number(number(glDeleted)), "", 0,
         "Jurnal Umum '" + QString::number(number(glDeleted)) + "' tidak ditemukan"},
    };
    auto* find = ui::WindowRegistry::instance().findOrCreate<TfrmJVsFind>("frmJVsFind");
    ASSERT_NE(find, nullptr);
    for (const Case& c : cases) {
        prompter.messages.clear();
        // Every search starts with the list on its first row.
        jvs->query().first();
        QTimer::singleShot(0, [find, c] {
            find->editJVNumber->setText(c.number);
            find->editPeriod->setText(c.period);
            find->btnOK->click();
            // When the search fails the dialog is still showing; reject closes it so the trigger
            // returns.
            if (find->isVisible()) find->reject();
        });
        jvs->findChild<QAction*>("mnuFind")->trigger();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(prompter.messages.empty()) << c.number.toStdString() << " " << c.period.toStdString();
            EXPECT_EQ(jvs->currentKey().toLongLong(), c.found) << c.number.toStdString();
        } else {
            EXPECT_EQ(messages(), QStringList{c.message});
        }
    }
}

// ---------------------------------------------------------------------------------------
// Prints

TEST_F(JournalWindows, TheListPrintShowsTheListsRowsInItsOrder)
{
    // The periods are written out of order, so the print's order can only come from the list's
    // sort.
    for (int period : {2, 5, 3}) voucher(2025, period, {{1, 10}, {2, -10}});
    const int64_t postedJV = voucher(2025, 1, {{1, 1234.5}, {2, -1234.5}});
    exec("UPDATE JV SET Posted = 1 WHERE JVID = " + std::to_string(postedJV));
    const int64_t deleted = voucher(2025, 6, {{1, 10}, {2, -10}});
    exec("UPDATE JV SET DeletedAt = '2025-06-01 08:00:00' WHERE JVID = " + std::to_string(deleted));

    TfrmJVs* jvs = list();
    jvs->mnuSortPeriodAscending->trigger();
    QStringList listed;
    for (int r = 0; r < jvs->query().recordCount(); ++r) listed << jvs->query().record(r).asString("JVNumber");

    // The print receives the list's own statement and parameters, so it shows the same rows in the
    // same order, with the deleted voucher left out.
    TrptJVs print(app(), jvs->listStatement(), jvs->listParameters(), false);
    const report::Document doc = print.render();
    ASSERT_EQ(doc.pageCount(), 1);
    const report::Page& page = doc.pages[0];
    EXPECT_EQ(page.texts("title"), QStringList{"Jurnal Umum"});
    EXPECT_EQ(page.texts("JVNumber"), listed);
    EXPECT_EQ(page.texts("Periodppyyyy"), QStringList({"1/2025", "2/2025", "3/2025", "5/2025"}));
    // "Ya" is the posted 1/2025 voucher, first in ascending period order.
    EXPECT_EQ(page.texts("Posted"), QStringList({"Ya", "Tidak", "Tidak", "Tidak"}));
    EXPECT_EQ(page.texts("JVAmount").first(), "1,234.50");
}

TEST_F(JournalWindows, TheVoucherPrintShowsItsLinesAccountsAndTotals)
{
    exec("INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType) VALUES "
         "(1, '1101', 'Kas', 1), (2, '4100', 'Penjualan', 3);"
         "INSERT INTO GLAcSub1 (SubAccountID, SubAccount, SubAccountName) VALUES (1, 'A1', 'Cabang A');"
         "INSERT INTO GLAcSub3 (SubAccountID, SubAccount, SubAccountName) VALUES (3, 'C3', 'Proyek C')");
    // A debit of 150 on account 1 and two credits on account 2; the first two lines then get
    // sub-accounts 1 and 3.
    const int64_t jv = voucher(2025, 4, {{1, 150}, {2, -100}, {2, -50}}, true);
    exec("UPDATE JVDet SET SubAccount1ID = 1 WHERE Seq = 1;"
         "UPDATE JVDet SET SubAccount3ID = 3 WHERE Seq = 2;");

    for (const bool reversed : {true, false}) {
        exec(std::string("UPDATE JV SET AutoReverse = ") + (reversed ? "1" : "0"));
        TrptJV print(app(), jv, number(jv), false);
        const report::Page page = print.render().pages.at(0);
        EXPECT_EQ(page.texts("title"), QStringList{QStringLiteral("Jurnal:  %1").arg(number(jv))});
        EXPECT_EQ(page.texts("Periodppyyyy"), QStringList{"4/2025"});
        EXPECT_EQ(page.texts("SourceType"), QStringList{"GL JV"});
        // An unset sub-account before a set one prints as a space, so sub-account 3 alone gives
        // "4100- - -C3".
        EXPECT_EQ(page.texts("GLAccountwSubs"), QStringList({"1101-A1", "4100- - -C3", "4100"}));
        EXPECT_EQ(page.texts("AccountNamewSubs"), QStringList({"Kas - Cabang A", "Penjualan - Proyek C", "Penjualan"}));
        // Positive amounts print as debits and negative ones as credits without a sign, with the
        // other column left blank.
        EXPECT_EQ(page.texts("Debit"), QStringList({"150.00", "", ""}));
        EXPECT_EQ(page.texts("Credit"), QStringList({"", "100.00", "50.00"}));
        EXPECT_EQ(page.texts("totDebit"), QStringList{"150.00"});
        EXPECT_EQ(page.texts("totCredit"), QStringList{"150.00"});
        // The Auto-Reverse mark is printed only when the voucher auto-reverses.
        EXPECT_EQ(page.hasText("Auto-Reverse"), reversed);
    }
}

TEST(JournalTexts, AccountWithSubsMarksTheGapsBeforeASetCode)
{
    struct Case {
        QStringList codes;
        QString expected;
    };
    // Each empty code that comes before a set code adds a space segment, while trailing empty
    // codes add nothing; for example {"A", "", "C"} gives "1101-A- -C".
    for (const Case& c : {Case{{"", "", ""}, "1101"}, Case{{"A", "", ""}, "1101-A"}, Case{{"", "B", ""}, "1101- -B"},
                          Case{{"", "", "C"}, "1101- - -C"}, Case{{"A", "", "C"}, "1101-A- -C"},
                          Case{{"A", "B", "C"}, "1101-A-B-C"}})
        EXPECT_EQ(ledger::accountWithSubs("1101", c.codes), c.expected) << c.codes.join('|').toStdString();
    // The name form joins only the names that are not empty, with " - " between them.
    EXPECT_EQ(ledger::accountNameWithSubs("Kas", {"", "Dua", ""}), "Kas - Dua");
}

TEST_F(JournalWindows, ThePostingIsOfferedOnlyWhileVouchersWait)
{
    // Nothing to post: neither the close of a list nor a sub-ledger's offer shows a dialog.
    const int64_t ordinary = voucher(2025, 4, {{1, 100}, {2, -100}});
    {
        // The ordinary voucher is not an opening balance, so closing the balances list offers no
        // posting.
        testing_support::ModalScript none;
        TfrmJVs* balances = list(true);
        balances->show();
        balances->close();
        EXPECT_FALSE(none.stalled());
    }
    EXPECT_FALSE(posted(ordinary));

    // The journal list's close offers the journal posting; posting refreshes the list.
    TfrmJVs* jvs = list();
    jvs->show();
    testing_support::ModalScript script;
    // Closing the journal list opens the posting dialog; the script checks it counts one voucher
    // and confirms it.
    script.then<TfrmJVsPost>("frmJVsPost", [](TfrmJVsPost& d) {
        EXPECT_EQ(d.lblRecordCount->text(), "1 posting Jurnal Umum");
        d.btnOK->click();
    });
    jvs->close();
    EXPECT_TRUE(script.done()) << script.pending().join(',').toStdString();
    EXPECT_TRUE(posted(ordinary));
    // The list's current row now shows Posted, so posting refreshed the list.
    EXPECT_TRUE(jvs->query().asBool("Posted"));

    testing_support::ModalScript again;
    // With nothing left to post, the offer returns false and shows no dialog.
    EXPECT_FALSE(ledger::offerJournalPosting(app(), jvs));
    EXPECT_FALSE(again.stalled());
}

TEST_F(JournalWindows, EscapeClosesTheList)
{
    TfrmJVs* jvs = list();
    jvs->show();
    jvs->activateWindow();
    // Key events reach the list only once it is the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(jvs));
    QTest::keyClick(jvs, Qt::Key_Escape);
    EXPECT_FALSE(jvs->isVisible());
}

TEST_F(JournalWindows, ThePostingDialogsAreWideEnoughForTheirTitles)
{
    for (const auto scope : {ledger::JournalScope::AllVouchers, ledger::JournalScope::OpeningBalances}) {
        TfrmJVsPost dialog(app(), scope);
        dialog.show();
        QFont bold = dialog.font();
        bold.setBold(true);
        // The window title set in bold, plus a 100-pixel margin, must fit within the dialog's
        // width, checked for both scopes.
        EXPECT_GE(dialog.width(), QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) + 100)
            << dialog.windowTitle().toStdString();
        dialog.reject();
    }
}
