/*
 * A form that edits where a company's PostgreSQL database lives: server, port, database name, user
 * and SSL. setLocation fills the line edits from a db::ServerLocation, and location() reads them
 * back trimmed. refusal() checks the fields in a fixed order and names the first field at fault.
 * proposedDatabase derives a database name from a company name.
 */
#include "core/ServerLocationFields.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace core {

namespace {

// Each field gets an object name and a length cap. The caps match what the server accepts: 255 for
// a host, 63 for names.
QLineEdit* field(QWidget* parent, const char* name, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    return e;
}

// The server's own limit on a name, and the characters a name needs no quoting for.
const QRegularExpression databaseName(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));

}  // namespace

ServerLocationFields::ServerLocationFields(const QString& defaultServer, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("serverFields"));
    editServer = field(this, "editServer", 255);
    editServer->setText(defaultServer);
    // The port takes at most five digits, and the validator keeps it within 1 to 65535. An empty
    // port is still possible; the placeholder only shows 5432 as a hint.
    editPort = field(this, "editPort", 5);
    editPort->setValidator(new QIntValidator(1, 65535, editPort));
    editPort->setPlaceholderText(QStringLiteral("5432"));
    editServerDatabase = field(this, "editServerDatabase", 63);
    // While typing, only lower-case letters, digits and '_' are let in. A leading digit gets past
    // this and is caught by refusal().
    editServerDatabase->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[a-z0-9_]*")), editServerDatabase));
    editUser = field(this, "editUser", 63);
    chkSsl = new QCheckBox(QStringLiteral("SSL (hubungan terenkripsi)"), this);
    chkSsl->setObjectName(QStringLiteral("chkSsl"));

    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("Server:"), editServer);
    form->addRow(QStringLiteral("Port:"), editPort);
    form->addRow(QStringLiteral("Database di server:"), editServerDatabase);
    form->addRow(QStringLiteral("Pengguna:"), editUser);
    form->addRow(QString(), chkSsl);
}

QString ServerLocationFields::proposedDatabase(const QString& companyName)
{
    QString out;
    // Each character is lower-cased and kept only if it is an ASCII letter or digit; anything else
    // becomes '_'. For example, "PT Maju 2" gives "pt_maju_2".
    for (const QChar c : companyName.toLower()) out += c.isLetterOrNumber() && c.unicode() < 128 ? c : QLatin1Char('_');
    // A name that is empty or starts with a digit gets a leading '_': "3M" gives "_3m" and ""
    // gives "_". With the 63-character cut, the result fits the pattern refusal() checks.
    if (out.isEmpty() || out[0].isDigit()) out.prepend(QLatin1Char('_'));
    return out.left(63);
}

void ServerLocationFields::setLocation(const db::ServerLocation& where)
{
    editServer->setText(QString::fromStdString(where.host));
    editPort->setText(QString::fromStdString(where.port));
    editServerDatabase->setText(QString::fromStdString(where.database));
    editUser->setText(QString::fromStdString(where.user));
    chkSsl->setChecked(where.ssl);
}

db::ServerLocation ServerLocationFields::location() const
{
    // Fields are trimmed so stray spaces never reach the connection.
    db::ServerLocation where;
    where.host = editServer->text().trimmed().toStdString();
    where.port = editPort->text().trimmed().toStdString();
    where.database = editServerDatabase->text().trimmed().toStdString();
    where.user = editUser->text().trimmed().toStdString();
    where.ssl = chkSsl->isChecked();
    return where;
}

QString ServerLocationFields::refusal(QLineEdit** field) const
{
    // The offending field is reported only when the caller passed somewhere to put it.
    const auto refuse = [field](QLineEdit* e, const QString& text) {
        if (field) *field = e;
        return text;
    };
    const db::ServerLocation where = location();
    // The host is checked alone, with the other parts empty, so a host fault points at editServer.
    // Any other refusal of the full location is then laid on the port field.
    if (const std::string why = db::ServerLocation{where.host, {}, {}, {}}.refusal(); !why.empty())
        return refuse(editServer, QString::fromStdString(why));
    if (const std::string why = where.refusal(); !why.empty()) return refuse(editPort, QString::fromStdString(why));
    const QString database = editServerDatabase->text().trimmed();
    // The database name is checked here, beyond what ServerLocation refuses. It must be present
    // and must match the pattern, which rejects a leading digit such as "2024data".
    if (database.isEmpty()) return refuse(editServerDatabase, QStringLiteral("Nama database di server harus diisi!"));
    if (!databaseName.match(database).hasMatch())
        return refuse(editServerDatabase,
                      QStringLiteral("Nama database di server hanya boleh huruf kecil, angka dan '_', "
                                     "dan tidak diawali angka."));
    // An empty string means the fields are acceptable.
    return {};
}

}  // namespace core
