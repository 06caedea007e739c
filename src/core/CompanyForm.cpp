/*
 * Edits the single Company row, the one with CompanyNo 1, through a tabbed window: Data, AP, AR
 * and Notes pages whose controls are bound to fields of the header dataset. The constructor opens
 * the read-only currency and price-list lookups and attaches labels, ranges and validators to the
 * fields before the controls are built and bound. It sets the defaults for a new row and then
 * installs RecordWatch, which re-checks the year-end button on every change to the dataset. On
 * each show, FormShow loads row 1 or starts a new one. headerBeforeEdit records the fiscal year at
 * the start of an edit, and validateFiscalYear compares the typed year against it. btnYearEndClick
 * runs the injected yearEndStep, moves every period to the next year and saves; yearEndRunning_
 * keeps the forward-year check out of that move.
 */
#include "core/CompanyForm.h"

#include <QAbstractItemView>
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
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/AccountNumberField.h"
#include "core/BS1Form.h"
#include "core/CompanySettings.h"
#include "core/DialogParts.h"
#include "core/FelqUtils.h"
#include "core/LookUpsData.h"
#include "core/ModuleLinks.h"
#include "core/Session.h"
#include "core/TwoDigitYearBinder.h"
#include "platform/db/Clock.h"
#include "platform/db/Table.h"
#include "platform/ui/Binders.h"
#include "platform/ui/Formats.h"
#include "platform/ui/MemoBinder.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenScale.h"
#include "platform/ui/WindowParts.h"

// Supplied from outside this window and called with the window as parent. While it is empty,
// showYearEnd keeps the button disabled and btnYearEndClick returns at once. When it returns
// false, the year is not advanced.
std::function<bool(QWidget* parent)> TfrmCompany::yearEndStep;

namespace {

// Kept in the same order as captions and names in buildBooksGroup, where index i of all three
// arrays builds one row. declareFields pairs each accountMissing message with the field at the
// same index, so it walks only as many of these fields as accountMissing has entries.
const char* const accountFields[] = {"DfltSalesGLAccountID", "DfltCOGSGLAccountID", "DfltInventoryGLAccountID",
                                     "MfgGainLossGLAccntID", "DfltResourceGLAccntID", "DfltSalesReturnGLAccountID"};
// The sales account's message has no full stop, as it always had; the production accounts
// say what every account field says.
const char* const accountMissing[] = {"Kode akun tidak ditemukan", "Kode akun tidak ditemukan.",
                                      "Kode akun tidak ditemukan."};

// One two-digit year field and the message its TwoDigitYearBinder shows when the entered year is
// out of range.
struct YearField {
    const char* field;
    const char* outOfRange;
};
// yearEdit finds its field in this table by name. A field listed here gets a setFieldControl entry
// and a TwoDigitYearBinder; a field missing from it would get a bare, unbound line edit.
const YearField yearFields[] = {
    {"FiscalYear", "Tahun pembukuan tidak sesuai...\nMasukkan 2 digit tahunnya."},
    {"DefaultPeriodYYYY", "Defualt periode tidak sesuai...\nMasukkan 2 digit tahun."},
    {"WPeriodFromYYYY", "Warn Before Period invalid...\nMasukkan 2 digit tahun."},
    {"WPeriodToYYYY", "Warn After Period invalid...\nMasukkan 2 digit tahun."},
    {"EPeriodFromYYYY", "Error Before Period invalid...\nMasukkan 2 digit tahun."},
    {"EPeriodToYYYY", "Error After Period invalid...\nMasukkan 2 digit tahun."},
};

struct PeriodLabel {
    const char* field;
    const char* label;
};
// Display labels for the period fields. declareFields also gives every name ending in "PP" the
// range 1 to 12: "WPeriodFromPP" gets it, "WPeriodFromYYYY" does not.
const PeriodLabel periodLabels[] = {
    {"DefaultPeriodYYYY", "Default Period (year)"}, {"DefaultPeriodPP", "Default Period"},
    {"WPeriodFromYYYY", "Warn Before Period (year)"}, {"WPeriodFromPP", "Warn Before Period"},
    {"WPeriodToYYYY", "Warn After Period (year)"},   {"WPeriodToPP", "Warn After Period"},
    {"EPeriodFromYYYY", "Error Before Period (year)"}, {"EPeriodFromPP", "Error Before Period"},
    {"EPeriodToYYYY", "Error After Period (year)"},   {"EPeriodToPP", "Error After Period"},
};

// The notes: a multi-line text handed over when it is left.
class MemoBinder : public ui::FieldBinder {
public:
    // The note is written to the dataset only when the memo loses focus, not on every keystroke.
    // An edit counts as dirty only when it was not made by showValue and beginChange() accepted
    // it.
    MemoBinder(QPlainTextEdit* memo, db::Dataset& ds, const QString& field) : FieldBinder(ds, field, memo), memo_(memo)
    {
        memo_->installEventFilter(this);
        connect(memo_, &QPlainTextEdit::textChanged, this, [this] {
            if (!showing_ && beginChange()) dirty_ = true;
        });
        showValue();
    }

protected:
    // Skipped while changing_ is set, so a refresh cannot overwrite text the user is typing.
    // showing_ stops the setPlainText call from marking the memo dirty, and the read-only state
    // follows canEdit() each time.
    void showValue() override
    {
        if (changing_) return;
        showing_ = true;
        const db::Field* f = field();
        memo_->setPlainText(f ? ds_->asString(field_) : QString());
        memo_->setReadOnly(!canEdit());
        showing_ = false;
        dirty_ = false;
    }
    // Writes nothing unless the text changed and the dataset is editing. A memo that has been
    // cleared is stored as a null value rather than an empty string.
    void writeValue() override
    {
        if (!dirty_ || !ds_ || !ds_->isEditing()) return;
        const QString text = memo_->toPlainText();
        ds_->setValue(field_, text.isEmpty() ? QVariant() : QVariant(text));
        dirty_ = false;
    }
    // An error from writing is reported here instead of leaving the event filter. The event still
    // goes on to the base filter either way.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == memo_ && event->type() == QEvent::FocusOut) {
            try {
                writeValue();
            } catch (const std::exception& e) {
                report(e);
            }
        }
        return FieldBinder::eventFilter(watched, event);
    }

private:
    QPlainTextEdit* memo_;
    // Set by user edits and cleared by each show or write, so an unchanged memo never overwrites
    // the field.
    bool dirty_ = false;
    bool showing_ = false;
};

// A width of 0 leaves the width to the layout. Years use 40 and periods use 30.
QLineEdit* lineEdit(QWidget* parent, const char* name, int width = 0)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (width > 0) e->setFixedWidth(width);
    return e;
}

}  // namespace

// Follows the company row: the year-end button.
class TfrmCompany::RecordWatch : public db::DatasetListener {
public:
    // Registers itself in the constructor and unregisters in the destructor. Every reset, move,
    // record change or state change re-evaluates the year-end button through showYearEnd.
    explicit RecordWatch(TfrmCompany& w) : w_(w) { w_.header().addListener(this); }
    ~RecordWatch() override { w_.header().removeListener(this); }
    void datasetReset(db::Dataset&) override { w_.showYearEnd(); }
    void currentChanged(db::Dataset&) override { w_.showYearEnd(); }
    void recordChanged(db::Dataset&, const db::Field*) override { w_.showYearEnd(); }
    void stateChanged(db::Dataset&) override { w_.showYearEnd(); }

private:
    TfrmCompany& w_;
};

// The base editor works on table Company, keyed by CompanyNo. main_ may be null, and afterSave
// checks for that.
TfrmCompany::TfrmCompany(db::Database& db, TfrmBS1* main, QWidget* parent)
    : RecordEditor(db, ui::tableEditorSettings(QStringLiteral("frmCompany"), QStringLiteral("Company"),
                                            QStringLiteral("CompanyNo")),
                   parent),
      main_(main)
{
    setWindowTitle(QStringLiteral("Perusahaan Anda"));
    setFont(QApplication::font());

    // The lookups the window shows.
    currencies_ = std::make_unique<db::Table>(db, QStringLiteral("Currency"));
    // Both lookups are read-only and opened here, before bindCombo uses them as the source of its
    // list.
    currencies_->setIndexFieldNames(QStringLiteral("CurrencyName"));
    priceLists_ = std::make_unique<db::Table>(db, QStringLiteral("PriceLst"));
    priceLists_->setIndexFieldNames(QStringLiteral("PriceListName"));
    for (db::Table* t : {currencies_.get(), priceLists_.get()}) {
        t->setReadOnly(true);
        t->open();
    }
    // Labels, period ranges and validators go onto the fields before any control is bound to them.
    declareFields();

    pageControl = new QTabWidget(headerPanel());
    pageControl->setObjectName(QStringLiteral("PageControl1"));
    auto* headerLayout = new QVBoxLayout(headerPanel());
    headerLayout->setContentsMargins(6, 6, 6, 0);
    headerLayout->addWidget(pageControl);

    buildDataPage();

    tabAP = new QWidget;
    auto* ap = new QVBoxLayout(tabAP);
    chkAPInvPONumbers = new QCheckBox(QStringLiteral("Order Pembelian"), tabAP);
    chkAPInvPONumbers->setObjectName(QStringLiteral("chkAPInvPONumbers"));
    chkAPInvPONumbers->setToolTip(QStringLiteral("Input PO pada data hutang"));
    chkAPInvDescriptions = new QCheckBox(QStringLiteral("Deskripsi Hutang (Invoice)"), tabAP);
    chkAPInvDescriptions->setObjectName(QStringLiteral("chkAPInvDescriptions"));
    chkAPInvDescriptions->setToolTip(QStringLiteral("Input deskripsi pada data Hutang"));
    ap->addWidget(chkAPInvPONumbers);
    ap->addWidget(chkAPInvDescriptions);
    ap->addStretch();
    bindCheck(chkAPInvPONumbers, QStringLiteral("APInvPONumbers"));
    bindCheck(chkAPInvDescriptions, QStringLiteral("APInvDescriptions"));

    tabAR = new QWidget;
    auto* ar = new QVBoxLayout(tabAR);
    auto* priceGroup = new QGroupBox(QStringLiteral("Harga Default Konsumen baru"), tabAR);
    auto* priceRow = new QHBoxLayout(priceGroup);
    cboPriceList = new QComboBox(priceGroup);
    cboPriceList->setObjectName(QStringLiteral("cboPriceList"));
    // Opens the price list window once that window exists.
    btnPriceLists = core::namedButton(priceGroup, "btnPriceLists", QStringLiteral("..."));
    // Decided once, at construction: with no openPriceListsAt link, the button stays disabled for
    // the life of the window.
    btnPriceLists->setEnabled(static_cast<bool>(core::moduleLinks().openPriceListsAt));
    connect(btnPriceLists, &QPushButton::clicked, this, [this] {
        core::openListAt(this, &header(), QStringLiteral("DfltPriceListID"), core::moduleLinks().openPriceListsAt);
    });
    priceRow->addWidget(new QLabel(QStringLiteral("Harga:"), priceGroup));
    priceRow->addWidget(cboPriceList, 1);
    priceRow->addWidget(btnPriceLists);
    ar->addWidget(priceGroup);
    // Read by the shipment editor: a new shipment saved is invoiced at once.
    chkAutoCreateInvoice = new QCheckBox(QStringLiteral("Buat invoice saat pengiriman baru disimpan"), tabAR);
    chkAutoCreateInvoice->setObjectName(QStringLiteral("chkAutoCreateInvoice"));
    ar->addWidget(chkAutoCreateInvoice);
    ar->addStretch();
    bindCheck(chkAutoCreateInvoice, QStringLiteral("AutoCreateInvoice"));
    // The field stores PriceListID while the combo shows PriceListName, listed in name order
    // through the index set above.
    bindCombo(cboPriceList, QStringLiteral("DfltPriceListID"), *priceLists_, QStringLiteral("PriceListID"),
              QStringLiteral("PriceListName"));

    tabNotes = new QWidget;
    auto* notes = new QVBoxLayout(tabNotes);
    memoNotes = new QPlainTextEdit(tabNotes);
    memoNotes->setObjectName(QStringLiteral("memoNotes"));
    notes->addWidget(memoNotes);
    new MemoBinder(memoNotes, header(), QStringLiteral("Notes"));
    mnuWordWrap = ui::addWordWrapEntry(memoNotes);

    pageControl->addTab(tabData, QStringLiteral("Data"));
    pageControl->addTab(tabAP, QStringLiteral("Hutang (AP)   "));
    pageControl->addTab(tabAR, QStringLiteral("Piutang (AR)   "));
    pageControl->addTab(tabNotes, QStringLiteral("Catatan"));
    // The help button has no help to open yet.
    btnHelp = core::namedButton(this, "btnHelp", QStringLiteral("&Panduan"));
    addBottomControl(btnHelp);
    // Added to the bottom row but kept hidden.
    btnHelp->setVisible(false);

    // CompanyNo 1 is the row FormShow opens. FiscalYear starts at today's year from db::Clock.
    // ApplicationVersion is stamped with this build's version, which checkCompanyFile compares
    // when the file is opened later, refusing a company of another version.
    header().onNewRecord += [](db::Dataset& ds) {
        ds.setValue(QStringLiteral("CompanyNo"), 1);
        ds.setValue(QStringLiteral("FiscalYear"), db::Clock::instance().today().year());
        ds.setValue(QStringLiteral("APInvPONumbers"), false);
        ds.setValue(QStringLiteral("APInvDescriptions"), false);
        ds.setValue(QStringLiteral("ARInvoiceStyle"), 0);
        ds.setValue(QStringLiteral("ARInvoiceCopies"), 1);
        ds.setValue(QStringLiteral("ApplicationVersion"), QString::fromLatin1(core::CompanyRecord::ApplicationVersion));
    };
    // Created last, because showYearEnd uses btnYearEnd, which only exists once buildDataPage has
    // built the books group.
    watch_ = std::make_unique<RecordWatch>(*this);

    // Every setting shows at once, without a scroll bar.
    resize(QSize(500, 380).expandedTo(sizeHint()));
    ui::ScreenScale::instance().scaleClientSize(this);
    core::InstallEnterAsTab(this);
}

TfrmCompany::~TfrmCompany() = default;

void TfrmCompany::declareFields()
{
    for (const PeriodLabel& p : periodLabels) {
        db::Field& f = header().declareField(QString::fromLatin1(p.field));
        f.setDisplayLabel(QString::fromLatin1(p.label));
        if (QByteArray(p.field).endsWith("PP")) f.setRange(1, 12);
    }
    header().declareField(QStringLiteral("FiscalYear")).onValidate += [this](db::Field&, const QVariant& v) {
        validateFiscalYear(v);
    };
    for (int i = 0; i < int(std::size(accountMissing)); ++i) {
        const QString missing = QString::fromLatin1(accountMissing[i]);
        header().declareField(QString::fromLatin1(accountFields[i])).onValidate +=
            [this, missing](db::Field&, const QVariant& v) {
                // An empty account is accepted. Any other value must exist as a GLAccountID in the
                // shared account lookup, or the edit is refused with that field's message.
                if (!v.isNull() && core::dmLookUps().tblGLAccnt().findRow(QStringLiteral("GLAccountID"), {v}) < 0)
                    throw ui::InputError(missing);
            };
    }
}

void TfrmCompany::buildDataPage()
{
    tabData = new QWidget;
    auto* grid = new QGridLayout(tabData);
    edCompanyName = lineEdit(tabData, "edCompanyName");
    // The name is the register's and stays as the company was set up.
    edCompanyName->setEnabled(false);
    edAddressLine1 = lineEdit(tabData, "edAddressLine1");
    edAddressLine2 = lineEdit(tabData, "edAddressLine2");
    edAddressLine3 = lineEdit(tabData, "edAddressLine3");
    edTaxNo = lineEdit(tabData, "edTaxNo");
    auto* phones = new QHBoxLayout;
    const char* phoneNames[] = {"edPhone", "edPhone1", "edPhone2", "edPhone3", "edPhone4"};
    const char* phoneFields[] = {"Phone", "Phone1", "Phone2", "Phone3", "Phone4"};
    // Five phone fields side by side, each sized to fit a sample number and bound to Phone through
    // Phone4.
    for (int i = 0; i < 5; ++i) {
        edPhone[i] = lineEdit(tabData, phoneNames[i]);
        edPhone[i]->setToolTip(QStringLiteral("The phone number of your company"));
        ui::fitTextWidth(edPhone[i], QStringLiteral("021-5551234"));
        phones->addWidget(edPhone[i]);
        bindEdit(edPhone[i], QString::fromLatin1(phoneFields[i]));
    }
    grid->addWidget(new QLabel(QStringLiteral("Nama Perusahaan:"), tabData), 0, 0);
    grid->addWidget(edCompanyName, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Alamat:"), tabData), 1, 0);
    grid->addWidget(edAddressLine1, 1, 1);
    grid->addWidget(edAddressLine2, 2, 1);
    grid->addWidget(edAddressLine3, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("No. NPWP:"), tabData), 4, 0);
    grid->addWidget(edTaxNo, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("Telp:"), tabData), 5, 0);
    grid->addLayout(phones, 5, 1);
    bindEdit(edCompanyName, QStringLiteral("CompanyName"));
    bindEdit(edAddressLine1, QStringLiteral("AddressLine1"));
    bindEdit(edAddressLine2, QStringLiteral("AddressLine2"));
    bindEdit(edAddressLine3, QStringLiteral("AddressLine3"));
    bindEdit(edTaxNo, QStringLiteral("TaxNo"));

    buildBooksGroup(tabData);
    grid->addWidget(grpBooks, 6, 0, 1, 2);
    grid->setRowStretch(7, 1);
}

void TfrmCompany::buildBooksGroup(QWidget* page)
{
    // The working period, its windows and the accounts the postings fall back on.
    grpBooks = new QGroupBox(page);
    grpBooks->setObjectName(QStringLiteral("grpBooks"));
    auto* grid = new QGridLayout(grpBooks);

    // Registers the edit as the control for its field and lets TwoDigitYearBinder convert
    // two-digit input, using the out-of-range message from yearFields.
    const auto yearEdit = [this](const char* name, const char* field) {
        QLineEdit* e = lineEdit(grpBooks, name, 40);
        for (const YearField& y : yearFields)
            if (QByteArray(y.field) == field) {
                setFieldControl(QString::fromLatin1(field), e);
                new core::TwoDigitYearBinder(e, header(), QString::fromLatin1(field), QString::fromUtf8(y.outOfRange));
            }
        return e;
    };
    const auto periodEdit = [this](const char* name, const char* field) {
        QLineEdit* e = lineEdit(grpBooks, name, 30);
        bindEdit(e, QString::fromLatin1(field));
        return e;
    };
    edFiscalYear = yearEdit("edFiscalYear", "FiscalYear");
    edFiscalYear->setToolTip(QStringLiteral("Tahun Pembukuan Keuangan: tahun kalender periode pembukuan saat ini"));
    edDefaultPeriodYYYY = yearEdit("edDefaultPeriodYYYY", "DefaultPeriodYYYY");
    edDefaultPeriodPP = periodEdit("edDefaultPeriodPP", "DefaultPeriodPP");
    edWPeriodFromYYYY = yearEdit("edWPeriodFromYYYY", "WPeriodFromYYYY");
    edWPeriodFromPP = periodEdit("edWPeriodFromPP", "WPeriodFromPP");
    edWPeriodToYYYY = yearEdit("edWPeriodToYYYY", "WPeriodToYYYY");
    edWPeriodToPP = periodEdit("edWPeriodToPP", "WPeriodToPP");
    edEPeriodFromYYYY = yearEdit("edEPeriodFromYYYY", "EPeriodFromYYYY");
    edEPeriodFromPP = periodEdit("edEPeriodFromPP", "EPeriodFromPP");
    edEPeriodToYYYY = yearEdit("edEPeriodToYYYY", "EPeriodToYYYY");
    edEPeriodToPP = periodEdit("edEPeriodToPP", "EPeriodToPP");
    for (QLineEdit* e : {edDefaultPeriodYYYY, edDefaultPeriodPP})
        e->setToolTip(QStringLiteral("Default periode untuk transaksi baru"));
    for (QLineEdit* e : {edWPeriodFromYYYY, edWPeriodFromPP, edWPeriodToYYYY, edWPeriodToPP})
        e->setToolTip(QStringLiteral("Enable warning message to prevent keypunch errors (see Help) "));
    for (QLineEdit* e : {edEPeriodFromYYYY, edEPeriodFromPP, edEPeriodToYYYY, edEPeriodToPP})
        e->setToolTip(QStringLiteral("Set allowed period range to prevent keypunch errors (see Help) "));

    // Shared by reference between periodRow and the code below, so rows follow on. The fiscal year
    // is row 0, the five period rows are 1 to 5, the currency is row 6, the accounts start at row
    // 7, and the year-end button goes after the last account.
    int row = 0;
    const auto periodRow = [&](const QString& caption, QLineEdit* year, QLineEdit* period) {
        grid->addWidget(new QLabel(caption, grpBooks), row, 0);
        grid->addWidget(year, row, 1);
        if (period) grid->addWidget(period, row, 2);
        ++row;
    };
    periodRow(QStringLiteral("Tahun Pembukuan:"), edFiscalYear, nullptr);
    periodRow(QStringLiteral("Default Periode:"), edDefaultPeriodYYYY, edDefaultPeriodPP);
    periodRow(QStringLiteral("Warn if before:"), edWPeriodFromYYYY, edWPeriodFromPP);
    periodRow(QStringLiteral("Warn if after:"), edWPeriodToYYYY, edWPeriodToPP);
    periodRow(QStringLiteral("Error if before:"), edEPeriodFromYYYY, edEPeriodFromPP);
    periodRow(QStringLiteral("Error if after:"), edEPeriodToYYYY, edEPeriodToPP);

    cboCurrency = new QComboBox(grpBooks);
    cboCurrency->setObjectName(QStringLiteral("cboCurrency"));
    cboCurrency->setToolTip(QStringLiteral("Mata uang untuk akun bank/kas utama Anda"));
    // Opens the currency list once that window exists.
    btnCurrencies = core::namedButton(grpBooks, "btnCurrencies", QStringLiteral("..."));
    btnCurrencies->setEnabled(static_cast<bool>(core::moduleLinks().openCurrenciesAt));
    connect(btnCurrencies, &QPushButton::clicked, this,
            [this] { core::openListAt(this, &header(), QStringLiteral("DefaultCurrencyID"), core::moduleLinks().openCurrenciesAt); });
    bindCombo(cboCurrency, QStringLiteral("DefaultCurrencyID"), *currencies_, QStringLiteral("CurrencyID"),
              QStringLiteral("CurrencyName"));
    grid->addWidget(new QLabel(QStringLiteral("Mata Uang:"), grpBooks), row, 0);
    grid->addWidget(cboCurrency, row, 1, 1, 3);
    grid->addWidget(btnCurrencies, row, 4);
    ++row;

    const char* captions[] = {"Penjualan:", "HPP:", "Inventori:", "Selisih Produksi:", "Sumber Daya:", "Retur Penjualan:"};
    const char* names[] = {"SalesAccount", "COGSAccount", "InventoryAccount", "MfgGainLossAccount", "ResourceAccount",
                           "SalesReturnAccount"};
    for (int i = 0; i < Accounts; ++i) {
        account[i] = new core::AccountNumberField(*this, QString::fromLatin1(accountFields[i]),
                                                  QString::fromLatin1(names[i]), grpBooks);
        // Each AccountNumberField brings its own edit, lookup and button. The button opens the
        // chart only when the openAccountsAt link exists.
        account[i]->openChart = core::moduleLinks().openAccountsAt;
        edAccount[i] = account[i]->edit;
        cboAccount[i] = account[i]->lookup;
        btnAccount[i] = account[i]->button;
        btnAccount[i]->setEnabled(static_cast<bool>(core::moduleLinks().openAccountsAt));
        grid->addWidget(new QLabel(QString::fromLatin1(captions[i]), grpBooks), row, 0);
        grid->addWidget(edAccount[i], row, 1, 1, 2);
        grid->addWidget(cboAccount[i], row, 3);
        grid->addWidget(btnAccount[i], row, 4);
        ++row;
    }
    // The "..." buttons keep their own small size beside the wide lookup boxes.
    for (QPushButton* b : grpBooks->findChildren<QPushButton*>()) b->setFixedWidth(b->sizeHint().height() + 6);
    btnYearEnd = core::namedButton(grpBooks, "btnYearEnd", QStringLiteral("Akhir &Tahun..."));
    connect(btnYearEnd, &QPushButton::clicked, this, &TfrmCompany::btnYearEndClick);
    grid->addWidget(btnYearEnd, row, 3, 1, 2, Qt::AlignRight);
    // Column 3, which holds the currency and account lookups, takes all the extra width.
    grid->setColumnStretch(3, 1);
}

// ---------------------------------------------------------------------------------------
// Showing

void TfrmCompany::showEvent(QShowEvent* event)
{
    RecordEditor::showEvent(event);
    // Runs on every show, not only the first, so reopening the window reloads or restarts the
    // record.
    FormShow();
}

void TfrmCompany::FormShow()
{
    pageControl->setCurrentWidget(tabData);
    edPhone[0]->setFocus();
    try {
        if (!header().isActive()) {
            // Row 1 is loaded if it exists; otherwise a new row starts with the defaults from
            // onNewRecord. A dataset that is open but empty and not editing also starts a new row,
            // and a failure is reported instead of being thrown.
            if (!openRecord(1)) openNew();
        } else if (header().isEmpty() && !header().isEditing()) {
            openNew();
        }
    } catch (const std::exception& e) {
        ui::reportError(e, this);
    }
}

// ---------------------------------------------------------------------------------------
// Word wrap

// ---------------------------------------------------------------------------------------
// The year-end button

void TfrmCompany::showYearEnd()
{
    // Needs a current row or a pending edit. Combined with the year check below, an empty or unset
    // fiscal year keeps year-end off.
    const bool active = header().isActive() && (header().currentRow() >= 0 || header().isEditing());
    btnYearEnd->setEnabled(yearEndStep && active && header().asInt(QStringLiteral("FiscalYear")) > 0);
}

// ---------------------------------------------------------------------------------------
// Fiscal year, saving and the year-end close

void TfrmCompany::validateFiscalYear(const QVariant& year)
{
    // No check while Cancel has focus, while the year-end close itself advances the year, or on a
    // new company.
    if (cancelHasFocus() || yearEndRunning_ || isNewDocument()) return;
    // Only a move forward is checked. For example, with an old value of 2023, typing 2024 asks
    // fiscalYearForwardRefusal, while 2022 or an empty value passes.
    if (year.isNull() || db::variantToInt(year) <= FiscalYearOldValue) return;
    const QString refusal = core::fiscalYearForwardRefusal(header().database());
    if (!refusal.isEmpty()) throw ui::InputError(refusal);
}

// The baseline for validateFiscalYear is taken when an edit begins, not on each keystroke.
void TfrmCompany::headerBeforeEdit() { FiscalYearOldValue = static_cast<int>(header().asInt(QStringLiteral("FiscalYear"))); }

void TfrmCompany::headerBeforePost()
{
    // The Data tab is brought forward first so that refuseAt can point at a control the user can
    // see. A name made only of spaces counts as empty, and a year of 1989 or earlier is refused.
    if (header().asString(QStringLiteral("CompanyName")).trimmed().isEmpty()) {
        pageControl->setCurrentWidget(tabData);
        ui::refuseAt(edCompanyName, QStringLiteral("Data 'Nama Perusahaan' harus diisi!"));
    }
    if (header().asInt(QStringLiteral("FiscalYear")) < 1990) {
        pageControl->setCurrentWidget(tabData);
        ui::refuseAt(edFiscalYear, QStringLiteral("Tahun pembukuan harus lebih dari 1989 "));
    }
}

void TfrmCompany::afterSave(bool)
{
    // Lets the main window pick up the saved company row.
    if (main_) main_->refreshCompanyRecord();
}

void TfrmCompany::btnYearEndClick()
{
    // Unsaved changes must be saved before the close. Answering no, or a failed save, stops here.
    if (header().isEditing()) {
        if (!ui::askYesNo(QStringLiteral("Perubahan sebelum akhir tahun masih dapat disimpan...\nSimpan sekarang?"),
                          this))
            return;
        if (!save()) return;
    }
    if (!yearEndStep || !yearEndStep(this)) return;
    edCompanyName->setFocus();
    const int y = static_cast<int>(header().asInt(QStringLiteral("FiscalYear")));
    // For example, with y 2023 the question offers to close 2023, and 2024 is the year the reports
    // move to.
    const QString ys = QString::number(y), next = QString::number(y + 1);
    if (!ui::askYesNo("Akhir tahun: Tutup Buku " + ys + "?" + "\n\n" +
                          "Sisa saldo dan yang lainnya telah dipindahkan. Anda dapat mencetak laporan keuangan tahun " +
                          next + ".  " + "Anda bisa meninggalkan " + ys + ", buka kembali jika akan ada banyak transaksi.",
                      this))
        return;

    // Set so that validateFiscalYear lets the forward move through. It is cleared on both the
    // error path and the normal path.
    yearEndRunning_ = true;
    try {
        db::Query& h = header();
        h.edit();
        h.setValue(QStringLiteral("FiscalYear"), y + 1);
        // The default period follows only when it was set: 2023/07 becomes 2024/01, while an unset
        // default stays unset.
        if (h.asInt(QStringLiteral("DefaultPeriodYYYY")) > 0) h.setValue(QStringLiteral("DefaultPeriodYYYY"), y + 1);
        if (h.asInt(QStringLiteral("DefaultPeriodPP")) > 0) h.setValue(QStringLiteral("DefaultPeriodPP"), 1);
        // All four warning and error bounds are set unconditionally to the first period of the new
        // year, for example 2024/01.
        for (const char* bound : {"WPeriodFrom", "WPeriodTo", "EPeriodFrom", "EPeriodTo"}) {
            h.setValue(QString::fromLatin1(bound) + QStringLiteral("YYYY"), y + 1);
            h.setValue(QString::fromLatin1(bound) + QStringLiteral("PP"), 1);
        }
        // The new year becomes the baseline, so it is not treated as a forward move later in the
        // same edit.
        FiscalYearOldValue = y + 1;
    } catch (const std::exception& e) {
        yearEndRunning_ = false;
        ui::reportError(e, this);
        return;
    }
    yearEndRunning_ = false;
    // The books of the year are closed: the new year is written at once, so that "&Batal"
    // cannot leave the company in the closed year.
    save();
}
