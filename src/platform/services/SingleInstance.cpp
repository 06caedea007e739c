#include "platform/services/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

namespace services {

static QString runtimeFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

SingleInstance::SingleInstance(const QString& name, const QString& folder)
    : path_((folder.isEmpty() ? runtimeFolder() : folder) + QLatin1Char('/') + name + QStringLiteral(".lock")),
      lock_(std::make_unique<QLockFile>(path_))
{
    // A running copy holds its lock however long it runs: only a lock whose process is gone
    // counts as stale, never one that is merely old.
    lock_->setStaleLockTime(0);
    first_ = lock_->tryLock(0);
}

SingleInstance::~SingleInstance() = default;   // QLockFile removes the lock it holds

}  // namespace services
