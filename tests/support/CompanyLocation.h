#pragma once
// Where a test's company lives: the file at `path`, or when the tests run against a server
// (ZUVO_TEST_SERVER names one, "postgresql://user@/postgres?host=/socket/folder") a database
// of its own there, named after the path. Header-only: the helper programs the tests start
// (the posters) reach the same company from the path they are given.

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

#include <string>

#include "platform/db/ServerConnection.h"

namespace testing_support {

inline bool onServer() { return !qEnvironmentVariableIsEmpty("ZUVO_TEST_SERVER"); }

inline std::string companyLocation(const std::string& path)
{
    // A location already (a session's path on the server) names its database itself.
    if (!onServer() || db::ServerLocation::names(path)) return path;
    db::ServerLocation where = db::ServerLocation::parse(qEnvironmentVariable("ZUVO_TEST_SERVER").toStdString());
    const QByteArray hash = QCryptographicHash::hash(QByteArray::fromStdString(path), QCryptographicHash::Sha1);
    where.database = "zt_" + hash.toHex().left(20).toStdString();
    return where.text();
}

inline QString companyLocation(const QString& path)
{
    return QString::fromStdString(companyLocation(path.toStdString()));
}

}  // namespace testing_support
