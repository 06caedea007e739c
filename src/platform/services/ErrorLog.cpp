#include "platform/services/ErrorLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include "platform/db/Clock.h"

namespace services {

namespace {

ErrorLog::Sleeper sleeper;

void pause()
{
    if (sleeper)
        sleeper(ErrorLog::pauseMs);
    else
        QThread::msleep(ErrorLog::pauseMs);
}

bool isLogOf(const QString& fileName, const QString& prefix)
{
    return fileName.startsWith(prefix, Qt::CaseInsensitive) && fileName.endsWith(QLatin1String(".log"), Qt::CaseInsensitive);
}

// Writes what is left of `bytes` from `done` on; a retry continues where a failure stopped,
// so no part of the line is written twice.
bool writeRest(QFile& file, const QByteArray& bytes, qint64& done)
{
    while (done < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

// Begins a new file named after the minute. A name already taken (a file begun earlier in
// the same minute, by this copy or another) gets the next sequence number, "_2", "_3", …:
// a new file is always new, never appended to an old one.
bool createNew(QFile& file, const QDir& dir, const QString& stamp)
{
    constexpr int maxSequence = 1000;
    for (int n = 1; n <= maxSequence; ++n) {
        const QString name = n == 1 ? stamp + QStringLiteral(".log") : QStringLiteral("%1_%2.log").arg(stamp).arg(n);
        file.setFileName(dir.filePath(name));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) return true;
        if (!file.exists()) return false;   // not taken, just not writable
    }
    return false;
}

}  // namespace

void ErrorLog::setSleeper(Sleeper s) { sleeper = std::move(s); }

void ErrorLog::writeLogFile(bool enabled, const QString& folder, int sizeLimitKb, double ageLimitDays,
                            const QString& prefix, const QString& text, bool withTimeStamp)
{
    if (!enabled) return;
    const QDateTime now = db::Clock::instance().now();
    const qint64 limit = qint64(sizeLimitKb) * 1024;
    const QDateTime oldest = now.addMSecs(-qint64(ageLimitDays * 24 * 60 * 60 * 1000));

    // The current file is the one written last: names carry no year and sort by day before
    // month, so only the time tells which is newest.
    const QDir dir(folder);
    QString candidate;
    QDateTime candidateTime;
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        if (!isLogOf(entry.fileName(), prefix)) continue;
        if (entry.size() < limit) {
            if (candidate.isEmpty() || entry.lastModified() >= candidateTime) {
                candidate = entry.filePath();
                candidateTime = entry.lastModified();
            }
        } else if (entry.lastModified() < oldest) {
            QFile::remove(entry.filePath());   // a file another program holds stays for the next entry
        }
    }

    QFile file;
    const QString stamp = prefix + QLatin1Char('_') + now.toString(QStringLiteral("ddMMHHmm"));
    bool opened = false;
    for (int attempt = 0; attempt < tries && !opened; ++attempt) {
        if (candidate.isEmpty()) {
            opened = createNew(file, dir, stamp);
        } else {
            file.setFileName(candidate);
            opened = file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
        }
        if (!opened) pause();
    }
    if (!opened)
        throw LogError(QStringLiteral("File log '%1' tidak dapat dibuka: %2").arg(file.fileName(), file.errorString()).toStdString());

    const QString line =
        withTimeStamp ? now.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral(" - ") + text : text;
    const QByteArray bytes = line.toUtf8() + "\r\n";
    qint64 done = 0;
    for (int attempt = 0; attempt < tries; ++attempt) {
        if (writeRest(file, bytes, done)) break;
        pause();
    }
    file.close();
}

}  // namespace services
