#pragma once
// Shared test helpers: a scratch folder per test and fresh company files built from the schema.

#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <map>

#include <memory>
#include <string>
#include <vector>

#include "platform/db/Database.h"
#include "support/CompanyLocation.h"

namespace db {
class Dataset;
}
namespace report {
class Report;
struct Document;
enum class BandKind;
}
namespace core {
class ReportWizard;
}
class QComboBox;
class QLineEdit;
class QWidget;
class QWindow;
class TfrmPreview;

namespace testing_support {

// A temporary folder removed at the end of the test.
class TempDir {
public:
    TempDir();
    std::string file(const std::string& name) const;
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

// An empty database at the test's location (a new one on the server), without tables.
std::unique_ptr<db::Database> newDatabase(const std::string& path);

// Removes the server databases the two calls below made (the end of a test program).
void dropServerDatabases();

// A new company file with every table, opened; the schema is attached for error mapping.
std::unique_ptr<db::Database> newCompanyFile(const std::string& path);
// A new company file with every table at `path` itself, on either run: for the tests of
// company files and of moving a company from its file to a server.
std::unique_ptr<db::Database> newLocalCompanyFile(const std::string& path);
// A second connection to the same file (another user).
std::unique_ptr<db::Database> openCompanyFile(const std::string& path);

// Runs a test's SQL script, several statements separated by ';'. On the server a trigger in
// the file engine's form ("CREATE [TEMP] TRIGGER n BEFORE|AFTER INSERT|UPDATE|DELETE [OF c] ON t
// [WHEN cond] BEGIN …; END", its steps plain statements or "SELECT RAISE(ABORT, 'text') [WHERE
// cond]") becomes a row trigger running the same steps, and "DROP TRIGGER n" finds its table:
// the tests that make a write fail midway run on both engines.
void runScript(db::Database& db, const std::string& sql);

// Ledger accounts by their identifiers (number and name made from the identifier), for a fixture
// whose postings write to them: a posting writes only to accounts that are there. Accounts
// already there stay as they are.
void addAccounts(db::Database& db, std::initializer_list<int64_t> ids);
// The same for sub-accounts of list `list` (1 … 3): a posting writes only to sub-accounts that
// are there.
void addSubAccounts(db::Database& db, int list, std::initializer_list<int64_t> ids);

// Whether a statement of the connection is in the middle of its rows: a read holding the file
// engine's snapshot. Never on the server, whose results arrive whole.
bool readOpen(db::Database& db);

// How long a write waits for another user's before it is refused as busy, on either engine.
void setBusyTimeout(db::Database& db, int milliseconds);

// Every row the statements return, each as its cells joined by '|', statement after
// statement: what a test compares before and after a window worked, to see what it wrote.
QStringList rowsAsText(db::Database& db, std::initializer_list<const char*> statements);

// Every row of `table` in `order`, each value quoted with its storage class and the columns
// named in `ignored` left out: what an equivalence test compares between two files posted two
// ways (the identifiers a run hands out can be left out where only the rows must agree).
std::vector<std::string> tableRows(db::Database& db, const std::string& table, const std::string& order,
                                   const std::vector<std::string>& ignored = {});

// One field of every row of a dataset as text, in the dataset's order.
QStringList datasetColumn(const db::Dataset& ds, const QString& field);

// The texts a report prints under an item name (a list report's column field), page after page.
QStringList printed(report::Report& report, const char* itemName);

// A file's bytes (empty when it cannot be read), and a file written whole, its folders made.
QByteArray fileBytes(const QString& path);
void writeFileBytes(const QString& path, const QByteArray& bytes);

// The folder that holds the test programs (for helper processes).
QString testBinDir();

// A run-time report file as the program ships it (reports/ of the source tree).
QString shippedReport(const QString& name);

// The cells of one line of a delimited export as a CSV reader sees them: split at `separator`
// outside double quotes, a doubled quote inside quotes read as one.
QStringList readCsvCells(const QString& line, QChar separator);

// The texts a report prints in its items named `item` (a column's field, "title", …), page
// after page, as its page model holds them.
QStringList printedTexts(report::Report& report, const QString& item);
// The same of a document already rendered (a preview's).
QStringList printedTexts(const report::Document& doc, const QString& item);

// The texts printed in `bands` that do not show whole at `points`: shrunk to fit their box, or
// cut with "…" ("Konsumen at 7.2 pt", "(98,765,…"). Empty when every one fits its column.
QStringList textsNotWhole(const report::Document& doc, double points, const std::vector<report::BandKind>& bands);

// A small company with a row of each kind the windows list and print: the company record
// (fiscal year 2024, default period 4/2025), accounts, a sub-account, an item with a price,
// customer, vendor, currency, banks with receipts, payments and a transfer, a warehouse with
// stock, adjustments and a count, production orders and receipts, purchase and sales
// documents. No journal vouchers (the ledger writes those).
void seedEveryKind(db::Database& db);

// A report wizard's list entry chosen and "&Berikutnya >" pressed.
void chooseReport(core::ReportWizard& wizard, int row);
// Text typed over a box's text (Delete for none), the box then left with Tab.
void typeAndLeave(QLineEdit* box, const QString& text);
// Keys typed fast on the keyboard into `window`, ASCII only ('\t' is Tab): each comes through
// the window system's path, the first at once and the others queued behind it, arriving when
// the event loop next runs, as a typist's keys wait while the program handles the first.
void typeFast(QWindow* window, const QString& keys);
// Shows `window` active, focuses what `focus` returns and types `fast` into it (typeFast); once
// the pick dialog named `picker` shows, `later` is typed into it and Enter chooses its row.
// The text of the dialog's search box `box` just before Enter (empty when it never showed).
QString typeIntoPicker(QWidget* window, const std::function<QWidget*()>& focus, const QString& fast,
                       const QString& later, const QString& picker, const QString& box);
// The preview windows showing.
std::vector<TfrmPreview*> shownPreviews();
// The first sheet of an exported .xlsx: its cells by row number and column letters, shared
// strings resolved.
std::map<int, std::map<QString, QString>> sheetCells(const QString& path);
// The report rendered as `document` exported to a spreadsheet, read back: every cell's text,
// row by row, left to right.
QStringList exportedTexts(const report::Document& document);
// Whether the box shows its text whole, not cut at its edge (its choice's text for a combo box).
bool showsWhole(const QComboBox* box);
bool showsWhole(const QLineEdit* box);

}  // namespace testing_support
