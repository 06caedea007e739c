#pragma once
// Where the program keeps its files. "Beside the executable" is the program's folder when
// that folder is writable (a portable copy); an installed program, whose folder is not
// writable, keeps its settings in the user's config folder and its logs and sample data in
// the user's data folder. Files shipped with the program (reports, help) are read beside the
// executable, else from the system's data folders.

#include <QString>

namespace services {

class AppPaths {
public:
    // The running executable's folder.
    static QString programFolder();
    // Where the settings file lives.
    static QString configFolder();
    // Where the program writes its own files (the log folder, the sample company).
    static QString dataFolder();

    static QString settingsFile();    // zuvoInvoice.ini
    static QString logFolder();       // Log
    static QString reportsFolder();   // Reports
    static QString helpFile();        // zuvoInvoice.pdf

    // Tests: put every path below one folder (config, data and shipped files alike).
    // An empty folder restores the normal rule.
    static void setBaseFolder(const QString& folder);
    // Tests: pretend the executable lives in `folder`, so the writable rule can be shown.
    // An empty folder restores the real one.
    static void setProgramFolder(const QString& folder);

private:
    static QString shippedPath(const QString& name);
};

}  // namespace services
