#pragma once
// One running copy per user: the first copy holds a lock file in the user's runtime folder
// for as long as it runs; a later copy finds the lock taken and ends without a word. A copy
// that crashed leaves a lock that the next start recognises as stale and takes over.

#include <QLockFile>
#include <QString>

#include <memory>

namespace services {

class SingleInstance {
public:
    // `folder` empty: the user's runtime folder (the temporary folder when there is none).
    explicit SingleInstance(const QString& name = QStringLiteral("zuvoInventori"), const QString& folder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this copy holds the lock, i.e. it is the only one running.
    bool isFirst() const { return first_; }
    QString lockPath() const { return path_; }

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
    bool first_ = false;
};

}  // namespace services
