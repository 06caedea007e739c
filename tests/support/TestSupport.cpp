#include "support/TestSupport.h"

#include <QCoreApplication>

#include "core/DatabaseStructure.h"

namespace testing_support {

TempDir::TempDir() { dir_.setAutoRemove(true); }

std::string TempDir::file(const std::string& name) const { return (dir_.path() + "/" + QString::fromStdString(name)).toStdString(); }

std::unique_ptr<db::Database> newCompanyFile(const std::string& path)
{
    auto db = db::Database::create(path);
    core::TDatabaseStructure(*db).CreateDatabase();
    return db;
}

std::unique_ptr<db::Database> openCompanyFile(const std::string& path)
{
    auto db = db::Database::open(path);
    db->setSchema(&core::schema());
    return db;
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

QString testBinDir()
{
    const QByteArray env = qgetenv("ZUVO_TEST_BIN");
    return env.isEmpty() ? QCoreApplication::applicationDirPath() : QString::fromLocal8Bit(env);
}

}  // namespace testing_support
