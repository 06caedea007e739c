/*
 * The program's main window builds its menu and toolbar from the core definition tables and
 * restores its choices from the ini file. It opens a company, logs the user in, and then enables
 * or disables everything that depends on the company. Menu actions are dispatched by object name:
 * built-in items run the optional step callbacks (skipped when unset), and all other names resolve
 * through runHandler to a module entry opened by opener_, which checks the user's rights first.
 * The window's one instance is reachable through instance(). Its first show triggers the module
 * checks and FormShow, and closeEvent decides in a fixed order whether the program may end.
 */
#include "core/BS1Form.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QThreadPool>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

#include "core/MainMenu.h"
#include "core/Security.h"
#include "core/Session.h"
#include "core/SharedRoutines.h"
#include "core/UpdateCheck.h"
#include "core/UpdateForm.h"
#include "core/Version.h"
#include "platform/db/Diagnostics.h"
#include "platform/report/PreviewForm.h"
#include "platform/services/AppPaths.h"
#include "platform/db/Clock.h"
#include "platform/services/IniFile.h"
#include "platform/services/PrinterService.h"
#include "platform/services/Prompter.h"
#include "platform/services/Shell.h"
#include "platform/ui/Formats.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenScale.h"
#include "platform/ui/WindowRegistry.h"

namespace {

// Set by the constructor and cleared by the destructor; instance() and quickReportA4() read it.
TfrmBS1* mainWindow = nullptr;

const QString General = QStringLiteral("General");
const QString Companies = QStringLiteral("Companies");
const QString SampleData = QStringLiteral("Sample Data");
// The marker stored as the data of the sixth company entry, which mnuSelectCompany checks for.
const QString Others = QStringLiteral("Lainnya...");

QString handlerOf(const QString& actionName)
{
    return QString::fromStdString(core::menuHandler(actionName.toStdString()));
}

QStyle::StandardPixmap glyphOf(int i)
{
    static const QStyle::StandardPixmap glyphs[] = {
        QStyle::SP_FileDialogDetailedView, QStyle::SP_FileIcon, QStyle::SP_FileDialogInfoView,
        QStyle::SP_FileDialogContentsView, QStyle::SP_DirHomeIcon, QStyle::SP_FileIcon, QStyle::SP_DialogApplyButton,
        QStyle::SP_DirIcon, QStyle::SP_FileIcon, QStyle::SP_DialogApplyButton, QStyle::SP_DriveHDIcon,
        QStyle::SP_FileDialogListView, QStyle::SP_BrowserReload, QStyle::SP_FileDialogDetailedView,
        QStyle::SP_DriveHDIcon, QStyle::SP_ArrowDown, QStyle::SP_ArrowBack, QStyle::SP_ArrowForward,
        QStyle::SP_ArrowBack, QStyle::SP_ArrowDown, QStyle::SP_FileDialogNewFolder, QStyle::SP_FileDialogNewFolder,
        QStyle::SP_FileDialogNewFolder,
    };
    // Glyphs are chosen by the button's position in the table and wrap around with the modulo if
    // there are more buttons than the 23 glyphs.
    return glyphs[i % (sizeof glyphs / sizeof glyphs[0])];
}

}  // namespace

TfrmBS1* TfrmBS1::instance() { return mainWindow; }

// The flags leave out a maximize button; the window's width and height are fixed later anyway.
TfrmBS1::TfrmBS1(const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      opener_([this](const QString& right, const QString& title) { return SecurityCheck(right, title); })
{
    // Set first, so that anything that runs during construction already finds the window through
    // instance().
    mainWindow = this;
    setObjectName(QStringLiteral("frmBS1"));
    setFont(QApplication::font());
    setWindowTitle(QApplication::applicationName());
    // The settings file must be open before readSettings and the menu handlers use settings().
    ini_ = std::make_unique<services::IniFile>(services::AppPaths::settingsFile());
    ui::WindowRegistry::instance().add(this, objectName(), ui::Lifetime::Independent);

    // Dates are typed with two-digit years everywhere: the century window decides.
    ui::setTypedDateParser([](const QString& text) {
        try {
            // Two-digit years are resolved against today's date, and text that cannot be converted
            // gives an invalid QDate.
            return core::Date2000(text, db::Clock::instance().today());
        } catch (const core::DateConvertError&) {
            return QDate();
        }
    });

    // The order matters: readSettings needs the menu's actions and cboSystem, and
    // LoadCompaniesToMenu needs the mnuCompanies submenu that buildMenu records.
    buildMenu();
    buildToolbar();
    readSettings(arguments);
    LoadCompaniesToMenu();

    // The screen scale is measured before any scaled size is used below.
    ui::SystemScreenScale::system().measure(this);
    move(0, 0);
    resize(ui::ScreenScale::instance().trunc(545), height());
    SetupToolbar();
    // The client height depends on the toolbar panel's height, which SetupToolbar has just fixed.
    applyClientHeight();

    // The printer's paper decides the reports' page; any printer error leaves it off.
    try {
        const services::PrinterService& printers = services::PrinterService::instance();
        // A4 is chosen only when a default printer exists and its paper is A4.
        QuickReportA4 = printers.hasDefaultPrinter() && printers.defaultPaperIsA4();
    } catch (...) {
        ZUVO_LOG_SWALLOWED("reading the default printer's paper");
        QuickReportA4 = false;
    }
    // This replaces the plain application title set earlier with the name and version text.
    setWindowTitle("zuvoInvoice [" + versionText() + "]");
}

// Returns false while no main window exists.
bool TfrmBS1::quickReportA4() { return mainWindow && mainWindow->QuickReportA4; }

bool TfrmBS1::PrinterDefined()
{
    try {
        return services::PrinterService::instance().hasDefaultPrinter();
    } catch (...) {
        ZUVO_LOG_SWALLOWED("looking for a default printer");
        return false;
    }
}

TfrmBS1::~TfrmBS1()
{
    // The pointer is cleared only if it still refers to this window.
    if (mainWindow == this) mainWindow = nullptr;
}

QString TfrmBS1::versionText() const
{
    return FVersion.ToString();
}

services::IniFile& TfrmBS1::settings() const { return *ini_; }

// ---------------------------------------------------------------------------------------
// Menu and toolbar

void TfrmBS1::buildMenu()
{
    // Visibility follows the program's modules (showBuiltModules), once they have registered.
    std::function<QAction*(QMenu*, const core::MenuItemDef&)> add = [&](QMenu* parent, const core::MenuItemDef& d) {
        const QString name = QString::fromLatin1(d.name);
        if (QLatin1String(d.caption) == QLatin1String("-")) {
            QAction* sep = parent->addSeparator();
            sep->setObjectName(name);
            return sep;
        }
        if (!d.children.empty()) {
            QMenu* sub = parent->addMenu(QString::fromUtf8(d.caption));
            sub->setObjectName(name);
            sub->menuAction()->setObjectName(name);
            actions_.insert(name, sub->menuAction());
            // The companies submenu is kept so that LoadCompaniesToMenu can refill it.
            if (name == QLatin1String("mnuCompanies")) mnuCompanies = sub;
            QList<QAction*> children;
            for (const auto& c : d.children) children << add(sub, c);
            menuGroups_.emplace_back(&d.children, children);
            return sub->menuAction();
        }
        QAction* a = parent->addAction(QString::fromUtf8(d.caption));
        a->setObjectName(name);
        a->setCheckable(d.checkable);
        a->setChecked(d.checked);
        actions_.insert(name, a);
        // The action name is captured, so onMenuTriggered can dispatch on it.
        connect(a, &QAction::triggered, this, [this, name] { onMenuTriggered(name); });
        return a;
    };
    QList<QAction*> tops;
    for (const auto& top : core::mainMenuDefinition()) {
        QMenu* m = menuBar()->addMenu(QString::fromUtf8(top.caption));
        m->setObjectName(QString::fromLatin1(top.name));
        m->menuAction()->setObjectName(QString::fromLatin1(top.name));
        actions_.insert(QString::fromLatin1(top.name), m->menuAction());
        tops << m->menuAction();
        QList<QAction*> children;
        for (const auto& c : top.children) children << add(m, c);
        menuGroups_.emplace_back(&top.children, children);
    }
    // The top-level menus form a group of their own, so that whole menus can be hidden as well.
    menuGroups_.emplace_back(&core::mainMenuDefinition(), tops);
    showBuiltModules();
}

void TfrmBS1::showBuiltModules()
{
    for (const auto& [defs, actions] : menuGroups_) {
        const std::vector<bool> shown = core::shownInProgram(*defs);
        // shownInProgram gives one flag per definition, and the flags are paired by index with the
        // actions recorded in the same order, separators included.
        for (qsizetype i = 0; i < actions.size(); ++i) actions[i]->setVisible(shown[size_t(i)]);
    }
}

void TfrmBS1::buildToolbar()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    panelToolbar = new QWidget(central);
    panelToolbar->setObjectName(QStringLiteral("panelToolbar"));
    cboSystem = new QComboBox(panelToolbar);
    cboSystem->setObjectName(QStringLiteral("cboSystem"));
    cboSystem->setToolTip(QStringLiteral("Select toolbar"));
    // Every group of the toolbar table is offered: with only some of them, a group the list
    // does not hold (the default "Buku Besar" among them) would leave all 23 buttons showing
    // on top of one another.
    for (const auto& g : core::toolbarGroups()) cboSystem->addItem(QString::fromUtf8(g.group));
    // No group is selected until readSettings picks the saved one.
    cboSystem->setCurrentIndex(-1);
    // activated fires only on a user's choice, not on setCurrentIndex. The chosen text is cut to
    // 20 characters and saved on close.
    connect(cboSystem, &QComboBox::activated, this, [this] {
        ShowToolbarGroup();
        strSystem = cboSystem->currentText().left(20);
    });

    int i = 0;
    for (const auto& def : core::toolButtons()) {
        auto* b = new QToolButton(panelToolbar);
        b->setObjectName(QString::fromLatin1(def.name));
        b->setAutoRaise(true);
        b->setIcon(style()->standardIcon(glyphOf(i++)));
        const QString handler = QString::fromLatin1(def.handler);
        connect(b, &QToolButton::clicked, this, [this, handler] {
            // The reports button depends on the chosen group, so it is dispatched here rather than
            // through a fixed handler.
            if (handler == QLatin1String("btnReportsClick")) btnReportsClick();
            else runHandler(handler);
        });
        buttons_.insert(b->objectName(), b);
    }

    lineToolbar = new QFrame(central);
    lineToolbar->setFrameShape(QFrame::HLine);
    lineToolbar->setFrameShadow(QFrame::Sunken);

    panelCompanyName = new QLabel(central);
    panelCompanyName->setObjectName(QStringLiteral("panelCompanyName"));
    panelCompanyName->setAlignment(Qt::AlignCenter);
    QFont f = panelCompanyName->font();
    f.setBold(true);
    panelCompanyName->setFont(f);

    layout->addWidget(panelToolbar);
    layout->addWidget(lineToolbar);
    layout->addWidget(panelCompanyName);
    layout->addStretch();
    setCentralWidget(central);
}

// Returns null for an unknown name; QHash::value gives a default-constructed pointer.
QAction* TfrmBS1::action(const QString& name) const { return actions_.value(name); }
QToolButton* TfrmBS1::button(const QString& name) const { return buttons_.value(name); }

void TfrmBS1::ShowToolbarGroup()
{
    // Shows only the buttons listed for the chosen group. btnReports is never hidden, and text
    // that matches no group leaves visibility unchanged.
    const QString text = cboSystem->currentText();
    for (const auto& g : core::toolbarGroups()) {
        if (text != QLatin1String(g.group)) continue;
        for (const auto& def : core::toolButtons()) {
            const QString name = QString::fromLatin1(def.name);
            if (name == QLatin1String("btnReports")) continue;
            bool shown = false;
            for (const char* b : g.buttons) shown |= name == QLatin1String(b);
            buttons_[name]->setVisible(shown);
        }
        break;
    }
    // Placement and the reports button's state both depend on which buttons are now visible.
    placeGroupButtons();
    enableReportsButton();
}

void TfrmBS1::placeGroupButtons()
{
    // The designed places leave a hidden button's room empty and let a group's later buttons
    // run under "Laporan" or cut their captions: the chosen group's buttons stand side by side in
    // the group's order, each as wide as its caption needs, "Laporan" after them, and the window
    // is as wide as they are (icons only: never narrower than its designed width), so that no
    // button is lost beyond its edge.
    const bool textMode = action(QStringLiteral("mnuToolbarText"))->isChecked();
    const ui::ScreenScale& scale = ui::ScreenScale::instance();
    const QString text = cboSystem->currentText();
    for (const auto& g : core::toolbarGroups()) {
        if (text != QLatin1String(g.group)) continue;
        std::vector<const char*> order(g.buttons.begin(), g.buttons.end());
        order.push_back("btnReports");
        // The first button starts 4 past the combo box's right edge.
        int left = scale.round(4) + cboSystem->x() + cboSystem->width();
        for (const char* name : order) {
            QToolButton* b = buttons_[QString::fromLatin1(name)];
            int designed = b->width();
            for (const auto& def : core::toolButtons())
                if (QLatin1String(def.name) == QLatin1String(name))
                    designed = scale.round(textMode ? def.width : 26);
            // In text mode a button widens to its caption's size hint. For example, a designed
            // width of 60 widens to 75 if the caption needs 75.
            b->resize(textMode ? std::max(designed, b->sizeHint().width()) : designed, b->height());
            b->move(left, b->y());
            left += b->width();
        }
        // In icon mode at scale 1, a group of five buttons plus "Laporan" ends at 149 + 6*26 =
        // 305, so the window is 309 wide; a group that ends earlier is held at the minimum of 231.
        setFixedWidth(std::max(scale.round(4) + left, textMode ? 0 : scale.round(231)));
        return;
    }
}

void TfrmBS1::btnReportsClick()
{
    const QString text = cboSystem->currentText();
    for (const auto& g : core::toolbarGroups())
        if (text == QLatin1String(g.group)) {
            // Runs the reports handler of the chosen group; text that matches no group does
            // nothing.
            runHandler(QString::fromLatin1(g.reportsHandler));
            return;
        }
}

void TfrmBS1::SetupToolbar()
{
    // Updates stay off while every button is resized and moved, and are turned back on at the end.
    setUpdatesEnabled(false);
    const ui::ScreenScale& scale = ui::ScreenScale::instance();
    const bool textMode = action(QStringLiteral("mnuToolbarText"))->isChecked();
    const int top = scale.round(2);
    const int height = scale.round(26);
    panelToolbar->setFixedHeight(scale.round(30));
    cboSystem->setGeometry(scale.round(4), scale.round(4), scale.round(141), scale.round(22));

    for (const auto& def : core::toolButtons()) {
        QToolButton* b = buttons_[QString::fromLatin1(def.name)];
        const int width = textMode ? scale.round(def.width) : scale.round(26);
        b->setToolButtonStyle(textMode ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
        // In text mode the caption shows beside the icon; in icon mode the same hint moves to the
        // tooltip.
        b->setText(textMode ? QString::fromUtf8(def.hint) : QString());
        b->setToolTip(textMode ? QString() : QString::fromUtf8(def.hint));
        b->resize(width, height);
    }
    // Places in table order: a button placed after another comes later in the table.
    for (const auto& def : core::toolButtons()) {
        QToolButton* b = buttons_[QString::fromLatin1(def.name)];
        int left = 0;
        // The table's `after` field sets a button's left edge. Null starts after the combo box.
        // "@" uses the designed left. "=name" ends the button where the named button starts. A
        // plain name follows that button. A referenced button must come earlier in the table, so
        // that it has already been moved.
        if (!def.after) {
            left = scale.round(4) + cboSystem->x() + cboSystem->width();
        } else if (def.after[0] == '@') {
            left = scale.round(def.designedLeft);
        } else if (def.after[0] == '=') {
            left = buttons_[QString::fromLatin1(def.after + 1)]->x() - b->width();
        } else {
            const QToolButton* prev = buttons_[QString::fromLatin1(def.after)];
            left = prev->x() + prev->width();
        }
        b->move(left, top);
    }
    const QToolButton* reports = buttons_[QStringLiteral("btnReports")];
    const int clientWidth = textMode ? scale.round(4) + reports->x() + reports->width() : scale.round(231);
    setFixedWidth(clientWidth);
    // The group placement then overrides these positions and the window width for the visible
    // buttons.
    placeGroupButtons();
    setUpdatesEnabled(true);
}

void TfrmBS1::applyClientHeight()
{
    // When the company name is hidden, its panel height is 0 and adds nothing to the window.
    const bool showName = action(QStringLiteral("mnuCompanyName"))->isChecked();
    panelCompanyName->setVisible(showName);
    const int nameHeight = showName ? ui::ScreenScale::instance().trunc(20) : 0;
    panelCompanyName->setFixedHeight(nameHeight);
    const int client = panelToolbar->height() + lineToolbar->sizeHint().height() + nameHeight;
    // The height is fixed to the client part plus the menu bar.
    setFixedHeight(client + menuBar()->sizeHint().height());
}

bool TfrmBS1::runHandler(const QString& handler)
{
    // The handler name is looked up as a Latin-1 key; an unknown handler returns false.
    const core::ModuleEntryDef* e = core::moduleEntry(handler.toLatin1().constData());
    if (!e) return false;
    // True only when the opener returned a window.
    return opener_.open(*e) != nullptr;
}

void TfrmBS1::onMenuTriggered(const QString& name)
{
    if (name == QLatin1String("mnuExit")) {
        close();
    } else if (name == QLatin1String("mnuLogout")) {
        // The windows the user opened go with him: the next one starts from the menu, with his
        // own rights. A window kept open by its close question keeps the user logged in.
        try {
            // If any company window refuses to close, the registry throws and the logout stops
            // with the user still logged in.
            ui::WindowRegistry::instance().releaseCompanyWindows();
        } catch (const ui::WindowsStillOpen&) {
            return;
        }
        TfrmPreview::closeAll();
        // Options stay off until a new login succeeds.
        DatabaseOptionsEnabled(false);
        if (SecurityLogin()) DatabaseOptionsEnabled(true);
    } else if (name == QLatin1String("mnuChangePassword")) {
        if (changePasswordStep) changePasswordStep();
    } else if (name == QLatin1String("mnuNewCompany")) {
        if (newDatabaseStep) newDatabaseStep();
    } else if (name == QLatin1String("mnuOrganizeCompanies")) {
        if (organizeCompaniesStep) organizeCompaniesStep();
    } else if (name == QLatin1String("mnuBackup")) {
        // The copy holds the whole company: only a user who manages users and rights takes it.
        if (!SecurityCheck(QStringLiteral("Security"), QStringLiteral("Backup"))) return;
        if (backupStep) backupStep();
    } else if (name == QLatin1String("mnuBackupOptions")) {
        if (backupOptionsStep) backupOptionsStep();
    } else if (name == QLatin1String("mnuCompanyName")) {
        applyClientHeight();
        // Each view toggle is written to the ini file as soon as it changes.
        settings().writeBool(General, QStringLiteral("ViewCompanyName"), action(name)->isChecked());
    } else if (name == QLatin1String("mnuToolbarText")) {
        SetupToolbar();
        settings().writeBool(General, QStringLiteral("ToolbarText"), action(name)->isChecked());
    } else if (name == QLatin1String("mnuConfirmExit")) {
        settings().writeBool(General, QStringLiteral("ViewConfirmExit"), action(name)->isChecked());
    } else if (name == QLatin1String("mnuHelpTopics")) {
        const QString help = services::AppPaths::helpFile();
        // The help file opens in the system shell; if it is missing, its path is shown in native
        // form.
        if (QFile::exists(help)) services::Shell::instance().openDocument(help);
        else ui::showInformation(QStringLiteral("Berkas panduan tidak ditemukan:\n") + QDir::toNativeSeparators(help), this);
    } else if (name == QLatin1String("mnuAbout")) {
        showAbout();
    } else {
        // Every other name resolves to a module handler; names without one open nothing.
        runHandler(handlerOf(name));
    }
}

void TfrmBS1::showAbout()
{
    // The dialog lives on the stack and owns its labels and button, so all of them go when exec
    // returns.
    QDialog dlg(nullptr);
    dlg.setObjectName(QStringLiteral("frmAbout"));
    dlg.setWindowTitle("Tentang " + QApplication::applicationName());
    auto* layout = new QVBoxLayout(&dlg);
    auto* icon = new QLabel(&dlg);
    icon->setPixmap(windowIcon().pixmap(48, 48));
    auto* product = new QLabel(QApplication::applicationName(), &dlg);
    QFont f = product->font();
    f.setPointSizeF(f.pointSizeF() * 1.6);
    f.setBold(true);
    product->setFont(f);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addWidget(product, 0, Qt::AlignHCenter);
    layout->addWidget(new QLabel(QStringLiteral("Versi 2020.1"), &dlg), 0, Qt::AlignHCenter);
    layout->addWidget(new QLabel(QStringLiteral("Program akuntansi dan manajemen usaha"), &dlg), 0, Qt::AlignHCenter);
    layout->addWidget(new QLabel(QStringLiteral("untuk usaha dagang dan manufaktur kecil."), &dlg), 0, Qt::AlignHCenter);
    auto* close = new QPushButton(QStringLiteral("Tutup"), &dlg);
    connect(close, &QPushButton::clicked, &dlg, &QDialog::accept);
    layout->addWidget(close, 0, Qt::AlignHCenter);
    dlg.exec();
}

// ---------------------------------------------------------------------------------------
// Settings

void TfrmBS1::readSettings(const QStringList& arguments)
{
    services::IniFile& ini = settings();
    // Seeds the sample company entry when the ini file has none.
    if (ini.readString(Companies, SampleData).isEmpty())
        ini.writeString(Companies, SampleData, services::AppPaths::dataFolder() + QStringLiteral("/SampleData"));

    // Defaults when unset: the company name is shown, toolbar text is on, and the exit question is
    // off.
    action(QStringLiteral("mnuCompanyName"))->setChecked(ini.readBool(General, QStringLiteral("ViewCompanyName"), true));
    action(QStringLiteral("mnuToolbarText"))->setChecked(ini.readBool(General, QStringLiteral("ToolbarText"), true));
    action(QStringLiteral("mnuConfirmExit"))->setChecked(ini.readBool(General, QStringLiteral("ViewConfirmExit"), false));

    strSystem = ini.readString(General, QStringLiteral("System"), QStringLiteral("Buku Besar")).left(20);
    // MatchFixedString compares without regard to case. An unknown saved group falls back to "Buku
    // Besar".
    int group = cboSystem->findText(strSystem, Qt::MatchFixedString);
    if (group < 0) group = cboSystem->findText(QStringLiteral("Buku Besar"));
    cboSystem->setCurrentIndex(group);
    ShowToolbarGroup();

    // A command-line argument takes precedence over the database remembered from the last run.
    core::Session::current().currentDatabasePath =
        arguments.isEmpty() ? ini.readString(General, QStringLiteral("Database")) : arguments.constFirst();
}

void TfrmBS1::LoadCompaniesToMenu()
{
    for (QAction* a : std::as_const(mnuCompanyMenuItems)) {
        // deleteLater postpones deletion to the event loop, so an entry that triggered this refill
        // is not deleted while it is still being handled.
        mnuCompanies->removeAction(a);
        a->deleteLater();
    }
    mnuCompanyMenuItems.clear();
    QStringList names = settings().readSection(Companies);
    names.sort(Qt::CaseInsensitive);
    // Sorted names, at most five of them, plus "Lainnya..." as a sixth entry when there are six or
    // more names. With seven names the menu shows the first five and "Lainnya..."; with exactly
    // six, the sixth company is reachable only through "Lainnya...".
    for (int j = 0; j <= 5 && j < names.size(); ++j) {
        const QString name = j < 5 ? names[j] : Others;
        auto* a = new QAction(j < 5 ? name : QStringLiteral("&Lainnya..."), this);
        a->setData(name);
        connect(a, &QAction::triggered, this, &TfrmBS1::mnuSelectCompany);
        mnuCompanies->addAction(a);
        mnuCompanyMenuItems << a;
    }
}

// ---------------------------------------------------------------------------------------
// Company connection

bool TfrmBS1::ConnectToDatabase(const QString&, const QString& strDatabase)
{
    core::Session& s = core::Session::current();
    // Closing may throw WindowsStillOpen when a company window refuses, before anything is
    // disconnected.
    if (s.connected()) CloseCurrentDatabase();
    QString refusal;
    const bool ok = s.connectTo(strDatabase, &refusal);
    // A refusal message is shown whether or not the connection succeeded.
    if (!refusal.isEmpty()) ui::showError(refusal);
    panelCompanyName->setText(ok ? s.company().text(QStringLiteral("CompanyName")) : QString());
    // After an unclean shutdown the file is checked in the background.
    if (ok && s.uncleanShutdown()) startIntegrityCheck();
    return ok;
}

void TfrmBS1::startIntegrityCheck()
{
    const QString path = core::Session::current().currentDatabasePath;
    if (path.isEmpty()) return;
    // On a connection of its own: the check reads the whole file and grows with it.
    QPointer<TfrmBS1> self(this);
    // quickCheck runs on a pool thread with its own path copy. Any finding is posted back to the
    // application object's thread, and the QPointer there stops the message if the window has
    // since been destroyed.
    QThreadPool::globalInstance()->start([path, self] {
        const std::string found = db::quickCheck(path.toStdString());
        // An empty result means the check found nothing, and nothing is shown.
        if (found.empty()) return;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [path, self, found] {
                if (!self) return;
                ui::showError(QString::fromUtf8(
                    db::DbError::refusal(db::DbErrorKind::Corrupt, path.toStdString(), found).what()));
            },
            Qt::QueuedConnection);
    });
}

bool TfrmBS1::openCompany(const QString& name, const QString& path)
{
    try {
        if (core::Session::current().connected()) CloseCurrentDatabase();
    } catch (const ui::WindowsStillOpen& e) {
        ui::showError(QString::fromUtf8(e.what()));
        return false;
    }
    try {
        // On a plain false, connectAndLogin has already turned the options off; an exception is
        // shown and turns them off here.
        if (!connectAndLogin(name, path)) return false;
    } catch (const std::exception& e) {
        ui::showError(QString::fromUtf8(e.what()));
        DatabaseOptionsEnabled(false);
        return false;
    }
    DatabaseOptionsEnabled(true);
    return true;
}

void TfrmBS1::refreshCompanyRecord()
{
    core::Session& s = core::Session::current();
    if (!s.connected()) return;
    // Reloads the company record from the open database and shows its possibly changed name.
    s.company().load(*s.database());
    panelCompanyName->setText(s.company().text(QStringLiteral("CompanyName")));
}

void TfrmBS1::CloseCurrentDatabase()
{
    // The windows are released first, so a refusal throws before previews close or the connection
    // drops.
    ui::WindowRegistry::instance().releaseCompanyWindows();
    // Previews show the closing company's data; they never refuse.
    TfrmPreview::closeAll();
    core::Session::current().disconnect();
    panelCompanyName->clear();
}

bool TfrmBS1::SecurityLogin()
{
    core::Session& s = core::Session::current();
    // Without users, security is off and the login succeeds with no user name.
    if (!s.hasUsers()) {
        s.boolSecurityOn = false;
        s.strUserName.clear();
        // Without users there is nobody to log out or to change a password for.
        action(QStringLiteral("mnuLogout"))->setEnabled(false);
        action(QStringLiteral("mnuChangePassword"))->setEnabled(false);
        return true;
    }
    s.boolSecurityOn = true;
    // The user name comes from USER, or else USERNAME, cut to 30 characters, and is handed to
    // loginStep. Without a loginStep the login fails.
    s.strUserName = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME")).left(30);
    if (!loginStep) return false;
    return loginStep(s.strUserName);
}

void TfrmBS1::DatabaseOptionsEnabled(bool boolEnable)
{
    // Enables or disables every entry of a menu, including those in its submenus.
    std::function<void(QMenu*)> walk = [&](QMenu* m) {
        for (QAction* a : m->actions()) {
            a->setEnabled(boolEnable);
            if (a->menu()) walk(a->menu());
        }
    };
    if (QMenu* data = menuBar()->findChild<QMenu*>(QStringLiteral("mnuMaster"))) walk(data);
    for (QToolButton* b : std::as_const(buttons_)) b->setEnabled(boolEnable);
    // Until someone logs in (after a logout, a failed login or with no company open) nothing
    // of the company is reachable: only logging in, choosing a company and leaving are.
    if (QMenu* documents = menuBar()->findChild<QMenu*>(QStringLiteral("mnuTransaksi"))) walk(documents);
    for (const char* entry : {"mnuSecurity", "mnuYourCompany", "mnuInputAP", "mnuInputAR", "mnuInputBalance",
                              "mnuInputStock", "mnuBackupOptions", "mnuBackup"})
        action(QString::fromLatin1(entry))->setEnabled(boolEnable);
    // Logging out, in again and changing a password need users to be who.
    const core::Session& s = core::Session::current();
    // Logout stays enabled whenever a connected company has users, even with the options off, so
    // that someone can log in again; changing a password also needs the options on.
    const bool users = s.connected() && s.hasUsers();
    action(QStringLiteral("mnuLogout"))->setEnabled(users);
    action(QStringLiteral("mnuChangePassword"))->setEnabled(boolEnable && users);
    // Remembered for enableReportsButton, which runs later when the group changes.
    databaseOptions_ = boolEnable;
    // Enabling everything above would re-enable entries whose modules are absent, so those are
    // turned off again here.
    disableMissingModules();
}

void TfrmBS1::disableMissingModules()
{
    const auto missing = [](const QString& handler) {
        const core::ModuleEntryDef* e = core::moduleEntry(handler.toLatin1().constData());
        // Only a known entry whose module is unavailable counts as missing; names without an entry
        // are left as they are.
        return e && !core::ModuleOpener::available(*e);
    };
    std::function<void(QMenu*)> walk = [&](QMenu* m) {
        for (QAction* a : m->actions()) {
            // Only leaf actions with a name are tested; submenus are walked into.
            if (a->menu()) walk(a->menu());
            else if (!a->objectName().isEmpty() && missing(handlerOf(a->objectName()))) a->setEnabled(false);
        }
    };
    for (QAction* top : menuBar()->actions())
        if (top->menu()) walk(top->menu());
    for (const auto& def : core::toolButtons()) {
        QString handler = QString::fromLatin1(def.handler);
        if (handler == QLatin1String("btnReportsClick")) continue;   // follows the group
        if (missing(handler)) buttons_[QString::fromLatin1(def.name)]->setEnabled(false);
    }
    enableReportsButton();
    // Visibility is reapplied as well, for modules that registered later.
    showBuiltModules();
}

void TfrmBS1::enableReportsButton()
{
    // "Laporan" opens the chosen group's report window: off while there is none to open.
    bool available = false;
    const QString text = cboSystem->currentText();
    for (const auto& g : core::toolbarGroups())
        if (text == QLatin1String(g.group)) {
            const core::ModuleEntryDef* e = core::moduleEntry(g.reportsHandler);
            available = e && core::ModuleOpener::available(*e);
            break;
        }
    // The button is enabled only with the company options on and a report window available for the
    // chosen group.
    buttons_[QStringLiteral("btnReports")]->setEnabled(databaseOptions_ && available);
}

bool TfrmBS1::SecurityCheck(const QString& strForm, const QString& strFormTitle)
{
    return core::SecurityCheck(core::Session::current(), strForm, strFormTitle);
}

bool TfrmBS1::SecurityAccessible() { return core::SecurityAccessible(core::Session::current()); }

bool TfrmBS1::connectAndLogin(const QString& name, const QString& path)
{
    // The login is not tried if the connection fails, and either failure turns the options off.
    if (!ConnectToDatabase(name, path) || !SecurityLogin()) {
        DatabaseOptionsEnabled(false);
        return false;
    }
    return true;
}

void TfrmBS1::mnuSelectCompany()
{
    auto* a = qobject_cast<QAction*>(sender());
    if (!a) return;
    const QString name = a->data().toString();
    if (name == Others) {
        // The company list's "Lainnya..." entry opens the selection step instead of a company.
        if (selectCompanyStep) selectCompanyStep();
        return;
    }
    // The path comes from the Companies section under the entry's name.
    const QString path = settings().readString(Companies, name);
    if (!openCompany(name, path)) return;
    // A database without a company record leads to the new-company step, given the entry's name.
    if (!core::Session::current().company().exists() && newCompanyStep) newCompanyStep(name);
}

// ---------------------------------------------------------------------------------------
// Showing and closing

void TfrmBS1::setVisible(bool visible)
{
    QMainWindow::setVisible(visible);
    // Only the first show runs the module checks and FormShow; later shows just show the window.
    if (!visible || shown_) return;
    shown_ = true;
    // The modules have registered their windows by now.
    disableMissingModules();
    FormShow();
}

void TfrmBS1::FormShow()
{
    // The main window is on screen: the picture goes before any dialog or message.
    if (splashStep) std::exchange(splashStep, nullptr)();
    core::Session& s = core::Session::current();
    if (!s.currentDatabasePath.isEmpty()) {
        // A failed open stops here, and no update check follows it.
        if (!openCompany(QString(), s.currentDatabasePath)) return;
        if (!s.company().exists() && newCompanyStep) newCompanyStep(QString());
        CheckVersionUpdate(FVersion);
        return;
    }
    if (welcomeStep && !welcomeStep()) {
        // Cancelling the welcome ends the program without a question and writes nothing.
        closeHandlerDetached_ = true;
        close();
        return;
    }
    // With no company open, only login, company choice and exit remain reachable.
    if (!s.connected()) DatabaseOptionsEnabled(false);
    CheckVersionUpdate(FVersion);
}

void TfrmBS1::CheckVersionUpdate(const services::TFileVersion& version)
{
    // Checks one description URL, taken from the update settings.
    const QStringList urls{core::UpdateSettings::read(settings()).descriptionUrl};
    const QString section = QStringLiteral("Main");
    // The callback asks the user only when a newer version is offered, and runs the update only on
    // Yes.
    core::CheckUpdate(urls, section, version, this, [this, urls, section](bool available, const services::TFileVersion& offered) {
        if (!available
            || !ui::askYesNo(QStringLiteral("Pembaharuan versi sudah tersedia: ") + offered.ToString() + QStringLiteral("\n")
                                 + QStringLiteral("Lakukan pembaharuan sekarang?"),
                             this))
            return;
        core::TUpdateInfo info;
        info.ExeNames = {QStringLiteral("zuvoInvoice.exe")};
        info.Urls = urls;
        info.Name = section;
        info.Description = QStringLiteral("Versi Update zuvoInvoice");
        core::RunUpdate(info);
    });
}

void TfrmBS1::closeEvent(QCloseEvent* event)
{
    // Ending the program halfway through an update would leave it half replaced.
    if (core::UpdateRunning()) {
        ui::showInformation(QStringLiteral("Pembaharuan program sedang berjalan; tunggu sampai selesai."), this);
        event->ignore();
        return;
    }
    if (closeHandlerDetached_) {
        event->accept();
        return;
    }
    if (QWidget* users = ui::WindowRegistry::instance().find(QStringLiteral("frmUsers"));
        users && users->isVisible() && !SecurityAccessible()) {
        event->ignore();
        return;
    }
    // The exit question is asked only when the confirm-exit option is checked.
    if (action(QStringLiteral("mnuConfirmExit"))->isChecked() &&
        !ui::askYesNo(QStringLiteral("Keluar dari Applikasi?"))) {
        event->ignore();
        return;
    }
    // Every module window, editor and preview closes first, each with its own question; one
    // refusal keeps the program running with all of them open.
    if (!ui::WindowRegistry::instance().closeAll()) {
        event->ignore();
        return;
    }
    TfrmPreview::closeAll();
    core::Session& s = core::Session::current();
    try {
        // Only a file that is really open is remembered; a refused one is not written back.
        if (s.connected() && !s.currentDatabasePath.isEmpty())
            settings().writeString(General, QStringLiteral("Database"), s.currentDatabasePath);
        settings().writeString(General, QStringLiteral("System"), strSystem);
    } catch (const services::IniError& e) {
        ui::showError(e.text());
    }
    // The session disconnects only after the database path and the toolbar group have been
    // written.
    s.disconnect();
    panelCompanyName->clear();
    event->accept();
}
