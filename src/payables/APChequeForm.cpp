/*
 * The accounts-payable payment editor: a bank::PaymentEditor set up for vendors. Its header holds
 * the vendor, bank, date, payment method and reference, and each line pays one posted invoice.
 * buildHeader fills a PaymentKind describing the vendor table, counters and messages, and adds the
 * payment method box. buildLines sets up the invoice lines and their grid. Once a cheque is
 * printed, validation hooks refuse changes to the method, bank, vendor and every line. The amount
 * is never typed: it is the sum of the line payments, shown by showTotal and written by
 * headerBeforePost after each line is rechecked against its invoice.
 */
#include "payables/APChequeForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QToolButton>

#include "bank/PaymentHeader.h"
#include "core/LookUpsData.h"
#include "core/SharedRoutines.h"
#include "payables/InvoiceRules.h"
#include "payables/PaymentRules.h"
#include "payables/VendorSearchForm.h"
#include "payables/VendorsForm.h"
#include "platform/ui/Binders.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Formats.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowParts.h"

namespace {

// Negatives in parentheses; used by every amount the editor shows.
const QString AmountFormat = QStringLiteral("#,###,##0.00#;(#,###,##0.00#)");
// The opening sentence of every save failure message set in paymentSettings.
const QString Failure = QStringLiteral("Tidak dapat menambah atau menghapus kwitansi...");
// Starts with a carriage return, so it goes on its own line after a refusal's text.
const QString Escape = QStringLiteral("\rLakukan perubahan atau tekan Esc untuk membatalkan");
// The PaymentAmount column, the only editable column of the line grid; columns 0 to 5 are
// read-only.
constexpr int PaymentColumn = 6;

ui::EditorSettings paymentSettings()
{
    ui::EditorSettings s =
        ui::tableEditorSettings(QString::fromLatin1(TfrmAPCheque::InstanceName), QStringLiteral("APCheq"),
                                QStringLiteral("ChequeID"), QStringLiteral("frmAPCheques"));
    // A stale-record failure adds its cause to Failure; duplicate and prefix messages use Failure
    // alone.
    s.messages.changed = Failure + QStringLiteral("\rData telah diubah atau dihapus sejak terakhir ditampilkan");
    s.messages.duplicate = Failure;
    s.messages.prefix = Failure;
    s.rowsShown = 7;
    return s;
}

}  // namespace

// Shown when a locked header field or any line is changed after the cheque has printed.
const QString TfrmAPCheque::PrintedLocked = QStringLiteral(
    "Cek pembayaran ini sudah dicetak...\r\rJumlah, faktur, bank, supplier dan cara pembayarannya tidak dapat "
    "diubah sampai pembayaran diposting.");

TfrmAPCheque::TfrmAPCheque(db::Database& db, QWidget* parent) : bank::PaymentEditor(db, paymentSettings(), parent)
{
    setWindowTitle(QStringLiteral("Pembayaran Hutang"));
    buildHeader();
    buildLines();
    // Called once both the header and the lines exist.
    followPayment();
}

void TfrmAPCheque::buildHeader()
{
    // Describes this editor's vendor table, controls, counter and messages to the shared payment
    // header.
    bank::PaymentKind kind;
    kind.partnerTable = QStringLiteral("Vendor");
    kind.partnerKey = QStringLiteral("VendorID");
    kind.partnerNumber = QStringLiteral("VendorNo");
    kind.partnerLookup = QStringLiteral("tblVendor");
    kind.partnerName = QStringLiteral("VendorName");
    kind.partnerCaption = QStringLiteral("Supplier:");
    kind.partnerEdit = "editVendorNo";
    kind.partnerCombo = "cboVendor";
    kind.partnerButton = "btnVendor";
    kind.partnerLocked = QStringLiteral("Supplier tidak dapat diubah kecuali faktur dihapus terlebih dahulu");
    kind.idField = QStringLiteral("ChequeID");
    kind.counterTable = "APChqCtl";
    kind.counterColumn = "NextChequeID";
    kind.dateField = QStringLiteral("ChequeDate");
    kind.dateEdit = "editChequeDate";
    kind.dateCaption = QStringLiteral("Tanggal Kwitansi");
    kind.bankCaption = QStringLiteral("Bank/Kas:");
    kind.yearMessage = payables::PayablesYearMessage;
    kind.openPartners = [](std::optional<qint64> id) { payables::openVendorsAt(id); };
    // Vendors are picked by number, suspended ones included. The pressed key is passed on so the
    // picker can start from it.
    kind.pickPartner = [this](QWidget* box, qint64 current, QChar key) -> std::optional<qint64> {
        payables::VendorPick pick;
        pick.byName = false;
        pick.allowSuspended = true;
        pick.currentVendorId = current;
        pick.passedKey = key;
        return payables::pickVendorForEdit(box, pick);
    };
    // The shared header asks this whether invoice lines exist; partnerLocked is the message used
    // when the vendor cannot change because of them.
    kind.hasLines = [this] { return hasInvoiceLines(); };
    kind.partnerRequired = QStringLiteral("Data 'Supplier' harus diisi");
    kind.currencyMismatch = QStringLiteral("Bank harus sama dengan mata uang supplier");
    kind.dateRequired = QStringLiteral("Data 'Tanggal' harus diisi");
    kind.yearRequired = QStringLiteral("Data 'Periode Tahun' harus diisi");
    kind.periodRequired = QStringLiteral("Data 'Periode' harus diisi");
    // The invoices that can be paid: the chosen vendor's undeleted invoices in invoice-number
    // order.
    bank::PaymentHeader& payment =
        buildPaymentHeader(kind, {QStringLiteral("SELECT *"), QStringLiteral("FROM APInv"),
                                  QStringLiteral("WHERE VendorID = :VendorID AND DeletedAt IS NULL"),
                                  QStringLiteral("ORDER BY InvoiceNo")});
    editVendorNo = payment.editPartnerNo;
    cboVendor = payment.cboPartner;
    btnVendor = payment.btnPartner;
    editChequeDate = payment.editDate;
    // Routes key presses on the amount edit through eventFilter, which refuses typing there.
    editChequeAmount->installEventFilter(this);

    QWidget* panel = headerPanel();
    // Void payments are not entered here: the box stays hidden and its value false.
    chkVoid = ui::named(new QCheckBox(QStringLiteral("Kosongkan:"), panel), "chkVoid");
    chkVoid->hide();
    txtTerms = ui::named(new QLabel(panel), "txtTerms");
    cboPaidBy = ui::named(new QComboBox(panel), "cboPaidBy");
    // Maps each caption to its stored PaidBy value.
    new ui::ComboBinder(cboPaidBy, header(), QStringLiteral("PaidBy"),
                        {{QStringLiteral("Transfer Bank"), int(ByTransfer)},
                         {QStringLiteral("Cash"), int(ByCash)},
                         {QStringLiteral("Cek"), int(ByCheque)},
                         {QStringLiteral("Lainnya"), int(ByOther)}});
    setFieldControl(QStringLiteral("PaidBy"), cboPaidBy);
    // Once printed, a changed method, bank or vendor is refused. Writing back the same value still
    // passes.
    for (const char* locked : {"PaidBy", "BankID", "VendorID"}) {
        const QString name = QString::fromLatin1(locked);
        // name is captured by value, because the loop's string ends with each pass.
        header().declareField(name).onValidate += [this, name](db::Field&, const QVariant& value) {
            if (value != header().value(name) && chequePrinted()) throw ui::InputError(PrintedLocked, fieldControl(name));
        };
    }
    header().declareField(QStringLiteral("PaidBy")).onChange += [this](db::Field&) { paidByChanged(); };
    // Runs after the header's own handler, which proposes the vendor's reference.
    header().declareField(QStringLiteral("VendorID")).onChange += [this](db::Field&) {
        if (paidByCheque() && !header().isNull(QStringLiteral("ChequeNo")))
            header().setValue(QStringLiteral("ChequeNo"), QVariant());
    };
    // The shared header's defaults for a new payment come first; then the payment is not void and
    // is paid by transfer.
    header().onNewRecord += [this](db::Dataset& ds) {
        paymentHeader().newPayment(ds);
        ds.setValue(QStringLiteral("Void"), false);
        ds.setValue(QStringLiteral("PaidBy"), int(ByTransfer));
    };
    // layOut returns the row of the amount. The method label, method box and void box go on that
    // row, in columns 2 to 4.
    const int amountRow = payment.layOut(txtTerms);
    payment.grid()->addWidget(new QLabel(QStringLiteral("Pembayaran:"), panel), amountRow, 2);
    payment.grid()->addWidget(cboPaidBy, amountRow, 3);
    payment.grid()->addWidget(chkVoid, amountRow, 4);
}

// False when there is no active header row or PaidBy is null.
bool TfrmAPCheque::paidByCheque() const
{
    const db::Query& h = header();
    return h.isActive() && h.currentRow() >= 0 && !h.isNull(QStringLiteral("PaidBy")) &&
           h.asInt(QStringLiteral("PaidBy")) == ByCheque;
}

// With a vendor number, the reference combines it with the payment's id; without one, it is the
// encoded id alone.
QString TfrmAPCheque::proposedReference() const
{
    const db::Query& h = header();
    const qint64 id = h.asInt(QStringLiteral("ChequeID"));
    const QVariant vendorNo = paymentHeader().partnerValue(h.value(QStringLiteral("VendorID")), "VendorNo");
    return vendorNo.isNull() ? core::EncodeCounter(int(id)) : core::proposedChequeNo(vendorNo.toString(), id);
}

// Switching to cheque clears the reference. Switching away fills one only when it is empty, so a
// typed reference is kept.
void TfrmAPCheque::paidByChanged()
{
    db::Query& h = header();
    if (paidByCheque()) {
        if (!h.isNull(QStringLiteral("ChequeNo"))) h.setValue(QStringLiteral("ChequeNo"), QVariant());
    } else if (h.isNull(QStringLiteral("ChequeNo"))) {
        h.setValue(QStringLiteral("ChequeNo"), proposedReference());
    }
    showState();
}

void TfrmAPCheque::buildLines()
{
    // Lines are keyed by ChequeID and ordered by Seq; APInvoiceID links each line to its invoice.
    db::Query& l = addInvoiceLines({QStringLiteral("SELECT *"), QStringLiteral("FROM APInvChq"),
                                    QStringLiteral("WHERE ChequeID = :ChequeID"), QStringLiteral("ORDER BY Seq")},
                                   QStringLiteral("ChequeID"), QStringLiteral("Seq"), QStringLiteral("APInvoiceID"));
    // These lookup fields show the invoice's number, dates and amounts on each line and cannot be
    // edited.
    lookupInvoice("InvoiceNo", db::ColType::String);
    for (const char* date : {"InvoiceDate", "DueDate"})
        lookupInvoice(date, db::ColType::Date).setDisplayFormat(QStringLiteral("dd mmm yy"));
    for (const char* amount : {"InvoiceAmount", "Owing", "DiscountAmount"})
        lookupInvoice(amount, db::ColType::Currency).setDisplayFormat(AmountFormat);
    l.declareField(QStringLiteral("PaymentAmount"))
        .setDisplayLabel(QStringLiteral("Bayar"))
        .setDisplayFormat(AmountFormat)
        .setEditFormat(QStringLiteral("0.00#"))
        .setRequired(true);
    // A null invoice passes here and is refused in lineBeforePost. Otherwise the invoice must
    // exist, be posted and not appear on another line.
    l.declareField(QStringLiteral("APInvoiceID")).onValidate += [this](db::Field&, const QVariant& value) {
        if (value.isNull()) return;
        const std::optional<payables::PayableInvoice> invoice =
            payables::payableInvoice(header().database(), value.toLongLong());
        if (!invoice) throw ui::InputError(QStringLiteral("Faktur tidak ditemukan"), linesGrid());
        const QString named = QStringLiteral("Faktur '") + invoice->invoiceNo + QStringLiteral("'");
        if (!invoice->posted) throw ui::InputError(named + QStringLiteral(" belum diposting"), linesGrid());
        if (invoiceOnOtherLine(value)) throw ui::InputError(named + QStringLiteral(" sudah dimasukkan"), linesGrid());
    };

    linesModel()->addColumn(QStringLiteral("InvoiceNo"), QStringLiteral("No. Invoice"), 80);
    linesModel()->addColumn(QStringLiteral("InvoiceDate"), QStringLiteral("Tanggal"), 72);
    linesModel()->addColumn(QStringLiteral("DueDate"), QStringLiteral("Termin"), 72);
    linesModel()->addColumn(QStringLiteral("InvoiceAmount"), QStringLiteral("Jumlah"), 90);
    linesModel()->addColumn(QStringLiteral("Owing"), QStringLiteral("Hutang"), 90);
    linesModel()->addColumn(QStringLiteral("DiscountAmount"), QStringLiteral("Diskon"), 80);
    linesModel()->addColumn(QStringLiteral("PaymentAmount"), QStringLiteral("Bayar"), 90);
    for (int c = 0; c < PaymentColumn; ++c) linesModel()->column(c).readOnly = true;
    // Rupiah amounts run to hundreds of billions: they show whole.
    for (int c : {3, 4, 5, PaymentColumn}) linesModel()->column(c).sample = QStringLiteral("999,999,999,999.99");
    // Inserting, editing or deleting a line is refused once the cheque has printed; throwing from
    // the before-event cancels the change.
    for (db::Event<db::Dataset&>* change : {&l.beforeInsert, &l.beforeEdit, &l.beforeDelete})
        *change += [this](db::Dataset&) {
            if (chequePrinted()) throw ui::InputError(PrintedLocked, linesGrid());
        };
    // The view is attached only after every column is configured.
    linesModel()->attachView(linesGrid());
}

// An unsaved payment (no row, or a null ChequeID) counts as not printed.
bool TfrmAPCheque::chequePrinted() const
{
    const db::Query& h = header();
    if (!h.isActive() || h.currentRow() < 0 || h.isNull(QStringLiteral("ChequeID"))) return false;
    return payables::chequePrinted(h.database(), h.asInt(QStringLiteral("ChequeID")));
}

// Sums PaymentAmount over lines that have an invoice. It returns null when there are none, so "no
// lines" differs from a total of 0. Example: lines of 100 and 50 plus a blank line give 150.
QVariant TfrmAPCheque::linesTotal() const
{
    const db::Query* l = lines();
    if (!l || !l->isActive()) return {};
    std::optional<db::Money> total;
    for (int row = 0; row < l->recordCount(); ++row) {
        const db::Record line = l->record(row);
        if (line.value(QStringLiteral("APInvoiceID")).isNull()) continue;
        total = total.value_or(db::Money()) + line.asMoney(QStringLiteral("PaymentAmount"));
    }
    // Returned as the raw amount in a qint64; callers rebuild it with Money::fromRaw.
    return total ? QVariant(qint64(total->raw())) : QVariant();
}

void TfrmAPCheque::showTotal()
{
    const QVariant total = linesTotal();
    editChequeAmount->setText(total.isNull() ? QString()
                                             : ui::formatMoney(db::Money::fromRaw(total.toLongLong()), AmountFormat));
}

// Offers invoices with something still owing, plus the current line's invoice even when it is paid
// off, so that line still shows it.
QList<QPair<qint64, QString>> TfrmAPCheque::offeredInvoices() const
{
    QList<QPair<qint64, QString>> out;
    const QVariant current =
        lines() && lines()->currentRow() >= 0 ? lines()->value(QStringLiteral("APInvoiceID")) : QVariant();
    for (int row = 0; row < invoices().recordCount(); ++row) {
        const db::Record r = invoices().record(row);
        const QVariant id = r.value(QStringLiteral("APInvoiceID"));
        if (!r.asMoney(QStringLiteral("Owing")).isZero() || id == current)
            out.append({id.toLongLong(), r.asString(QStringLiteral("InvoiceNo"))});
    }
    return out;
}

// Puts the invoice on the line and proposes a payment from the invoice, the cheque date and this
// payment's id. An unknown invoice leaves the amount untouched.
void TfrmAPCheque::chooseInvoice(qint64 apInvoiceId)
{
    db::Query& l = editInvoiceLine(apInvoiceId);
    const std::optional<payables::PayableInvoice> invoice = payables::payableInvoice(header().database(), apInvoiceId);
    if (!invoice) return;
    l.setValue(QStringLiteral("PaymentAmount"),
               payables::paymentProposal(header().database(), *invoice, header().asDate(QStringLiteral("ChequeDate")),
                                         header().asInt(QStringLiteral("ChequeID"))));
}

// Enter moves from any other column to the payment column; from the payment column it starts the
// next line at the invoice column.
void TfrmAPCheque::enterInGrid()
{
    const QModelIndex at = linesGrid()->currentIndex();
    if (at.isValid() && at.column() != PaymentColumn)
        linesGrid()->setCurrentIndex(linesModel()->index(at.row(), PaymentColumn));
    else
        nextLine(InvoiceColumn);
}

// An empty string means the line is accepted. column points at the invoice column when the invoice
// is missing, and otherwise at the payment column.
QString TfrmAPCheque::lineRefusal(qint64 apInvoiceId, db::Money payment, int& column) const
{
    const std::optional<payables::PayableInvoice> invoice = payables::payableInvoice(header().database(), apInvoiceId);
    column = InvoiceColumn;
    if (!invoice) return QStringLiteral("Faktur tidak ditemukan");
    column = PaymentColumn;
    return payables::paymentLineRefusal(
        *invoice, payables::paymentLimit(header().database(), *invoice, header().asInt(QStringLiteral("ChequeID"))),
        payment);
}

void TfrmAPCheque::lineBeforePost(db::Dataset& line)
{
    // With Cancel focused, Abort stops the post without a message, so the line can be discarded.
    if (cancelHasFocus()) throw db::Abort();
    // Moves the grid to the offending cell before refusing, so the user lands where the fault is.
    const auto refuseAtColumn = [&](int column, const QString& message) {
        if (line.currentRow() >= 0) linesGrid()->setCurrentIndex(linesModel()->index(line.currentRow(), column));
        ui::refuseAt(linesGrid(), message);
    };
    if (line.isNull(QStringLiteral("APInvoiceID")))
        refuseAtColumn(InvoiceColumn, QStringLiteral("Data 'Faktur' harus diisi...") + Escape);
    // Cheques print cents.
    const db::Money payment = payables::roundedToCents(line.asMoney(QStringLiteral("PaymentAmount")));
    line.setValue(QStringLiteral("PaymentAmount"), payment);
    int column = InvoiceColumn;
    const QString refusal = lineRefusal(line.asInt(QStringLiteral("APInvoiceID")), payment, column);
    if (!refusal.isEmpty()) refuseAtColumn(column, refusal);
}

void TfrmAPCheque::headerBeforePost()
{
    db::Query& h = header();
    // The bank is required even for a posted payment.
    if (h.isNull(QStringLiteral("BankID"))) ui::refuseAt(cboBank, QStringLiteral("Data 'Bank' harus diisi"));
    // Written on every save: a payment stored before the method was chosen keeps "none".
    if (h.isNull(QStringLiteral("PaidBy"))) h.setValue(QStringLiteral("PaidBy"), -1);
    // A posted payment keeps its stored lines and amount without further checks.
    if (isPosted()) return;
    refuseIncompleteHeader();
    // The total is the lines' sum as they stand now.
    const QVariant total = linesTotal();
    // A null total means no line has an invoice.
    if (total.isNull()) ui::refuseAt(linesGrid(), QStringLiteral("Tidak ada data faktur yang dimasukkan"));
    // Only a negative total is refused; a total of 0 passes.
    if (total.toLongLong() < 0)
        ui::refuseAt(linesGrid(), QStringLiteral("Jumlah tidak boleh kurang dari sama dengan nol"));
    // A line taken before another payment of the invoice was saved may no longer fit: the
    // posting would refuse what is saved here.
    const db::Query& l = *lines();
    // Each invoice line is rechecked against its invoice's current limit, and the grid moves to
    // the first line that fails.
    for (int row = 0; row < l.recordCount(); ++row) {
        const db::Record line = l.record(row);
        if (line.isNull(QStringLiteral("APInvoiceID"))) continue;
        int column = InvoiceColumn;
        const QString refusal = lineRefusal(line.asInt(QStringLiteral("APInvoiceID")),
                                            line.asMoney(QStringLiteral("PaymentAmount")), column);
        if (refusal.isEmpty()) continue;
        linesGrid()->setCurrentIndex(linesModel()->index(row, column));
        ui::refuseAt(linesGrid(), refusal);
    }
    // The amount is written only after every line has passed.
    h.setValue(QStringLiteral("ChequeAmount"), db::Money::fromRaw(total.toLongLong()));
    // A payment of 0 has no cheque to print: it keeps a reference, so that it can be posted.
    if (paidByCheque() && total.toLongLong() == 0 && h.asString(QStringLiteral("ChequeNo")).isEmpty())
        h.setValue(QStringLiteral("ChequeNo"), proposedReference());
}

QString TfrmAPCheque::postedMessage() const
{
    return QStringLiteral(
        "Kwitansi yang telah diposting tidak dapat diubah...\r\rUntuk membatalkannya, Anda harus memasukkan kembali "
        "faktur, dan menyesuaikan rekening bank dan pengeluaran dengan GL Journal Voucher.");
}

// Nothing is shown without an active header row.
void TfrmAPCheque::showState()
{
    db::Query& h = header();
    if (!h.isActive() || h.currentRow() < 0) return;
    const QString number = h.asString(QStringLiteral("ChequeNo"));
    // A new payment's number is only a placeholder until the cheque is printed.
    if (isNewDocument() && h.isNull(QStringLiteral("VendorID")))
        setWindowTitle(QStringLiteral("Kwitansi Baru"));
    else
        setWindowTitle(number.isEmpty() ? QStringLiteral("Kwitansi (Tidak Dicetak)")
                                        : QStringLiteral("Kwitansi ") + number);
    paymentHeader().showState();
    // A cheque's number comes from the cheque run, not from the keyboard.
    h.field(QStringLiteral("ChequeNo")).setReadOnly(paidByCheque());
    if (paidByCheque()) editChequeNo->setReadOnly(true);
    const QVariant vendor = h.value(QStringLiteral("VendorID"));
    const db::Query& vendors = core::dmLookUps().tblVendor();
    // The vendor's terms come from the lookup table. The text is blank when there is no vendor or
    // the table is inactive, and the label is hidden without a vendor.
    txtTerms->setText(!vendor.isNull() && vendors.isActive()
                          ? vendors.lookup(QStringLiteral("VendorID"), vendor, QStringLiteral("Terms")).toString()
                          : QString());
    txtTerms->setVisible(!vendor.isNull());
    // The amount is refreshed from the lines every time the state is shown.
    showTotal();
}

// Passes the typed key on to the shared vendor picker.
void TfrmAPCheque::pickVendor(QChar key) { paymentHeader().pickPartner(key); }

bool TfrmAPCheque::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Any printable character counts, not just digits.
        const bool printable = !key->text().isEmpty() && key->text().at(0).isPrint();
        // Printable keys and Delete on the amount are swallowed with a message; navigation keys
        // such as Tab and the arrows pass on to the base filter.
        if (watched == editChequeAmount && (printable || key->key() == Qt::Key_Delete)) {
            ui::showInformation(QStringLiteral("Jumlah tidak dapat diubah...\r\rJumlah kwitansi dihitung berdasarkan "
                                               "jumlah pembayaran faktur."),
                                this);
            return true;
        }
    }
    return bank::PaymentEditor::eventFilter(watched, event);
}
