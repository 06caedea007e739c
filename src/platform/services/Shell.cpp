/*
 * Opens a path or address through Qt's desktop services, behind a shell that setInstance can
 * replace.
 */
#include "platform/services/Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace services {

static DesktopShell desktopShell;
static Shell* current = &desktopShell;

Shell& Shell::instance() { return *current; }
void Shell::setInstance(Shell* shell) { current = shell ? shell : &desktopShell; }

bool DesktopShell::openDocument(const QString& pathOrUrl)
{
    // An existing path, even a relative one, becomes an absolute file URL; anything else is parsed
    // as an address as given.
    const QUrl url = QFileInfo::exists(pathOrUrl) ? QUrl::fromLocalFile(QFileInfo(pathOrUrl).absoluteFilePath())
                                                  : QUrl(pathOrUrl);
    return QDesktopServices::openUrl(url);
}

}  // namespace services
