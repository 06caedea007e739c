#pragma once
// A login role of the test server made for one test, as the administrator makes a desk's role:
// it may use none of a company's tables until they are granted. Removed, with what it was
// granted, when the test ends. On the server only (ZUVO_TEST_SERVER).

#include <unistd.h>

#include <string>

#include "platform/db/ServerConnection.h"

namespace testing_support {

class ServerRole {
public:
    // A new role, for the company at `company` (a server location).
    explicit ServerRole(const db::ServerLocation& company) : company_(company)
    {
        static int made = 0;
        name_ = "zuvo_desk_" + std::to_string(::getpid()) + "_" + std::to_string(++made);
        db::ServerConnection::maintenance(company_)->command("CREATE ROLE " + name_ + " LOGIN");
    }
    ~ServerRole()
    {
        try {
            db::ServerConnection::connect(company_)->command("DROP OWNED BY " + name_);
            db::ServerConnection::maintenance(company_)->command("DROP ROLE " + name_);
        } catch (...) {   // the cluster is thrown away in the end anyway
        }
    }
    ServerRole(const ServerRole&) = delete;
    ServerRole& operator=(const ServerRole&) = delete;

    const std::string& name() const { return name_; }
    // The company as the role reaches it.
    db::ServerLocation location() const
    {
        db::ServerLocation where = company_;
        where.user = name_;
        return where;
    }
    // Runs `sql` on the company as its owner.
    void asOwner(const std::string& sql) const { db::ServerConnection::connect(company_)->command(sql); }
    // The rights the README has the owner give a desk's role.
    void grantAsTheReadmeSays() const
    {
        asOwner("GRANT CONNECT, TEMPORARY ON DATABASE \"" + company_.database + "\" TO " + name_ +
                "; GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public TO " + name_ +
                "; GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA public TO " + name_);
    }

private:
    db::ServerLocation company_;
    std::string name_;
};

}  // namespace testing_support
