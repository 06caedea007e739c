#pragma once
// Ends a connection's session on the test server as a server restart or an administrator does;
// the program finds it gone at its next statement. On the server only (ZUVO_TEST_SERVER).

#include <stdexcept>
#include <string>

#include "platform/db/Database.h"
#include "platform/db/ServerConnection.h"
#include "support/CompanyLocation.h"

namespace testing_support {

inline void cutServerConnection(db::Database& db)
{
    std::string pid;
    {
        auto st = db.prepare("SELECT pg_backend_pid()");
        if (!st.step()) throw std::runtime_error("no server session");
        pid = std::to_string(st.getInt64(0));
    }
    auto admin = db::ServerConnection::maintenance(
        db::ServerLocation::parse(qEnvironmentVariable("ZUVO_TEST_SERVER").toStdString()));
    admin->command("SELECT pg_terminate_backend(" + pid + ", 10000)");   // returns once it is gone
}

}  // namespace testing_support
