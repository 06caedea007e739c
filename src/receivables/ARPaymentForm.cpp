/*
 * The receivables payment entry window, built on bank::PaymentEditor for customers. Its header is
 * a payment in ARPmt, and each line in ARInvPmt applies a payment, discount and write-off to one
 * of the customer's invoices. The shared PaymentHeader handles the customer, bank and date. Each
 * line looks up its invoice's number, date, amounts and discount terms and works out the early
 * discount from them. Popup choices fill a line's amounts through receivables::proposedLine,
 * lineBeforePost checks those amounts against the invoice's owing, and headerBeforePost stores the
 * lines' sum as the cheque amount. A new payment is posted as soon as it is saved.
 */
#include "receivables/ARPaymentForm.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QToolButton>

#include "bank/PaymentHeader.h"
#include "ledger/AccountLineColumns.h"
#include "platform/ui/Binders.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Formats.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PostingDialog.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "receivables/CustomerSearchForm.h"
#include "receivables/CustomersForm.h"
#include "receivables/PaymentPosting.h"

namespace {

// The opening text of every save-failure message; Escape is appended to the line refusals.
const QString Failure = QStringLiteral("Tidak dapat menambah atau mengubah pembayaran...");
const QString Escape = QStringLiteral("\rLakukan perubahan atau tekan Esc untuk membatalkan");
const QString PlainAmount = QStringLiteral("#,###,##0.00#");
// Grid columns in the order buildLines adds them: 0 to 2 are the read-only invoice lookups, 3 to 5
// are payment, discount and write-off, and the account columns start at 6.
constexpr int PaymentColumn = 3;
constexpr int DiscountColumn = 4;
constexpr int WriteOffColumn = 5;
constexpr int AccountColumn = 6;

ui::EditorSettings paymentSettings()
{
    ui::EditorSettings s =
        ui::tableEditorSettings(QString::fromLatin1(TfrmARPayment::InstanceName), QStringLiteral("ARPmt"),
                                QStringLiteral("PaymentID"), QStringLiteral("frmARPayments"));
    // A row changed or deleted meanwhile and a duplicate key give the same message.
    s.messages.changed = Failure + QStringLiteral("\rData telah diubah atau dihapus sejak terakhir ditampilkan");
    s.messages.duplicate = s.messages.changed;
    s.messages.prefix = Failure + QStringLiteral("\r");
    s.rowsShown = 6;
    return s;
}

std::optional<db::Money> optionalMoney(const db::Dataset& ds, const QString& field)
{
    // A NULL amount stays nullopt rather than zero, so the line rules can tell an empty cell from
    // a typed 0.
    return ds.isNull(field) ? std::nullopt : std::optional<db::Money>(ds.asMoney(field));
}

receivables::LineAmounts amountsOf(const db::Dataset& line)
{
    // The order is payment, discount, write-off, which is how LineAmounts is filled.
    return {optionalMoney(line, QStringLiteral("PaymentAmount")),
            optionalMoney(line, QStringLiteral("DiscTakenAmount")),
            optionalMoney(line, QStringLiteral("WriteOffAmount"))};
}

}  // namespace

namespace receivables {

// Posts one saved payment. Any std::exception is shown with a note that the payment is saved but
// not posted, and it is not passed on, so the save itself stands.
void postSavedPayment(db::Database& db, qint64 paymentId, QWidget* parent)
{
    try {
        ui::WaitCursor wait;
        const core::DocumentPosting::Result r = PaymentPosting(db).postOne(paymentId);
        const QString message = PaymentPosting::message(r);
        // A non-empty message from PaymentPosting is shown instead of the done notice; with no
        // message and nothing posted, nothing is shown.
        if (!message.isEmpty()) ui::showInformation(message, parent);
        else if (r.posted > 0) ui::confirmDone(parent, ui::postingDone(r.posted));
    } catch (const std::exception& e) {
        ui::showError(
            QStringLiteral("Pembayaran telah disimpan tetapi belum diposting...\r\r") + QString::fromUtf8(e.what()),
            parent);
    }
}

}  // namespace receivables

TfrmARPayment::TfrmARPayment(db::Database& db, QWidget* parent) : bank::PaymentEditor(db, paymentSettings(), parent)
{
    setWindowTitle(QStringLiteral("Pembayaran"));
    // The header is built before the lines because the line handlers use header() and
    // editCustomerNo, which buildHeader sets.
    buildHeader();
    buildLines();
    followPayment();
}

void TfrmARPayment::buildHeader()
{
    bank::PaymentKind kind;
    kind.partnerTable = QStringLiteral("Customer");
    kind.partnerKey = QStringLiteral("CustomerID");
    kind.partnerNumber = QStringLiteral("CustomerNo");
    kind.partnerLookup = QStringLiteral("tblCustomer");
    kind.partnerName = QStringLiteral("CustomerName");
    kind.partnerCaption = QStringLiteral("Konsumen:");
    kind.partnerEdit = "editCustomerNo";
    kind.partnerCombo = "cboCustomer";
    kind.partnerButton = "btnCustomer";
    kind.partnerLocked = QStringLiteral("Konsumen tidak dapat diubah kecuali faktur dihapus dulu");
    kind.idField = QStringLiteral("PaymentID");
    kind.counterTable = "ARPmtCtl";
    kind.counterColumn = "NextPaymentID";
    kind.dateField = QStringLiteral("PaymentDate");
    kind.dateEdit = "editPaymentDate";
    kind.dateCaption = QStringLiteral("Payment Date");
    kind.bankCaption = QStringLiteral("Bank:");
    // Customers are opened and picked through these callbacks. A pick allows suspended customers,
    // starts at the current customer and passes on the key that was typed.
    kind.openPartners = [](std::optional<qint64> id) { receivables::openCustomersAt(id); };
    kind.pickPartner = [](QWidget* box, qint64 current, QChar key) {
        receivables::CustomerPick pick;
        pick.allowSuspended = true;
        pick.currentCustomerId = current;
        pick.passedKey = key;
        return receivables::pickCustomer(box, pick);
    };
    // The shared header asks the window whether any invoice lines exist.
    kind.hasLines = [this] { return hasInvoiceLines(); };
    kind.partnerRequired = QStringLiteral("Data 'Konsumen' harus diisi");
    kind.currencyMismatch = QStringLiteral("Bank harus sama dengan mata uang konsumen");
    kind.dateRequired = QStringLiteral("Data 'Tanggal Cheque' harus diisi");
    kind.yearRequired = QStringLiteral("Data 'Periode' harus diisi");
    kind.periodRequired = QStringLiteral("Data 'Periode' harus diisi");
    // Every invoice of the customer: a line keeps showing its invoice whatever became of it.
    bank::PaymentHeader& payment = buildPaymentHeader(
        kind, {QStringLiteral("SELECT *"), QStringLiteral("FROM ARInv"),
               QStringLiteral("WHERE CustomerID = :CustomerID"), QStringLiteral("ORDER BY InvoiceNo")});
    editCustomerNo = payment.editPartnerNo;
    cboCustomer = payment.cboPartner;
    // Watched so that Delete on the combo clears the customer; see eventFilter.
    cboCustomer->installEventFilter(this);
    btnCustomer = payment.btnPartner;
    editPaymentDate = payment.editDate;
    header().declareField(QStringLiteral("ChequeNo")).setDisplayLabel(QStringLiteral("Cheque no.")).setRequired(true);
    // Each new header record is filled by the shared header's newPayment.
    header().onNewRecord += [this](db::Dataset& ds) { paymentHeader().newPayment(ds); };
    payment.layOut();
}

void TfrmARPayment::buildLines()
{
    db::Query& l = addInvoiceLines({QStringLiteral("SELECT *"), QStringLiteral("FROM ARInvPmt"),
                                    QStringLiteral("WHERE PaymentID = :PaymentID"), QStringLiteral("ORDER BY Seq")},
                                   QStringLiteral("PaymentID"), QStringLiteral("Seq"), QStringLiteral("ARInvoiceID"));
    // Lookups bring the invoice's fields into each line through ARInvoiceID, both for display and
    // for the discount calculation below.
    lookupInvoice("InvoiceNo", db::ColType::String);
    lookupInvoice("InvoiceDate", db::ColType::Date).setDisplayFormat(QStringLiteral("dd mmm yy"));
    for (const char* amount : {"Owing", "InvoiceAmount"})
        lookupInvoice(amount, db::ColType::Currency).setDisplayFormat(ui::MoneyFormat);
    lookupInvoice("DiscPC", db::ColType::Float);
    lookupInvoice("DiscDays", db::ColType::SmallInt);
    // The early discount is worked from the invoice amount, DiscPC, the invoice date and DiscDays;
    // it may be absent, and its until date may be invalid.
    const auto discountOf = [](const db::Record& r) {
        return receivables::earlyDiscount(r.asMoney(QStringLiteral("InvoiceAmount")),
                                          r.asDouble(QStringLiteral("DiscPC")), r.asDate(QStringLiteral("InvoiceDate")),
                                          int(r.asInt(QStringLiteral("DiscDays"))));
    };
    // Stored as the Money raw value inside a qint64 QVariant, and NULL when the invoice offers no
    // discount.
    l.addCalculatedField(QStringLiteral("DiscountAmount"), db::ColType::Currency, [discountOf](const db::Record& r) {
        const auto d = discountOf(r);
        return d ? QVariant(qint64(d->amount.raw())) : QVariant();
    });
    // NULL both when there is no discount and when the discount has no valid end date.
    l.addCalculatedField(QStringLiteral("DiscountDate"), db::ColType::Date, [discountOf](const db::Record& r) {
        const auto d = discountOf(r);
        return d && d->until.isValid() ? QVariant(d->until) : QVariant();
    });
    // The three typed amounts share one display format and one edit format.
    for (const char* amount : {"PaymentAmount", "DiscTakenAmount", "WriteOffAmount"})
        l.declareField(QString::fromLatin1(amount))
            .setDisplayFormat(ui::MoneyFormat)
            .setEditFormat(QStringLiteral("0.00#"));
    // Refuses at the grid, before the value is kept, an unknown id, a deleted invoice, an unposted
    // one (a NULL Posted counts as unposted) or one already on another line. A NULL id passes, and
    // lineBeforePost refuses it later.
    l.declareField(QStringLiteral("ARInvoiceID")).onValidate += [this](db::Field&, const QVariant& value) {
        if (value.isNull()) return;
        db::Statement st(header().database(), "SELECT InvoiceNo, Posted, DeletedAt FROM ARInv WHERE ARInvoiceID = :id");
        st.bind(":id", value);
        if (!st.step()) throw ui::InputError(QStringLiteral("Faktur tidak ditemukan"), linesGrid());
        const QString named = QStringLiteral("Faktur '") + st.getText(0) + QStringLiteral("'");
        if (!st.isNull(2)) throw ui::InputError(named + QStringLiteral(" sudah dihapus"), linesGrid());
        if (st.isNull(1) || st.getInt(1) == 0)
            throw ui::InputError(named + QStringLiteral(" belum diposting"), linesGrid());
        if (invoiceOnOtherLine(value))
            throw ui::InputError(named + QStringLiteral(" sudah dilakukan pembayaran"), linesGrid());
    };
    // Changing the write-off fills in or clears its account; see writeOffChanged.
    l.declareField(QStringLiteral("WriteOffAmount")).onChange += [this](db::Field&) { writeOffChanged(); };
    // A line names one of the customer's invoices: there is none to choose before the customer.
    l.beforeInsert += [this](db::Dataset&) {
        // A line cannot be inserted before a customer is chosen.
        if (header().isNull(QStringLiteral("CustomerID")))
            ui::refuseAt(editCustomerNo, QStringLiteral("Data 'Konsumen' harus diisi"));
    };

    ui::DatasetModel& m = *linesModel();
    m.addColumn(QStringLiteral("InvoiceNo"), QStringLiteral("No. Invoice"), 80);
    m.addColumn(QStringLiteral("InvoiceDate"), QStringLiteral("Tanggal"), 72);
    m.addColumn(QStringLiteral("Owing"), QStringLiteral("Piutang"), 90);
    m.addColumn(QStringLiteral("PaymentAmount"), QStringLiteral("Bayar"), 90);
    // Discount and write-off are read by the posting, so they are shown and can be typed.
    m.addColumn(QStringLiteral("DiscTakenAmount"), QStringLiteral("Diskon"), 80);
    m.addColumn(QStringLiteral("WriteOffAmount"), QStringLiteral("Pengurangan"), 80);
    // Columns 0 to 2 (number, date and owing) are looked-up invoice values and cannot be typed.
    for (int c = 0; c < PaymentColumn; ++c) m.column(c).readOnly = true;
    // Parented to the window. Its columns follow the six added above, so they start at
    // AccountColumn.
    accounts_ = new ledger::AccountLineColumns(l, this, QStringLiteral("WriteOff"));
    accounts_->addColumns(m, 160);
    m.attachView(linesGrid());
    accounts_->attach(linesGrid());
    accounts_->beforePick = [this] {
        // An account cannot be picked on a posted payment; db::Abort stops the pick.
        if (isPosted()) throw db::Abort();
    };

    auto* popup = findChild<QMenu*>(QStringLiteral("popupLines"));
    mnuOutstanding = ui::namedAction(this, "mnuOutstanding", QStringLiteral("Outstanding"));
    mnuOutstanding->setCheckable(true);
    // Checked at the start, so offeredInvoices lists only invoices with something owing until the
    // user unchecks it.
    mnuOutstanding->setChecked(true);
    if (popup) {
        QAction* first = popup->actions().value(0);
        // Outstanding and a separator go before the popup's first entry, and the pay choices go
        // after the existing entries. With an empty popup, first is null and the insert appends.
        popup->insertAction(first, mnuOutstanding);
        popup->insertSeparator(first);
        popup->addSeparator();
        for (const auto& [name, text, choice] :
             {std::tuple{"mnuPayNoDiscount", "Pay + no discount", receivables::PayChoice::NoDiscount},
              std::tuple{"mnuPayTakeDiscount", "Pay + take discount", receivables::PayChoice::TakeDiscount},
              std::tuple{"mnuPayDiscountIfEligible", "Pay + discount if eligible",
                         receivables::PayChoice::DiscountIfEligible},
              std::tuple{"mnuWriteOff", "Write-off", receivables::PayChoice::WriteOff}}) {
            QAction* a = ui::namedAction(this, name, QString::fromLatin1(text));
            popup->addAction(a);
            // Copied into a plain const because a structured binding cannot be captured by a C++17
            // lambda.
            const receivables::PayChoice c = choice;
            connect(a, &QAction::triggered, this, [this, c] {
                try {
                    applyChoice(c);
                } catch (const std::exception& e) {
                    // An error from applyChoice is reported here instead of escaping the menu
                    // slot.
                    ui::reportError(e, this);
                }
            });
        }
    }
}

db::Money TfrmARPayment::linesTotal() const
{
    const db::Query* l = lines();
    db::Money total;
    if (!l || !l->isActive()) return total;
    // Only PaymentAmount is summed, so discounts and write-offs are not part of the cheque amount;
    // a missing or inactive line query gives zero.
    for (int row = 0; row < l->recordCount(); ++row) total += l->record(row).asMoney(QStringLiteral("PaymentAmount"));
    return total;
}

// Shows the same figure that headerBeforePost stores as ChequeAmount.
void TfrmARPayment::showTotal() { editChequeAmount->setText(ui::formatMoney(linesTotal(), ui::MoneyFormat)); }

db::Money TfrmARPayment::lineOwing(const db::Dataset& line) const
{
    // A line whose Owing is NULL counts as owing zero.
    return line.isNull(QStringLiteral("Owing")) ? db::Money() : line.asMoney(QStringLiteral("Owing"));
}

QList<QPair<qint64, QString>> TfrmARPayment::offeredInvoices() const
{
    QList<QPair<qint64, QString>> out;
    const QVariant current =
        lines() && lines()->currentRow() >= 0 ? lines()->value(QStringLiteral("ARInvoiceID")) : QVariant();
    for (int row = 0; row < invoices().recordCount(); ++row) {
        const db::Record r = invoices().record(row);
        const QVariant id = r.value(QStringLiteral("ARInvoiceID"));
        // Deleted invoices are left out, except the one the current line already names, so that
        // line keeps showing its invoice.
        if (!r.isNull(QStringLiteral("DeletedAt")) && id != current) continue;
        // With Outstanding checked, an invoice owing zero is left out unless the current line
        // names it. For example, invoices owing 500 and 0 offer only the first; unchecked, both
        // are offered.
        if (!mnuOutstanding->isChecked() || !r.asMoney(QStringLiteral("Owing")).isZero() || id == current)
            out.append({id.toLongLong(), r.asString(QStringLiteral("InvoiceNo"))});
    }
    return out;
}

void TfrmARPayment::chooseInvoice(qint64 arInvoiceId)
{
    editInvoiceLine(arInvoiceId);
    // Choosing an invoice fills its line at once with the "discount if eligible" amounts.
    applyChoice(receivables::PayChoice::DiscountIfEligible);
}

void TfrmARPayment::applyChoice(receivables::PayChoice choice)
{
    db::Query& l = *lines();
    // Nothing is changed on a posted payment, with no current line, or on a line without an
    // invoice.
    if (isPosted() || l.currentRow() < 0 || l.isNull(QStringLiteral("ARInvoiceID"))) return;
    if (!l.isEditing()) l.edit();
    const db::Record r = l.current();
    const auto discount =
        receivables::earlyDiscount(r.asMoney(QStringLiteral("InvoiceAmount")), r.asDouble(QStringLiteral("DiscPC")),
                                   r.asDate(QStringLiteral("InvoiceDate")), int(r.asInt(QStringLiteral("DiscDays"))));
    // The proposal is worked from the line's owing, the invoice's early discount and the header's
    // payment date.
    const receivables::LineAmounts a =
        receivables::proposedLine(choice, lineOwing(l), discount, header().asDate(QStringLiteral("PaymentDate")));
    // An absent amount clears its field instead of writing zero, so an unproposed amount stays an
    // empty cell.
    const auto set = [&](const char* field, const std::optional<db::Money>& m) {
        if (m)
            l.setValue(QString::fromLatin1(field), *m);
        else
            l.clearValue(QString::fromLatin1(field));
    };
    set("PaymentAmount", a.payment);
    set("DiscTakenAmount", a.discount);
    set("WriteOffAmount", a.writeOff);
}

void TfrmARPayment::writeOffChanged()
{
    db::Query& l = *lines();
    if (!l.isEditing()) return;
    // A cleared or zero write-off takes its account with it, and all four account fields are
    // emptied.
    if (l.isNull(QStringLiteral("WriteOffAmount")) || l.asMoney(QStringLiteral("WriteOffAmount")).isZero()) {
        for (const char* f :
             {"WriteOffGLAccountID", "WriteOffSubAccount1ID", "WriteOffSubAccount2ID", "WriteOffSubAccount3ID"})
            if (!l.isNull(QString::fromLatin1(f))) l.clearValue(QString::fromLatin1(f));
        return;
    }
    // An account already chosen is kept; only an empty one gets the default.
    if (!l.isNull(QStringLiteral("WriteOffGLAccountID"))) return;
    // The default comes from the customer's currency, and a NULL or 0 default leaves the field
    // empty.
    db::Statement st(header().database(),
                     "SELECT Cu.DfltWriteOffGLAccountID FROM Customer C\n"
                     "JOIN Currency Cu ON Cu.CurrencyID = C.CurrencyID\n"
                     "WHERE C.CustomerID = :id");
    st.bind(":id", header().value(QStringLiteral("CustomerID")));
    if (st.step() && !st.isNull(0) && st.getInt64(0) != 0)
        l.setValue(QStringLiteral("WriteOffGLAccountID"), qint64(st.getInt64(0)));
}

bool TfrmARPayment::lineKeyTyped(int column, QChar key)
{
    // The shared editor gets a key or double-click first; only what it leaves goes to the account
    // columns.
    return bank::PaymentEditor::lineKeyTyped(column, key) || accounts_->keyTyped(column, key);
}

bool TfrmARPayment::lineDoubleClick(int column)
{
    return bank::PaymentEditor::lineDoubleClick(column) || accounts_->doubleClick(column);
}

// Single clicks go only to the account columns.
bool TfrmARPayment::lineClicked(const QModelIndex& cell) { return accounts_->clicked(cell); }

void TfrmARPayment::lineDeleteKey(int column) { accounts_->deleteKey(column); }

void TfrmARPayment::enterInGrid()
{
    const QModelIndex at = linesGrid()->currentIndex();
    const db::Query& l = *lines();
    // Enter in a read-only invoice column jumps to the payment cell of the same row.
    if (at.isValid() && at.column() < PaymentColumn) {
        linesGrid()->setCurrentIndex(linesModel()->index(at.row(), PaymentColumn));
        return;
    }
    const bool noWriteOff = l.currentRow() >= 0 &&
                            optionalMoney(l, QStringLiteral("WriteOffAmount")).value_or(db::Money()).isZero() &&
                            l.isNull(QStringLiteral("WriteOffGLAccountID"));
    // From the discount cell, with a zero or empty write-off and no account, Enter skips the
    // write-off and account cells and goes to the next line's invoice. Otherwise Enter moves one
    // cell right, and from the last column it goes to the next line.
    if (at.isValid() && at.column() == DiscountColumn && noWriteOff)
        nextLine(InvoiceColumn);
    else if (at.isValid() && at.column() + 1 < linesModel()->columnCount())
        linesGrid()->setCurrentIndex(linesModel()->index(at.row(), at.column() + 1));
    else
        nextLine(InvoiceColumn);
}

void TfrmARPayment::lineBeforePost(db::Dataset& line)
{
    // Leaving through Cancel drops the save without running the checks.
    if (cancelHasFocus()) throw db::Abort();
    const auto focusColumn = [&](int column) {
        if (line.currentRow() >= 0) linesGrid()->setCurrentIndex(linesModel()->index(line.currentRow(), column));
    };
    const auto refuseAtColumn = [&](int column, const QString& message) {
        focusColumn(column);
        ui::refuseAt(linesGrid(), message);
    };
    // Each refusal below first moves the grid to the column concerned.
    if (line.isNull(QStringLiteral("ARInvoiceID")))
        refuseAtColumn(InvoiceColumn, QStringLiteral("Data 'Faktur' harus diisi...") + Escape);
    receivables::LineAmounts amounts = amountsOf(line);
    const bool writeOff = amounts.writeOff && !amounts.writeOff->isZero();
    // A non-zero write-off needs its account.
    if (writeOff && line.isNull(QStringLiteral("WriteOffGLAccountID")))
        refuseAtColumn(AccountColumn, QStringLiteral("Data 'Akun W/O (Write-off)' harus diisi...") + Escape);
    const db::Money owing = lineOwing(line);
    bool atPayment = false;
    // discountRefusal reports through atPayment whether the fault is in the payment or the
    // discount, and that picks the column focused.
    const QString discount = receivables::discountRefusal(owing, amounts, atPayment);
    if (!discount.isEmpty()) refuseAtColumn(atPayment ? PaymentColumn : DiscountColumn, discount);
    // An account was chosen but no write-off typed, so the rest still owed, counting the write-off
    // as zero, is offered as the write-off. Yes writes it, focuses the cell and aborts this save
    // so the user sees it and saves again.
    if (!line.isNull(QStringLiteral("WriteOffGLAccountID")) && !amounts.writeOff) {
        amounts.writeOff = db::Money();
        const db::Money rest = receivables::leftOwing(owing, amounts);
        if (!rest.isZero() && ui::askYesNo(QStringLiteral("Apakah anda akan mengurangi sisa piutang ") +
                                               ui::formatMoney(rest, PlainAmount) + QStringLiteral("?"),
                                           this)) {
            line.setValue(QStringLiteral("WriteOffAmount"), rest);
            focusColumn(WriteOffColumn);
            throw db::Abort();
        }
    }
    // A write-off that leaves some owing is saved only after OK; Cancel returns to the write-off
    // cell.
    if (writeOff && !receivables::leftOwing(owing, amounts).isZero() &&
        !ui::confirmOkCancel(QStringLiteral("Warning"),
                             QStringLiteral("Pembayaran + pengurangan tidak sama dengan jumlah piutang...\r\rJika itu "
                                            "sudah sesuai tekan \"Simpan\". Jika tidak tekan \"Batal\" dan lakukan "
                                            "perubahan atau tekan Esc untuk membatalkan."),
                             this)) {
        focusColumn(WriteOffColumn);
        throw db::Abort();
    }
}

void TfrmARPayment::headerBeforePost()
{
    db::Query& h = header();
    // The bank is checked even on a posted payment, and the other header checks only on an
    // unposted one.
    if (h.isNull(QStringLiteral("BankID"))) ui::refuseAt(cboBank, QStringLiteral("Data 'Bank' harus dipilih"));
    if (isPosted()) return;
    refuseIncompleteHeader();
    // A payment must name at least one invoice line.
    if (!hasInvoiceLines()) ui::refuseAt(linesGrid(), QStringLiteral("Tidak ada faktur yang dimasukkan"));
    // The payment's amount is always the sum of its lines as they stand now.
    h.setValue(QStringLiteral("ChequeAmount"), linesTotal());
}

void TfrmARPayment::afterSave(bool inserted)
{
    // A new payment is posted as soon as it is saved; an edited one waits for the list's posting.
    if (inserted) receivables::postSavedPayment(header().database(), header().asInt(QStringLiteral("PaymentID")), this);
    // The base afterSave runs after the posting attempt in every case, since postSavedPayment
    // catches std::exception itself.
    bank::PaymentEditor::afterSave(inserted);
}

QString TfrmARPayment::postedMessage() const
{
    return QStringLiteral(
        "Posting pembayaran tidak dapat diubah...\r\rUntuk perubahan setelah posting, Anda harus membuat pembayaran "
        "sebaliknya (dengan nilai piutang sebaliknya (-)).");
}

void TfrmARPayment::showState()
{
    db::Query& h = header();
    if (!h.isActive() || h.currentRow() < 0) return;
    const QString number = h.asString(QStringLiteral("ChequeNo"));
    // A new payment with no cheque number is titled "Pembayaran Baru"; otherwise the title is
    // "Pembayaran" and the cheque number.
    setWindowTitle(isNewDocument() && number.isEmpty() ? QStringLiteral("Pembayaran Baru")
                                                       : QStringLiteral("Pembayaran ") + number);
    paymentHeader().showState();
    // The cheque amount shown is refreshed each time the state is shown.
    showTotal();
}

void TfrmARPayment::pickCustomer(QChar key) { paymentHeader().pickPartner(key); }

bool TfrmARPayment::eventFilter(QObject* watched, QEvent* event)
{
    // These keys are handled only on an unposted payment; on a posted one every key goes to the
    // base.
    if (event->type() == QEvent::KeyPress && !isPosted()) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Delete on the customer combo puts the header in edit and clears CustomerID. An error
        // from this is reported, and the key is consumed either way.
        if (watched == cboCustomer && key->key() == Qt::Key_Delete) {
            try {
                header().edit();
                header().clearValue(QStringLiteral("CustomerID"));
            } catch (const std::exception& e) {
                ui::reportError(e, this);
            }
            return true;
        }
        // Esc in the customer number puts back the number of the current customer.
        if (watched == editCustomerNo && key->key() == Qt::Key_Escape) {
            paymentHeader().showPartnerNo();
            return true;
        }
        if (watched == editCustomerNo && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            // Ctrl+Enter opens the customer pick. Plain Enter with an empty number goes to
            // DocumentEditor's filter directly, passing over PaymentEditor's.
            if (key->modifiers() & Qt::ControlModifier)
                pickCustomer();
            else if (!editCustomerNo->text().isEmpty())
                // From the customer straight to the reference: the name box shows the same customer.
                ui::focusControl(editChequeNo);
            else
                return core::DocumentEditor::eventFilter(watched, event);
            return true;
        }
    }
    return bank::PaymentEditor::eventFilter(watched, event);
}
