// The ledger history window on a company file: the order and the columns of the lines, the
// filter (account, type, source, year and period bound, never pasted), the export read back,
// the journal voucher and the source document of a line, and the chart's "Histori".

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>

#include <gtest/gtest.h>

#include "core/LookUpsData.h"
#include "core/ModalScript.h"
#include "core/Session.h"
#include "ledger/GLAccountsForm.h"
#include "ledger/GLBalancesForm.h"
#include "ledger/GLHistoryForm.h"
#include "ledger/JVForm.h"
#include "platform/db/Clock.h"
#include "platform/services/Prompter.h"
#include "platform/ui/WindowRegistry.h"
#include "support/TestDoubles.h"
#include "support/TestSupport.h"

namespace {

class HistoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock is fixed before the file is created, so every date the code under test reads
        // is 1 June 2025 at 09:30; TearDown puts the real clock back.
        db::Clock::setInstance(&clock);
        path = QString::fromStdString(dir.file("history.abs"));
        {
            // The handle lives only inside this block, so it is gone before the session connects
            // to the same file.
            auto db = testing_support::newCompanyFile(path.toStdString());
            db->exec("INSERT INTO Company (CompanyNo, CompanyName, FiscalYear, ApplicationVersion)"
                     " VALUES (1, 'PT Contoh', 2025, '2020.1');"
                     "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType) VALUES"
                     " (1, '1100', 'Kas, Bank', 1), (2, '4100', 'Penjualan', 3), (3, '6100', 'Biaya', 4);"
                     "INSERT INTO GLAcSub1 (SubAccountID, SubAccount, SubAccountName) VALUES (7, 'JKT', 'Jakarta');"
                     "INSERT INTO JV (JVID, GLYear, GLPeriod, JVNumber, Source, TransType, TransDate, TransDescription,"
                     "  JVAmount, Posted, AutoReverse, UpdateNo) VALUES"
                     " (5, 2025, 3, 1001, 'GL', 'JV', '2025-03-15', 'Penjualan tunai', 1500000, 1, 0, 1);"
                     "INSERT INTO JVDet (JVID, Seq, GLAccountID, GLAmount) VALUES (5, 1, 1, 1500000), (5, 2, 2, -1500000);"
                     "INSERT INTO GLHist (GLHistID, GLAccountID, SubAccount1ID, GLYear, GLPeriod, Source, TransType,"
                     " JVNumber, TransDate, Amount, TransDescription, JVID, ARInvoiceID) VALUES"
                     " (1, 1, 7, 2025, 3, 'GL', 'JV', 1001, '2025-03-15', 1500000, 'Penjualan \"tunai\", kas', 5, NULL),"
                     " (2, 2, NULL, 2025, 3, 'GL', 'JV', 1001, '2025-03-15', -1500000, 'Penjualan tunai', 5, NULL),"
                     " (3, 1, NULL, 2025, 4, 'AR', 'Pmt', 1002, '2025-04-02', 200000, 'Pembayaran', NULL, NULL),"
                     " (4, 3, NULL, 2024, 12, 'BR', 'Chq', 77, '2024-12-30', 90000, 'Bank keluar', NULL, NULL),"
                     " (5, 2, NULL, 2025, 4, 'AR', 'Inv', 1003, '2025-04-02', -300000, 'Faktur', NULL, 42),"
                     " (6, 1, NULL, 2025, 4, 'AR', 'Pmt', 1002, '2025-04-01', 100000, 'Pembayaran awal', NULL, NULL);");
        }
        // A failed ASSERT in SetUp stops the test before its body runs.
        ASSERT_TRUE(core::Session::current().connectTo(testing_support::companyLocation(path), nullptr));
        ledger::registerAccountWindows();
        ledger::registerHistoryWindows();
    }
    void TearDown() override
    {
        // Vouchers are gathered into guarded pointers first, so a voucher deleted along with
        // another becomes null instead of dangling, and deleting null does nothing.
        QList<QPointer<QWidget>> vouchers;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmJV*>(w)) vouchers << w;
        for (const QPointer<QWidget>& w : vouchers) delete w.data();
        // Each name is deleted until the registry finds none: filter dialog first, then history,
        // then accounts.
        for (const char* name : {"frmGLHistoryFilter", "frmGLHistory", "frmGLAccounts"})
            while (QWidget* w = ui::WindowRegistry::instance().find(name)) delete w;
        // Lookups are closed while the connection is still open, and the session disconnects
        // before the clock is reset.
        core::dmLookUps().closeAll();
        core::Session::current().disconnect();
        db::Clock::setInstance(nullptr);
    }

    // Finds the registered history window or creates it, so repeated calls in one test reach the
    // same window.
    TfrmGLHistory* window()
    {
        return ui::WindowRegistry::instance().findOrCreate<TfrmGLHistory>(QStringLiteral("frmGLHistory"));
    }
    // Reads one field of every record in dataset order, so comparing the list checks the order as
    // well as the values.
    static QStringList column(const db::Dataset& ds, const QString& field)
    {
        QStringList out;
        for (int r = 0; r < ds.recordCount(); ++r) out << ds.record(r).asString(field);
        return out;
    }
    // Counts only visible vouchers; a voucher that exists but is hidden does not count as open.
    static std::vector<TfrmJV*> openVouchers()
    {
        std::vector<TfrmJV*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* jv = qobject_cast<TfrmJV*>(w); jv && jv->isVisible()) out.push_back(jv);
        return out;
    }
    // The history menu actions work on the current record, so this moves it to the given line. A
    // failing ASSERT here ends only this helper, not the calling test.
    void moveTo(TfrmGLHistory* w, int histId) { ASSERT_TRUE(w->query().locate("GLHistID", histId)); }

    testing_support::TempDir dir;
    QString path;
    db::FixedClock clock{QDateTime(QDate(2025, 6, 1), QTime(9, 30, 0))};
    // Records every message and file request and answers from its queued lists.
    services::ScriptedPrompter prompter;
};

TEST_F(HistoryTest, NewestFirstWithTheComputedColumns)
{
    TfrmGLHistory* w = window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Histori Buku Besar");
    // Newest period first, then the latest date, the highest journal number, the latest line.
    EXPECT_EQ(column(w->query(), "GLHistID"), QStringList({"5", "3", "6", "2", "1", "4"}));
    EXPECT_EQ(column(w->query(), "Periodppyyyy"), QStringList({"4/2025", "4/2025", "4/2025", "3/2025", "3/2025", "12/2024"}));
    // Source and transaction type joined by a space.
    EXPECT_EQ(column(w->query(), "SourceType")[0], "AR Inv");
    EXPECT_EQ(column(w->query(), "GLAccountwSubs")[4], "1100-JKT");
    EXPECT_EQ(column(w->query(), "AccountNamewSubs")[4], "Kas, Bank - Jakarta");
    const QModelIndex amount = w->grid()->model()->index(0, 5);
    EXPECT_EQ(amount.data().toString(), "(30.00)");
}

TEST_F(HistoryTest, FilterBindsWhatIsTypedAndRefusesTheRest)
{
    TfrmGLHistory* w = window();
    // The script answers the modal filter dialog that mnuFilterClick opens, running the lambda
    // inside it.
    testing_support::ModalScript script;
    script.then<TfrmGLHistoryFilter>("frmGLHistoryFilter", [&](TfrmGLHistoryFilter& f) {
        struct Bad {
            QLineEdit* box;
            QCheckBox* all;
            QString text;
            QString message;
        };
        // Bad year and period text, including text shaped like SQL, and an unknown account number;
        // each must be refused with its own message.
        const Bad bad[] = {
            {f.editYear, f.chkYearAll, "abc", "Tahun 'abc' tidak sesuai"},
            {f.editYear, f.chkYearAll, "2024) OR (1=1", "Tahun '2024) OR (1=1' tidak sesuai"},
            {f.editPeriod, f.chkPeriodAll, "13", "Periode '13' tidak sesuai"},
            {f.editPeriod, f.chkPeriodAll, "1) OR (1=1", "Periode '1) OR (1=1' tidak sesuai"},
            {f.editGLAccount, nullptr, "9999", "Account no. '9999' not found"},
        };
        for (const Bad& b : bad) {
            SCOPED_TRACE(b.text.toStdString());
            // Each case starts from a reset dialog, so an earlier case's text cannot cause the
            // refusal.
            f.btnResetClick();
            // Unchecking the <All> box makes the dialog read the edit; the account box has no such
            // check box.
            if (b.all) b.all->setChecked(false);
            b.box->setText(b.text);
            // Cleared per case, so exactly one message belongs to this OK.
            prompter.messages.clear();
            f.btnOK->click();
            ASSERT_EQ(prompter.messages.size(), 1u);
            EXPECT_TRUE(prompter.messages.back().text.startsWith(b.message)) << prompter.lastText().toStdString();
            // A refusal keeps the dialog open and leaves the history query at six lines.
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(w->query().recordCount(), 6);
        }
        f.btnResetClick();
        // A type after an account clears the account; an account after a type clears the type.
        f.setGLAccountID(1);
        // setCurrentIndex does not emit activated in Qt, so the signal is emitted by hand, as a
        // user's pick would.
        f.cboAccountType->setCurrentIndex(3);
        emit f.cboAccountType->activated(3);
        EXPECT_EQ(f.GLAccountID(), 0);
        EXPECT_EQ(f.editGLAccount->text(), "");
        // setText does not emit textEdited, so it is emitted by hand; this typed account clears
        // the type just chosen.
        f.editGLAccount->setText("1100");
        emit f.editGLAccount->textEdited("1100");
        // This entry filters on both Source AR and TransType Pmt, as the WHERE clause below shows.
        f.cboSource->setCurrentIndex(3);   // AR Payments
        f.chkYearAll->setChecked(false);
        f.editYear->setText("2025");
        f.btnOK->click();
    });
    w->mnuFilterClick();
    // done() proves the dialog was shown and the script ran.
    ASSERT_TRUE(script.done());
    EXPECT_EQ(w->windowTitle(), "Histori Buku Besar (Filtered)");
    EXPECT_EQ(column(w->query(), "GLHistID"), QStringList({"3", "6"}));
    // Every typed value appears in the statement only as a named parameter, never as text.
    const QString line = w->listStatement();
    EXPECT_TRUE(line.contains("WHERE (H.GLAccountID = :fGLAccountID) AND (H.Source = :fSource) AND "
                              "(H.TransType = :fTransType) AND (GLYear = :fGLYear)"))
        << line.toStdString();

    testing_support::ModalScript more;
    more.then<TfrmGLHistoryFilter>("frmGLHistoryFilter", [&](TfrmGLHistoryFilter& f) {
        f.btnResetClick();
        EXPECT_EQ(f.editYear->text(), "<All>");
        EXPECT_EQ(f.editPeriod->text(), "<All>");
        f.cboSource->setCurrentIndex(4);   // GL JVs
        f.chkPeriodAll->setChecked(false);
        // Unchecking the period's <All> proposes period 1 before it is overwritten.
        EXPECT_EQ(f.editPeriod->text(), "1");
        f.editPeriod->setText("3");
        f.btnOK->click();
    });
    w->mnuFilterClick();
    ASSERT_TRUE(more.done());
    EXPECT_EQ(column(w->query(), "GLHistID"), QStringList({"2", "1"}));

    testing_support::ModalScript reset;
    reset.then<TfrmGLHistoryFilter>("frmGLHistoryFilter", [](TfrmGLHistoryFilter& f) {
        f.btnResetClick();
        f.btnOK->click();
    });
    w->mnuFilterClick();
    ASSERT_TRUE(reset.done());
    // With nothing filtered the title drops "(Filtered)".
    EXPECT_EQ(w->windowTitle(), "Histori Buku Besar");
    EXPECT_EQ(w->query().recordCount(), 6);
}

using testing_support::readCsvCells;

TEST_F(HistoryTest, ExportReadBack)
{
    TfrmGLHistory* w = window();
    const QString name = QString::fromStdString(dir.file("history.txt"));
    // The prompter returns this path when the window asks where to save.
    prompter.fileAnswers = {name};
    w->mnuExportClick();
    // The suggested file name is the window title.
    EXPECT_EQ(prompter.fileRequests.back().fileName, "Histori Buku Besar");
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Lines end with CRLF; the seven lines are the header plus one per history line.
    const QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(readCsvCells(lines[0], ','),
              QStringList({"Akun", "Sub1", "Sub2", "Sub3", "Nama Akun", "NamaSub1", "NamaSub2", "NamaSub3", "Tahun",
                           "Periode", "Sumber", "No. Jurnal", "Tanggal", "Jumlah", "Deskripsi"}));
    // Every line, header included, has 15 fields, even where sub-accounts are empty.
    for (const QString& line : lines) EXPECT_EQ(readCsvCells(line, ',').size(), 15) << line.toStdString();
    const QStringList kas = readCsvCells(lines[5], ',');   // GLHistID 1
    EXPECT_EQ(kas.mid(0, 2), QStringList({"1100", "JKT"}));
    EXPECT_EQ(kas.mid(8, 4), QStringList({"2025", "3", "GL JV", "1001"}));
    // 1500000 exports as 150, without the separators and decimals of the grid.
    EXPECT_EQ(kas[13], "150");
    EXPECT_EQ(kas[14], "Penjualan \"tunai\", kas");
    // The raw field is quoted and its inner quotes are doubled because it holds quotes and a
    // comma; readCsvCells undoes this above.
    EXPECT_TRUE(lines[5].endsWith("\"Penjualan \"\"tunai\"\", kas\""));
}

TEST_F(HistoryTest, ALineOpensItsVoucherOrItsSource)
{
    TfrmGLHistory* w = window();
    // A journal line: "Jurnal" and "Sumber" open its voucher.
    moveTo(w, 2);
    w->mnuJVClick();
    ASSERT_EQ(openVouchers().size(), 1u);
    EXPECT_EQ(openVouchers()[0]->editJVNumber->text(), "1001");
    // Deleted so the next count starts from zero.
    delete openVouchers()[0];
    // For a GL line the source document is its voucher as well.
    w->mnuSourceClick();
    ASSERT_EQ(openVouchers().size(), 1u);
    delete openVouchers()[0];

    // A bank line opens nothing as a source; its journal number has no voucher behind it.
    moveTo(w, 4);
    // A BR line has no source rule, so nothing opens and no message appears.
    w->mnuSourceClick();
    EXPECT_TRUE(openVouchers().empty());
    EXPECT_TRUE(prompter.messages.empty());
    // The journal action looks up number 77, finds no JV row and warns instead of opening a
    // voucher.
    w->mnuJVClick();
    EXPECT_TRUE(openVouchers().empty());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].kind, services::MsgKind::Warning);
    EXPECT_EQ(prompter.messages[0].text, "JV '77' not found...\rIt may have been unposted and deleted.");

    // A module that lands adds its rule; the line hands its document link over.
    // (The rule outlives the test: it keeps what it saw in storage of its own.)
    auto opened = std::make_shared<QVariant>();
    // Registers a source rule for AR invoices; the callback receives the current history record.
    ledger::addHistorySource({"AR", "Inv", "ARInvoices", "AR Invoices",
                              [opened](const db::Record& line) { *opened = line.value("ARInvoiceID"); }});
    moveTo(w, 5);
    w->mnuSourceClick();
    EXPECT_EQ(opened->toInt(), 42);
    moveTo(w, 3);   // AR payments have no rule here
    *opened = QVariant();
    w->mnuSourceClick();
    EXPECT_FALSE(opened->isValid());
}

TEST_F(HistoryTest, ChartHistoryShowsTheAccountOnly)
{
    ASSERT_TRUE(ledger::accountViews().history);
    ledger::accountViews().history(2);
    TfrmGLHistory* w = window();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Histori Buku Besar (Filtered)");
    EXPECT_EQ(column(w->query(), "GLHistID"), QStringList({"5", "2"}));
    // The filter dialog, opened for the first time, shows that account; its Filter keeps it.
    testing_support::ModalScript script;
    script.then<TfrmGLHistoryFilter>("frmGLHistoryFilter", [&](TfrmGLHistoryFilter& f) {
        // The first opening of the dialog carries the account the window was filtered on.
        EXPECT_EQ(f.GLAccountID(), 2);
        EXPECT_FALSE(f.editGLAccount->text().isEmpty());
        f.btnOK->click();
    });
    w->mnuFilterClick();
    ASSERT_TRUE(script.done());
    EXPECT_EQ(w->windowTitle(), "Histori Buku Besar (Filtered)");
    EXPECT_EQ(column(w->query(), "GLHistID"), QStringList({"5", "2"}));
    // Its Reset empties the account again.
    testing_support::ModalScript reset;
    reset.then<TfrmGLHistoryFilter>("frmGLHistoryFilter", [&](TfrmGLHistoryFilter& f) {
        f.btnResetClick();
        // Reset clears both the account id and its text, and OK then shows all six lines.
        EXPECT_EQ(f.GLAccountID(), 0);
        EXPECT_TRUE(f.editGLAccount->text().isEmpty());
        f.btnOK->click();
    });
    w->mnuFilterClick();
    ASSERT_TRUE(reset.done());
    EXPECT_EQ(w->query().recordCount(), 6);
}

}  // namespace
