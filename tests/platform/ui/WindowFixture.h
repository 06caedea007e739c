/*
 * These helpers set up a journal list window for tests of the list window bases. They build a
 * company file with five journal vouchers, a TestJVs list over it, and a filter dialog and a find
 * dialog registered under the names the list settings point to. WindowFixture creates the file,
 * inserts the rows, registers both dialogs for the program's lifetime and installs a fixed clock.
 * TearDown undoes the clock and frees the dialogs, so each test gets new ones. The list's
 * overrides record prints and take editors and posting dialogs from factories the test sets.
 * withModal lets a test act inside a modal dialog without blocking.
 */
#pragma once
// A company file with a few journal vouchers and a small journal list built on the window
// bases, with its filter and find dialogs, for the tests of the bases.

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/db/Database.h"
#include "platform/db/Clock.h"
#include "platform/services/Prompter.h"
#include "platform/ui/ListDialogs.h"
#include "platform/ui/ListWindow.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PostingDialog.h"
#include "platform/ui/RecordEditor.h"
#include "platform/ui/ScreenScale.h"
#include "platform/ui/WindowRegistry.h"
#include "support/TestDoubles.h"
#include "support/TestSupport.h"

namespace window_testing {

// The list joins the customers, so an unqualified DeletedAt would be ambiguous.
inline ui::ListSettings journalListSettings()
{
    // The SQL is given in four parts: select list, FROM with the customer join, WHERE and ORDER
    // BY. The default condition and the soft-delete test repeat the WHERE part, with and without
    // the keyword.
    ui::ListSettings s;
    s.title = QStringLiteral("Jurnal Umum");
    s.sql = {"SELECT J.JVID, J.GLYear, J.GLPeriod, J.JVNumber, J.Source, J.TransDescription, J.JVAmount, J.Posted, "
             "C.CustomerName",
             "FROM JV J LEFT JOIN Customer C ON C.CustomerID = J.CustomerID", "WHERE J.DeletedAt IS NULL",
             "ORDER BY J.GLYear DESC, J.GLPeriod DESC, J.JVNumber DESC"};
    s.defaultCondition = QStringLiteral("WHERE J.DeletedAt IS NULL");
    s.softDelete = QStringLiteral("J.DeletedAt IS NULL");
    s.updateTable = QStringLiteral("JV");
    s.keyField = QStringLiteral("JVID");
    // Both names must match the factories SetUp registers, or the list has no dialog to open.
    s.filterDialog = QStringLiteral("frmTestJVsFilter");
    s.findDialog = QStringLiteral("frmTestJVsFind");
    s.hasPrint = true;
    // Each pair is a field name and the column heading used in the export.
    s.exportColumns = {{"JVNumber", "No. JV"}, {"TransDescription", "Deskripsi"}, {"JVAmount", "Jumlah"},
                       {"Posted", "Posting"}};
    s.exportFileName = QStringLiteral("Jurnal");
    return s;
}

class TestJVs : public ui::ListWindow {
public:
    // The default sort entry, marked by the final true, repeats the ORDER BY of the settings.
    // openList runs after the columns and sort entries are in place.
    explicit TestJVs(db::Database& db, ui::ListSettings s = journalListSettings()) : ui::ListWindow(db, std::move(s))
    {
        addColumn("JVNumber", "No. JV", 60);
        addColumn("TransDescription", "Deskripsi", 200);
        addColumn("JVAmount", "Jumlah", 90);
        mnuSortDescending = addSortEntry("mnuSortPeriodDescending", "&Descending",
                                         "ORDER BY J.GLYear DESC, J.GLPeriod DESC, J.JVNumber DESC", true);
        mnuSortNumber = addSortEntry("mnuSortJVno", "No. JV", "ORDER BY J.JVNumber");
        openList();
    }

    QAction* mnuSortDescending;
    QAction* mnuSortNumber;
    // printed counts printList calls so a test can see that Print reached the list.
    int printed = 0;
    // When a factory is empty, the matching create method returns an empty pointer.
    std::function<ui::RecordEditor*()> editorFactory;
    std::function<ui::PostingDialog*()> postingFactory;

protected:
    bool confirmDelete() override
    {
        return ui::confirmDeletion(QStringLiteral("Hapus Jurnal '%1'?").arg(query().asInt("JVNumber")), this);
    }
    void checkDelete() override
    {
        // The current record is re-read before Posted is tested. With the fixture's data, deleting
        // 1002 or 1005 throws here because both are posted.
        query().refresh();
        if (query().asBool("Posted"))
            throw std::runtime_error(
                QStringLiteral("Tidak dapat menghapus Jurnal '%1'...\rData telah diposting.")
                    .arg(query().asInt("JVNumber"))
                    .toStdString());
    }
    void printList() override { ++printed; }
    std::unique_ptr<ui::RecordEditor> createEditor() override
    {
        // The list takes ownership of whatever editorFactory returns.
        return std::unique_ptr<ui::RecordEditor>(editorFactory ? editorFactory() : nullptr);
    }
    std::unique_ptr<ui::PostingDialog> createPostingDialog() override
    {
        return std::unique_ptr<ui::PostingDialog>(postingFactory ? postingFactory() : nullptr);
    }
};

class TestJVsFilter : public ui::FilterDialog {
public:
    TestJVsFilter()
    {
        setWindowTitle("Filter Jurnal Umum");
        // Every control goes into the base's choices widget. Index -1 means no source is chosen,
        // so conditions() adds nothing for it.
        cboSource = new QComboBox(choices);
        cboSource->addItems({"AP Invoices", "GL JVs"});
        cboSource->setCurrentIndex(-1);
        rbYes = new QRadioButton("Ya", choices);
        rbNo = new QRadioButton("Tidak", choices);
        rbAll = new QRadioButton("Semua", choices);
        // With "Semua" checked, neither Posted condition is added, so posted and unposted vouchers
        // both pass.
        rbAll->setChecked(true);
        auto* form = new QFormLayout(choices);
        form->addRow("Sumber:", cboSource);
        form->addRow("Posting", rbYes);
        form->addRow("", rbNo);
        form->addRow("", rbAll);
    }
    QComboBox* cboSource;
    QRadioButton* rbYes;
    QRadioButton* rbNo;
    QRadioButton* rbAll;

protected:
    ui::FilterConditions conditions() const override
    {
        ui::FilterConditions c;
        // "AP Invoices" binds Source 'AP' and TransType 'Inv'; only voucher 1002 matches. "GL JVs"
        // binds just Source 'GL'. The posted buttons add their own conditions, and all of them are
        // combined in c.
        if (cboSource->currentIndex() == 0)
            c.add("(J.Source = :fSource) AND (J.TransType = :fType)", {{"fSource", "AP"}, {"fType", "Inv"}});
        if (cboSource->currentIndex() == 1) c.add("(J.Source = :fSource)", {{"fSource", "GL"}});
        if (rbYes->isChecked()) c.add("(J.Posted = 1)");
        if (rbNo->isChecked()) c.add("(J.Posted <> 1)");
        return c;
    }
};

class TestJVsFind : public ui::FindDialog {
public:
    TestJVsFind()
    {
        editNumber = new QLineEdit(choices);
        auto* form = new QFormLayout(choices);
        form->addRow("No. Jurnal", editNumber);
    }
    QLineEdit* editNumber;

protected:
    void find() override
    {
        // An empty entry searches nothing. Text that is not a number converts to 0 and is looked
        // up as JVNumber 0.
        if (editNumber->text().isEmpty()) return;
        locate("JVNumber", {editNumber->text().toLongLong()}, editNumber,
               QStringLiteral("Jurnal Umum '%1' tidak ditemukan").arg(editNumber->text()));
    }
};

// Runs `whileOpen` once the next modal dialog is up (a dialog's exec() would block the test
// otherwise), then the action that opens it.
inline void withModal(const std::function<void(QWidget* dialog)>& whileOpen, const std::function<void()>& open)
{
    // The timer fires on the first event loop pass, which is the loop the dialog's exec() runs. A
    // failed ASSERT_NE only leaves the lambda.
    QTimer::singleShot(0, [whileOpen] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        whileOpen(dialog);
        // If whileOpen has already closed the dialog, it is not rejected a second time.
        if (dialog->isVisible()) static_cast<QDialog*>(dialog)->reject();
    });
    // The timer must be queued before open(), because open() does not return until the dialog
    // closes.
    open();
}

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The path is kept so otherUser can open a second connection to the same file.
        path = dir.file("company.abs");
        db = testing_support::newCompanyFile(path);
        // Four vouchers are live, and 1004 is soft-deleted, so the list shows 1005, 1003, 1002,
        // 1001 in its default order. 1002 and 1005 are posted, and only 1002 has a customer to
        // join.
        db->exec(
            "INSERT INTO Customer (CustomerID, CustomerNo, CustomerName) VALUES (1, 'C001', 'Toko Maju');"
            "INSERT INTO JV (JVID, GLYear, GLPeriod, JVNumber, Source, TransType, TransDate, TransDescription,"
            "  CustomerID, JVAmount, Posted, AutoReverse, UpdateNo, DeletedAt) VALUES"
            " (1, 2025, 3, 1001, 'GL', 'JV', '2025-03-15', 'Setoran modal', NULL, 1500000, 0, 0, 0, NULL),"
            " (2, 2025, 4, 1002, 'AP', 'Inv', '2025-04-01', 'Invoice \"A\"', 1, 2000000, 1, 0, 0, NULL),"
            " (3, 2025, 4, 1003, 'GL', 'JV', '2025-04-02', 'Gaji', NULL, 3000000, 0, 0, 0, NULL),"
            " (4, 2025, 5, 1004, 'GL', 'JV', '2025-05-02', 'Dihapus', NULL, 4000000, 0, 0, 0, '2025-05-03 10:00:00'),"
            " (5, 2025, 5, 1005, 'GL', 'JV', '2025-05-09', 'Sewa', NULL, 5000000, 1, 0, 0, NULL);");
        auto& registry = ui::WindowRegistry::instance();
        // Program lifetime keeps both dialogs through company switches. That is why TearDown
        // deletes them explicitly.
        registry.registerFactory("frmTestJVsFilter", [] { return new TestJVsFilter; }, ui::Lifetime::Program);
        registry.registerFactory("frmTestJVsFind", [] { return new TestJVsFind; }, ui::Lifetime::Program);
        // The clock is installed so code that reads db::Clock sees the fixture's fixed time.
        db::Clock::setInstance(&clock);
    }

    void TearDown() override
    {
        // The global clock is cleared so no later test reads a clock owned by this fixture.
        db::Clock::setInstance(nullptr);
        // Dialogs live as long as the program; each test starts with new ones.
        for (const char* name : {"frmTestJVsFilter", "frmTestJVsFind"})
            delete ui::WindowRegistry::instance().find(name);
    }

    int64_t scalar(const std::string& sql)
    {
        auto st = db->prepare(sql);
        // -1 stands for both "no row" and "NULL", so a stored -1 cannot be told apart from them.
        return st.step() && !st.isNull(0) ? st.getInt64(0) : -1;
    }
    std::unique_ptr<db::Database> otherUser() { return testing_support::openCompanyFile(path); }

    testing_support::TempDir dir;
    std::string path;
    std::unique_ptr<db::Database> db;
    services::ScriptedPrompter prompter;
    // The list code reads this clock once SetUp has installed it.
    db::FixedClock clock{QDateTime(QDate(2025, 6, 1), QTime(9, 30, 0))};
};

// The JVNumbers a list shows, in its order.
inline std::vector<int64_t> numbers(const db::Dataset& ds)
{
    std::vector<int64_t> out;
    // Rows are read in the dataset's current order, so the result shows the sort and filter in
    // force.
    for (int row = 0; row < ds.recordCount(); ++row) out.push_back(ds.record(row).asInt("JVNumber"));
    return out;
}

}  // namespace window_testing
