#pragma once
// The running program's company connection and who is logged in: one per program, owned by
// the main window, read by every module.

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

#include "platform/db/Database.h"

class QImage;
class QWidget;

namespace core {

// The company record: the one row of `Company`, read when a company is opened and again
// after the settings window saved it.
class CompanyRecord {
public:
    static constexpr const char* ApplicationVersion = "2020.1";

    bool exists() const { return exists_; }
    QVariant value(const QString& column) const { return values_.value(column); }
    QString text(const QString& column) const { return values_.value(column).toString(); }
    // Empty numbers read as 0.
    int number(const QString& column) const { return values_.value(column).toInt(); }
    bool flag(const QString& column) const { return values_.value(column).toInt() != 0; }

    // Phone followed by ",Phone1" … ",Phone4" for each that is set.
    QString BussinessPhone() const;
    // The address of a letterhead: AddressLine1, then ", " and AddressLine2 and AddressLine3,
    // each when set.
    QString letterheadAddress() const;

    void load(db::Database& db);
    void clear();

private:
    bool exists_ = false;
    QVariantMap values_;
};

// The company's logo from the shared logo table; a null image when there is none.
QImage companyLogo(db::Database& db);

class Session {
public:
    static Session& current();

    db::Database* database() const { return db_.get(); }
    bool connected() const { return db_ != nullptr; }
    CompanyRecord& company() { return company_; }

    // Opens the company file. False when it is refused (`refusal` then holds the message to
    // show: see db::Database::open and checkCompanyFile for the reasons). A refused file is
    // disconnected again, never left half open.
    bool connectTo(const QString& path, QString* refusal);
    // Closes the file; the company windows and the data module's datasets, which work on it,
    // are freed first.
    void disconnect();

    QString currentDatabasePath;   // open, or last chosen
    QString strUserName;           // the logged-in user
    bool boolSecurityOn = false;   // rights are checked

    // The open file's write-ahead log was there before it was opened: the last program
    // using it may have ended without closing it, so its integrity is worth a check.
    bool uncleanShutdown() const { return uncleanShutdown_; }

    // True when `Users` has at least one row.
    bool hasUsers() const;

private:
    std::unique_ptr<db::Database> db_;
    CompanyRecord company_;
    bool uncleanShutdown_ = false;
};

// A window registry factory for a window over the open company's file: it makes nothing while
// no company is open. Further arguments are passed to the window after the file.
template <class Window, class... Args>
std::function<QWidget*()> companyWindow(Args... args)
{
    return [args...]() -> QWidget* {
        db::Database* db = Session::current().database();
        return db ? new Window(*db, args...) : nullptr;
    };
}

// Opens an editor of the open company's file on a stored record and shows it (it frees itself
// when closed); nullptr without a company or without such a record.
template <class Editor>
QWidget* openCompanyEditor(const QVariant& key)
{
    db::Database* db = Session::current().database();
    if (!db) return nullptr;
    auto editor = std::make_unique<Editor>(*db);
    if (!editor->openRecord(key)) return nullptr;
    Editor* shown = editor.release();
    shown->show();
    return shown;
}

}  // namespace core
