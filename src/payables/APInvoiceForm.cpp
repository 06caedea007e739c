/*
 * Implements the payables invoice editor on the shared invoice header editor, with distribution
 * lines from APInvDet whose account columns are handled by ledger::AccountLineColumns. Before the
 * header is stored, lines must exist and their GLAmount total must match the invoice amount. An
 * invoice built from a receipt claims that receipt again when it is written. AddInvoiceRecipt
 * fills the header and replaces every line from a receipt's lines, its vendor fees and its posted
 * returns. openInvoiceForReceipt checks that the receipt can be invoiced, then opens a new editor
 * and fills it.
 */
#include "payables/APInvoiceForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

#include "core/LookUpsData.h"
#include "core/Session.h"
#include "core/SharedRoutines.h"
#include "inventory/ItemAccounts.h"
#include "ledger/AccountLineColumns.h"
#include "ledger/PeriodTest.h"
#include "payables/InvoiceReduction.h"
#include "payables/InvoiceRules.h"
#include "payables/VendorSearchForm.h"
#include "payables/VendorsForm.h"
#include "platform/db/Clock.h"
#include "platform/db/DbError.h"
#include "platform/db/RowWriter.h"
#include "platform/ui/Binders.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Formats.h"
#include "platform/ui/Messages.h"

namespace {

const QString AmountFormat = QStringLiteral("#,###,##0.00#;(#,###,##0.00#)");

ui::EditorSettings invoiceSettings()
{
    ui::EditorSettings s = payables::invoiceEditorSettings(QString::fromLatin1(TfrmAPInvoice::InstanceName),
                                                           QStringLiteral("frmAPInvoices"));
    s.rowsShown = 6;
    return s;
}

}  // namespace

TfrmAPInvoice::TfrmAPInvoice(db::Database& db, QWidget* parent)
    : payables::InvoiceHeaderEditor(db, invoiceSettings(), QStringLiteral("No. Terima:"), parent)
{
    // The company's switches: the receipt number and the description are shown only when used.
    const core::CompanyRecord& company = core::Session::current().company();
    const bool poNumbers = company.flag(QStringLiteral("APInvPONumbers"));
    editPurchaseOrderNo->setVisible(poNumbers);
    lblPurchaseOrderNo->setVisible(poNumbers);
    const bool descriptions = company.flag(QStringLiteral("APInvDescriptions"));
    editDescription->setVisible(descriptions);
    lblDescription->setVisible(descriptions);
    buildLines();
    // Tab moves from the discount percent straight into the lines grid.
    setTabOrder(editDiscPC, linesGrid());
    widenToLines();
}

void TfrmAPInvoice::buildLines()
{
    // The lines are tied to the header by APInvoiceID and kept in Seq order.
    db::Query& l = addLines({QStringLiteral("SELECT *"), QStringLiteral("FROM APInvDet"),
                             QStringLiteral("WHERE APInvoiceID = :APInvoiceID"), QStringLiteral("ORDER BY Seq")},
                            QStringLiteral("APInvoiceID"), QStringLiteral("Seq"));
    l.declareField(QStringLiteral("GLAmount")).setDisplayFormat(AmountFormat).setEditFormat(QStringLiteral("0.00#"));
    accounts_ = new ledger::AccountLineColumns(l, this);
    // On a posted invoice the pick is stopped with db::Abort after the header is put into edit, so
    // no account is chosen.
    accounts_->beforePick = [this] {
        if (!isPosted()) return;
        header().edit();
        throw db::Abort();
    };
    linesModel()->addColumn(QStringLiteral("GLAmount"), QStringLiteral("Jumlah"), 100);
    accounts_->addColumns(*linesModel(), 220);
    linesModel()->attachView(linesGrid());
    accounts_->attach(linesGrid());
}

void TfrmAPInvoice::newInvoice(db::Dataset& ds)
{
    // The new identifier also becomes the invoice number through core::EncodeCounter.
    const int64_t id = takeInvoiceId(ds, false);
    ds.setValue(QStringLiteral("InvoiceDate"), db::Clock::instance().today());
    ds.setValue(QStringLiteral("InvoiceNo"), core::EncodeCounter(int(id)));
    const core::CompanyRecord& company = core::Session::current().company();
    const QDate today = db::Clock::instance().today();
    // The company's default period wins when set. Otherwise today's month and year are used, so a
    // zero DefaultPeriodPP in March gives period 3.
    const int pp = company.number(QStringLiteral("DefaultPeriodPP"));
    const int yyyy = company.number(QStringLiteral("DefaultPeriodYYYY"));
    ds.setValue(QStringLiteral("GLPeriod"), pp > 0 ? pp : today.month());
    ds.setValue(QStringLiteral("GLYear"), yyyy > 0 ? yyyy : today.year());
}

db::Money TfrmAPInvoice::TotalGLAmount() const
{
    db::Money total;
    const db::Query* l = lines();
    // No lines, or lines not open, give a zero total.
    if (!l || !l->isActive()) return total;
    for (int row = 0; row < l->recordCount(); ++row) total += l->record(row).asMoney(QStringLiteral("GLAmount"));
    return total;
}

void TfrmAPInvoice::showState()
{
    payables::InvoiceHeaderEditor::showState();
    // An invoice made from a receipt shows the receipt's number.
    if (header().isActive() && header().currentRow() >= 0 && !header().isNull(QStringLiteral("ReceiptID"))) {
        editPurchaseOrderNo->setVisible(true);
        lblPurchaseOrderNo->setVisible(true);
    }
}

void TfrmAPInvoice::headerBeforePost()
{
    checkHeader();
    if (!lines() || lines()->recordCount() == 0)
        ui::refuseAt(linesGrid(), QStringLiteral("GL Amounts have not been entered"));
    db::Money total;
    try {
        total = TotalGLAmount();
    } catch (const db::MoneyOverflow&) {
        ui::refuseAt(linesGrid(), QStringLiteral("Total GL Amount terlalu besar."));
    }
    // An empty text means the invoice amount and the lines' total agree, and the refusal is shown
    // at the amount field.
    const QString mismatch = payables::invoiceLinesMismatch(header().asMoney(QStringLiteral("InvoiceAmount")), total);
    if (!mismatch.isEmpty()) ui::refuseAt(editInvoiceAmount, mismatch);
    checkVendorStillThere();
}

void TfrmAPInvoice::lineBeforePost(db::Dataset& ds) { accounts_->requireAccount(ds); }

void TfrmAPInvoice::documentWriting()
{
    // A receipt is invoiced once: another editor built from the same receipt may have been
    // saved since this one was opened.
    db::Query& h = header();
    // Only an invoice built from a receipt has a receipt to claim.
    if (h.isNull(QStringLiteral("ReceiptID"))) return;
    try {
        // A refusal from the claim, such as a receipt already invoiced elsewhere, is shown at the
        // receipt number field.
        payables::receiptToInvoice(h.database(), h.asInt(QStringLiteral("ReceiptID")),
                                   h.value(QStringLiteral("APInvoiceID")));
    } catch (const ui::InputError& e) {
        ui::refuseAt(editPurchaseOrderNo, e.text());
    }
}

// The key and mouse handlers of the lines grid all go to the account columns.
void TfrmAPInvoice::lineDeleteKey(int column) { accounts_->deleteKey(column); }
bool TfrmAPInvoice::lineKeyTyped(int column, QChar key) { return accounts_->keyTyped(column, key); }
bool TfrmAPInvoice::lineDoubleClick(int column) { return accounts_->doubleClick(column); }
bool TfrmAPInvoice::lineClicked(const QModelIndex& cell) { return accounts_->clicked(cell); }

bool TfrmAPInvoice::AddInvoiceRecipt(qint64 AReceiptId)
{
    db::Database& db = header().database();
    db::Statement receipt(db,
                          "SELECT ReceiptNo, VendorID, VendorFeesByCost FROM IReceipt WHERE ReceiptID = :ReceiptID");
    receipt.bind(":ReceiptID", int64_t(AReceiptId));
    // An unknown receipt returns false with the invoice unchanged.
    if (!receipt.step()) return false;
    const QString receiptNo = receipt.getText(0);
    const QVariant vendorId = receipt.getValue(1);
    // Null fees count as zero, and zero fees add no line.
    const db::Money fees = receipt.isNull(2) ? db::Money() : receipt.getMoney(2);

    // Every line is worked out before anything changes: a line without an account stops the
    // build with the invoice as it was.
    struct Built {
        int seq;
        inventory::ItemAccount account;
        db::Money amount;
    };
    std::vector<Built> built;
    db::Statement st(db,
                     "SELECT rd.Seq, rd.QtyReceived, rd.UnitCost, vi.ItemID\n"
                     "FROM IRecDet rd\n"
                     "LEFT JOIN VendItem vi ON vi.VItemID = rd.VItemID\n"
                     "WHERE rd.ReceiptID = :ReceiptID\n"
                     "ORDER BY rd.Seq");
    st.bind(":ReceiptID", int64_t(AReceiptId));
    inventory::ItemAccounts accounts(db);
    while (st.step()) {
        Built b;
        b.seq = st.getInt(0);
        // A line whose vendor item has no item stops the build, naming the line's Seq and the
        // receipt number.
        if (st.isNull(3))
            throw ui::InputError(
                QStringLiteral("Barang pada rincian %1 penerimaan '%2' tidak ditemukan.").arg(b.seq).arg(receiptNo));
        try {
            // A failed account lookup becomes an input refusal with the same text.
            b.account = accounts.of(st.getInt64(3), inventory::ItemAccountPurpose::Inventory);
        } catch (const std::runtime_error& e) {
            throw ui::InputError(QString::fromStdString(e.what()));
        }
        // Quantity times unit cost, in cents.
        const double qty = st.isNull(1) ? 0.0 : st.getDouble(1);
        // Null quantity or cost counts as zero. For example, 3 × 1.2345 is 370.35 cents, which
        // core::RoundIt brings to whole cents before it is scaled back into money.
        const long double cents =
            core::RoundIt(static_cast<long double>(qty) * static_cast<long double>(st.isNull(2) ? 0 : st.getInt64(2)) /
                          (db::Money::Scale / 100));
        b.amount = db::Money::fromRaw(static_cast<int64_t>(cents) * (db::Money::Scale / 100));
        built.push_back(b);
    }
    if (!built.empty() && fees > db::Money()) built.push_back({built.back().seq + 1, built.back().account, fees});
    // The returns already posted against the receipt wrote no voucher: the invoice carries them.
    std::vector<payables::InvoiceReduction::Line> returned;
    // db::DbError is caught first so it keeps its kind. Any other runtime_error becomes an input
    // refusal.
    try {
        returned = payables::postedReturnLines(db, AReceiptId);
    } catch (const db::DbError&) {
        throw;
    } catch (const std::runtime_error& e) {
        throw ui::InputError(QString::fromStdString(e.what()));
    }
    db::Money returnedTotal;
    for (const payables::InvoiceReduction::Line& r : returned) {
        // Each return becomes a negative line after the last. A 500 receipt with a 120 return
        // gives an invoice amount of 380 and a ReturnAmount of 120.
        const int seq = built.empty() ? 1 : built.back().seq + 1;
        built.push_back({seq, {r.GLAccountID, r.SubAccount1ID, r.SubAccount2ID, r.SubAccount3ID}, -r.amount});
        returnedTotal += r.amount;
    }

    db::Query& h = header();
    h.edit();
    h.setValue(QStringLiteral("VendorID"), vendorId);
    h.setValue(QStringLiteral("InvoiceNo"), receiptNo);
    h.setValue(QStringLiteral("PurchaseOrderNo"), receiptNo);
    h.setValue(QStringLiteral("ReceiptID"), AReceiptId);
    db::Query& l = *lines();
    // Every existing line is removed before the built ones are written.
    while (l.recordCount() > 0) {
        l.first();
        l.remove();
    }
    db::Money total;
    for (const Built& b : built) {
        l.append();
        l.setValue(QStringLiteral("Seq"), b.seq);
        l.setValue(QStringLiteral("GLAccountID"), qint64(b.account.GLAccountID));
        // An absent sub-account is written as null.
        const auto sub = [](const std::optional<int64_t>& s) { return s ? QVariant(qint64(*s)) : QVariant(); };
        l.setValue(QStringLiteral("SubAccount1ID"), sub(b.account.SubAccount1ID));
        l.setValue(QStringLiteral("SubAccount2ID"), sub(b.account.SubAccount2ID));
        l.setValue(QStringLiteral("SubAccount3ID"), sub(b.account.SubAccount3ID));
        l.setValue(QStringLiteral("GLAmount"), b.amount);
        l.post();
        total += b.amount;
        // Kept past the highest Seq written, so a line added later does not reuse a number.
        NextDetailLineNo = std::max(NextDetailLineNo, b.seq + 1);
    }
    // The amount equals the lines' total, so the mismatch check passes on save unless the lines
    // are edited.
    h.setValue(QStringLiteral("InvoiceAmount"), total);
    // No returns leave ReturnAmount null rather than zero.
    if (returnedTotal.isZero())
        h.clearValue(QStringLiteral("ReturnAmount"));
    else
        h.setValue(QStringLiteral("ReturnAmount"), returnedTotal);
    if (l.recordCount() > 0) l.first();
    showState();
    return true;
}

namespace payables {

TfrmAPInvoice* openInvoiceForReceipt(db::Database& db, qint64 receiptId, QWidget* parent)
{
    try {
        try {
            // When the receipt cannot be invoiced and no refusal is raised, nothing opens and
            // nothing is shown.
            if (!receiptToInvoice(db, receiptId)) return nullptr;
        } catch (const ui::InputError& refusal) {
            // Unposted, or invoiced already: the user is told why, nothing failed.
            ui::showInformation(QString::fromUtf8(refusal.what()), parent);
            return nullptr;
        }
        auto editor = std::make_unique<TfrmAPInvoice>(db);
        // A new header must exist before AddInvoiceRecipt edits it.
        editor->openNew();
        // A receipt gone since the check returns nullptr, and the unique_ptr frees the editor.
        if (!editor->AddInvoiceRecipt(receiptId)) return nullptr;
        // Ownership is released only once the editor is filled, so every earlier failure frees it.
        TfrmAPInvoice* shown = editor.release();
        shown->show();
        return shown;
    } catch (const std::exception& e) {
        // The editor built so far goes with its unique_ptr; the identifier it took stays used.
        ui::reportError(e, parent);
        return nullptr;
    }
}

}  // namespace payables
