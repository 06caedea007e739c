/*
 * CompanyRecord keeps the first Company row as a map from column name to value. Session is the
 * single program-wide holder of the open company database and the login state. connectTo always
 * closes the previous file first, then opens, attaches the schema and loads the company record.
 * disconnect frees the company windows and lookup datasets before the database they run on.
 */
#include "core/Session.h"

#include <QFileInfo>
#include <QImage>

#include "core/CompanyFile.h"
#include "core/DatabaseStructure.h"
#include "core/LookUpsData.h"
#include "platform/ui/WindowRegistry.h"

namespace core {

// For example, Phone "021" with Phone2 "022" gives "021,022", with no space after the comma.
QString CompanyRecord::BussinessPhone() const
{
    QString s = text(QStringLiteral("Phone"));
    for (const char* col : {"Phone1", "Phone2", "Phone3", "Phone4"}) {
        const QString p = text(QString::fromLatin1(col));
        if (!p.isEmpty()) s += QLatin1Char(',') + p;
    }
    return s;
}

QString CompanyRecord::letterheadAddress() const
{
    QString s = text(QStringLiteral("AddressLine1"));
    for (const char* col : {"AddressLine2", "AddressLine3"}) {
        const QString part = text(QString::fromLatin1(col));
        if (!part.isEmpty()) s += QStringLiteral(", ") + part;
    }
    return s;
}

QImage companyLogo(db::Database& db)
{
    QImage logo;
    // Only the first logo row with data is read. Data QImage cannot decode leaves the image null.
    db::Statement st(db, "SELECT Logo FROM Logo WHERE Logo IS NOT NULL LIMIT 1");
    if (st.step()) logo.loadFromData(st.getBlob(0));
    return logo;
}

void CompanyRecord::load(db::Database& db)
{
    clear();
    // The row with the lowest CompanyNo is used. With no row, the record stays cleared and
    // exists() is false.
    auto st = db.prepare("SELECT * FROM Company ORDER BY CompanyNo LIMIT 1");
    if (!st.step()) return;
    exists_ = true;
    for (int i = 0; i < st.columnCount(); ++i) values_.insert(QString::fromStdString(st.columnName(i)), st.getValue(i));
}

void CompanyRecord::clear()
{
    exists_ = false;
    values_.clear();
}

Session& Session::current()
{
    // The function-local static is created on first use and lives until the program ends.
    static Session session;
    return session;
}

bool Session::connectTo(const QString& path, QString* refusal)
{
    // The previous connection is dropped even when the new file is then refused.
    disconnect();
    // The path is kept before opening, so it stays as the last choice even on refusal.
    currentDatabasePath = path;
    // A log left beside the file: the last program using it ended without closing it (or
    // another user has it open). Either way a background check is cheap insurance.
    const bool logLeft = QFileInfo(path + QStringLiteral("-wal")).size() > 0;
    // The log size is taken before this open, since the open itself may create the log.
    try {
        db_ = openCompany(path);
        db_->setSchema(&schema());
        company_.load(*db_);
    } catch (const std::exception& e) {
        if (refusal) *refusal = QString::fromUtf8(e.what());
        // A database that opened but failed at the schema or company load is freed again here.
        disconnect();
        return false;
    }
    // The flag is set only on success; disconnect has already reset it.
    uncleanShutdown_ = logLeft;
    return true;
}

void Session::disconnect()
{
    // The company windows and the data module's datasets live on this connection: they go first.
    ui::WindowRegistry::instance().discardCompanyWindows();
    TdmLookUps::instance().closeAll();
    db_.reset();
    company_.clear();
    uncleanShutdown_ = false;
}

bool Session::hasUsers() const
{
    // Without a connection, no query runs and the answer is false.
    if (!db_) return false;
    auto st = db_->prepare("SELECT 1 FROM Users LIMIT 1");
    return st.step();
}

}  // namespace core
