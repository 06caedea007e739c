#include "core/UpdateCheck.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QThread>

#include <atomic>

#include "platform/services/HttpClient.h"
#include "platform/services/IniFile.h"

namespace core {

namespace {

std::atomic<bool> checkRunning{false};

const QString Section = QStringLiteral("Update");
// Our server; a copy can be pointed elsewhere in the settings file (HTTPS only).
const QString DefaultDescriptionUrl = QStringLiteral("https://update.zuvoinvoice.id/zuvoInvoice/AutoUpdate.ini");
// The password the update archives are made with.
const QString DefaultPassword = QStringLiteral("4817zuvo!");

}  // namespace

QString defaultUpdatePassword() { return DefaultPassword; }

QByteArray describeUpdate(const UpdateDescription& description, const QString& section)
{
    return "[" + section.toUtf8() + "]\r\nVersion=" + description.version.ToString().toLatin1()
           + "\r\nDownload=" + description.download.toUtf8() + "\r\nSignature=" + description.signature.toBase64()
           + "\r\n";
}

UpdateSettings UpdateSettings::read(const services::IniFile& settings)
{
    return {settings.readString(Section, QStringLiteral("Address"), DefaultDescriptionUrl),
            settings.readString(Section, QStringLiteral("Password"), DefaultPassword)};
}

std::optional<UpdateDescription> parseUpdateDescription(const QByteArray& text, const QString& section)
{
    using services::IniFile;
    const std::optional<services::TFileVersion> version =
        services::TFileVersion::Create(IniFile::readStringFromText(text, section, QStringLiteral("Version")));
    if (!version) return std::nullopt;
    UpdateDescription description;
    description.version = *version;
    description.download = IniFile::readStringFromText(text, section, QStringLiteral("Download"));
    const QByteArray signature = IniFile::readStringFromText(text, section, QStringLiteral("Signature")).toLatin1();
    const auto decoded = QByteArray::fromBase64Encoding(signature, QByteArray::AbortOnBase64DecodingErrors);
    if (decoded) description.signature = *decoded;
    return description;
}

std::optional<UpdateDescription> FirstUpdateDescription(const QStringList& urls, const QString& section,
                                                        bool* fetched)
{
    if (fetched) *fetched = false;
    for (const QString& url : urls) {
        const services::HttpResponse response = services::HttpClient::instance().get(QUrl(url));
        if (!response.ok) continue;
        if (fetched) *fetched = true;
        // The first description read decides, as the server's first answer.
        return parseUpdateDescription(response.body, section);
    }
    return std::nullopt;
}

bool CheckUpdate(const QStringList& urls, const QString& section, const services::TFileVersion& running,
                 QObject* context, TUpdateCheckResultProc result)
{
    // The flag is taken before the thread starts, so a second call cannot slip in.
    if (checkRunning.exchange(true)) return false;
    QPointer<QObject> target(context);
    QThread* thread = QThread::create([urls, section, running, target, result] {
        QThread* self = QThread::currentThread();
        const std::optional<UpdateDescription> offered = FirstUpdateDescription(urls, section);
        if (offered && target && !self->isInterruptionRequested()) {
            const services::TFileVersion version = offered->version;
            // The question is answered on the main thread before the check ends.
            QMetaObject::invokeMethod(
                qApp, [&] {
                    if (target && !self->isInterruptionRequested()) result(version > running, version);
                },
                Qt::BlockingQueuedConnection);
        }
        // The check is over here, not once the main thread gets round to the thread's end:
        // a next check may start at once.
        checkRunning = false;
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // A check still waiting for the server when the program ends is stopped and waited for:
    // left running, it would use the network and TLS libraries after they are torn down.
    // Events are handled meanwhile, so its last hand-over to this thread cannot block it.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, thread, [thread] {
        thread->requestInterruption();
        while (!thread->wait(QDeadlineTimer(20))) QCoreApplication::processEvents();
    });
    thread->start();
    return true;
}

bool UpdateCheckRunning() { return checkRunning; }

}  // namespace core
