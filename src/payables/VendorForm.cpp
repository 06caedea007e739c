/*
 * Builds the vendor editor on `ui::RecordEditor` and binds each control to a header field. It
 * hooks the header's new-record, scroll, change and validate events. A new vendor takes its number
 * and identifier in `newVendor`; `headerBeforePost` refuses empty required fields and supplies a
 * missing identifier. The contacts live in a separate read-only query, reopened for the current
 * vendor whenever the "Kontak" tab becomes current. Adding or changing a contact opens a
 * `TfrmVContact` window, while deleting runs an SQL delete and rereads the query.
 * `openVendorEditor` is the entry point for opening a stored vendor from elsewhere.
 */
#include "payables/VendorForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/ContactActions.h"
#include "core/FelqUtils.h"
#include "core/LookUpsData.h"
#include "core/ModuleLinks.h"
#include "core/Security.h"
#include "core/Session.h"
#include "core/WebAddress.h"
#include "payables/VContactForm.h"
#include "payables/VendorRules.h"
#include "payables/VendorTypesForm.h"
#include "payables/VendorsForm.h"
#include "platform/services/Shell.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/MemoBinder.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenScale.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"

namespace {

// The key field name, used for the header, the contacts query parameter and the delete statement.
const QString VendorID = QStringLiteral("VendorID");

// Tool buttons take no focus, so Tab and Enter-as-Tab skip them and move between the edits only.
QToolButton* toolButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = ui::named(new QToolButton(parent), name);
    b->setText(text);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

}  // namespace

namespace payables {

// Every failure returns null without a message. Until `release()`, the `unique_ptr` owns the
// editor, so an editor that failed to open is destroyed unshown.
QWidget* openVendorEditor(qint64 vendorId)
{
    // A zero id short-circuits before the rights check, so no rights query runs for "no vendor".
    if (vendorId == 0 || !core::SecurityCheck(core::Session::current(), QStringLiteral("Vendors"), QString()))
        return nullptr;
    db::Database* db = core::Session::current().database();
    if (!db) return nullptr;
    ui::WaitCursor wait;
    auto editor = std::make_unique<TfrmVendor>(*db);
    // `openRecord` fails when no vendor has this id; the editor is then freed by the `unique_ptr`
    // when the function returns.
    if (!editor->openRecord(vendorId)) return nullptr;
    TfrmVendor* shown = editor.release();  // frees itself when closed
    shown->show();
    return shown;
}

}  // namespace payables

// The table settings name the form, the `Vendor` table, its key `VendorID`, the list window and
// the message shown for a duplicate vendor number.
TfrmVendor::TfrmVendor(db::Database& db)
    : ui::RecordEditor(
          db, ui::tableEditorSettings(QStringLiteral("frmVendor"), QStringLiteral("Vendor"), VendorID,
                                      QStringLiteral("frmVendors"), QStringLiteral("No. Supplier harus unik.")))
{
    setWindowTitle(QStringLiteral("Supplier"));
    // The tab widget fills the header panel, and every page below is added to it.
    pageControl = ui::named(new QTabWidget(headerPanel()), "pageControl");
    auto* layout = new QVBoxLayout(headerPanel());
    layout->addWidget(pageControl);
    stretchHeader();

    // Tabs are added in build order: Data, Kebijakan, Kontak, then Catatan. `pageChanged` compares
    // widgets rather than indexes, so reordering the calls is harmless to it.
    buildData();
    buildPolicy();
    buildContacts();

    tabNotes = ui::named(new QWidget, "tabNotes");
    memoNotes = ui::named(new QPlainTextEdit(tabNotes), "memoNotes");
    // The memo is bound to the header's `Notes` field through the binder instead of `bindEdit`,
    // because it is a multi-line `QPlainTextEdit`.
    new ui::MemoBinder(memoNotes, header(), QStringLiteral("Notes"));
    setFieldControl(QStringLiteral("Notes"), memoNotes);
    ui::addWordWrapEntry(memoNotes);
    (new QVBoxLayout(tabNotes))->addWidget(memoNotes);
    pageControl->addTab(tabNotes, QStringLiteral("Catatan"));
    // This is connected after the last `addTab`. Adding the first tab makes it current, and that
    // must not call `pageChanged` during construction, before any record is loaded.
    connect(pageControl, &QTabWidget::currentChanged, this, &TfrmVendor::pageChanged);

    // `newVendor` fills the defaults each time the header starts a new record. `afterScroll`
    // re-enables the contact buttons for the record that was just loaded.
    header().onNewRecord += [this](db::Dataset& ds) { newVendor(ds); };
    header().afterScroll += [this](db::Dataset&) { showButtons(); };

    // The web address drops a leading "http://" (and keeps what fits) as it is stored.
    header().declareField(QStringLiteral("WebPage")).onChange += [](db::Field& f) {
        // Comparing before setting stops the recursion. `setValue` fires `onChange` again, and on
        // that second pass the stored form equals the value, so nothing more is set.
        const QVariant stored = core::storedWebAddress(f.value().toString());
        if (stored != f.value()) f.setValue(stored);
    };
    header().declareField(QStringLiteral("ZipCode")).onChange += [](db::Field& f) {
        // Example: typing "ab12" sets "AB12". The repeated `onChange` then finds "AB12" already
        // upper case and stops.
        const QString upper = f.value().toString().toUpper();
        if (upper != f.value().toString()) f.setValue(upper);
    };
    // Every document of a vendor is in its currency: once an invoice names the vendor, the
    // currency stays.
    header().declareField(QStringLiteral("CurrencyID")).onValidate += [this](db::Field& f, const QVariant& value) {
        // A new vendor has no invoices yet, and re-selecting the same currency is no change, so
        // neither needs the database query.
        if (isNewDocument() || value == f.value()) return;
        // Any `APInv` row for the vendor, whatever its state, freezes the currency. The throw
        // names `cboCurrency` as the control the error belongs to.
        if (payables::vendorHasInvoices(header().database(), header().value(VendorID)))
            throw ui::InputError(
                QStringLiteral("Mata uang tidak bisa diubah... \rSudah ada invoice untuk supplier ini."), cboCurrency);
    };

    // Enter moves on, except in the notes and the contacts grid.
    core::InstallEnterAsTab(this);
    // Once shown, the title and the enabled state of the buttons are recomputed from the loaded
    // record's edits.
    whenShown(
        [this] {
            showTitle();
            showButtons();
        },
        pageControl, tabData, editVendorNo);
    // Only buttons created so far are affected. With auto-default off, Enter (handled as Tab)
    // never presses one of them.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
    // The size is given in design units and then scaled for the screen's resolution.
    resize(580, 360);
    ui::ScreenScale::instance().scaleClientSize(this);
}

void TfrmVendor::buildData()
{
    tabData = ui::named(new QWidget, "tabData");
    pageControl->addTab(tabData, QStringLiteral("Data"));
    // A hint becomes both the placeholder and the tooltip. Edits without a hint (number, name,
    // address lines, e-mail, web page) get neither.
    const auto edit = [this](const char* name, const char* field, const char* hint = nullptr) {
        auto* e = ui::named(new QLineEdit(tabData), name);
        bindEdit(e, QString::fromLatin1(field));
        if (hint) e->setPlaceholderText(QString::fromLatin1(hint));
        if (hint) e->setToolTip(QString::fromLatin1(hint));
        return e;
    };
    editVendorNo = edit("editVendorNo", "VendorNo");
    setDuplicateFocus(editVendorNo);
    chkSuspended = ui::named(new QCheckBox(QStringLiteral("Ditangguhkan"), tabData), "chkSuspended");
    chkSuspended->setToolTip(QStringLiteral("Centang untuk mencegah transaksi lebih lanjut"));
    bindCheck(chkSuspended, QStringLiteral("Suspended"));
    editVendorName = edit("editVendorName", "VendorName");
    // The window title follows the name as it is typed, not only when the name is saved.
    connect(editVendorName, &QLineEdit::textChanged, this, &TfrmVendor::showTitle);
    editAddressLine1 = edit("editAddressLine1", "AddressLine1");
    editAddressLine2 = edit("editAddressLine2", "AddressLine2");
    editCity = edit("editCity", "City", "Kota");
    editStateProv = edit("editStateProv", "StateProv", "Provinsi");
    editZipCode = edit("editZipCode", "ZipCode", "Kode Pos");
    editCountry = edit("editCountry", "Country", "Negara");
    editPhone = edit("editPhone", "Phone", "Nomor Utama");
    editFax = edit("editFax", "Fax", "Nomor Fax");
    editContact = edit("editContact", "Contact", "Nama kontak utama");
    editEMail = edit("editEMail", "EMail");
    editWebPage = edit("editWebPage", "WebPage");
    btnDial = toolButton(tabData, "btnDial", QStringLiteral("Tlp"));
    btnDial->hide();  // hidden in the delivered window
    btnEMail = toolButton(tabData, "btnEMail", QStringLiteral("@"));
    btnWebPage = toolButton(tabData, "btnWebPage", QStringLiteral("www"));
    // The three buttons follow their edits while typing. `showButtons` reads the edits' text, not
    // the stored values.
    for (QLineEdit* e : {editPhone, editEMail, editWebPage})
        connect(e, &QLineEdit::textChanged, this, &TfrmVendor::showButtons);
    // The dial and mail actions use what the edits show right now, which may be unsaved. Their
    // failures are reported in this window.
    connect(btnDial, &QToolButton::clicked, this,
            [this] { ui::reportFailures(this, [&] { core::dialNumber(editVendorName->text(), editPhone->text()); }); });
    connect(btnEMail, &QToolButton::clicked, this,
            [this] { ui::reportFailures(this, [&] { core::sendMailTo(editEMail->text()); }); });
    connect(btnWebPage, &QToolButton::clicked, this, &TfrmVendor::btnWebPageClick);

    auto* grid = new QGridLayout(tabData);
    // Labels are parented to the tab and placed in column 0. The second address line and the
    // country row have no label of their own.
    const auto label = [this](const char* text) { return new QLabel(QString::fromLatin1(text), tabData); };
    grid->addWidget(label("No. Supplier:"), 0, 0);
    grid->addWidget(editVendorNo, 0, 1);
    grid->addWidget(chkSuspended, 0, 2);
    grid->addWidget(label("Nama:"), 1, 0);
    grid->addWidget(editVendorName, 1, 1, 1, 3);
    grid->addWidget(label("Alamat:"), 2, 0);
    grid->addWidget(editAddressLine1, 2, 1, 1, 3);
    grid->addWidget(editAddressLine2, 3, 1, 1, 3);
    auto* cityRow = new QHBoxLayout;
    // City, province and postal code share one grid cell at widths 3:2:1.
    cityRow->addWidget(editCity, 3);
    cityRow->addWidget(editStateProv, 2);
    cityRow->addWidget(editZipCode, 1);
    grid->addLayout(cityRow, 4, 1, 1, 3);
    grid->addWidget(editCountry, 5, 1);
    grid->addWidget(label("Telepon:"), 6, 0);
    auto* phoneRow = new QHBoxLayout;
    phoneRow->addWidget(editPhone, 1);
    phoneRow->addWidget(btnDial);
    grid->addLayout(phoneRow, 6, 1);
    grid->addWidget(label("Fax:"), 6, 2);
    grid->addWidget(editFax, 6, 3);
    grid->addWidget(label("Kontak:"), 7, 0);
    grid->addWidget(editContact, 7, 1, 1, 3);
    grid->addWidget(label("E-Mail:"), 8, 0);
    auto* mailRow = new QHBoxLayout;
    mailRow->addWidget(editEMail, 1);
    mailRow->addWidget(btnEMail);
    grid->addLayout(mailRow, 8, 1, 1, 3);
    grid->addWidget(label("Surel:"), 9, 0);
    auto* webRow = new QHBoxLayout;
    webRow->addWidget(editWebPage, 1);
    webRow->addWidget(btnWebPage);
    grid->addLayout(webRow, 9, 1, 1, 3);
    // Columns 1 and 3 take the extra width. Column 2 holds only the suspension check and the
    // "Fax:" label.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // The empty stretching row 10 keeps all fields packed at the top of the tab.
    grid->setRowStretch(10, 1);
}

void TfrmVendor::buildPolicy()
{
    tabPolicy = ui::named(new QWidget, "tabPolicy");
    pageControl->addTab(tabPolicy, QStringLiteral("Kebijakan"));
    // Unlike the data tab's helper, the hint is required here and becomes only a tooltip, with no
    // placeholder.
    const auto edit = [this](QWidget* parent, const char* name, const char* field, const char* hint) {
        auto* e = ui::named(new QLineEdit(parent), name);
        bindEdit(e, QString::fromLatin1(field));
        e->setToolTip(QString::fromLatin1(hint));
        return e;
    };
    auto* terms = ui::named(new QGroupBox(QStringLiteral("Kebijakan"), tabPolicy), "grpPolicy");
    editDiscPC = edit(terms, "editDiscPC", "DiscPC", "Diisi dengan persentase diskon jika diperlukan");
    editDiscDays = edit(terms, "editDiscDays", "DiscDays", "Diisi jumlah hari diskon yang diberikan");
    editNetDays = edit(terms, "editNetDays", "NetDays", "Kebijakan supplier (hanya untuk dicetak saja)");
    editDelayDays = edit(terms, "editDelayDays", "DelayDays", "Diisi dengan hari jatuh tempo yang diberikan");
    auto* termsGrid = new QGridLayout(terms);
    // Caption and edit pairs in display order. After the loop `row` is 4, and stretching that
    // empty row keeps the four terms at the top.
    const std::pair<const char*, QLineEdit*> termRows[] = {{"Diskon %:", editDiscPC},
                                                           {"Hari Diskon:", editDiscDays},
                                                           {"Hari Pelunasan:", editNetDays},
                                                           {"Hari Jatuh Tempo:", editDelayDays}};
    int row = 0;
    for (const auto& [caption, e] : termRows) {
        termsGrid->addWidget(new QLabel(QString::fromLatin1(caption), terms), row, 0);
        termsGrid->addWidget(e, row++, 1);
    }
    termsGrid->setRowStretch(row, 1);

    auto* other = ui::named(new QGroupBox(QStringLiteral(" Lain-lain "), tabPolicy), "grpOther");
    cboCurrency = ui::named(new QComboBox(other), "cboCurrency");
    // The combo lists `tblCurrency` by name and stores the chosen `CurrencyID` in the header,
    // where the `onValidate` handler above checks it.
    bindCombo(cboCurrency, QStringLiteral("CurrencyID"), core::dmLookUps().tblCurrency(), QStringLiteral("CurrencyID"),
              QStringLiteral("CurrencyName"));
    btnCurrency = toolButton(other, "btnCurrency", QStringLiteral("..."));
    connect(btnCurrency, &QToolButton::clicked, this, &TfrmVendor::btnCurrencyClick);
    cboVendorType = ui::named(new QComboBox(other), "cboVendorType");
    bindCombo(cboVendorType, QStringLiteral("VendorTypeID"), core::dmLookUps().tblVendType(),
              QStringLiteral("VendorTypeID"), QStringLiteral("TypeName"));
    btnVendorType = toolButton(other, "btnVendorType", QStringLiteral("..."));
    connect(btnVendorType, &QToolButton::clicked, this, &TfrmVendor::btnVendorTypeClick);
    editDefaultInvDescription =
        edit(other, "editDefaultInvDescription", "DefaultInvDescription", "Default deskripsi invoice");
    // Built directly rather than with the helper, because the tax number has no tooltip.
    editTaxNo = ui::named(new QLineEdit(other), "editTaxNo");
    bindEdit(editTaxNo, QStringLiteral("TaxNo"));
    auto* otherGrid = new QGridLayout(other);
    otherGrid->addWidget(new QLabel(QStringLiteral("Mata Uang:"), other), 0, 0);
    otherGrid->addWidget(cboCurrency, 0, 1);
    otherGrid->addWidget(btnCurrency, 0, 2);
    otherGrid->addWidget(new QLabel(QStringLiteral("Tipe Supplier:"), other), 1, 0);
    otherGrid->addWidget(cboVendorType, 1, 1);
    otherGrid->addWidget(btnVendorType, 1, 2);
    otherGrid->addWidget(new QLabel(QStringLiteral("Keterangan Default:"), other), 2, 0);
    otherGrid->addWidget(editDefaultInvDescription, 2, 1, 1, 2);
    otherGrid->addWidget(new QLabel(QStringLiteral("NPWP:"), other), 3, 0);
    otherGrid->addWidget(editTaxNo, 3, 1);
    otherGrid->setColumnStretch(1, 1);
    otherGrid->setRowStretch(4, 1);

    auto* box = new QHBoxLayout(tabPolicy);
    // The terms box and the other box share the tab's width 2:3.
    box->addWidget(terms, 2);
    box->addWidget(other, 3);
}

void TfrmVendor::buildContacts()
{
    db::Database& db = header().database();
    // The parameterised query lists one vendor's contacts, ordered by last name, then first name.
    contacts_ = std::make_unique<db::Query>(
        db, QStringList{QStringLiteral("SELECT *"), QStringLiteral("FROM VContact"),
                        QStringLiteral("WHERE VendorID =:VendorID"), QStringLiteral("ORDER BY LastName, FirstName")});
    contacts_->setReadOnly(true);
    // With a null parameter the query is not tied to any vendor until `openContacts` sets the real
    // one.
    contacts_->setParam(VendorID, QVariant());
    // `FullName` is computed per row from the first and last names, with a width of 60.
    // `contactName` and the phone action read it.
    contacts_->addCalculatedField(
        QStringLiteral("FullName"), db::ColType::String,
        [](const db::Record& r) {
            return core::TdmLookUps::fullName(r.asString(QStringLiteral("FirstName")),
                                              r.asString(QStringLiteral("LastName")));
        },
        60);

    tabContacts = ui::named(new QWidget, "tabContacts");
    pageControl->addTab(tabContacts, QStringLiteral("Kontak"));
    grdContacts = ui::named(new QTableView(tabContacts), "grdContacts");
    ui::setupBrowseGrid(grdContacts);
    // The model is parented by the form, and the grid shows four of the query's columns.
    auto* model = new ui::DatasetModel(*contacts_, this);
    model->addColumn(QStringLiteral("FirstName"), QStringLiteral("Nama Depan"), 110);
    model->addColumn(QStringLiteral("LastName"), QStringLiteral("Nama Belakang"), 110);
    model->addColumn(QStringLiteral("JobTitle"), QStringLiteral("Jabatan"), 120);
    model->addColumn(QStringLiteral("BusinessPhone"), QStringLiteral("Telepon"), 100);
    model->attachView(grdContacts);
    ui::ScreenScale::instance().scaleColumns(grdContacts);
    ui::stretchWidestColumn(grdContacts);
    // The grid's key presses (Enter) and the viewport's double clicks go to `eventFilter`, which
    // opens the current contact.
    grdContacts->installEventFilter(this);
    grdContacts->viewport()->installEventFilter(this);
    // A custom menu policy makes the grid emit `customContextMenuRequested` instead of showing a
    // default menu.
    grdContacts->setContextMenuPolicy(Qt::CustomContextMenu);

    const auto button = [this](const char* name, const char* caption) {
        auto* b = ui::named(new QPushButton(QString::fromLatin1(caption), tabContacts), name);
        b->setAutoDefault(false);
        return b;
    };
    // The "&" in each caption gives the button an Alt shortcut.
    btnContactNew = button("btnContactNew", "&Tambah");
    btnContactEdit = button("btnContactEdit", "&Ubah");
    btnContactDelete = button("btnContactDelete", "&Hapus");
    connect(btnContactNew, &QPushButton::clicked, this, &TfrmVendor::btnContactNewClick);
    connect(btnContactEdit, &QPushButton::clicked, this, &TfrmVendor::btnContactEditClick);
    connect(btnContactDelete, &QPushButton::clicked, this, &TfrmVendor::btnContactDeleteClick);

    popupContacts = ui::named(new QMenu(this), "popupContacts");
    // Each action is owned by the form and added to the popup. The three edit actions share the
    // buttons' slots.
    const auto entry = [this](const char* name, const char* caption) {
        QAction* a = ui::namedAction(this, name, QString::fromLatin1(caption));
        popupContacts->addAction(a);
        return a;
    };
    connect(entry("mnuContactNew", "Tambah"), &QAction::triggered, this, &TfrmVendor::btnContactNewClick);
    connect(entry("mnuContactEdit", "Ubah"), &QAction::triggered, this, &TfrmVendor::btnContactEditClick);
    connect(entry("mnuContactDelete", "Hapus"), &QAction::triggered, this, &TfrmVendor::btnContactDeleteClick);
    mnuContactPhone = entry("mnuContactPhone", "Telepon");
    mnuContactPhone->setVisible(false);  // hidden in the delivered window
    mnuContactEMail = entry("mnuContactEMail", "E-Mail");
    // `hasContact` is checked again on trigger, because the query may have been closed or emptied
    // since the menu opened.
    connect(mnuContactPhone, &QAction::triggered, this, [this] {
        if (hasContact())
            ui::reportFailures(
                this, [&] { core::dialNumber(contactName(), contacts_->asString(QStringLiteral("BusinessPhone"))); });
    });
    connect(mnuContactEMail, &QAction::triggered, this, [this] {
        if (hasContact())
            ui::reportFailures(this, [&] { core::sendMailTo(contacts_->asString(QStringLiteral("EMail"))); });
    });
    // The enabled states are set from the current contact's phone and e-mail each time the menu
    // opens. The position arrives in viewport coordinates, hence the mapping through the viewport.
    connect(grdContacts, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        mnuContactPhone->setEnabled(hasContact() && !contacts_->asString(QStringLiteral("BusinessPhone")).isEmpty());
        mnuContactEMail->setEnabled(hasContact() && !contacts_->asString(QStringLiteral("EMail")).isEmpty());
        popupContacts->popup(grdContacts->viewport()->mapToGlobal(at));
    });

    auto* box = new QVBoxLayout(tabContacts);
    box->addWidget(grdContacts, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnContactNew, btnContactEdit, btnContactDelete}) buttons->addWidget(b);
    buttons->addStretch(1);
    box->addLayout(buttons);
}

// Null while the header is not open. Otherwise it is the header's `VendorID`, which stays null
// after failed numbering until `headerBeforePost`.
QVariant TfrmVendor::vendorId() const { return header().isActive() ? header().value(VendorID) : QVariant(); }

void TfrmVendor::newVendor(db::Dataset& ds)
{
    // Each part is set only when present. An empty number leaves `VendorNo` null for
    // `headerBeforePost` to refuse; a missing id is taken there.
    const core::MasterNumbers numbers = payables::takeVendorNumbers(ds.database());
    if (!numbers.number.isEmpty()) ds.setValue(QStringLiteral("VendorNo"), numbers.number);
    if (numbers.id) ds.setValue(VendorID, qint64(*numbers.id));
    // The company's default currency is used only when it is positive; otherwise the currency
    // stays empty and saving is refused.
    const int currency = core::Session::current().company().number(QStringLiteral("DefaultCurrencyID"));
    if (currency > 0) ds.setValue(QStringLiteral("CurrencyID"), currency);
    // A new vendor starts active (not suspended).
    ds.setValue(QStringLiteral("Suspended"), false);
}

void TfrmVendor::showTitle() { setWindowTitle(captionFor(editVendorName->text(), QStringLiteral("Supplier Baru"))); }

void TfrmVendor::showButtons()
{
    // The dial button's state is kept up to date even while the button is hidden.
    btnDial->setEnabled(!editPhone->text().isEmpty());
    btnEMail->setEnabled(!editEMail->text().isEmpty());
    btnWebPage->setEnabled(!editWebPage->text().isEmpty());
}

void TfrmVendor::pageChanged()
{
    // The contacts are reread on every switch to "Kontak", so contacts saved in other windows
    // appear.
    if (pageControl->currentWidget() == tabContacts) ui::reportFailures(this, [&] { openContacts(); });
}

void TfrmVendor::openContacts()
{
    // The query is closed first, so the new parameter is used when it reopens. For a new vendor
    // the id is null, and `VendorID = NULL` matches no row in SQL.
    contacts_->close();
    contacts_->setParam(VendorID, vendorId());
    contacts_->open();
}

void TfrmVendor::refreshContacts(const QVariant& contactId)
{
    openContacts();
    // An empty or null id means "no row to move to", so the query just reopens at its first row.
    if (contactId.isValid() && !contactId.isNull()) contacts_->locate(QStringLiteral("ContactID"), contactId);
}

// False while the tab has not been opened or the vendor has no contacts.
bool TfrmVendor::hasContact() const { return contacts_->isActive() && contacts_->currentRow() >= 0; }

QString TfrmVendor::contactName() const { return contacts_->asString(QStringLiteral("FullName")); }

void TfrmVendor::btnWebPageClick()
{
    // The stored form of the web address is used, not the edit's text, and it is passed through
    // `webAddressToOpen` before the shell opens it.
    const QString stored = header().isActive() ? header().asString(QStringLiteral("WebPage")) : QString();
    if (stored.isEmpty()) return;
    ui::reportFailures(this, [&] { services::Shell::instance().openDocument(core::webAddressToOpen(stored)); });
}

void TfrmVendor::btnCurrencyClick()
{
    // Opens the currencies list positioned on the header's `CurrencyID`.
    core::openListAt(this, &header(), QStringLiteral("CurrencyID"), core::moduleLinks().openCurrenciesAt);
}

void TfrmVendor::btnVendorTypeClick()
{
    // With an inactive header, or no type chosen, the types window opens without a position.
    const QVariant type = header().isActive() ? header().value(QStringLiteral("VendorTypeID")) : QVariant();
    payables::openVendorTypesAt(type.isNull() ? std::nullopt : std::optional<int>(type.toInt()));
}

void TfrmVendor::headerBeforePost()
{
    db::Dataset& h = header();
    // The tab is switched first, so the control being refused is visible when it is pointed at.
    const auto refuse = [this](QWidget* page, QWidget* control, const char* message) {
        pageControl->setCurrentWidget(page);
        ui::refuseAt(control, QString::fromLatin1(message));
    };
    // Checks run in order: number, name, then currency. A whitespace-only number or name counts as
    // empty.
    if (h.asString(QStringLiteral("VendorNo")).trimmed().isEmpty())
        refuse(tabData, editVendorNo, "Data 'No. Supplier' harus diisi!");
    if (h.asString(QStringLiteral("VendorName")).trimmed().isEmpty())
        refuse(tabData, editVendorName, "Data 'Nama Supplier' harus diisi!");
    // A currency id of 0 or less, including a currency not chosen, is refused.
    if (h.asInt(QStringLiteral("CurrencyID")) <= 0) refuse(tabPolicy, cboCurrency, "Data 'Mata Uang' harus diisi!");
    // The list's filter on suspension compares with 1: the flag is always 0 or 1.
    if (h.isNull(QStringLiteral("Suspended"))) h.setValue(QStringLiteral("Suspended"), false);
    // The numbering failed when the vendor was opened: its identifier comes from the counter now.
    if (h.isNull(VendorID)) h.setValue(VendorID, qint64(payables::takeVendorId(h.database())));
}

void TfrmVendor::afterSave(bool inserted)
{
    // The base handling comes first. `vendorsChanged` is then called after every save, whether the
    // vendor was inserted or updated.
    ui::RecordEditor::afterSave(inserted);
    payables::vendorsChanged();
}

// ---------------------------------------------------------------------------------------
// Contacts

void TfrmVendor::btnContactNewClick()
{
    // Focus moves to the grid first, so it is already there when the user returns from the contact
    // editor.
    grdContacts->setFocus(Qt::OtherFocusReason);
    // A contact needs its vendor's id, which a new vendor has only after it is stored. If the user
    // declines or the save fails, nothing opens.
    if (isNewDocument()) {
        if (!ui::askYesNo(QStringLiteral("Data supplier baru harus disimpan terlebih dahulu sebelum mengisi data "
                                         "kontak...\rSave now?"),
                          this))
            return;
        if (!save()) return;
        // The query is reopened because the vendor's id now exists.
        openContacts();
    }
    ui::reportFailures(this, [&] {
        ui::WaitCursor wait;
        // The contact editor receives the vendor's name and id. It owns itself once released and
        // shown.
        auto editor = std::make_unique<TfrmVContact>(header().database());
        editor->strVendorName = header().asString(QStringLiteral("VendorName"));
        editor->intVendorID = header().asInt(VendorID);
        editor->openNew();
        editor.release()->show();  // frees itself when closed
    });
}

void TfrmVendor::btnContactEditClick()
{
    // Without a current contact, Enter, double click and "Ubah" all fall back to adding one.
    if (!hasContact()) return btnContactNewClick();
    grdContacts->setFocus(Qt::OtherFocusReason);
    ui::reportFailures(this, [&] {
        // The id and name are read before the editor opens, so the message can still name a
        // contact that has gone.
        const QVariant contactId = contacts_->value(QStringLiteral("ContactID"));
        const QString name = contactName();
        ui::WaitCursor wait;
        auto editor = std::make_unique<TfrmVContact>(header().database());
        editor->strVendorName = header().asString(QStringLiteral("VendorName"));
        // `openRecord` fails when the contact was deleted elsewhere. The editor is freed and the
        // wait cursor ended before the message box, and the list is reread so the deleted row
        // disappears.
        if (!editor->openRecord(contactId)) {
            editor.reset();
            wait.release();
            ui::showInformation(
                QStringLiteral("Kontak '") + name + QStringLiteral("'") + QStringLiteral(" sudah tidak ada."), this);
            refreshContacts();
            return;
        }
        editor.release()->show();
    });
}

void TfrmVendor::btnContactDeleteClick()
{
    if (!hasContact()) return;
    // The confirmation names the contact by its computed full name.
    if (!ui::confirmDeletion(QStringLiteral("Hapus '") + contactName() + QStringLiteral("'") + QStringLiteral("?"),
                             this))
        return;
    ui::reportFailures(this, [&] {
        auto st =
            header().database().prepare("DELETE FROM VContact WHERE VendorID = :VendorID AND ContactID = :ContactID");
        st.bind(":VendorID", contacts_->value(VendorID));
        st.bind(":ContactID", contacts_->value(QStringLiteral("ContactID")));
        st.exec();
        // The query is reread so the grid drops the deleted row.
        contacts_->refresh();
    });
}

bool TfrmVendor::eventFilter(QObject* watched, QEvent* event)
{
    // `grdContacts` starts null. Events filtered before `buildContacts` assigns it pass straight
    // to the base class.
    if (grdContacts) {
        const bool enter = watched == grdContacts && event->type() == QEvent::KeyPress &&
                           (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
        const bool doubleClick = watched == grdContacts->viewport() && event->type() == QEvent::MouseButtonDblClick;
        // Enter on the grid and a double click on its viewport both edit the current contact.
        // Returning true consumes the event, so nothing else handles it.
        if (enter || doubleClick) {
            btnContactEditClick();
            return true;
        }
    }
    return ui::RecordEditor::eventFilter(watched, event);
}
