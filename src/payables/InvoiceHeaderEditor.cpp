/*
 * Builds and drives the header of the payables invoice editor on top of core::DocumentEditor.
 * buildHeader creates the widgets, declares the header fields, binds each edit and hooks the field
 * changes. A vendor fills the currency, description, discount percent and dates. The invoice date
 * refreshes the due and discount dates, and the amount or percent refreshes owing and the
 * discount. The vendor number box is not bound: eventFilter turns its keys and clicks into vendor
 * searches, and showVendorNo refills it from VendorID. showState follows header changes for the
 * title, posted mark, vendor address and terms and the discount lock, while checkHeader and
 * checkVendorStillThere refuse a bad header.
 */
#include "payables/InvoiceHeaderEditor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "core/LookUpsData.h"
#include "core/Session.h"
#include "ledger/PeriodTest.h"
#include "payables/InvoiceRules.h"
#include "payables/VendorSearchForm.h"
#include "payables/VendorsForm.h"
#include "platform/db/Clock.h"
#include "platform/db/RowWriter.h"
#include "platform/ui/Binders.h"
#include "platform/ui/Formats.h"
#include "platform/ui/Messages.h"

namespace payables {

namespace {

// Two sections: positive amounts with up to three decimals, and negative ones the same way in
// parentheses.
const QString AmountFormat = QStringLiteral("#,###,##0.00#;(#,###,##0.00#)");

QLineEdit* namedEdit(QWidget* parent, const char* name, int maxLength = 0)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    // A maxLength of 0 leaves the line edit's own limit in place.
    if (maxLength > 0) e->setMaxLength(maxLength);
    return e;
}

QLabel* namedLabel(QWidget* parent, const char* name, const QString& text = {})
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

}  // namespace

// Settings for table APInv keyed by APInvoiceID. The duplicate refusal is for an invoice number
// the vendor already has. The changed and prefix messages both begin with the same failure line,
// and carriage returns break them into lines.
ui::EditorSettings invoiceEditorSettings(const QString& instanceName, const QString& listWindow)
{
    const QString failure = QStringLiteral("Tidak dapat menambah atau mengubah invoice...");
    ui::EditorSettings s =
        ui::tableEditorSettings(instanceName, QStringLiteral("APInv"), QStringLiteral("APInvoiceID"), listWindow,
                                QStringLiteral("No. Invoice untuk supplier ini sudah ada"));
    s.messages.changed = failure + QStringLiteral("\rData telah diubah atau dihapus sejak terakhir ditampilkan.");
    s.messages.prefix = failure;
    return s;
}

InvoiceHeaderEditor::InvoiceHeaderEditor(db::Database& db, ui::EditorSettings settings,
                                         const QString& purchaseOrderCaption, QWidget* parent)
    : core::DocumentEditor(db, std::move(settings), parent)
{
    setWindowTitle(QStringLiteral("Hutang"));
    // Its result is not used. The vendor lookup is reached before buildHeader binds cboVendor to
    // it and showState searches it.
    core::dmLookUps().tblVendor();
    buildHeader(purchaseOrderCaption);
    // showState runs on header resets and on value changes, so the title, the posted mark and the
    // vendor details follow every record and every edit.
    followHeader([this] { showState(); }, HeaderChanges::ResetAndValues);
}

void InvoiceHeaderEditor::buildHeader(const QString& purchaseOrderCaption)
{
    QWidget* panel = headerPanel();
    // The vendor number, invoice number and order number take at most 10 characters, the
    // description 50 and the period 2.
    editVendorNo = namedEdit(panel, "editVendorNo", 10);
    editVendorNo->setMinimumWidth(90);
    editVendorNo->setMaximumWidth(110);
    // Key, focus-out and mouse-release events of the vendor number box go through eventFilter.
    editVendorNo->installEventFilter(this);
    cboVendor = new QComboBox(panel);
    cboVendor->setObjectName(QStringLiteral("cboVendor"));
    cboVendor->setMinimumContentsLength(24);
    btnVendor = new QToolButton(panel);
    btnVendor->setObjectName(QStringLiteral("btnVendor"));
    btnVendor->setText(QStringLiteral("..."));
    editInvoiceNo = namedEdit(panel, "editInvoiceNo", 10);
    editPurchaseOrderNo = namedEdit(panel, "editPurchaseOrderNo", 10);
    editPurchaseOrderNo->setToolTip(QStringLiteral("Purchase Order no."));
    lblPurchaseOrderNo = namedLabel(panel, "lblPurchaseOrderNo", purchaseOrderCaption);
    editDescription = namedEdit(panel, "editDescription", 50);
    lblDescription = namedLabel(panel, "lblDescription", QStringLiteral("Deskripsi:"));
    editInvoiceAmount = namedEdit(panel, "editInvoiceAmount");
    editPaidAmount = namedEdit(panel, "editPaidAmount");
    editOwing = namedEdit(panel, "editOwing");
    editInvoiceDate = new ui::DateEdit(panel);
    editInvoiceDate->setObjectName(QStringLiteral("editInvoiceDate"));
    editDueDate = new ui::DateEdit(panel);
    editDueDate->setObjectName(QStringLiteral("editDueDate"));
    editDiscountDate = namedEdit(panel, "editDiscountDate");
    editGLPeriod = namedEdit(panel, "editGLPeriod", 2);
    editGLPeriod->setMaximumWidth(40);
    editGLYear = namedEdit(panel, "editGLYear");
    editGLYear->setMaximumWidth(60);
    editDiscPC = namedEdit(panel, "editDiscPC");
    editDiscountAmount = namedEdit(panel, "editDiscountAmount");
    for (QLineEdit* e : {editInvoiceAmount, editPaidAmount, editOwing, editDiscPC, editDiscountAmount})
        e->setAlignment(Qt::AlignRight);
    editDiscPC->setMinimumWidth(50);
    editDiscountAmount->setMinimumWidth(90);
    txtAddress = namedLabel(panel, "txtAddress");
    txtTerms = namedLabel(panel, "txtTerms");
    lblPosted = namedLabel(panel, "lblPosted", QStringLiteral("POSTED"));
    lblPosted->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    // Hidden until showState finds the invoice posted.
    lblPosted->hide();

    db::Query& h = header();
    // The invoice number, invoice date, due date and amount are required, and the discount percent
    // must lie between 0 and 100.
    h.declareField(QStringLiteral("InvoiceNo")).setDisplayLabel(QStringLiteral("Invoice no.")).setRequired(true);
    h.declareField(QStringLiteral("InvoiceDate"))
        .setDisplayLabel(QStringLiteral("InvoiceDate"))
        .setDisplayFormat(QStringLiteral("dd mmm yy"))
        .setRequired(true);
    h.declareField(QStringLiteral("DueDate"))
        .setDisplayLabel(QStringLiteral("DueDate"))
        .setDisplayFormat(QStringLiteral("dd mmm yy"))
        .setRequired(true);
    h.declareField(QStringLiteral("DiscountDate")).setDisplayFormat(QStringLiteral("dd mmm yy"));
    h.declareField(QStringLiteral("DiscPC")).setDisplayLabel(QStringLiteral("Discount Percentage")).setRange(0, 100);
    h.declareField(QStringLiteral("InvoiceAmount"))
        .setDisplayLabel(QStringLiteral("Invoice Amount"))
        .setDisplayFormat(AmountFormat)
        .setEditFormat(QStringLiteral("0.00#"))
        .setRequired(true);
    // The three computed amounts get only a display format.
    for (const char* f : {"PaidAmount", "Owing", "DiscountAmount"})
        h.declareField(QString::fromLatin1(f)).setDisplayFormat(AmountFormat);

    bindCombo(cboVendor, QStringLiteral("VendorID"), core::dmLookUps().tblVendor(), QStringLiteral("VendorID"),
              QStringLiteral("VendorName"));
    // VendorID's control is the vendor number box, which is not bound: only showVendorNo writes
    // its text.
    setFieldControl(QStringLiteral("VendorID"), editVendorNo);
    bindEdit(editInvoiceNo, QStringLiteral("InvoiceNo"));
    bindEdit(editPurchaseOrderNo, QStringLiteral("PurchaseOrderNo"));
    bindEdit(editDescription, QStringLiteral("Description"));
    bindEdit(editInvoiceAmount, QStringLiteral("InvoiceAmount"));
    bindEdit(editPaidAmount, QStringLiteral("PaidAmount"));
    bindEdit(editOwing, QStringLiteral("Owing"));
    bindDate(editInvoiceDate, QStringLiteral("InvoiceDate"), QStringLiteral("Invoice Date"));
    bindDate(editDueDate, QStringLiteral("DueDate"), QStringLiteral("Due Date"));
    bindEdit(editDiscountDate, QStringLiteral("DiscountDate"));
    bindPeriod(editGLPeriod, editGLYear, payables::PayablesYearMessage);
    bindEdit(editDiscPC, QStringLiteral("DiscPC"));
    bindEdit(editDiscountAmount, QStringLiteral("DiscountAmount"));
    // A duplicate invoice number sends focus back to the invoice number.
    setDuplicateFocus(editInvoiceNo);

    // Each computed field gets the text that says why it cannot be typed.
    explainReadOnly(editDiscountDate,
                    QStringLiteral("Tanggal diskon tidak dapat diubah...\r\rTanggal diskon dikalkulasi berdasarkan "
                                   "tanggal invoice dan term supplier (hari diskon)."));
    explainReadOnly(editDiscountAmount,
                    QStringLiteral("Nilai diskon tidak dapat diubah...\r\rNilai diskon dikalkulasi berdasarkan nilai "
                                   "total invoice dan nilai diskon persen."));
    explainReadOnly(editPaidAmount, QStringLiteral("Amount Paid is read-only...\r\rThe amount paid is calculated "
                                                   "based on any payments already entered for this invoice."));
    explainReadOnly(editOwing, QStringLiteral("Amount Owing is read-only...\r\rThe amount owing is calculated as "
                                              "the original invoice amount minus any payments and discount taken."));
    // Filtered so that typing into a locked percent shows why, instead of the read-only edit
    // ignoring the key without a word.
    editDiscPC->installEventFilter(this);

    // The vendor must exist and be live and not suspended when it is stored.
    db::Field& vendor = h.declareField(QStringLiteral("VendorID"));
    // A null vendor skips the check, and checkHeader refuses an empty vendor instead. Otherwise
    // invoiceVendor is called only for its refusal of a vendor that does not qualify.
    vendor.onValidate += [this](db::Field&, const QVariant& value) {
        if (!value.isNull()) payables::invoiceVendor(header().database(), value.toLongLong());
    };
    vendor.onChange += [this](db::Field&) { vendorChanged(); };
    // A new invoice date recomputes the due date from the vendor. The discount date is set only
    // when the vendor gives one. With no vendor or an invalid date, nothing changes.
    h.declareField(QStringLiteral("InvoiceDate")).onChange += [this](db::Field&) {
        if (header().isNull(QStringLiteral("VendorID"))) return;
        try {
            const payables::InvoiceVendor v =
                payables::invoiceVendor(header().database(), header().asInt(QStringLiteral("VendorID")), true);
            const QDate date = header().asDate(QStringLiteral("InvoiceDate"));
            if (!date.isValid()) return;
            header().setValue(QStringLiteral("DueDate"), payables::invoiceDueDate(date, v));
            if (const auto d = payables::invoiceDiscountDate(date, v))
                header().setValue(QStringLiteral("DiscountDate"), *d);
        } catch (const ui::InputError&) {
            // A vendor suspended since it was chosen keeps the dates; the save names it.
        }
    };
    // The amount and the percent both feed owing and the discount through amountChanged.
    h.declareField(QStringLiteral("InvoiceAmount")).onChange += [this](db::Field&) { amountChanged(); };
    h.declareField(QStringLiteral("DiscPC")).onChange += [this](db::Field&) { amountChanged(); };

    connect(btnVendor, &QToolButton::clicked, this, [this] {
        // With no active header, or no vendor on it, the vendors window opens without a position.
        const QVariant id = header().isActive() ? header().value(QStringLiteral("VendorID")) : QVariant();
        payables::openVendorsAt(id.isNull() ? std::nullopt : std::optional<qint64>(id.toLongLong()));
    });

    h.onNewRecord += [this](db::Dataset& ds) { newInvoice(ds); };

    // Five columns: captions in 0 and 2, edits in 1 and 3, and column 4 for the posted mark and
    // the terms, which takes the spare width.
    auto* grid = new QGridLayout(panel);
    int row = 0;
    const auto caption = [panel](const QString& text) { return new QLabel(text, panel); };
    auto* vendorLine = new QHBoxLayout;
    vendorLine->addWidget(editVendorNo);
    vendorLine->addWidget(cboVendor, 1);
    vendorLine->addWidget(btnVendor);
    grid->addWidget(caption(QStringLiteral("Supplier:")), row, 0);
    grid->addLayout(vendorLine, row, 1, 1, 3);
    grid->addWidget(lblPosted, row++, 4, Qt::AlignRight);
    grid->addWidget(txtAddress, row, 1, 1, 3);
    grid->addWidget(txtTerms, row++, 4);
    grid->addWidget(caption(QStringLiteral("No. Invoice:")), row, 0);
    grid->addWidget(editInvoiceNo, row, 1);
    grid->addWidget(lblPurchaseOrderNo, row, 2);
    grid->addWidget(editPurchaseOrderNo, row++, 3);
    grid->addWidget(lblDescription, row, 0);
    grid->addWidget(editDescription, row++, 1, 1, 4);
    grid->addWidget(caption(QStringLiteral("Tanggal Invoice:")), row, 0);
    grid->addWidget(editInvoiceDate, row, 1);
    grid->addWidget(caption(QStringLiteral("Total:")), row, 2);
    grid->addWidget(editInvoiceAmount, row++, 3);
    grid->addWidget(caption(QStringLiteral("Jatuh Tempo:")), row, 0);
    grid->addWidget(editDueDate, row, 1);
    grid->addWidget(caption(QStringLiteral("Bayar:")), row, 2);
    grid->addWidget(editPaidAmount, row++, 3);
    grid->addWidget(caption(QStringLiteral("Tanggal Diskon:")), row, 0);
    grid->addWidget(editDiscountDate, row, 1);
    grid->addWidget(caption(QStringLiteral("Hutang:")), row, 2);
    grid->addWidget(editOwing, row++, 3);
    auto* period = new QHBoxLayout;
    period->addWidget(editGLPeriod);
    period->addWidget(editGLYear);
    period->addStretch(1);
    grid->addWidget(caption(QStringLiteral("Periode:")), row, 0);
    grid->addLayout(period, row, 1);
    auto* discount = new QHBoxLayout;
    discount->addWidget(caption(QStringLiteral("Disk.%:")));
    discount->addWidget(editDiscPC);
    discount->addWidget(caption(QStringLiteral("Diskon:")));
    discount->addWidget(editDiscountAmount);
    grid->addLayout(discount, row++, 2, 1, 2);
    grid->setColumnStretch(4, 1);

    // Only the typeable edits are chained, so the computed amounts and the discount date stay out
    // of the Tab order. The percent is the last header edit.
    const std::vector<QWidget*> order{editVendorNo,      cboVendor,
                                      editInvoiceNo,     editPurchaseOrderNo,
                                      editDescription,   editInvoiceDate->lineEdit(),
                                      editInvoiceAmount, editDueDate->lineEdit(),
                                      editGLPeriod,      editGLYear,
                                      editDiscPC};
    for (size_t i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
    setLastHeaderEdit(editDiscPC);
}

// Grey and out of the Tab order while the vendor gives no discount.
void InvoiceHeaderEditor::lockDiscountPercent(bool locked)
{
    // ClickFocus keeps a locked percent out of the Tab order but still lets a click reach it,
    // where eventFilter explains the lock.
    editDiscPC->setReadOnly(locked);
    editDiscPC->setFocusPolicy(locked ? Qt::ClickFocus : Qt::StrongFocus);
    editDiscPC->setStyleSheet(locked ? QStringLiteral("background-color: palette(window);") : QString());
}

bool InvoiceHeaderEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Only a first character that prints counts, so Enter, Escape and the arrow keys are not
        // printable.
        const bool printable = !text.isEmpty() && text.at(0).isPrint();
        const bool discPcLocked = watched == editDiscPC && editDiscPC->isReadOnly();
        // Only keys that would change the text are refused on a locked percent; arrows and
        // selection still work.
        if (discPcLocked && (printable || key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace)) {
            ui::showInformation(QStringLiteral("Discount Percentage is read-only...\r\rThis is because "
                                               "no discount is specified on the vendor."),
                                this);
            return true;
        }
        if (watched == editVendorNo) {
            // Escape drops the typed text and shows the stored vendor's number again.
            if (key->key() == Qt::Key_Escape) {
                showVendorNo();
                return true;
            }
            // Delete clears the vendor, putting the header into edit first. A failure is reported
            // and the key is still consumed.
            if (key->key() == Qt::Key_Delete) {
                try {
                    header().edit();
                    header().clearValue(QStringLiteral("VendorID"));
                } catch (const std::exception& e) {
                    ui::reportError(e, this);
                }
                return true;
            }
            // Ctrl+Enter opens the vendor search even when a vendor is already shown.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                (key->modifiers() & Qt::ControlModifier)) {
                pickVendor();
                return true;
            }
            // With a vendor chosen, Enter goes straight on to the invoice number.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !editVendorNo->text().isEmpty()) {
                ui::focusControl(editInvoiceNo);
                return true;
            }
            // A printable key opens the search seeded with that character instead of typing it
            // into the box.
            if (printable && !(key->modifiers() & Qt::ControlModifier)) {
                pickVendor(text.at(0));
                return true;
            }
        }
    } else if (watched == editVendorNo && event->type() == QEvent::FocusOut) {
        // Leaving the box puts the stored vendor's number back over anything typed.
        showVendorNo();
    } else if (watched == editVendorNo && event->type() == QEvent::MouseButtonRelease) {
        // A click also opens the search, and the release is consumed.
        pickVendor();
        return true;
    }
    return core::DocumentEditor::eventFilter(watched, event);
}

void InvoiceHeaderEditor::pickVendor(QChar key)
{
    try {
        // Without a current record there is nothing to set the vendor on.
        if (!header().isActive() || header().currentRow() < 0) return;
        payables::pickHeaderVendor(header(), editVendorNo, false, key);
        showVendorNo();
    } catch (const std::exception& e) {
        // The number is put back before the error shows, so the box does not keep the typed text.
        showVendorNo();
        ui::reportError(e, this);
    }
}

void InvoiceHeaderEditor::showVendorNo()
{
    QString number;
    // The number stays empty when there is no record or no vendor, or when VendorID matches no
    // vendor row.
    if (header().isActive() && header().currentRow() >= 0 && !header().isNull(QStringLiteral("VendorID"))) {
        db::Statement st(header().database(), "SELECT VendorNo FROM Vendor WHERE VendorID = :id");
        st.bind(":id", header().value(QStringLiteral("VendorID")));
        if (st.step()) number = st.getText(0);
    }
    editVendorNo->setText(number);
}

int64_t InvoiceHeaderEditor::takeInvoiceId(db::Dataset& ds, bool opening)
{
    // Taken at once in a short transaction of its own: an abandoned invoice uses it up.
    const int64_t id = db::takeCounter(ds.database(), "APInvCtl", "NextInvoiceID", [](int64_t v) { return v; });
    // Besides its id, the new row starts unposted, with no discount taken, and with IsBalance set
    // only for an opening invoice.
    ds.setValue(QStringLiteral("APInvoiceID"), qint64(id));
    ds.setValue(QStringLiteral("Posted"), false);
    ds.setValue(QStringLiteral("IsBalance"), opening);
    ds.setValue(QStringLiteral("DiscountTaken"), false);
    return id;
}

void InvoiceHeaderEditor::vendorChanged()
{
    db::Query& h = header();
    // An emptied vendor clears everything a vendor fills in, the currency and dates included.
    if (h.isNull(QStringLiteral("VendorID"))) {
        for (const char* f : {"Description", "CurrencyID", "DiscPC", "DiscountAmount", "DueDate", "DiscountDate"})
            h.clearValue(QString::fromLatin1(f));
        showVendorNo();
        return;
    }
    payables::InvoiceVendor v;
    try {
        v = payables::invoiceVendor(h.database(), h.asInt(QStringLiteral("VendorID")));
    } catch (const ui::InputError&) {
        return;
    }
    // An empty default description is stored as null, not as an empty string.
    h.setValue(QStringLiteral("Description"),
               v.DefaultInvDescription.isEmpty() ? QVariant() : QVariant(v.DefaultInvDescription));
    h.setValue(QStringLiteral("CurrencyID"), v.CurrencyID);
    // A percent of 0 or less is stored as null, which lets showState lock the percent when the
    // vendor also has no discount days.
    h.setValue(QStringLiteral("DiscPC"), v.DiscPC > 0 ? QVariant(v.DiscPC) : QVariant());
    const QDate date = h.asDate(QStringLiteral("InvoiceDate"));
    // The dates follow only when there is a valid invoice date. Here the discount date is cleared
    // when the vendor gives none.
    if (date.isValid()) {
        h.setValue(QStringLiteral("DueDate"), payables::invoiceDueDate(date, v));
        const auto discountDate = payables::invoiceDiscountDate(date, v);
        h.setValue(QStringLiteral("DiscountDate"), discountDate ? QVariant(*discountDate) : QVariant());
    }
    showVendorNo();
}

void InvoiceHeaderEditor::amountChanged()
{
    db::Query& h = header();
    const db::Money amount = h.asMoney(QStringLiteral("InvoiceAmount"));
    const db::Money paid = h.asMoney(QStringLiteral("PaidAmount"));
    // A null DiscountTaken counts as not taken.
    const bool taken = !h.isNull(QStringLiteral("DiscountTaken")) && h.asBool(QStringLiteral("DiscountTaken"));
    try {
        h.setValue(QStringLiteral("Owing"),
                   payables::invoiceOwing(amount, paid, h.asMoney(QStringLiteral("DiscountAmount")), taken));
        // A null percent counts as 0. When invoiceDiscount gives no discount, the stored discount
        // amount is cleared.
        const double pc = h.isNull(QStringLiteral("DiscPC")) ? 0.0 : h.asDouble(QStringLiteral("DiscPC"));
        const std::optional<db::Money> discount = payables::invoiceDiscount(amount, pc);
        if (discount)
            h.setValue(QStringLiteral("DiscountAmount"), *discount);
        else
            h.clearValue(QStringLiteral("DiscountAmount"));
    } catch (const db::MoneyOverflow&) {
        // The amount itself is refused where it is typed.
    }
}

// Runs on every header reset and value change, and returns at once when there is no current
// record.
void InvoiceHeaderEditor::showState()
{
    db::Query& h = header();
    if (!h.isActive() || h.currentRow() < 0) return;
    const QString number = h.asString(QStringLiteral("InvoiceNo"));
    // A new invoice without a number is titled "Invoice Baru"; any other takes "Invoice " followed
    // by its number.
    setWindowTitle(isNewDocument() && number.isEmpty() ? QStringLiteral("Invoice Baru")
                                                       : QStringLiteral("Invoice ") + number);
    const bool posted = isPosted();
    lblPosted->setVisible(posted);
    // A posted invoice's vendor cannot be typed over.
    editVendorNo->setReadOnly(posted);
    // Not refilled while the user is typing in the box.
    if (!editVendorNo->hasFocus()) showVendorNo();
    const bool withVendor = !h.isNull(QStringLiteral("VendorID"));
    if (withVendor) {
        db::Query& vendors = core::dmLookUps().tblVendor();
        // The vendor is looked up in the lookup table. If it is not found there, the address and
        // terms go blank and the discount lock stays as it was.
        const bool found =
            vendors.isActive() && vendors.locate(QStringLiteral("VendorID"), h.value(QStringLiteral("VendorID")));
        txtAddress->setText(
            found ? vendors.asString(QStringLiteral("Address")).replace(QLatin1Char('\n'), QStringLiteral(", "))
                  : QString());
        txtTerms->setText(found ? vendors.asString(QStringLiteral("Terms")) : QString());
        if (found) {
            // Locked only when the invoice has no percent and the vendor gives no discount days,
            // so a percent already on the invoice stays editable.
            const bool noDiscount =
                h.isNull(QStringLiteral("DiscPC")) && vendors.asInt(QStringLiteral("DiscDays")) == 0;
            lockDiscountPercent(noDiscount);
        }
    } else {
        lockDiscountPercent(false);
    }
    txtAddress->setVisible(withVendor);
    txtTerms->setVisible(withVendor);
}

void InvoiceHeaderEditor::checkHeader()
{
    db::Query& h = header();
    // An empty vendor is refused at the vendor number box before the period is checked.
    if (h.isNull(QStringLiteral("VendorID")))
        ui::refuseAt(editVendorNo, QStringLiteral("Data 'Supplier' harus diisi!"));
    // The invoice's year and period must pass the company's period check, with the period edit as
    // the place of any refusal.
    PeriodTest(ledger::checkCompanyPeriod(h.database(), int(h.asInt(QStringLiteral("GLYear"))),
                                          int(h.asInt(QStringLiteral("GLPeriod")))),
               editGLPeriod);
}

void InvoiceHeaderEditor::checkVendorStillThere()
{
    // A vendor deleted since it was chosen is refused too; one suspended since then keeps the
    // invoices it already has.
    try {
        payables::invoiceVendor(header().database(), header().asInt(QStringLiteral("VendorID")), true);
    } catch (const ui::InputError& e) {
        ui::refuseAt(editVendorNo, e.text());
    }
    // Then owing and the discount are recomputed from the header's current values.
    amountChanged();
}

QString InvoiceHeaderEditor::postedMessage() const
{
    // Shown for a posted invoice; it explains that undoing one means entering a reversing invoice.
    return QStringLiteral(
        "Posting invoices tidak bisa diubah...\r\rTo undo an invoice after posting, you must \"reverse\" it (enter it "
        "again with the opposite amount). You can then remove the invoice and credit if desired by entering a "
        "\"dummy\" cheque for zero amount.");
}

}  // namespace payables
