/*
 * Assembles the shared parts of a payment editor: the party's invoice query and the PaymentHeader
 * built over it, the lines whose invoice key ties each line to one of those invoices, and the
 * invoice menu opened from the grid's invoice column. invoices_ and header_ must exist before the
 * lines' lookups are added, and invoiceKey_ is set by addInvoiceLines before anything reads it.
 * followPayment then ties the caption, the marks and the first line to the header's changes.
 */
#include "bank/PaymentEditor.h"

#include <QEvent>
#include <QTableView>

#include "ledger/PeriodTest.h"
#include "platform/ui/Binders.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Messages.h"

namespace bank {

PaymentHeader& PaymentEditor::buildPaymentHeader(PaymentKind kind, const QStringList& invoicesSql)
{
    // The invoice query starts with its party parameter unset and is opened before the header is
    // built, so it is already open when it is handed to the header.
    invoices_ = std::make_unique<db::Query>(header().database(), invoicesSql);
    invoices_->setParam(kind.partnerKey, QVariant());
    invoices_->open();
    // The header takes the editor as its QObject parent, which owns it; header_ is only a pointer
    // to it.
    header_ = new PaymentHeader(*this, std::move(kind));
    header_->setInvoices(invoices_.get());
    // The header's controls are copied into the editor's public fields, so subclasses and layouts
    // reach them directly.
    editChequeNo = header_->editChequeNo;
    cboBank = header_->cboBank;
    btnBank = header_->btnBank;
    editChequeAmount = header_->editChequeAmount;
    editGLPeriod = header_->editGLPeriod;
    editGLYear = header_->editGLYear;
    txtAddress = header_->txtAddress;
    lblPosted = header_->lblPosted;
    lblReconciled = header_->lblReconciled;
    return *header_;
}

db::Query& PaymentEditor::addInvoiceLines(const QStringList& sql, const QString& linesKey, const QString& seqField,
                                          const QString& invoiceKey)
{
    invoiceKey_ = invoiceKey;
    db::Query& l = addLines(sql, linesKey, seqField);
    // All three events refresh the total: a saved line, a deleted one and a fresh read.
    l.afterPost += [this](db::Dataset&) { showTotal(); };
    l.afterDelete += [this](db::Dataset&) { showTotal(); };
    l.afterOpen += [this](db::Dataset&) { showTotal(); };
    return l;
}

db::Field& PaymentEditor::lookupInvoice(const char* name, db::ColType type)
{
    // Key and result fields share names on both sides: the line's invoiceKey_ is matched against
    // the invoices' invoiceKey_, and the shown field takes its value from the invoices' column of
    // the same name.
    return lines()->addLookupField(QString::fromLatin1(name), type, invoiceKey_, *invoices_, invoiceKey_,
                                   QString::fromLatin1(name));
}

bool PaymentEditor::invoiceOnOtherLine(const QVariant& invoiceId) const
{
    const db::Query& l = *lines();
    for (int row = 0; row < l.recordCount(); ++row)
        if (row != l.currentRow() && l.record(row).value(invoiceKey_) == invoiceId) return true;
    return false;
}

bool PaymentEditor::hasInvoiceLines() const
{
    const db::Query* l = lines();
    // False before the lines exist and while they are closed.
    if (!l || !l->isActive()) return false;
    for (int row = 0; row < l->recordCount(); ++row)
        if (!l->record(row).value(invoiceKey_).isNull()) return true;
    return false;
}

db::Query& PaymentEditor::editInvoiceLine(qint64 invoiceId)
{
    db::Query& l = *lines();
    header().edit();
    if (!l.isEditing()) {
        // A line already in edit or insert is reused as it is; otherwise a line is appended when
        // there is no current row (an empty grid), and the current line is edited when there is
        // one.
        if (l.currentRow() < 0)
            l.append();
        else
            l.edit();
    }
    l.setValue(invoiceKey_, invoiceId);
    return l;
}

void PaymentEditor::followPayment()
{
    followHeader([this] { showState(); }, HeaderChanges::ResetAndValues);
    // After the header's own handler, which has read the party's invoices.
    header().declareField(header_->kind().partnerKey).onChange += [this](db::Field&) { startFirstLine(); };
    widenToLines();
}

void PaymentEditor::startFirstLine()
{
    // The lines grid is where the user goes next: a line waits there, its invoice column
    // offering the party's invoices. Left untouched it is dropped at the save.
    db::Query* l = lines();
    // Only a new, unposted payment whose lines are open and still empty, and whose party is
    // chosen, gets the line; an edited payment or a second party change leaves the lines alone.
    if (!isNewDocument() || isPosted() || !l || !l->isActive() || l->recordCount() > 0 ||
        header().isNull(header_->kind().partnerKey))
        return;
    l->append();
    // Focus goes to the new line's invoice cell, so a typed key opens the invoice menu at once.
    linesGrid()->setCurrentIndex(linesModel()->index(l->currentRow(), InvoiceColumn));
}

void PaymentEditor::refuseIncompleteHeader()
{
    db::Query& h = header();
    const PaymentKind& kind = header_->kind();
    if (h.isNull(kind.partnerKey)) ui::refuseAt(header_->editPartnerNo, kind.partnerRequired);
    if (!header_->currenciesMatch()) ui::refuseAt(cboBank, kind.currencyMismatch);
    if (h.isNull(kind.dateField)) ui::refuseAt(header_->editDate, kind.dateRequired);
    if (h.isNull(QStringLiteral("GLYear"))) ui::refuseAt(editGLYear, kind.yearRequired);
    if (h.isNull(QStringLiteral("GLPeriod"))) ui::refuseAt(editGLPeriod, kind.periodRequired);
    // The company's ledger period is checked for the entered year and period, and PeriodTest acts
    // on the result at the period edit.
    PeriodTest(ledger::checkCompanyPeriod(h.database(), int(h.asInt(QStringLiteral("GLYear"))),
                                          int(h.asInt(QStringLiteral("GLPeriod")))),
               editGLPeriod);
}

void PaymentEditor::pickInvoice()
{
    if (!lines()) return;
    header_->pickInvoice(linesGrid(), offeredInvoices(), [this](qint64 id) { chooseInvoice(id); });
}

bool PaymentEditor::lineKeyTyped(int column, QChar key)
{
    // Any key in the invoice column opens the menu and is consumed, so an invoice number is never
    // typed into the cell; other columns keep the base handling.
    if (column != InvoiceColumn) return core::DocumentEditor::lineKeyTyped(column, key);
    pickInvoice();
    return true;
}

bool PaymentEditor::lineDoubleClick(int column)
{
    if (column != InvoiceColumn) return core::DocumentEditor::lineDoubleClick(column);
    pickInvoice();
    return true;
}

bool PaymentEditor::eventFilter(QObject* watched, QEvent* event)
{
    // The header installs the editor as the event filter of its party edit and bank combo, so
    // their keys and clicks come here first; header_ stays null until buildPaymentHeader runs.
    if (header_ && header_->keyOrClick(watched, event)) return true;
    return core::DocumentEditor::eventFilter(watched, event);
}

}  // namespace bank
