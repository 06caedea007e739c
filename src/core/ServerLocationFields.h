#pragma once
// Where a company on a PostgreSQL server lives, as the company dialogs ask for it: the
// server (a host name, an address or a socket folder), its port, the database and the user.
// No password is asked for or kept: the server takes it from the user's password file
// (~/.pgpass) or trusts the user.

#include <QString>
#include <QWidget>

#include "platform/db/ServerConnection.h"

class QCheckBox;
class QLineEdit;

namespace core {

class ServerLocationFields : public QWidget {
    Q_OBJECT
public:
    // The server field starts with `defaultServer` (the settings file's "ServerName").
    ServerLocationFields(const QString& defaultServer, QWidget* parent = nullptr);

    // A company's database name as proposed from its name: letters and digits in lower
    // case, anything else as '_'.
    static QString proposedDatabase(const QString& companyName);

    void setLocation(const db::ServerLocation& where);
    db::ServerLocation location() const;
    // Why the fields name no server database (with the field to correct); empty when they do.
    QString refusal(QLineEdit** field = nullptr) const;

    QLineEdit* editServer;
    QLineEdit* editPort;
    QLineEdit* editServerDatabase;
    QLineEdit* editUser;
    QCheckBox* chkSsl;  // the connection must be encrypted
};

}  // namespace core
