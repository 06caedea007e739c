#include "platform/db/Diagnostics.h"

#include <QtGlobal>

#include <exception>
#include <mutex>

namespace diag {

namespace {

std::mutex& writerLock()
{
    static std::mutex m;
    return m;
}

LogWriter& writer()
{
    static LogWriter w;
    return w;
}

// The file's name from the build path: enough to find it, without the machine's folders.
QString place(const char* file, int line)
{
    QString path = QString::fromUtf8(file);
    const qsizetype src = path.lastIndexOf(QLatin1String("src/"));
    if (src >= 0) path = path.mid(src + 4);
    return path + QLatin1Char(':') + QString::number(line);
}

}  // namespace

void setLogWriter(LogWriter w)
{
    std::lock_guard<std::mutex> lock(writerLock());
    writer() = std::move(w);
}

void writeLog(const QString& line)
{
    LogWriter w;
    {
        std::lock_guard<std::mutex> lock(writerLock());
        w = writer();
    }
    if (w) {
        try {
            w(line);
            return;
        } catch (const std::exception& e) {
            // The log itself failed: the line still reaches the warning output, with why.
            qWarning("%s (log not written: %s)", qUtf8Printable(line), e.what());
            return;
        } catch (...) {
            qWarning("%s (log not written)", qUtf8Printable(line));
            return;
        }
    }
    qWarning("%s", qUtf8Printable(line));
}

void programError(const char* file, int line, const std::string& text)
{
    const QString entry = place(file, line) + QStringLiteral(": ") + QString::fromStdString(text);
    writeLog(entry);
    throw ProgramError(entry.toStdString());
}

void logSwallowed(const char* file, int line, const char* where)
{
    QString what = QStringLiteral("unknown exception");
    try {
        if (const std::exception_ptr current = std::current_exception()) std::rethrow_exception(current);
    } catch (const std::exception& e) {
        what = QString::fromUtf8(e.what());
    } catch (...) {
        // Not a std::exception: logged below as an unknown one.
    }
    writeLog(place(file, line) + QStringLiteral(": ") + what + QStringLiteral(" swallowed (") +
             QString::fromUtf8(where) + QLatin1Char(')'));
}

}  // namespace diag
