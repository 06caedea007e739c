#pragma once
// The release side of the update: a signed, encrypted update archive and its description
// made from the folder of a finished build.

#include <QByteArray>
#include <QString>

#include "platform/services/FileVersion.h"

namespace core {

struct UpdateRelease {
    QString buildFolder;        // every file below it goes into the archive, at its place there
    QByteArray privateKeyPem;   // the signing key (never kept in the repository)
    services::TFileVersion version;
    QString downloadUrl;        // where the archive will be served (HTTPS)
    QString password;           // the archive password
    QString outputFolder;       // receives Update.zip and AutoUpdate.ini
};

// Writes both files; the error text (empty on success) says what was wrong.
QString makeUpdateRelease(const UpdateRelease& release);

}  // namespace core
