#pragma once
// Opening a document or address with the program the desktop associates with it.

#include <QString>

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

}  // namespace services
