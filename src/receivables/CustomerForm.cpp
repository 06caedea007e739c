/*
 * Builds the customer editor on one Customer record, with pages for address data, delivery
 * addresses, credit policy, sales defaults and taxes, contacts and notes. Delivery addresses and
 * contacts come from their own queries keyed on CustomerID; each is opened the first time its page
 * is shown and re-read by reopenChildren. They are edited in separate child editors that write at
 * once, and a child save calls childSaved to refresh every open editor of that customer. A new
 * record draws its number and identifier from the customer numbering and the company's defaults,
 * and the currency is locked once an invoice exists.
 */
#include "receivables/CustomerForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "core/ContactActions.h"
#include "core/FelqUtils.h"
#include "core/LookUpsData.h"
#include "core/ModuleLinks.h"
#include "core/Security.h"
#include "core/Session.h"
#include "core/WebAddress.h"
#include "ledger/CurrenciesForm.h"
#include "platform/db/Money.h"
#include "platform/services/Prompter.h"
#include "platform/services/Shell.h"
#include "platform/ui/Binders.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Formats.h"
#include "platform/ui/MemoBinder.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenScale.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"
#include "receivables/CContactForm.h"
#include "receivables/CusTypeForm.h"
#include "receivables/CustomerNumbering.h"
#include "receivables/CustomersForm.h"
#include "receivables/PersonFields.h"
#include "receivables/PriceListForm.h"
#include "receivables/SalesmanForm.h"
#include "receivables/ShiptoForm.h"
#include "receivables/TaxForm.h"

namespace {

const QString InstanceName = QStringLiteral("frmCustomer");
// Negative amounts are shown in parentheses; this format is used to display the credit limit.
const QString CreditFormat = QStringLiteral("#,###,##0.00#;(#,###,##0.00#)");

// The first of "frmCustomer", "frmCustomer_1", "frmCustomer_2", … that no other editor holds
// (this one was registered under the first already).
QString freeInstanceName()
{
    const QStringList taken = ui::WindowRegistry::instance().names();
    QString name = InstanceName;
    // The plain name counts this editor as one holder, while a suffixed name counts any holder.
    // With "frmCustomer" held twice and "frmCustomer_1" held once, the loop passes both and
    // returns "frmCustomer_2". With "frmCustomer" held only by this editor, it is returned
    // unchanged.
    for (int n = 1; taken.count(name) > (name == InstanceName ? 1 : 0); ++n)
        name = InstanceName + QLatin1Char('_') + QString::number(n);
    return name;
}

core::ListOpener listOpener(QWidget* (*open)(std::optional<int>))
{
    // Adapts a list opener that takes an int identifier to ListOpener, narrowing the value with
    // static_cast and passing nullopt through; the opened window is not returned.
    return [open](std::optional<qint64> id) { open(id ? std::optional<int>(static_cast<int>(*id)) : std::nullopt); };
}

}  // namespace

namespace receivables {

QWidget* openCustomerEditor(qint64 customerId, bool atShipto)
{
    // Nothing opens without the Customers right or without a database in the current session, and
    // the caller then gets nullptr.
    if (!core::SecurityCheck(core::Session::current(), QStringLiteral("Customers"), QString())) return nullptr;
    db::Database* db = core::Session::current().database();
    if (!db) return nullptr;
    auto* editor = static_cast<TfrmCustomer*>(ui::showOnRecord(std::make_unique<TfrmCustomer>(*db), customerId));
    if (editor && atShipto) {
        editor->pageControl->setCurrentWidget(editor->tabShipto);
        // Calling the page handler directly opens the delivery addresses even when that page was
        // already current and currentChanged did not fire. A second call finds the query active
        // and does nothing.
        editor->PageControl1Change(editor->pageControl->currentIndex());
    }
    return editor;
}

}  // namespace receivables

TfrmCustomer::TfrmCustomer(db::Database& db)
    : ui::RecordEditor(
          db, ui::tableEditorSettings(InstanceName, QStringLiteral("Customer"), QStringLiteral("CustomerID"),
                                      QStringLiteral("frmCustomers"), QStringLiteral("No. Konsumen harus unik.")))
{
    // Adds this window to the registry under the name freeInstanceName picks, so two open customer
    // editors are told apart by name.
    ui::WindowRegistry::instance().add(this, freeInstanceName());
    setWindowTitle(QStringLiteral("Konsumen"));
    db::Query& h = header();
    // Every new record is filled by newCustomer with its numbers, the company defaults and the
    // starting flags.
    h.onNewRecord += [this](db::Dataset& ds) { newCustomer(ds); };
    // The credit limit is shown grouped, with negatives in parentheses, but is edited as a plain
    // number with two or three decimals.
    h.declareField(QStringLiteral("CreditLimit")).setDisplayFormat(CreditFormat).setEditFormat(QStringLiteral("0.00#"));
    // Once the customer has an invoice (deleted ones too), its currency stays.
    h.declareField(QStringLiteral("CurrencyID")).onValidate += [this](db::Field&, const QVariant& id) {
        // A new customer can take any currency, and re-selecting the current value passes without
        // a query.
        if (isNewDocument() || header().value(QStringLiteral("CurrencyID")) == id) return;
        auto st = header().database().prepare("SELECT COUNT(*) FROM ARInv\nWHERE CustomerID= :CustomerID");
        st.bind(":CustomerID", header().value(QStringLiteral("CustomerID")));
        // Any invoice row of the customer blocks the change, and throwing InputError refuses the
        // new value.
        if (st.step() && st.getValue(0).toLongLong() > 0)
            throw ui::InputError(QStringLiteral("Mata uang tidak dapat diubah... ") + QStringLiteral("\r") +
                                 QStringLiteral("Sudah ada faktur piutang"));
    };
    h.declareField(QStringLiteral("WebPage")).onChange += [](db::Field& f) {
        db::Dataset& ds = f.dataset();
        // The typed address is converted to its stored form and written back only when that form
        // differs, so the handler's own write finds nothing left to change.
        const QVariant stored = core::storedWebAddress(ds.asString(f.name()));
        if (stored != ds.value(f.name())) ds.setValue(f.name(), stored);
    };

    pageControl = ui::named(new QTabWidget(headerPanel()), "PageControl1");
    auto* layout = new QVBoxLayout(headerPanel());
    layout->addWidget(pageControl);
    stretchHeader();

    // Each helper builds a named control on the given page and binds it to a header field; the
    // pages are laid out afterwards.
    auto lineEdit = [this](QWidget* page, const char* name, const QString& field, const QString& hint = {}) {
        auto* edit = ui::named(new QLineEdit(page), name);
        edit->setToolTip(hint);
        bindEdit(edit, field);
        return edit;
    };
    auto check = [this](QWidget* page, const char* name, const QString& caption, const QString& field) {
        auto* box = ui::named(new QCheckBox(caption, page), name);
        bindCheck(box, field);
        return box;
    };
    auto combo = [this](QWidget* page, const char* name, const QString& field, db::Dataset& lookup, const QString& key,
                        const QString& shown) {
        auto* box = ui::named(new QComboBox(page), name);
        bindCombo(box, field, lookup, key, shown);
        return box;
    };
    // A master's list button: opens its list at the customer's value.
    auto listButton = [this](QWidget* page, const char* name, const QString& field, core::ListOpener opener) {
        auto* button = ui::named(new QPushButton(QStringLiteral("..."), page), name);
        button->setMaximumWidth(30);
        connect(button, &QPushButton::clicked, this,
                [this, field, opener] { core::openListAt(this, &header(), field, opener); });
        return button;
    };
    auto label = [](QWidget* page, const char* text) { return new QLabel(QString::fromUtf8(text), page); };

    // ---- Data
    tabData = ui::named(new QWidget, "tabData");
    editCustomerNo = lineEdit(tabData, "editCustomerNo", QStringLiteral("CustomerNo"));
    setDuplicateFocus(editCustomerNo);
    chkSuspended = check(tabData, "chkSuspended", QStringLiteral("Ditangguhkan "), QStringLiteral("Suspended"));
    chkSuspended->setToolTip(QStringLiteral("Check here to prevent further invoices from being entered"));
    editCustomerName = lineEdit(tabData, "editCustomerName", QStringLiteral("CustomerName"));
    // The caption follows the name as it is typed.
    connect(editCustomerName, &QLineEdit::textChanged, this, &TfrmCustomer::showTitle);
    editAddressLine1 = lineEdit(tabData, "editAddressLine1", QStringLiteral("AddressLine1"), QStringLiteral("Alamat"));
    editAddressLine2 =
        lineEdit(tabData, "editAddressLine2", QStringLiteral("AddressLine2"), QStringLiteral("Address line 2"));
    editCity = lineEdit(tabData, "editCity", QStringLiteral("City"), QStringLiteral("Kota"));
    editStateProv =
        lineEdit(tabData, "editStateProv", QStringLiteral("StateProv"), QStringLiteral("Kabupaten/Kota/Provinsi"));
    editZipCode = lineEdit(tabData, "editZipCode", QStringLiteral("ZipCode"), QStringLiteral("Kode Pos"));
    ui::typeInUpperCase(editZipCode);
    editCountry = lineEdit(tabData, "editCountry", QStringLiteral("Country"), QStringLiteral("Negara"));
    editPhone = lineEdit(tabData, "editPhone", QStringLiteral("Phone"), QStringLiteral("Telepon Utama"));
    editFax = lineEdit(tabData, "editFax", QStringLiteral("Fax"));
    editContact = lineEdit(tabData, "editContact", QStringLiteral("Contact"), QStringLiteral("Kontak Utama"));
    editEMail = lineEdit(tabData, "editEMail", QStringLiteral("EMail"));
    btnEMail = ui::named(new QPushButton(QStringLiteral("..."), tabData), "btnEMail");
    connect(btnEMail, &QPushButton::clicked, this, &TfrmCustomer::btnEMailClick);
    editWebPage = lineEdit(tabData, "editWebPage", QStringLiteral("WebPage"));
    btnWebPage = ui::named(new QPushButton(QStringLiteral("..."), tabData), "btnWebPage");
    connect(btnWebPage, &QPushButton::clicked, this, &TfrmCustomer::btnWebPageClick);
    // The mail and web buttons are only enabled while their edit holds non-blank text. showButtons
    // runs on every keystroke, on each record change and when the window is shown.
    for (QLineEdit* e : {editEMail, editWebPage}) connect(e, &QLineEdit::textChanged, this, &TfrmCustomer::showButtons);
    for (QPushButton* b : {btnEMail, btnWebPage}) b->setMaximumWidth(30);
    {
        auto* g = new QGridLayout(tabData);
        g->addWidget(label(tabData, "No. Konsumen"), 0, 0);
        g->addWidget(editCustomerNo, 0, 1);
        g->addWidget(chkSuspended, 0, 2, 1, 2, Qt::AlignRight);
        g->addWidget(label(tabData, "Nama:"), 1, 0);
        g->addWidget(editCustomerName, 1, 1, 1, 3);
        g->addWidget(label(tabData, "Alamat"), 2, 0);
        g->addWidget(editAddressLine1, 2, 1, 1, 3);
        g->addWidget(editAddressLine2, 3, 1, 1, 3);
        auto* cityRow = new QHBoxLayout;
        cityRow->addWidget(editCity, 2);
        cityRow->addWidget(editStateProv, 2);
        cityRow->addWidget(editZipCode, 1);
        g->addLayout(cityRow, 4, 1, 1, 3);
        g->addWidget(editCountry, 5, 1, 1, 3);
        g->addWidget(label(tabData, "Telepon:"), 6, 0);
        g->addWidget(editPhone, 6, 1);
        g->addWidget(label(tabData, "Fax:"), 7, 0);
        g->addWidget(editFax, 7, 1);
        g->addWidget(label(tabData, "Kontak:"), 8, 0);
        g->addWidget(editContact, 8, 1, 1, 3);
        g->addWidget(label(tabData, "E-Mail:"), 9, 0);
        g->addWidget(editEMail, 9, 1, 1, 2);
        g->addWidget(btnEMail, 9, 3);
        g->addWidget(label(tabData, "Surel:"), 10, 0);
        g->addWidget(editWebPage, 10, 1, 1, 2);
        g->addWidget(btnWebPage, 10, 3);
        g->setColumnStretch(1, 1);
        // The stretch below the last row keeps the fields at the top of the page.
        g->setRowStretch(11, 1);
    }

    // ---- Pengiriman
    tabShipto = ui::named(new QWidget, "tabShipto");
    // Holds the delivery addresses of the current customer, sorted by name. The query is only
    // opened by PageControl1Change or reopenChildren, which set the CustomerID parameter.
    shipto_ = std::make_unique<db::Query>(
        db, QStringList{QStringLiteral("SELECT *"), QStringLiteral("FROM Shipto"),
                        QStringLiteral("WHERE CustomerID =:CustomerID"), QStringLiteral("ORDER BY ShiptoName")});
    gridShipto = ui::named(new QTableView(tabShipto), "gridShipto");
    ui::setupBrowseGrid(gridShipto);
    auto* shiptoModel = new ui::DatasetModel(*shipto_, gridShipto);
    shiptoModel->addColumn(QStringLiteral("ShipToName"), QStringLiteral("Nama"), 130);
    shiptoModel->addColumn(QStringLiteral("ShipToAddressLine1"), QStringLiteral("Alamat baris 1"), 130);
    shiptoModel->addColumn(QStringLiteral("ShipToAddressLine2"), QStringLiteral("Alamat baris 2"), 110);
    shiptoModel->addColumn(QStringLiteral("ShipToCity"), QStringLiteral("Kota"), 80);
    // Only the row marked DefaultShipto gets a style, with its colours left unset; every other row
    // keeps the grid's plain look.
    shiptoModel->rowStyle = [](const db::Record& r) -> std::optional<ui::DatasetModel::RowStyle> {
        if (!r.asBool(QStringLiteral("DefaultShipto"))) return std::nullopt;
        return ui::DatasetModel::RowStyle{QColor(), QColor(), true};
    };
    shiptoModel->attachView(gridShipto);
    // Adds the Tambah, Ubah and Hapus buttons and a popup menu to the page and stores the buttons
    // into the three members.
    addChildCommands(tabShipto, gridShipto, Child::Shipto, btnShiptoNew, btnShiptoEdit, btnShiptoDelete);

    // ---- Kebijakan
    core::TdmLookUps& lookups = core::dmLookUps();
    tabPolicy = ui::named(new QWidget, "tabPolicy");
    auto* policy = ui::named(new QGroupBox(QStringLiteral("Kebijakan"), tabPolicy), "groupPolicy");
    chkCOD = check(policy, "chkCOD", QStringLiteral("Tunai:"), QStringLiteral("COD"));
    chkCOD->setToolTip(QStringLiteral("COD"));
    editCreditLimit = lineEdit(policy, "editCreditLimit", QStringLiteral("CreditLimit"));
    editNetDays = lineEdit(policy, "editNetDays", QStringLiteral("NetDays"),
                           QStringLiteral("Jumlah hari yang akan ditambahkan ke tanggal invoice sebagai tanggal jatuh "
                                          "tempo piutang"));
    editDiscPC = lineEdit(policy, "editDiscPC", QStringLiteral("DiscPC"));
    editDiscDays = lineEdit(policy, "editDiscDays", QStringLiteral("DiscDays"));
    {
        auto* g = new QGridLayout(policy);
        g->addWidget(chkCOD, 0, 1);
        g->addWidget(label(policy, "Batas Piutang:"), 1, 0);
        g->addWidget(editCreditLimit, 1, 1);
        g->addWidget(label(policy, "Jatuh Tempo:"), 2, 0);
        g->addWidget(editNetDays, 2, 1);
        g->addWidget(label(policy, "Diskon %:"), 3, 0);
        g->addWidget(editDiscPC, 3, 1);
        g->addWidget(label(policy, "Hari diskon:"), 4, 0);
        g->addWidget(editDiscDays, 4, 1);
    }
    auto* other = ui::named(new QGroupBox(QStringLiteral("Lain-lain"), tabPolicy), "groupOther");
    memoCustomerMessage = ui::named(new QPlainTextEdit(other), "memoCustomerMessage");
    memoCustomerMessage->setToolTip(QStringLiteral("Pesan akan dicetak pada laporan penagihan"));
    // The memo is bound through MemoBinder rather than bindEdit, and setFieldControl names it as
    // the control for the CustomerMessage field.
    new ui::MemoBinder(memoCustomerMessage, h, QStringLiteral("CustomerMessage"));
    setFieldControl(QStringLiteral("CustomerMessage"), memoCustomerMessage);
    chkPrintStatement = check(other, "chkPrintStatement", QStringLiteral("Cetak Pesan pada laporan penagihan"),
                              QStringLiteral("PrintStatement"));
    cboCurrency = combo(other, "cboCurrency", QStringLiteral("CurrencyID"), lookups.tblCurrency(),
                        QStringLiteral("CurrencyID"), QStringLiteral("CurrencyName"));
    // The button opens the currency list positioned on the customer's CurrencyID; openCurrenciesAt
    // takes an int, so listOpener adapts it.
    btnCurrency = listButton(other, "btnCurrency", QStringLiteral("CurrencyID"), listOpener(&ledger::openCurrenciesAt));
    {
        auto* g = new QGridLayout(other);
        g->addWidget(label(other, "Pesan:"), 0, 0, Qt::AlignTop);
        g->addWidget(memoCustomerMessage, 0, 1, 1, 2);
        g->addWidget(chkPrintStatement, 1, 1, 1, 2);
        g->addWidget(label(other, "Mata Uang:"), 2, 0);
        g->addWidget(cboCurrency, 2, 1);
        g->addWidget(btnCurrency, 2, 2);
        g->setColumnStretch(1, 1);
    }
    {
        auto* v = new QVBoxLayout(tabPolicy);
        v->addWidget(policy);
        v->addWidget(other, 1);
    }

    // ---- Penjualan
    tabSales = ui::named(new QWidget, "tabSales");
    auto* sales = ui::named(new QGroupBox(QStringLiteral("Lain-lain"), tabSales), "groupSales");
    cboCustomerType = combo(sales, "cboCustomerType", QStringLiteral("CustomerTypeID"), lookups.tblCusType(),
                            QStringLiteral("CustomerTypeID"), QStringLiteral("TypeName"));
    btnCustomerType = listButton(sales, "btnCustomerType", QStringLiteral("CustomerTypeID"),
                                 listOpener(&receivables::openCusTypesAt));
    cboPriceList = combo(sales, "cboPriceList", QStringLiteral("PriceListID"), lookups.tblPriceLst(),
                         QStringLiteral("PriceListID"), QStringLiteral("PriceListName"));
    btnPriceList =
        listButton(sales, "btnPriceList", QStringLiteral("PriceListID"), listOpener(&receivables::openPriceListsAt));
    cboSalesman = combo(sales, "cboSalesman", QStringLiteral("SalesmanID"), lookups.tblSalesman(),
                        QStringLiteral("SalesmanID"), QStringLiteral("FullName"));
    btnSalesman =
        listButton(sales, "btnSalesman", QStringLiteral("SalesmanID"), listOpener(&receivables::openSalesmenAt));
    chkAllowBackorders = check(sales, "chkAllowBackorders", QStringLiteral("Boleh Pesanan Tertunda:"),
                               QStringLiteral("AllowBackorders"));
    {
        auto* g = new QGridLayout(sales);
        g->addWidget(label(sales, "Tipe Konsumen:"), 0, 0);
        g->addWidget(cboCustomerType, 0, 1);
        g->addWidget(btnCustomerType, 0, 2);
        g->addWidget(label(sales, "Harga:"), 1, 0);
        g->addWidget(cboPriceList, 1, 1);
        g->addWidget(btnPriceList, 1, 2);
        g->addWidget(label(sales, "Salesman:"), 2, 0);
        g->addWidget(cboSalesman, 2, 1);
        g->addWidget(btnSalesman, 2, 2);
        g->addWidget(chkAllowBackorders, 3, 1);
        g->setColumnStretch(1, 1);
    }
    auto* taxes = ui::named(new QGroupBox(QStringLiteral("Pajak"), tabSales), "groupTaxes");
    cboTax1 = combo(taxes, "cboTax1", QStringLiteral("Tax1ID"), lookups.tblTax(), QStringLiteral("TaxID"),
                    QStringLiteral("TaxName"));
    btnTax1 = listButton(taxes, "btnTax1", QStringLiteral("Tax1ID"), listOpener(&receivables::openTaxesAt));
    cboTax2 = combo(taxes, "cboTax2", QStringLiteral("Tax2ID"), lookups.tblTax(), QStringLiteral("TaxID"),
                    QStringLiteral("TaxName"));
    btnTax2 = listButton(taxes, "btnTax2", QStringLiteral("Tax2ID"), listOpener(&receivables::openTaxesAt));
    editTax1ExemptionNo = lineEdit(taxes, "editTax1ExemptionNo", QStringLiteral("Tax1ExemptionNo"));
    editTax2ExemptionNo = lineEdit(taxes, "editTax2ExemptionNo", QStringLiteral("Tax2ExemptionNo"));
    editTaxNo = lineEdit(taxes, "editTaxNo", QStringLiteral("TaxNo"));
    {
        auto* g = new QGridLayout(taxes);
        g->addWidget(label(taxes, "No. Pengecualian:"), 0, 3);
        g->addWidget(label(taxes, "Pajak 1:"), 1, 0);
        g->addWidget(cboTax1, 1, 1);
        g->addWidget(btnTax1, 1, 2);
        g->addWidget(editTax1ExemptionNo, 1, 3);
        g->addWidget(label(taxes, "Pajak 2:"), 2, 0);
        g->addWidget(cboTax2, 2, 1);
        g->addWidget(btnTax2, 2, 2);
        g->addWidget(editTax2ExemptionNo, 2, 3);
        g->addWidget(label(taxes, "NPWP:"), 3, 0);
        g->addWidget(editTaxNo, 3, 1);
        g->setColumnStretch(1, 1);
    }
    {
        auto* v = new QVBoxLayout(tabSales);
        v->addWidget(sales);
        v->addWidget(taxes);
        v->addStretch();
    }

    // ---- Kontak
    tabContacts = ui::named(new QWidget, "tabContacts");
    // Holds the contacts of the current customer, sorted by last name and then first name, with a
    // calculated FullName built the same way as the contact editor's title.
    contacts_ = std::make_unique<db::Query>(db, QStringList{QStringLiteral("SELECT *"), QStringLiteral("FROM CContact"),
                                                            QStringLiteral("WHERE CustomerID =:CustomerID"),
                                                            QStringLiteral("ORDER BY LastName, FirstName")});
    contacts_->addCalculatedField(
        QStringLiteral("FullName"), db::ColType::String,
        [](const db::Record& r) {
            return core::TdmLookUps::fullName(r.asString(QStringLiteral("FirstName")),
                                              r.asString(QStringLiteral("LastName")));
        },
        61);
    gridContacts = ui::named(new QTableView(tabContacts), "gridContacts");
    ui::setupBrowseGrid(gridContacts);
    auto* contactModel = new ui::DatasetModel(*contacts_, gridContacts);
    contactModel->addColumn(QStringLiteral("FirstName"), QStringLiteral("Nama"), 110);
    contactModel->addColumn(QStringLiteral("LastName"), QStringLiteral("Nama Belakang"), 110);
    contactModel->addColumn(QStringLiteral("JobTitle"), QStringLiteral("Jabatan"), 110);
    contactModel->addColumn(QStringLiteral("BusinessPhone"), QStringLiteral("Telepon"), 100);
    contactModel->attachView(gridContacts);
    QMenu* contactPopup =
        addChildCommands(tabContacts, gridContacts, Child::Contact, btnContactNew, btnContactEdit, btnContactDelete);
    mnuContactPhone = ui::namedAction(contactPopup, "mnuContactPhone", QStringLiteral("Telepon"));
    mnuContactEMail = ui::namedAction(contactPopup, "mnuContactEMail", QStringLiteral("E-Mail"));
    contactPopup->addAction(mnuContactPhone);
    contactPopup->addAction(mnuContactEMail);
    // Returns the trimmed text of one field of the current contact, or an empty string when the
    // query is closed or has no current row. This lets the menu work before the page has ever been
    // opened.
    const auto contactText = [this](const char* field) {
        return contacts_->isActive() && contacts_->currentRow() >= 0
                   ? contacts_->asString(QString::fromLatin1(field)).trimmed()
                   : QString();
    };
    // The enabled state is decided each time the menu opens, from the current contact at that
    // moment.
    connect(contactPopup, &QMenu::aboutToShow, this, [this, contactText] {
        mnuContactPhone->setEnabled(!contactText("BusinessPhone").isEmpty());
        mnuContactEMail->setEnabled(!contactText("EMail").isEmpty());
    });
    connect(mnuContactPhone, &QAction::triggered, this, [contactText] {
        // Dials the contact's business phone, passing the full name along.
        core::dialNumber(core::TdmLookUps::fullName(contactText("FirstName"), contactText("LastName")),
                         contactText("BusinessPhone"));
    });
    connect(mnuContactEMail, &QAction::triggered, this, [contactText] { core::sendMailTo(contactText("EMail")); });

    pageControl->addTab(tabData, QStringLiteral("Data"));
    pageControl->addTab(tabShipto, QStringLiteral("Pengiriman"));
    pageControl->addTab(tabPolicy, QStringLiteral("Kebijakan"));
    pageControl->addTab(tabSales, QStringLiteral("Penjualan"));
    pageControl->addTab(tabContacts, QStringLiteral("Kontak"));
    // ---- Catatan
    memoNotes = receivables::addNotesPage(*this, pageControl, QStringLiteral("Catatan"), mnuWordWrap);
    // addNotesPage appended the notes page, so it is the last tab.
    tabNotes = pageControl->widget(pageControl->count() - 1);
    connect(pageControl, &QTabWidget::currentChanged, this,
            [this](int index) { ui::reportFailures(this, [&] { PageControl1Change(index); }); });
    // Moving to another record refreshes the mail and web buttons.
    h.afterScroll += [this](db::Dataset&) { showButtons(); };

    // Enter moves on, except in the memos and the grids.
    for (QWidget* w : findChildren<QWidget*>())
        if (!w->isWindow() && (w->focusPolicy() & Qt::TabFocus) && !qobject_cast<QPlainTextEdit*>(w) &&
            !qobject_cast<QTableView*>(w))
            core::InstallEnterAsTab(w);
    whenShown([this] {
        showTitle();
        showButtons();
    });
    // No push button becomes the default, so Enter, already turned into Tab above, never presses
    // one.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
    resize(480, 430);
    ui::ScreenScale::instance().scaleClientSize(this);
}

void TfrmCustomer::newCustomer(db::Dataset& ds)
{
    // The customer number and the identifier are taken together when the record is created.
    // CustomerID is therefore already set before the first save, and the detail queries can be
    // keyed on it.
    const receivables::CustomerNumbers numbers = receivables::takeCustomerNumbers(ds.database());
    ds.setValue(QStringLiteral("CustomerNo"), numbers.customerNo);
    ds.setValue(QStringLiteral("CustomerID"), QVariant::fromValue<qint64>(numbers.customerId));
    const auto& company = core::Session::current().company();
    // Company defaults are applied only when positive, so a missing or zero setting leaves the
    // currency and price list unset; a currency left at zero is then refused in headerBeforePost.
    if (const int currency = company.number(QStringLiteral("DefaultCurrencyID")); currency > 0)
        ds.setValue(QStringLiteral("CurrencyID"), currency);
    if (const int priceList = company.number(QStringLiteral("DfltPriceListID")); priceList > 0)
        ds.setValue(QStringLiteral("PriceListID"), priceList);
    // New customers start as not cash-on-delivery, not suspended, printing statements and without
    // backorders, with a fixed starting credit limit.
    ds.setValue(QStringLiteral("COD"), false);
    ds.setValue(QStringLiteral("Suspended"), false);
    ds.setValue(QStringLiteral("PrintStatement"), true);
    ds.setValue(QStringLiteral("AllowBackorders"), false);
    ds.setValue(QStringLiteral("CreditLimit"), db::Money::fromDouble(9900000));
}

void TfrmCustomer::PageControl1Change(int index)
{
    // Only the Pengiriman and Kontak pages have a detail query; every other page gives nullptr,
    // and nothing happens.
    db::Query* detail = index == pageControl->indexOf(tabShipto)     ? shipto_.get()
                        : index == pageControl->indexOf(tabContacts) ? contacts_.get()
                                                                     : nullptr;
    // A query is opened once: when it is already active it is left as it is, so later re-reads
    // come only from reopenChildren. Nothing opens while the header has no record. For example,
    // the first switch to Kontak sets CustomerID and opens the contacts, and switching away and
    // back does nothing.
    if (!detail || detail->isActive() || !header().isActive()) return;
    detail->setParam(QStringLiteral("CustomerID"), header().value(QStringLiteral("CustomerID")));
    detail->open();
}

void TfrmCustomer::showTitle()
{
    setWindowTitle(captionFor(editCustomerName->text(), QStringLiteral("Konsumen Baru")));
}

void TfrmCustomer::showButtons()
{
    btnEMail->setEnabled(!editEMail->text().trimmed().isEmpty());
    btnWebPage->setEnabled(!editWebPage->text().trimmed().isEmpty());
}

void TfrmCustomer::refuseOnPage(QWidget* page, QWidget* control, const QString& message)
{
    pageControl->setCurrentWidget(page);
    ui::refuseAt(control, message);
}

// Number, name and currency are checked in that order on the stored fields. Each refusal first
// switches to the page of the control it points at, since that control may sit on a hidden page.
void TfrmCustomer::headerBeforePost()
{
    const db::Query& h = header();
    if (h.asString(QStringLiteral("CustomerNo")).trimmed().isEmpty())
        refuseOnPage(tabData, editCustomerNo, QStringLiteral("Data 'No. Konsumen' harus diisi"));
    if (h.asString(QStringLiteral("CustomerName")).trimmed().isEmpty())
        refuseOnPage(tabData, editCustomerName, QStringLiteral("Data 'Nama' harus diisi"));
    if (h.asInt(QStringLiteral("CurrencyID")) == 0)
        refuseOnPage(tabPolicy, cboCurrency, QStringLiteral("Data 'Mata Uang' harus dipilih"));
}

void TfrmCustomer::afterSave(bool inserted)
{
    ui::RecordEditor::afterSave(inserted);
    // After the base class's work, receivables::customersChanged is called for both inserts and
    // updates.
    receivables::customersChanged();
}

void TfrmCustomer::btnEMailClick()
{
    if (!editEMail->text().trimmed().isEmpty()) core::sendMailTo(editEMail->text());
}

void TfrmCustomer::btnWebPageClick()
{
    const QString address = header().asString(QStringLiteral("WebPage"));
    // The stored web address is converted by webAddressToOpen before the shell opens it; an empty
    // field does nothing.
    if (!address.isEmpty()) services::Shell::instance().openDocument(core::webAddressToOpen(address));
}

// ---------------------------------------------------------------------------------------
// Contacts and delivery addresses

namespace {

// Holds, for each child kind, the table and key names that deleteChild puts into its SQL and that
// editChild reads the key by, plus the user texts.
struct ChildTexts {
    const char* table;
    const char* key;
    const char* saveFirst;  // the question while the customer is new
    const char* gone;       // the row was deleted meanwhile (%1: its name)
    const char* remove;     // the delete question (%1: its name)
};

const ChildTexts& textsOf(TfrmCustomer::Child child)
{
    static const ChildTexts contact{
        "CContact", "ContactID",
        "Data Konsumen harus disimpan terlebih dahulu sebelum memasukkan detail kontak...\rSave now?",
        "Kontak '%1' sudah tidak ada.", "Hapus '%1'?"};
    static const ChildTexts shipto{
        "ShipTo", "ShiptoID",
        "Data Konsumen harus disimpan terlebih dahulu sebelum memasukkan alamat pengiriman...\rSave now?",
        "Pengiriman '%1' sudah tidak ada.", "Delete '%1'?"};
    // Any value other than Contact gives the delivery-address texts.
    return child == TfrmCustomer::Child::Contact ? contact : shipto;
}

QString childName(TfrmCustomer::Child child, const db::Record& row)
{
    // Delivery addresses are named by ShipToName and contacts by their joined first and last
    // names; this name fills the %1 of the texts.
    if (child == TfrmCustomer::Child::Shipto) return row.asString(QStringLiteral("ShipToName"));
    return core::TdmLookUps::fullName(row.asString(QStringLiteral("FirstName")),
                                      row.asString(QStringLiteral("LastName")));
}

bool okToDelete(QWidget* parent, const QString& question)
{
    services::MessageRequest ask;
    ask.kind = services::MsgKind::Confirmation;
    ask.title = QApplication::applicationName();
    ask.text = question;
    ask.buttons = {{services::mrOk, QStringLiteral("OK")}, {services::mrCancel, QStringLiteral("Cancel")}};
    ask.defaultResult = services::mrOk;
    // Only OK counts as consent; Cancel or any other result of the prompt keeps the row.
    return services::Prompter::instance().message(ask, parent) == services::mrOk;
}

}  // namespace

QMenu* TfrmCustomer::addChildCommands(QWidget* page, QTableView* grid, Child child, QPushButton*& add,
                                      QPushButton*& edit, QPushButton*& remove)
{
    // The prefix gives the object names, such as btnContactNew or popupShipto. The three button
    // pointers are written back through the references, so the caller's members point at them.
    const QString prefix = child == Child::Contact ? QStringLiteral("Contact") : QStringLiteral("Shipto");
    add = new QPushButton(QStringLiteral("T&ambah"), page);
    edit = new QPushButton(QStringLiteral("&Ubah"), page);
    remove = new QPushButton(QStringLiteral("&Hapus"), page);
    add->setObjectName("btn" + prefix + "New");
    edit->setObjectName("btn" + prefix + "Edit");
    remove->setObjectName("btn" + prefix + "Delete");
    auto* popup = new QMenu(grid);
    popup->setObjectName("popup" + prefix);
    const auto run = [this](void (TfrmCustomer::*command)(Child), Child c) {
        // Wraps a command for one child kind in reportFailures, so an error raised while opening,
        // saving or deleting is reported to the user instead of escaping the slot.
        return [this, command, c] { ui::reportFailures(this, [&] { (this->*command)(c); }); };
    };
    // Each command is wired twice, once to its button and once to a popup entry with the same
    // caption.
    for (auto [button, caption, command] : {std::tuple{add, "Tambah", &TfrmCustomer::newChild},
                                            {edit, "Ubah", &TfrmCustomer::editChild},
                                            {remove, "Hapus", &TfrmCustomer::deleteChild}}) {
        connect(button, &QPushButton::clicked, this, run(command, child));
        connect(popup->addAction(QString::fromLatin1(caption)), &QAction::triggered, this, run(command, child));
    }
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The grid reports the click in viewport coordinates, so the popup position is mapped from the
    // viewport.
    connect(grid, &QWidget::customContextMenuRequested, popup,
            [grid, popup](const QPoint& at) { popup->popup(grid->viewport()->mapToGlobal(at)); });
    // A double click or Enter in the grid edits.
    connect(grid, &QTableView::doubleClicked, this, run(&TfrmCustomer::editChild, child));
    connect(grid, &QTableView::activated, this, run(&TfrmCustomer::editChild, child));

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {add, edit, remove}) buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(grid);
    layout->addLayout(buttons);
    // The popup is returned so the contacts page can add its own entries.
    return popup;
}

bool TfrmCustomer::openChildEditor(Child child, const QVariant& key)
{
    db::Database& db = header().database();
    const QString name = header().asString(QStringLiteral("CustomerName"));
    const qint64 customer = header().asInt(QStringLiteral("CustomerID"));
    std::unique_ptr<CustomerChildEditor> editor;
    if (child == Child::Contact)
        editor = std::make_unique<TfrmCContact>(db);
    else
        editor = std::make_unique<TfrmShipto>(db);
    // The customer name and identifier go into the editor before it opens a record, since its
    // new-record hook copies intCustomerID into the row and its title uses the name.
    editor->strCustomerName = name;
    editor->intCustomerID = customer;
    // With a key, the record is shown through showOnRecord; false means it could not be shown,
    // which editChild treats as a deleted row.
    if (key.isValid()) return ui::showOnRecord(std::move(editor), key) != nullptr;
    // Without a key, a new record is started and ownership then passes to the window itself.
    editor->openNew();
    editor.release()->show();  // frees itself when closed
    return true;
}

void TfrmCustomer::newChild(Child child)
{
    (child == Child::Contact ? gridContacts : gridShipto)->setFocus();
    // A child row needs the customer's row, so a new customer must be saved first; declining the
    // question or a failed save stops here.
    if (isNewDocument()) {
        if (!core::ConfirmDlg(QString::fromUtf8(textsOf(child).saveFirst), true)) return;
        if (!save()) return;
    }
    openChildEditor(child, QVariant());
    // Contacts are re-read at once, with no row to locate, while delivery addresses wait for
    // childSaved.
    if (child == Child::Contact) reopenChildren(child, QVariant());
}

void TfrmCustomer::editChild(Child child)
{
    db::Query& rows = children(child);
    // With no current row, editing acts as adding.
    if (!rows.isActive() || rows.currentRow() < 0) return newChild(child);
    const db::Record row = rows.current();
    const QVariant key = row.value(QString::fromLatin1(textsOf(child).key));
    // When the row can no longer be shown, the user is told its name and the list is re-read so
    // the stale row disappears.
    if (!openChildEditor(child, key)) {
        core::InfoDlg(QString::fromUtf8(textsOf(child).gone).arg(childName(child, row)), true);
        reopenChildren(child, QVariant());
        return;
    }
    // For contacts, the list is re-read and positioned back on the edited row.
    if (child == Child::Contact) reopenChildren(child, key);
}

void TfrmCustomer::deleteChild(Child child)
{
    db::Query& rows = children(child);
    if (!rows.isActive() || rows.currentRow() < 0) return;
    const db::Record row = rows.current();
    const ChildTexts& texts = textsOf(child);
    if (!okToDelete(this, QString::fromUtf8(texts.remove).arg(childName(child, row)))) return;
    // The table and key come from the fixed ChildTexts, and only the row's key is bound. The
    // delete runs directly, not through a child editor, so no childSaved call follows and only
    // this editor's list is re-read.
    auto st = header().database().prepare(std::string("DELETE FROM ") + texts.table + " WHERE " + texts.key + " = :id");
    st.bind(":id", row.value(QString::fromLatin1(texts.key)));
    st.exec();
    reopenChildren(child, QVariant());
}

void TfrmCustomer::reopenChildren(Child child, const QVariant& key)
{
    db::Query& rows = children(child);
    if (!header().isActive()) return;
    // Closing and reopening forces a fresh read even when the query is already active, unlike
    // PageControl1Change, and this opens the query even if its page was never shown. Without a
    // header record, nothing happens.
    rows.close();
    rows.setParam(QStringLiteral("CustomerID"), header().value(QStringLiteral("CustomerID")));
    rows.open();
    if (key.isValid()) rows.locate(QString::fromLatin1(textsOf(child).key), key);
}

void TfrmCustomer::childSaved(qint64 customerId, Child child, const QVariant& key)
{
    // Only top-level windows are scanned, and only customer editors with an open record on the
    // same CustomerID are re-read.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* editor = qobject_cast<TfrmCustomer*>(w);
        if (!editor || !editor->header().isActive() ||
            editor->header().asInt(QStringLiteral("CustomerID")) != customerId)
            continue;
        try {
            editor->reopenChildren(child, key);
        } catch (const std::exception&) {
            // The editor shows the rows again at its next re-read.
        }
    }
}
