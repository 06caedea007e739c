#pragma once
// The company database tests' fixture: settings and data below a scratch folder, a fixed
// clock, scripted message boxes, no company open, and a main window with the company
// windows plugged in.

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

#include "core/BS1Form.h"
#include "core/CompanyWindows.h"
#include "core/CompanySetup.h"
#include "core/Session.h"
#include "platform/services/AppPaths.h"
#include "platform/db/Clock.h"
#include "platform/services/IniFile.h"
#include "platform/services/Prompter.h"
#include "support/TestDoubles.h"
#include "support/TestSupport.h"

namespace testing_support {

class CompanyFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        services::AppPaths::setBaseFolder(dir.path());
        db::Clock::setInstance(&clock);
        core::Session::current().disconnect();
        core::Session::current().currentDatabasePath.clear();
    }
    void TearDown() override
    {
        main.reset();
        core::Session::current().disconnect();
        core::Session::current().currentDatabasePath.clear();
        db::Clock::setInstance(nullptr);
        services::AppPaths::setBaseFolder({});
    }

    // The main window; not shown, so nothing runs at start.
    TfrmBS1& mainWindow()
    {
        if (!main) {
            main = std::make_unique<TfrmBS1>();
            core::registerCompanyWindows(*main);
        }
        return *main;
    }
    services::IniFile ini() const { return services::IniFile(services::AppPaths::settingsFile()); }
    QString folder(const QString& name) const
    {
        const QString f = dir.path() + QLatin1Char('/') + name;
        QDir().mkpath(f);
        return f;
    }
    // A company file with its record, as the wizard leaves it: a file on either run, as the
    // register's own tests need.
    QString companyFile(const QString& folderName, const QString& name, const char* version = "2020.1")
    {
        return company(folderName, name, version, false);
    }
    // The same at the test's location: on the server when the tests run there.
    QString companyDatabase(const QString& folderName, const QString& name, const char* version = "2020.1")
    {
        return company(folderName, name, version, true);
    }
    QString company(const QString& folderName, const QString& name, const char* version, bool atLocation)
    {
        const QString path = folder(folderName) + QLatin1Char('/') + name + QStringLiteral(".abs");
        auto db = atLocation ? newCompanyFile(path.toStdString()) : newLocalCompanyFile(path.toStdString());
        db->prepare("INSERT INTO Company (CompanyNo, CompanyName, FiscalYear, ApplicationVersion) VALUES (1, :n, 2024, :v)")
            .bind(":n", name)
            .bind(":v", version)
            .exec();
        return path;
    }
    // The first rows as the wizard writes them: fiscal year 2024, the bank "BCA", rupiah, PPN
    // at 10 %.
    static void writeWizardRows(db::Database& db, const QString& companyName)
    {
        core::NewCompany c;
        c.companyName = companyName;
        c.fiscalYear = 2024;
        c.bankName = QStringLiteral("BCA");
        c.currencyName = QStringLiteral("Rupiah");
        c.taxName = QStringLiteral("PPN");
        c.taxRate = 10;
        core::writeFirstRows(db, c);
    }
    // A company file below `Data` as the wizard writes it, opened as the session's company.
    void openWizardCompany(const QString& fileName, const QString& companyName)
    {
        const QString path = folder(QStringLiteral("Data")) + QLatin1Char('/') + fileName;
        writeWizardRows(*newCompanyFile(path.toStdString()), companyName);
        ASSERT_TRUE(core::Session::current().connectTo(testing_support::companyLocation(path), nullptr));
    }
    QStringList messageTexts() const
    {
        QStringList texts;
        for (const auto& m : prompter.messages) texts << m.text;
        return texts;
    }

    TempDir dir;
    db::FixedClock clock{QDateTime(QDate(2024, 3, 15), QTime(14, 5, 9))};
    services::ScriptedPrompter prompter;
    std::unique_ptr<TfrmBS1> main;
};

}  // namespace testing_support
