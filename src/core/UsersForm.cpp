/*
 * Defines the table of user rights and the windows that edit them, and plugs login and password
 * change into the main window. rightsTabs drives buildRightsTabs, which makes one tab per entry
 * and one check box per right, each bound to the Users column of the same name; newUserRights
 * gives a new record its false values. The users list opens TfrmUser as its editor. The editor
 * keeps the password box unbound and turns a typed or reset password into an argon2id hash only
 * when the record is posted or reset. The list window refuses to close while SecurityAccessible is
 * false for the current session.
 */
#include "core/UsersForm.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <string_view>

#include "core/BS1Form.h"
#include "core/FelqUtils.h"
#include "core/LoginForm.h"
#include "core/MainMenu.h"
#include "core/Security.h"
#include "core/Session.h"
#include "core/UbahPasswordForm.h"
#include "core/UserAccounts.h"
#include "platform/services/Prompter.h"
#include "platform/ui/Binders.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenScale.h"
#include "platform/ui/WindowRegistry.h"

namespace core {

// Each tab gives its caption, whether its design shows it, and its boxes as caption, Users column
// and shown-by-design flag. The column name also names the check box as "chk" plus the right. The
// order here is the tab order and the index selectAllButton takes.
const std::vector<RightsTab>& rightsTabs()
{
    static const std::vector<RightsTab> tabs = {
        {"Data",
         true,
         {{"Perusahaan", "YourCompany", true},
          {"Mata Uang", "Currencies", false},
          {"Hak Akses", "Security", false},
          {"Item", "Items", true},
          {"Tipe Item", "ItemTypes", true},
          {"Daftar Harga", "PriceLists", true},
          {"Harga", "Prices", true},
          {"Kurir", "Carriers", true},
          {"Staff", "Salesmen", true}}},
        {"Hutang",
         false,
         {{"Supplier", "Vendors", true},
          {"Invoice/Hutang", "APInvoices", true},
          {"Pembayaran", "APCheques", true},
          {"Laporan", "APReports", true},
          {"Tipe Supplier", "VendorTypes", true}}},
        {"Piutang",
         true,
         {{"Konsumen", "Customers", true},
          {"Invoice/Piutang", "ARInvoices", true},
          {"Pembayaran", "ARPayments", true},
          {"Laporan", "ARReports", true},
          {"Tipe Konsumen", "CustomerTypes", true},
          {"Pajak", "Taxes", true}}},
        {"Buku Besar",
         false,
         {{"Akun Perkiraan", "GLAccounts", true},
          {"Jurnal Umum", "JVs", true},
          {"Anggaran", "GLBudget", true},
          {"Laporan", "GLReports", true},
          {"Total", "GLBalances", true},
          {"Histori", "GLHistory", true}}},
        {"Inventori",
         false,
         {{"Hitung Fisik", "PhysicalCount", false},
          {"Penyesuaian", "InvAdjustments", false},
          {"Laporan", "InvReports", true},
          {"Gudang", "Warehouses", false},
          {"Total Inventori", "InvTotals", false},
          {"Histori", "InvHistory", false}}},
        {"Pembelian",
         false,
         {{"Order Pembelian", "PurchaseOrders", false},
          {"Penerimaan", "InvReceipts", true},
          {"Laporan", "POReports", true},
          {"Item Supplier", "VendorItems", true}}},
        {"Produksi",
         false,
         {{"Order Produksi", "MfgOrders", false},
          {"Penerimaan", "MfgReceipts", true},
          {"Laporan", "MfgReports", true},
          {"Sumber Daya", "Resources", true}}},
        {"Penjualan",
         true,
         {{"Order Penjualan", "SalesOrders", false},
          {"Pengiriman", "Shipments", true},
          {"Retur", "SORetur", true},
          {"Laporan", "SOReports", true}}},
        {"Bank/Kas",
         true,
         {{"Bank/Kas", "Banks", true},
          {"Buku Tabungan", "BankBook", true},
          {"Rekonsil Bank", "BankRec", false},
          {"Bank/Kas Keluar", "BankOut", true},
          {"Bank/Kas Masuk", "BankIn", true},
          {"Transfer Bank/Kas", "BankTransfer", false}}},
        {"Analisis Penjualan",
         false,
         {{"Histori Penjualan", "SalesHistory", true}, {"Laporan Penjualan", "SalesReports", true}}},
    };
    return tabs;
}

// Applied only by the editor's onNewRecord handler; rights missing from this list are left unset
// on a new record.
const std::vector<const char*>& newUserRights()
{
    static const std::vector<const char*> rights = {
        "YourCompany", "Banks",         "BankBook",      "BankRec",      "Currencies",     "Security",
        "Vendors",     "APInvoices",    "APCheques",     "APReports",    "VendorTypes",    "Customers",
        "ARInvoices",  "ARPayments",    "ARReports",     "Salesmen",     "CustomerTypes",  "Taxes",
        "GLAccounts",  "JVs",           "GLBudget",      "GLReports",    "GLBalances",     "GLHistory",
        "Items",       "PriceLists",    "Prices",        "PhysicalCount", "InvAdjustments", "InvReports",
        "ItemTypes",   "Warehouses",    "InvTotals",     "InvHistory",   "SalesHistory",   "SalesReports",
        "SalesOrders", "Shipments",     "SOReports",     "Carriers",     "PurchaseOrders", "InvReceipts",
        "POReports",   "VendorItems",   "BankIn",        "BankOut",       "SORetur",
    };
    return rights;
}

void registerUserWindows(TfrmBS1& main)
{
    // Ask until a user logs in with his password or the dialog is left without logging in.
    // Only a user who gave his password becomes the user the rights are checked for; left
    // without a login, the name is empty and every right is refused.
    main.loginStep = [](QString& userName) {
        // Starts from the name passed in and keeps the last name typed, so each retry reopens the
        // dialog with it.
        QString typed = userName;
        for (;;) {
            QString password;
            if (!ShowLoginForm(typed, password)) break;
            // With no open database the attempt counts as refused. LoginUser has already waited
            // out its refusal delay before the unknown-user message appears.
            if (db::Database* db = Session::current().database(); db && UserAccounts(*db).LoginUser(typed, password)) {
                userName = typed;
                return true;
            }
            ShowUnknownUser(true);
        }
        userName.clear();
        return false;
    };
    // Captures the main window by reference, so the main window must outlive this step. An
    // accepted password change triggers the logout action, so the next login uses the new
    // password.
    main.changePasswordStep = [&main] {
        TFUbahPassword dlg;
        if (dlg.exec() == QDialog::Accepted) main.action(QStringLiteral("mnuLogout"))->trigger();
    };
    // Registered as "frmUsers", the name the editor's settings give as its list window, so
    // afterSave can find the list through the registry.
    ui::WindowRegistry::instance().registerFactory(QStringLiteral("frmUsers"), companyWindow<TfrmUsers>());
}

}  // namespace core

// ---------------------------------------------------------------------------------------
// Users window

namespace {

ui::ListSettings usersList()
{
    ui::ListSettings s;
    s.title = QStringLiteral("Hak Akses");
    s.sql = {QStringLiteral("SELECT UserName"), QStringLiteral("FROM Users"), QString(), QStringLiteral("ORDER BY UserName")};
    s.updateTable = QStringLiteral("Users");
    s.keyField = QStringLiteral("UserName");
    s.deleteMode = ui::DeleteMode::Outright;   // a user is removed for good
    return s;
}

}  // namespace

TfrmUsers::TfrmUsers(db::Database& db, QWidget* parent) : ui::ListWindow(db, usersList(), parent)
{
    setObjectName(QStringLiteral("frmUsers"));
    addColumn(QStringLiteral("UserName"), QStringLiteral("Pengguna"), 150);
    openList();
}

std::unique_ptr<ui::RecordEditor> TfrmUsers::createEditor()
{
    // The editor works on the same database as the list's query.
    return std::make_unique<TfrmUser>(query().database());
}

bool TfrmUsers::confirmDelete()
{
    // The question names the user of the current row.
    return ui::confirmDeletion("Hapus '" + query().asString(QStringLiteral("UserName")) + "'?", this);
}

void TfrmUsers::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open; the base close runs only when SecurityAccessible
    // is true for the current session.
    if (!core::SecurityAccessible(core::Session::current())) {
        event->ignore();
        return;
    }
    ui::ListWindow::closeEvent(event);
}

// ---------------------------------------------------------------------------------------
// User editor

TfrmUser::TfrmUser(db::Database& db)
    : ui::RecordEditor(db, ui::tableEditorSettings(QStringLiteral("frmUser"), QStringLiteral("Users"),
                                                       QStringLiteral("UserName"), QStringLiteral("frmUsers"),
                                                       QStringLiteral("Nama Pengguna harus unik.")))
{
    setWindowTitle(QStringLiteral("Pengguna"));

    // Runs for each new record, setting every right in newUserRights to false.
    header().onNewRecord += [](db::Dataset& ds) {
        for (const char* right : core::newUserRights()) ds.setValue(QString::fromLatin1(right), false);
    };

    edtUserName = new QLineEdit(headerPanel());
    edtUserName->setObjectName(QStringLiteral("edtUserName"));
    bindEdit(edtUserName, QStringLiteral("UserName"));
    edtUserName->setMaxLength(30);
    setDuplicateFocus(edtUserName);
    // The stored hash is never shown: the box starts empty, and only a password typed into it
    // is stored (as its hash).
    edtPassword = new QLineEdit(headerPanel());
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setEchoMode(QLineEdit::Password);
    edtPassword->setMaxLength(30);
    connect(edtUserName, &QLineEdit::textChanged, this, &TfrmUser::showTitle);
    connect(edtPassword, &QLineEdit::textChanged, this, &TfrmUser::showTitle);
    // A typed password changes the record, so that closing asks to keep it.
    connect(edtPassword, &QLineEdit::textEdited, this, [this] {
        try {
            if (!header().isEditing() && !header().isEmpty()) header().edit();
        } catch (const std::exception& e) {
            ui::reportError(e, this);
        }
    });

    auto* names = new QFormLayout;
    names->addRow(QStringLiteral("Nama:"), edtUserName);
    names->addRow(QStringLiteral("Password:"), edtPassword);
    pgcRights = new QTabWidget(headerPanel());
    buildRightsTabs();
    auto* layout = new QVBoxLayout(headerPanel());
    layout->addLayout(names);
    layout->addWidget(pgcRights, 1);
    stretchHeader();

    btnReset = new QPushButton(QStringLiteral("&Reset"), this);
    btnReset->setObjectName(QStringLiteral("btnReset"));
    addBottomControl(btnReset);
    connect(btnReset, &QPushButton::clicked, this, &TfrmUser::btnResetClick);

    // Enter anywhere moves on to the next control.
    for (QWidget* w : findChildren<QWidget*>())
        if (!w->isWindow() && (w->focusPolicy() & Qt::TabFocus)) core::InstallEnterAsTab(w);
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);

    resize(430, 330);
    ui::ScreenScale::instance().scaleClientSize(this);
    // Every tab shown at once: the tab bar's scroll arrows are easily missed.
    const int tabsWidth = pgcRights->tabBar()->sizeHint().width() + 2 * layout->contentsMargins().left() + 8;
    if (width() < tabsWidth) resize(tabsWidth, height());
}

void TfrmUser::buildRightsTabs()
{
    for (const core::RightsTab& tab : core::rightsTabs()) {
        auto* page = new QWidget;
        // Only the Data tab's group box gets a title.
        const bool data = std::string_view(tab.caption) == "Data";
        auto* group = new QGroupBox(data ? QStringLiteral(" Akses Data Referensi ") : QString(), page);
        auto* grid = new QGridLayout(group);
        int shown = 0;
        bool moduleBuilt = false;
        // Collects the rights of the boxes placed in the grid; each button lambda copies the list,
        // so it outlives this loop.
        std::vector<const char*> offered;
        for (const core::RightBox& box : tab.boxes) {
            auto* cb = new QCheckBox(QString::fromUtf8(box.caption), group);
            cb->setObjectName(QStringLiteral("chk") + QString::fromLatin1(box.right));
            bindCheck(cb, QString::fromLatin1(box.right));
            // Hidden boxes keep their fields; only the window's design leaves them out. A box
            // whose module the program contains is always offered: a right nobody can give
            // would lock every user out of that module.
            const bool built = core::rightBuilt(box.right);
            moduleBuilt |= built;
            if (box.shown || built) {
                // Two columns: the 0th, 1st and 2nd boxes shown go to cells (0,0), (0,1) and
                // (1,0).
                grid->addWidget(cb, shown / 2, shown % 2);
                offered.push_back(box.right);
                ++shown;
            } else {
                cb->hide();
            }
            // Hidden boxes are kept here too, so checkBox finds every right in rightsTabs.
            boxes_.emplace_back(QString::fromLatin1(box.right), cb);
        }
        // Every tab's buttons set exactly the boxes the tab offers.
        auto* all = new QPushButton(QStringLiteral("&Pilih Semua"), page);
        auto* none = new QPushButton(QStringLiteral("&Tidak dipilih"), page);
        connect(all, &QPushButton::clicked, this, [this, offered] { setGroup(offered, true); });
        connect(none, &QPushButton::clicked, this, [this, offered] { setGroup(offered, false); });
        // Pushed once per tab in rightsTabs order, so selectAllButton(i) is the button of tab i,
        // hidden tabs included; .at throws std::out_of_range for an index past the last tab.
        groupButtons_.emplace_back(all, none);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(all);
        buttons->addWidget(none);
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(group);
        layout->addStretch();
        layout->addLayout(buttons);
        // Every tab is added, so indices stay aligned with rightsTabs. A tab is hidden only when
        // its shown flag is false and none of its rights has a built module.
        pgcRights->setTabVisible(pgcRights->addTab(page, QString::fromUtf8(tab.caption)), tab.shown || moduleBuilt);
    }
}

QCheckBox* TfrmUser::checkBox(const QString& right) const
{
    // Linear search by column name; returns nullptr for a right not in rightsTabs.
    for (const auto& [name, box] : boxes_)
        if (name == right) return box;
    return nullptr;
}

void TfrmUser::setGroup(const std::vector<const char*>& rights, bool value)
{
    try {
        // setValue is called only once the header is editing. If an exception is raised, it is
        // reported in this window and the remaining rights in the list are not set.
        if (!header().isEditing()) header().edit();
        for (const char* right : rights) header().setValue(QString::fromLatin1(right), value);
    } catch (const std::exception& e) {
        ui::reportError(e, this);
    }
}

void TfrmUser::showTitle()
{
    const QString name = edtUserName->text();
    // The title is "Pengguna Baru" only while both boxes are empty; with a password typed and no
    // name, the title is empty.
    setWindowTitle(name.isEmpty() && edtPassword->text().isEmpty() ? QStringLiteral("Pengguna Baru") : name);
}

void TfrmUser::showEvent(QShowEvent* event)
{
    ui::RecordEditor::showEvent(event);
    // Each time the editor appears, it starts on the first tab with the title refreshed and the
    // name box focused.
    pgcRights->setCurrentIndex(0);
    showTitle();
    edtUserName->setFocus();
}

void TfrmUser::headerBeforePost()
{
    if (header().asString(QStringLiteral("UserName")).isEmpty()) {
        pgcRights->setCurrentIndex(0);
        ui::refuseAt(edtUserName, QStringLiteral("Data 'Nama Pengguna' harus diisi."));
    }
    // A blank box keeps the stored password.
    if (!edtPassword->text().trimmed().isEmpty()) {
        if (const QString tooShort = core::newPasswordRefusal(edtPassword->text()); !tooShort.isEmpty())
            ui::refuseAt(edtPassword, tooShort);
        // Only a non-blank box overwrites Password; PasswordHash::make can throw
        // std::runtime_error.
        header().setValue(QStringLiteral("Password"), core::PasswordHash::make(edtPassword->text()));
    }
}

void TfrmUser::afterSave(bool inserted)
{
    // The box is cleared before the base afterSave, so the typed password is not hashed again on a
    // later save and closeEvent does not see it as a pending change.
    edtPassword->clear();
    ui::RecordEditor::afterSave(inserted);
    // If the users list is open, focus returns to its grid.
    if (QWidget* list = ui::WindowRegistry::instance().find(settings().listWindow))
        if (auto* users = qobject_cast<ui::ListWindow*>(list)) users->grid()->setFocus();
}

void TfrmUser::btnResetClick()
{
    // A stored user gets a new password drawn at random, shown once here: nothing anybody
    // could guess, and the user then sets his own through "Ubah Password".
    if (isNewDocument() || header().isEmpty()) return;
    const QString password = core::PasswordHash::randomPassword();
    try {
        if (!header().isEditing()) header().edit();
        // The box is emptied first, so a password typed there is not hashed over the reset one
        // when the record is posted.
        edtPassword->clear();
        header().setValue(QStringLiteral("Password"), core::PasswordHash::make(password));
    } catch (const std::exception& e) {
        ui::reportError(e, this);
        return;
    }
    // The new password is shown only after the save succeeds; if the save fails, it is never
    // shown.
    if (!save()) return;
    core::InfoDlg("Password " + header().asString(QStringLiteral("UserName")) + " telah direset.\n\nPassword baru: " +
                      password +
                      "\n\nSampaikan password ini kepada pengguna; password ini tidak ditampilkan lagi. Pengguna "
                      "dapat menggantinya melalui menu Ubah Password.",
                  true);
}

void TfrmUser::closeEvent(QCloseEvent* event)
{
    // A typed password is a change the record does not show yet.
    if (header().isEditing() && !edtPassword->text().isEmpty()) {
        switch (ui::askSaveChanges(this)) {
        case services::mrYes:
            // A failed save keeps the window open.
            if (!save()) return event->ignore();
            break;
        case services::mrNo:
            // "No" discards the buffer's changes and the typed password before the base close; any
            // other answer keeps the window open.
            buffer().cancel();
            edtPassword->clear();
            break;
        default:
            return event->ignore();
        }
    }
    ui::RecordEditor::closeEvent(event);
}
