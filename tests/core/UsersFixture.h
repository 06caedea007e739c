#pragma once
// The users tests' fixture: a company file open on the program's connection, users written
// straight into it, and a main window with the user windows plugged in.

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <vector>

#include "CompanyFixture.h"
#include "core/UserAccounts.h"
#include "core/UsersForm.h"
#include "platform/ui/WindowRegistry.h"
#include "support/TestSupport.h"

namespace testing_support {

class UsersFixture : public CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        path = companyDatabase(QStringLiteral("Data"), QStringLiteral("Users"));
        ASSERT_TRUE(session().connectTo(testing_support::companyLocation(path), nullptr));
        core::UserAccounts::setSleeper([this](int ms) { waits.push_back(ms); });
    }
    void TearDown() override
    {
        // Windows on the company file go before the file closes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const char* name : {"frmUser", "frmUser", "frmUsers"}) delete ui::WindowRegistry::instance().find(name);
        session().boolSecurityOn = false;
        session().strUserName.clear();
        core::UserAccounts::setSleeper({});
        CompanyFixture::TearDown();
    }

    static core::Session& session() { return core::Session::current(); }
    static db::Database& db() { return *session().database(); }

    TfrmBS1& usersMain()
    {
        if (!main) core::registerUserWindows(mainWindow());
        return *main;
    }

    // A user with a password (a null one leaves it unset) and rights given as
    // "Banks=1;BankIn=0" (a right not named stays empty).
    static void addUser(db::Database& on, const QString& name, const QString& password, const QString& rights = {})
    {
        QString cols = QStringLiteral("UserName, Password"), vals = QStringLiteral(":n, :p");
        for (const QString& r : rights.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            cols += QStringLiteral(", ") + r.section(QLatin1Char('='), 0, 0);
            vals += QStringLiteral(", ") + r.section(QLatin1Char('='), 1, 1);
        }
        on.prepare(("INSERT INTO Users (" + cols + ") VALUES (" + vals + ")").toStdString())
            .bind(":n", name)
            .bind(":p", password.isNull() ? QString() : core::PasswordHash::make(password))
            .exec();
    }
    static void addUser(const QString& name, const QString& password, const QString& rights = {})
    {
        addUser(db(), name, password, rights);
    }
    // A column of the user's row; invalid when the user or the value is missing.
    static QVariant value(const QString& user, const QString& column)
    {
        auto st = db().prepare(("SELECT " + column + " FROM Users WHERE UserName = :n").toStdString());
        st.bind(":n", user);
        return st.step() ? st.getValue(0) : QVariant();
    }
    // Everything written to the AppExceptions log.
    static QString logText()
    {
        QString all;
        const QString folder = services::AppPaths::logFolder();
        for (const QString& f : QDir(folder).entryList({QStringLiteral("AppExceptions*.log")})) {
            QFile file(folder + QLatin1Char('/') + f);
            if (file.open(QIODevice::ReadOnly)) all += QString::fromUtf8(file.readAll());
        }
        return all;
    }

    QString path;
    std::vector<int> waits;   // the waits after refused logins, in milliseconds
};

}  // namespace testing_support
