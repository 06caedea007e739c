#include <QCheckBox>
#include <QFileInfo>
#include <QProcess>
#include <QLineEdit>
#include <QPushButton>

#include "CompanyFixture.h"
#include "core/CompanyDatabaseForm.h"
#include "core/CompanyFile.h"
#include "core/DatabaseBackup.h"
#include "core/DatabaseStructure.h"
#include "core/ServerLocationFields.h"
#include "platform/db/ServerConnection.h"
#include "support/ServerRole.h"

using testing_support::CompanyFixture;
using testing_support::onServer;
using Mode = TfrmCompanyDatabase::Mode;

namespace {

class ServerCompanyTest : public CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        mainWindow().newCompanyStep = [this](const QString& name) { wizardNames << name; };
    }
    // A database of the test server that is not there yet.
    db::ServerLocation freshLocation(const char* name) const
    {
        const std::string path = dir.path().toStdString() + "/" + name;
        testing_support::newDatabase(path).reset();   // made to be removed when the test ends
        const auto where = db::ServerLocation::parse(testing_support::companyLocation(path));
        db::ServerConnection::dropDatabase(where);
        return where;
    }
    // A company file as the wizard leaves it, with a few ledger lines: in a file on either run.
    QString wizardFile(const QString& name)
    {
        const QString path = folder(QStringLiteral("file")) + QLatin1Char('/') + name + QStringLiteral(".abs");
        auto db = testing_support::newLocalCompanyFile(path.toStdString());
        writeWizardRows(*db, name);
        db->exec("INSERT INTO GLHist (GLAccountID, GLYear, GLPeriod, Source, JVNumber, TransDate, Amount, TransDescription)"
                 " VALUES (1, 2024, 1, 'GL', 1, '2024-01-05', 1250000, 'Setoran'),"
                 " (2, 2024, 1, 'GL', 1, '2024-01-05', -1250000, NULL), (1, 2024, 2, 'GL', 2, '2024-02-01', 7, 'x')");
        db->exec("DELETE FROM GLHist WHERE JVNumber = 2");   // a key handed out and gone
        return path;
    }
    // Every row of every table, values as the program reads them, in key order.
    static QStringList everything(db::Database& db)
    {
        QStringList out;
        for (const db::TableDef& t : core::schema().tables()) {
            std::string columns, key = "rowid";
            for (const db::ColumnDef& c : t.columns) {
                columns += (columns.empty() ? "" : ", ") + c.name;
                if (c.type == db::ColType::AutoInc) key = c.name;
            }
            auto st = db.prepare("SELECT " + columns + " FROM " + t.name + " ORDER BY " + key);
            while (st.step()) {
                QStringList cells{QString::fromStdString(t.name)};
                for (int i = 0; i < st.columnCount(); ++i) cells << st.getValue(i).toString();
                out << cells.join(QLatin1Char('|'));
            }
        }
        return out;
    }
    // Whether a user could open the company database at `path`: it holds its company record.
    static bool openable(const QString& path)
    {
        try {
            return core::hasCompanyRecord(path);
        } catch (const db::DbError&) {
            return false;   // half made: a table is missing
        }
    }
    QString registered(const QString& name) const { return ini().readString(QStringLiteral("Companies"), name); }

    QStringList wizardNames;
};

}  // namespace

TEST_F(ServerCompanyTest, TheServerFieldsNameADatabaseAndNeverAPassword)
{
    core::ServerLocationFields f(QStringLiteral("db.kantor"));
    EXPECT_EQ(f.editServer->text(), "db.kantor");
    EXPECT_EQ(core::ServerLocationFields::proposedDatabase("PT Maju Jaya 2024"), "pt_maju_jaya_2024");
    EXPECT_EQ(core::ServerLocationFields::proposedDatabase("2024 Toko"), "_2024_toko");
    struct Case {
        const char* port;
        const char* database;
        const char* refusal;
    } cases[] = {
        {"", "", "Nama database di server harus diisi!"},
        {"", "9toko", "Nama database di server hanya boleh huruf kecil, angka dan '_', dan tidak diawali angka."},
        {"70000", "toko", "Port server harus angka 1 sampai 65535."},
        {"5433", "toko_2024", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.database);
        f.editPort->setText(c.port);
        f.editServerDatabase->setText(c.database);
        QLineEdit* field = nullptr;
        EXPECT_EQ(f.refusal(&field), c.refusal);
        if (*c.refusal) {
            EXPECT_TRUE(field == f.editPort || field == f.editServerDatabase);
        }
    }
    // A server is one name or address, its port in the Port field.
    struct Server {
        const char* typed;
        const char* refusal;
    } servers[] = {
        {"127.0.0.1:5432", "Nama server '127.0.0.1:5432' tidak sah: tulis nama server, alamat IPv4 atau IPv6, atau "
                           "folder socket; port diisi di kolom Port."},
        {"/nonexistent,127.0.0.1", "Nama server '/nonexistent,127.0.0.1' tidak sah: tulis satu server saja, tanpa koma."},
        {"::1", ""},
        {"db.kantor", ""},
    };
    for (const Server& c : servers) {
        SCOPED_TRACE(c.typed);
        f.editServer->setText(c.typed);
        QLineEdit* field = nullptr;
        EXPECT_EQ(f.refusal(&field), c.refusal);
        if (*c.refusal) {
            EXPECT_EQ(field, f.editServer);
        }
    }
    f.editUser->setText("kasir");
    EXPECT_EQ(f.location().text(), "postgresql://kasir@db.kantor:5433/toko_2024");
}

// A desk's role without the rights on a company's tables is told which table when it opens the
// company, in its users' words and without the server's SQL: the rights are looked at before
// any table is read.
TEST_F(ServerCompanyTest, ARoleWithoutRightsIsToldWhichTableOnOpening)
{
    if (!onServer()) GTEST_SKIP() << "needs a server (ZUVO_TEST_SERVER)";
    const QString company = testing_support::companyLocation(companyDatabase(QStringLiteral("Data"), QStringLiteral("Toko")));
    testing_support::ServerRole desk(db::ServerLocation::parse(company.toStdString()));
    const QString asDesk = QString::fromStdString(desk.location().text());

    const QString nothingGranted = core::companyFileProblem(asDesk);
    EXPECT_TRUE(nothingGranted.startsWith(QStringLiteral("Pengguna database ini tidak punya hak atas tabel '"))) << nothingGranted.toStdString();
    EXPECT_FALSE(nothingGranted.contains(QStringLiteral("SELECT"))) << nothingGranted.toStdString();

    // One right short is short: the role could read the company, not write it.
    desk.grantAsTheReadmeSays();
    desk.asOwner("REVOKE UPDATE ON company FROM " + desk.name());
    EXPECT_EQ(core::companyFileProblem(asDesk).toStdString(),
              db::DbError::withoutRights("Company", desk.location().text()).what());

    desk.grantAsTheReadmeSays();
    EXPECT_EQ(core::companyFileProblem(asDesk), QString());
    EXPECT_TRUE(core::hasCompanyRecord(asDesk));
}

TEST_F(ServerCompanyTest, TheNewCompanyDialogMakesTheCompanyOnTheServerAndRegistersItsLocation)
{
    if (!onServer()) GTEST_SKIP() << "needs a server (ZUVO_TEST_SERVER)";
    const db::ServerLocation where = freshLocation("beta");
    TfrmCompanyDatabase d(mainWindow(), Mode::New);
    d.editCompanyName->setText("Beta Jaya");
    d.chkServer->setChecked(true);
    EXPECT_EQ(d.serverFields->editServerDatabase->text(), "beta_jaya");
    EXPECT_FALSE(d.editDatabase->isVisibleTo(&d));
    d.serverFields->setLocation(where);
    d.btnOKClick();
    ASSERT_EQ(d.result(), QDialog::Accepted) << prompter.lastText().toStdString();
    EXPECT_EQ(registered("Beta Jaya"), QString::fromStdString(where.text()));
    ASSERT_TRUE(core::Session::current().connected());
    EXPECT_TRUE(core::Session::current().database()->isServer());
    EXPECT_EQ(wizardNames, QStringList{"Beta Jaya"});
    EXPECT_EQ(core::companyFileProblem(QString::fromStdString(where.text())), QString());

    // A second company cannot be made where one is.
    EXPECT_THROW(core::createCompanyDatabase(QString::fromStdString(where.text())), db::DbError);
    EXPECT_TRUE(db::ServerConnection::databaseExists(where));
}

TEST_F(ServerCompanyTest, ACompanyMovesToAServerAndBackWithEveryRowAndItsKeysGoOn)
{
    if (!onServer()) GTEST_SKIP() << "needs a server (ZUVO_TEST_SERVER)";
    const QString file = wizardFile(QStringLiteral("Acme"));
    ini().writeString(QStringLiteral("Companies"), QStringLiteral("Acme"), file);
    const QStringList rows = everything(*db::Database::open(file.toStdString()));
    const db::ServerLocation where = freshLocation("acme");

    TfrmCompanyDatabase there(mainWindow(), Mode::Move);
    there.setEntry(QStringLiteral("Acme"));
    EXPECT_TRUE(there.chkServer->isChecked());
    EXPECT_FALSE(there.chkServer->isEnabled());
    EXPECT_TRUE(there.editCompanyName->isReadOnly());
    there.serverFields->setLocation(where);
    there.btnOKClick();
    ASSERT_EQ(there.result(), QDialog::Accepted) << prompter.lastText().toStdString();
    const QString location = QString::fromStdString(where.text());
    EXPECT_EQ(registered("Acme"), location);
    EXPECT_TRUE(prompter.lastText().startsWith("Data perusahaan 'Acme' sudah dipindahkan ke:\n" + location));
    EXPECT_TRUE(QFileInfo(file).isFile());   // the file stays as it was
    {
        auto server = testing_support::openCompanyFile(where.text());
        EXPECT_EQ(everything(*server), rows);
        // A new ledger line takes the key after the last one given, not one of the copied rows'.
        server->exec("INSERT INTO GLHist (GLAccountID, GLYear, GLPeriod, Source, JVNumber, TransDate, Amount)"
                     " VALUES (1, 2024, 3, 'GL', 3, '2024-03-01', 5)");
        EXPECT_EQ(server->prepare("SELECT MAX(GLHistID) FROM GLHist").step(), true);
        auto keys = server->prepare("SELECT GLHistID FROM GLHist ORDER BY GLHistID");
        QStringList ids;
        while (keys.step()) ids << keys.getText(0);
        EXPECT_EQ(ids, (QStringList{"1", "2", "3"}));
    }

    // Back into a file: the same rows again, the new line with them.
    TfrmCompanyDatabase back(mainWindow(), Mode::Move);
    back.setEntry(QStringLiteral("Acme"));
    EXPECT_FALSE(back.chkServer->isChecked());
    back.editDatabase->setText(folder(QStringLiteral("kembali")));
    back.btnOKClick();
    ASSERT_EQ(back.result(), QDialog::Accepted) << prompter.lastText().toStdString();
    const QString returned = folder(QStringLiteral("kembali")) + QStringLiteral("/Acme.abs");
    EXPECT_EQ(registered("Acme"), returned);
    EXPECT_EQ(everything(*db::Database::open(returned.toStdString())),
              everything(*testing_support::openCompanyFile(where.text())));

    // A move onto a database that is there already is refused, and nothing changes.
    TfrmCompanyDatabase again(mainWindow(), Mode::Move);
    again.setEntry(QStringLiteral("Acme"));
    again.serverFields->setLocation(where);
    again.btnOKClick();
    EXPECT_NE(again.result(), QDialog::Accepted);
    EXPECT_EQ(prompter.lastText(), "Database '" + location + "' sudah ada.");
    EXPECT_EQ(registered("Acme"), returned);
}

TEST_F(ServerCompanyTest, AnInterruptedMoveLeavesNothingToOpenAndItsRetryGoesThrough)
{
    if (!onServer()) GTEST_SKIP() << "needs a server (ZUVO_TEST_SERVER)";
    const QString file = wizardFile(QStringLiteral("Delta"));
    {
        // Customer numbers that differ beyond ASCII only are two customers on both engines.
        auto db = db::Database::open(file.toStdString());
        db->exec("INSERT INTO Customer (CustomerID, CustomerNo, CustomerName) VALUES (1, 'ZÄ1', 'a'), (2, 'zä1', 'b'), "
                 "(3, 'ﬁ', 'c'), (4, 'fi', 'd')");
    }
    ini().writeString(QStringLiteral("Companies"), QStringLiteral("Delta"), file);
    const db::ServerLocation where = freshLocation("delta");
    const QString location = QString::fromStdString(where.text());

    // What a move killed halfway leaves: its copy under the temporary name, tables and no rows.
    db::ServerLocation copying = where;
    copying.database += "_pindahan";
    const QString left = QString::fromStdString(copying.text());
    core::createCompanyDatabase(left);
    EXPECT_FALSE(core::companyDatabaseExists(location));
    // Nobody registers it as a company, even typing its name.
    TfrmCompanyDatabase other(mainWindow(), Mode::New);
    other.editCompanyName->setText("Delta Lain");
    other.chkServer->setChecked(true);
    other.serverFields->setLocation(copying);
    other.btnOKClick();
    EXPECT_NE(other.result(), QDialog::Accepted);
    EXPECT_EQ(prompter.lastText(), "Database '" + left + "' tidak memuat data perusahaan: pembuatan atau "
                                                         "pemindahannya belum selesai.");
    EXPECT_TRUE(registered("Delta Lain").isEmpty());

    // The move again: the leftover is replaced, and the copy takes its name once it is whole.
    TfrmCompanyDatabase again(mainWindow(), Mode::Move);
    again.setEntry(QStringLiteral("Delta"));
    again.serverFields->setLocation(where);
    again.btnOKClick();
    ASSERT_EQ(again.result(), QDialog::Accepted) << prompter.lastText().toStdString();
    EXPECT_EQ(registered("Delta"), location);
    EXPECT_FALSE(db::ServerConnection::databaseExists(copying));
    EXPECT_EQ(everything(*testing_support::openCompanyFile(where.text())), everything(*db::Database::open(file.toStdString())));

    // And back into a file, with no copy left beside it.
    TfrmCompanyDatabase back(mainWindow(), Mode::Move);
    back.setEntry(QStringLiteral("Delta"));
    back.editDatabase->setText(folder(QStringLiteral("kembali")));
    back.btnOKClick();
    ASSERT_EQ(back.result(), QDialog::Accepted) << prompter.lastText().toStdString();
    EXPECT_EQ(QDir(folder(QStringLiteral("kembali"))).entryList(QDir::Files), QStringList{"Delta.abs"});
}

TEST_F(ServerCompanyTest, AMoveKilledMidCopyLeavesNothingToOpenAndCanBeDoneAgain)
{
    if (!onServer()) GTEST_SKIP() << "needs a server (ZUVO_TEST_SERVER)";
    const QString file = wizardFile(QStringLiteral("Epsilon"));
    const QStringList rows = everything(*db::Database::open(file.toStdString()));
    db::ServerLocation onServerAt = freshLocation("epsilon");
    db::ServerLocation leftOnServer = onServerAt;
    leftOnServer.database = leftOnServer.database.substr(0, 48) + "_pindahan";
    const QString backToFile = folder(QStringLiteral("kembali")) + QStringLiteral("/Epsilon.abs");
    struct Move {
        const char* name;
        QString from, to, copying;
    } moves[] = {
        {"file to server", file, QString::fromStdString(onServerAt.text()), QString::fromStdString(leftOnServer.text())},
        {"server to file", QString::fromStdString(onServerAt.text()), backToFile, backToFile + QStringLiteral(".pindahan")},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.name);
        // Killed as soon as its copy is being made, before the copy can be whole.
        QProcess mover;
        mover.start(testing_support::testBinDir() + "/company_mover", {m.from, m.to});
        ASSERT_TRUE(mover.waitForStarted(10000));
        while (mover.state() == QProcess::Running && !core::companyDatabaseExists(m.copying)) mover.waitForFinished(2);
        ASSERT_EQ(mover.state(), QProcess::Running) << mover.readAllStandardError().toStdString();
        mover.kill();
        ASSERT_TRUE(mover.waitForFinished(10000));

        // Nothing where the company was to go, and what was left under the copy's name is no company.
        EXPECT_FALSE(core::companyDatabaseExists(m.to));
        if (core::companyDatabaseExists(m.copying)) {
            EXPECT_FALSE(openable(m.copying));
        }

        // The move again: it replaces the leftover and ends whole.
        core::copyCompany(*db::Database::open(m.from.toStdString()), m.to);
        EXPECT_FALSE(core::companyDatabaseExists(m.copying));
        auto moved = db::Database::open(m.to.toStdString());
        moved->setSchema(&core::schema());
        EXPECT_EQ(everything(*moved), rows);
    }
}

TEST_F(ServerCompanyTest, TheBackupOfAServerCompanyIsACompanyFileOfIt)
{
    if (!onServer()) GTEST_SKIP() << "needs a server (ZUVO_TEST_SERVER)";
    const QString file = wizardFile(QStringLiteral("Gamma"));
    const db::ServerLocation where = freshLocation("gamma");
    core::copyCompany(*db::Database::open(file.toStdString()), QString::fromStdString(where.text()));
    auto server = testing_support::openCompanyFile(where.text());

    const QString target = folder(QStringLiteral("backup")) + QLatin1Char('/') + core::backupFileName(clock.now());
    core::backupDatabase(*server, target);
    EXPECT_EQ(core::companyFileProblem(target), QString());
    EXPECT_EQ(everything(*db::Database::open(target.toStdString())), everything(*server));
    EXPECT_THROW(core::backupDatabase(*server, target), core::BackupError);   // never overwritten
}
