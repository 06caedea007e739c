#include "support/TestSupport.h"

#include <algorithm>

#include <QApplication>
#include <QDialog>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QWindow>
#include <QtTest/QTest>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

#include <gtest/gtest.h>

#include "core/DatabaseStructure.h"
#include "core/ModalScript.h"
#include "core/ReportWizard.h"
#include "platform/db/Dataset.h"
#include "platform/db/ServerConnection.h"
#include "platform/db/ServerSql.h"
#include "platform/report/PageModel.h"
#include "platform/report/PreviewForm.h"
#include "platform/report/Report.h"

namespace testing_support {

TempDir::TempDir() { dir_.setAutoRemove(true); }

std::string TempDir::file(const std::string& name) const { return (dir_.path() + "/" + QString::fromStdString(name)).toStdString(); }

std::unique_ptr<db::Database> newDatabase(const std::string& path)
{
    const std::string at = companyLocation(path);
    if (onServer()) db::ServerConnection::dropDatabase(db::ServerLocation::parse(at));
    return db::Database::create(at);
}

// A server database with the company schema, made once per cluster and schema, that every
// test's company is copied from: making the schema anew costs each test far more.
static std::string companyTemplate(const db::ServerLocation& server)
{
    static const std::string name = [&] {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        for (const db::TableDef& t : core::schema().tables())
            for (const std::string& sql : core::schema().serverDdl(t)) hash.addData(QByteArray::fromStdString(sql));
        for (const std::string& sql : db::serverSetup()) hash.addData(QByteArray::fromStdString(sql));
        db::ServerLocation where = server;
        where.database = "zt_company_" + hash.result().toHex().left(16).toStdString();
        // One test program makes it while the others wait.
        auto admin = db::ServerConnection::maintenance(where);
        admin->command("SELECT pg_advisory_lock(7403302)");
        if (!db::ServerConnection::databaseExists(where)) {
            auto db = db::Database::create(where.text());
            core::TDatabaseStructure(*db).CreateDatabase();
        }
        admin->command("SELECT pg_advisory_unlock(7403302)");
        return where.database;
    }();
    return name;
}

std::unique_ptr<db::Database> newCompanyFile(const std::string& path)
{
    if (!onServer()) {
        auto db = newDatabase(path);
        core::TDatabaseStructure(*db).CreateDatabase();
        return db;
    }
    const db::ServerLocation where = db::ServerLocation::parse(companyLocation(path));
    const std::string from = companyTemplate(where);
    db::ServerConnection::dropDatabase(where);
    db::ServerConnection::createDatabase(where, from);
    auto db = db::Database::open(where.text());
    db->setSchema(&core::schema());
    return db;
}

std::unique_ptr<db::Database> openCompanyFile(const std::string& path)
{
    auto db = db::Database::open(companyLocation(path));
    db->setSchema(&core::schema());
    return db;
}

QStringList printed(report::Report& report, const char* itemName)
{
    QStringList texts;
    const report::Document doc = report.render();
    for (const report::Page& page : doc.pages)
        for (const report::PageItem& item : page.items)
            if (item.name == QLatin1String(itemName)) texts << item.text;
    return texts;
}

QStringList rowsAsText(db::Database& db, std::initializer_list<const char*> statements)
{
    QStringList out;
    for (const char* sql : statements) {
        auto st = db.prepare(sql);
        while (st.step()) {
            QStringList cells;
            for (int i = 0; i < st.columnCount(); ++i) cells << st.getValue(i).toString();
            out << cells.join('|');
        }
    }
    return out;
}

std::vector<std::string> tableRows(db::Database& db, const std::string& table, const std::string& order,
                                   const std::vector<std::string>& ignored)
{
    QStringList columns;
    // The file engine's quote() tells a number from a text; the server's columns have types.
    const QString quoted = db.isServer() ? QStringLiteral("COALESCE(quote_literal(\"%1\"), 'NULL')")
                                         : QStringLiteral("quote(\"%1\")");
    for (const std::string& name : db.columnsOf(table))
        if (std::find(ignored.begin(), ignored.end(), name) == ignored.end())
            columns << quoted.arg(QString::fromStdString(name));
    auto st = db.prepare("SELECT " + columns.join(QStringLiteral(" || '|' || ")).toStdString() + " FROM " + table +
                         " ORDER BY " + order);
    std::vector<std::string> out;
    while (st.step()) out.push_back(st.getText(0).toStdString());
    return out;
}

QString testBinDir()
{
    const QByteArray env = qgetenv("ZUVO_TEST_BIN");
    return env.isEmpty() ? QCoreApplication::applicationDirPath() : QString::fromLocal8Bit(env);
}

QString shippedReport(const QString& name)
{
    // Under a shared compiler cache the file name is relative to the folder the compiler ran
    // in: the build folder, one above the test programs.
    QFileInfo source(QStringLiteral(__FILE__));
    if (source.isRelative()) source.setFile(QDir(testBinDir() + "/..").filePath(source.filePath()));
    return source.dir().absoluteFilePath(QStringLiteral("../../reports/") + name);
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFileBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

QStringList datasetColumn(const db::Dataset& ds, const QString& field)
{
    QStringList out;
    for (int row = 0; row < ds.recordCount(); ++row) out << ds.record(row).asString(field);
    return out;
}

QStringList readCsvCells(const QString& line, QChar separator)
{
    QStringList out;
    QString cell;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') cell += '"', ++i;
            else if (c == '"') quoted = false;
            else cell += c;
        } else if (c == '"') quoted = true;
        else if (c == separator) out << cell, cell.clear();
        else cell += c;
    }
    out << cell;
    return out;
}

QStringList printedTexts(report::Report& report, const QString& item) { return printedTexts(report.render(), item); }

QStringList printedTexts(const report::Document& doc, const QString& item)
{
    QStringList texts;
    for (const report::Page& page : doc.pages)
        for (const report::PageItem& i : page.items)
            if (i.name == item) texts << i.text;
    return texts;
}

void chooseReport(core::ReportWizard& wizard, int row)
{
    wizard.lboReports->setCurrentRow(row);
    wizard.btnNext->click();
}

void typeAndLeave(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
}

void typeFast(QWindow* window, const QString& keys)
{
    if (keys.isEmpty()) return;
    QMetaObject::invokeMethod(
        qApp,
        [window = QPointer<QWindow>(window), rest = keys.mid(1)] {
            for (const QChar c : rest)
                if (window) QTest::keyClick(window, c.toLatin1());
        },
        Qt::QueuedConnection);
    QTest::keyClick(window, keys.at(0).toLatin1());
}

QString typeIntoPicker(QWidget* window, const std::function<QWidget*()>& focus, const QString& fast,
                       const QString& later, const QString& picker, const QString& box)
{
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    QWidget* target = focus();
    EXPECT_TRUE(target && target->hasFocus());
    QString searched;
    ModalScript script;
    script.then<QDialog>(picker, [&](QDialog& dialog) {
        for (const QChar c : later) QTest::keyClick(dialog.windowHandle(), c.toLatin1());
        if (auto* edit = dialog.findChild<QLineEdit*>(box)) searched = edit->text();
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
    });
    typeFast(window->windowHandle(), fast);
    EXPECT_TRUE(script.done()) << picker.toStdString();
    return searched;
}

std::vector<TfrmPreview*> shownPreviews()
{
    std::vector<TfrmPreview*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TfrmPreview*>(w); p && p->isVisible()) out.push_back(p);
    return out;
}

}  // namespace testing_support
