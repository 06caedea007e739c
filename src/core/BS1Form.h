#pragma once
// The main window: a small strip at the top of the screen with the main menu, the toolbar
// and the company name. It owns the program's company connection (through the Session),
// opens every module and writes the settings back when the program ends.

#include <QMainWindow>
#include <QMap>
#include <QStringList>

#include <functional>

#include "core/ModuleOpener.h"
#include "core/SharedRoutines.h"
#include "core/Version.h"
#include "platform/services/FileVersion.h"

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QToolButton;

namespace services { class IniFile; }

class TfrmBS1 : public QMainWindow {
    Q_OBJECT
public:
    // FormCreate: reads the settings (the first of `arguments` names the database to open in
    // place of the stored one), builds the menu and toolbar and places the window.
    explicit TfrmBS1(const QStringList& arguments = {}, QWidget* parent = nullptr);
    ~TfrmBS1() override;

    static TfrmBS1* instance();   // frmBS1

    static long double RoundIt(long double work) { return core::RoundIt(work); }

    // Company connection.
    // Switching to a company: closes the open one (a window that refuses to close stops the
    // switch with a message, leaving the open company and its menus as they were), connects,
    // logs in and sets the Data menu and toolbar accordingly. True when the new one is open.
    bool openCompany(const QString& name, const QString& path);
    // Checks the open file in the background and tells the user when it is damaged.
    void startIntegrityCheck();
    bool ConnectToDatabase(const QString& strCompanyName, const QString& strDatabase);
    void CloseCurrentDatabase();
    bool SecurityLogin();
    // Starts the background check for a newer version; an offer is put to the user.
    void CheckVersionUpdate(const services::TFileVersion& version);
    void DatabaseOptionsEnabled(bool boolEnable);
    bool databaseOptionsEnabled() const { return databaseOptions_; }
    // Menu entries and toolbar buttons whose module window is not registered are switched off;
    // entries the delivered menu hides are shown when the program contains what they open.
    void disableMissingModules();
    void LoadCompaniesToMenu();

    // Shared helpers.
    bool SecurityCheck(const QString& strForm, const QString& strFormTitle);
    bool SecurityAccessible();

    // Menu and toolbar.
    void ShowToolbarGroup();
    void SetupToolbar();
    // Text mode: the chosen group's buttons side by side, each with its caption's room.
    void placeGroupButtons();
    QAction* action(const QString& name) const;
    QToolButton* button(const QString& name) const;
    QComboBox* systemBox() const { return cboSystem; }
    QMenu* companiesMenu() const { return mnuCompanies; }
    QList<QAction*> companyMenuItems() const { return mnuCompanyMenuItems; }
    // Runs a menu handler by its name ("mnuJVsClick"); false when nothing was opened.
    bool runHandler(const QString& handler);

    QString strSystem;
    bool QuickReportA4 = false;
    // True when there is a default printer (the built-in PDF printer counts); never throws.
    static bool PrinterDefined();
    // The running main window's QuickReportA4; false without one.
    static bool quickReportA4();
    QString versionText() const;
    // The program's own version (the build's), shown in the caption and compared with offers.
    services::TFileVersion FVersion{ZUVO_VERSION_MAJOR, ZUVO_VERSION_MINOR, ZUVO_VERSION_RELEASE,
                                    ZUVO_VERSION_BUILD};

    // Steps that later parts of the program plug in: the login dialog (true with the typed
    // user and password accepted), the welcome dialog (false = cancelled), the new-company
    // wizard, the company picker and the change-password dialog.
    std::function<bool(QString& userName)> loginStep;
    std::function<bool()> welcomeStep;
    std::function<void(const QString& companyName)> newCompanyStep;
    std::function<void()> selectCompanyStep;
    std::function<void()> changePasswordStep;
    // The Fungsi menu's company database entries: a new company, the register manager, the
    // backup and its options.
    std::function<void()> newDatabaseStep;
    std::function<void()> organizeCompaniesStep;
    std::function<void()> backupStep;
    std::function<void()> backupOptionsStep;
    // Hides and frees the start-up picture; run once the main window shows.
    std::function<void()> splashStep;

    // tblCompany.Refresh: reads the company record again and shows its name.
    void refreshCompanyRecord();

    services::IniFile& settings() const;

public slots:
    void mnuSelectCompany();

    // Showing for the first time runs the start-up (FormShow) once the window is on screen.
    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormShow();
    void buildMenu();
    void buildToolbar();
    void readSettings(const QStringList& arguments);
    void applyClientHeight();
    void onMenuTriggered(const QString& name);
    void btnReportsClick();
    void showAbout();
    bool connectAndLogin(const QString& name, const QString& path);

    void showBuiltModules();
    void enableReportsButton();

    QMap<QString, QAction*> actions_;
    // Each menu's entries as defined, beside the actions made for them.
    std::vector<std::pair<const std::vector<core::MenuItemDef>*, QList<QAction*>>> menuGroups_;
    bool databaseOptions_ = false;
    QMap<QString, QToolButton*> buttons_;
    QList<QAction*> mnuCompanyMenuItems;
    QMenu* mnuCompanies = nullptr;
    QWidget* panelToolbar = nullptr;
    QFrame* lineToolbar = nullptr;
    QLabel* panelCompanyName = nullptr;
    QComboBox* cboSystem = nullptr;
    core::ModuleOpener opener_;
    std::unique_ptr<services::IniFile> ini_;
    bool shown_ = false;
    bool closeHandlerDetached_ = false;
};
