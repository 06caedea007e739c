#pragma once
// The update description and the background check for a newer version. The description
// ("AutoUpdate.ini") is an INI text fetched over HTTPS: its section (the application's,
// "Main") names the offered "Version", the archive's "Download" address and the Ed25519
// "Signature" (base64) of that version with the archive (see signedUpdateContent). Its
// address and the archive password are settings.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "platform/services/FileVersion.h"

namespace services { class IniFile; }

namespace core {

struct UpdateDescription {
    services::TFileVersion version;
    QString download;       // the archive's address
    QByteArray signature;   // the signature of the version with the archive, 64 bytes
};

// The settings of the update, in section "Update" of the settings file.
struct UpdateSettings {
    QString descriptionUrl;   // "Address": where "AutoUpdate.ini" is fetched
    QString password;         // "Password": the archive password

    static UpdateSettings read(const services::IniFile& settings);
};

// The archive password the program and the release tool use unless a setting says otherwise.
QString defaultUpdatePassword();

// The text of a description offering `description` in `section`.
QByteArray describeUpdate(const UpdateDescription& description, const QString& section);

// The description in `text`, read from `section`; nothing when the version is missing or
// malformed. The download address and signature may be empty here; the installation
// refuses them.
std::optional<UpdateDescription> parseUpdateDescription(const QByteArray& text, const QString& section);

// The first description that can be fetched from `urls`, in order (an address that gives
// no answer or an error status is passed over). `fetched` tells whether any answered.
std::optional<UpdateDescription> FirstUpdateDescription(const QStringList& urls, const QString& section,
                                                        bool* fetched = nullptr);

using TUpdateCheckResultProc = std::function<void(bool available, const services::TFileVersion& version)>;

// Starts the check on its own thread and returns at once; false (and nothing started) when
// a check runs already. `result` runs on the main thread, while the check waits, only when a
// description was read; nothing happens when none could be read or its version is bad.
// It is not called when `context` is gone by then.
bool CheckUpdate(const QStringList& urls, const QString& section, const services::TFileVersion& running,
                 QObject* context, TUpdateCheckResultProc result);
bool UpdateCheckRunning();

}  // namespace core
