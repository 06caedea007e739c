#pragma once
// Opening a document or address with the program the desktop associates with it.

#include <QString>
#include <QStringList>

namespace services {

class Shell {
public:
    virtual ~Shell() = default;
    virtual bool openDocument(const QString& pathOrUrl) = 0;

    static Shell& instance();
    static void setInstance(Shell* shell);   // nullptr restores the desktop's
};

class DesktopShell : public Shell {
public:
    bool openDocument(const QString& pathOrUrl) override;
};

// Test double: records what would have been opened.
class RecordingShell : public Shell {
public:
    RecordingShell() { Shell::setInstance(this); }
    ~RecordingShell() override { Shell::setInstance(nullptr); }
    bool openDocument(const QString& pathOrUrl) override
    {
        opened << pathOrUrl;
        return true;
    }
    QStringList opened;
};

}  // namespace services
