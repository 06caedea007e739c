#include "core/CompanyFile.h"

#include <QFile>
#include <QFileInfo>

#include "core/DatabaseStructure.h"

namespace core {

void createCompanyDatabase(const QString& path)
{
    // Only a path without a file: the clean-up below removes what this call made, nothing else.
    if (QFileInfo::exists(path))
        throw db::DbError(db::DbErrorKind::Other, "File '" + path.toStdString() + "' sudah ada.");
    try {
        auto db = db::Database::create(path.toStdString());
        db->setSchema(&schema());
        TDatabaseStructure(*db).CreateDatabase();
    } catch (...) {
        // The file is ours and holds nothing yet: a half-made database must not be opened later.
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
        throw;
    }
}

QString companyFileProblem(const QString& path)
{
    try {
        auto db = db::Database::open(path.toStdString());
        if (!db->tableExists("Company"))
            return "File '" + path + "' bukan database perusahaan yang sah.";
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

}  // namespace core
