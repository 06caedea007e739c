/*
 * Implements the opening invoice editor, a document editor over ARInv. Its header panel holds the
 * customer fields, number, order number, description, date, amount, paid and owing amounts, ledger
 * period and printed flag, each bound to a header field. A new record gets a freshly taken
 * identifier and number, the company's opening period and date, and the first warehouse, and the
 * owing amount is worked out again whenever the amount changes. An invoice made from a shipment is
 * refused before editing, and a customer and a valid period are checked before posting. The editor
 * listens to the header dataset, so the caption, posted mark and customer display follow every
 * reset and record change.
 */
#include "receivables/ARInvoiceBalanceForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "core/FirstWarehouse.h"
#include "core/LookUpsData.h"
#include "core/Session.h"
#include "ledger/OpeningPeriod.h"
#include "ledger/PeriodTest.h"
#include "platform/ui/Binders.h"
#include "platform/ui/MasterNumberBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowParts.h"
#include "receivables/CustomerHeaderFields.h"
#include "receivables/InvoiceNumbering.h"

namespace {

// Grouping with two fixed and one optional decimal; a negative amount shows in brackets.
const QString AmountFormat = QStringLiteral("#,###,##0.00#;(#,###,##0.00#)");

ui::EditorSettings openingSettings()
{
    // This shared leading text starts both the changed-record message and the prefix of every
    // other failure message.
    const QString failure = QStringLiteral("Tidak dapat menambah atau mengubah invoice...");
    // The last argument is the message shown when an invoice number is not unique.
    ui::EditorSettings s = ui::tableEditorSettings(
        QString::fromLatin1(TfrmARInvoiceBalance::InstanceName), QStringLiteral("ARInv"), QStringLiteral("ARInvoiceID"),
        QStringLiteral("frmARInvoiceBalances"), QStringLiteral("No. invoice harus unik"));
    s.messages.changed = failure + QStringLiteral("\rData telah diubah atau dihapus sejak terakhir kali ditampilkan.");
    s.messages.prefix = failure;
    return s;
}

QLineEdit* amountEdit(QWidget* panel, const char* name)
{
    auto* e = ui::named(new QLineEdit(panel), name);
    e->setAlignment(Qt::AlignRight);
    return e;
}

// Worked out from the amount: grey and out of the Tab order.
void readOnly(QLineEdit* e)
{
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::ClickFocus);
    e->setStyleSheet(QStringLiteral("background-color: palette(window);"));
}

}  // namespace

namespace receivables {

QWidget* openOpeningInvoice(qint64 arInvoiceId)
{
    // With no session database nothing is opened, and null is returned just as for a missing
    // record.
    db::Database* db = core::Session::current().database();
    if (!db) return nullptr;
    auto editor = std::make_unique<TfrmARInvoiceBalance>(*db);
    // The raw pointer is taken before ownership moves into showOnRecord, and it is used only once
    // that call has succeeded.
    TfrmARInvoiceBalance* shown = editor.get();
    if (!ui::showOnRecord(std::move(editor), qint64(arInvoiceId))) return nullptr;
    // Runs only after the record is shown, because it reads the loaded header.
    shown->GetBillToData();
    return shown;
}

}  // namespace receivables

TfrmARInvoiceBalance::TfrmARInvoiceBalance(db::Database& db, QWidget* parent)
    : core::DocumentEditor(db, openingSettings(), parent)
{
    setWindowTitle(QStringLiteral("Piutang"));
    core::TdmLookUps& lookups = core::dmLookUps();
    lookups.tblCurrency();
    lookups.tblWarehse();
    QWidget* panel = headerPanel();
    customer = new receivables::CustomerHeaderFields(*this, panel, QStringLiteral("InvoiceAmount"));
    editInvoiceNo = ui::named(new QLineEdit(panel), "editInvoiceNo");
    editInvoiceNo->setMaxLength(10);
    editPurchaseOrderNo = ui::named(new QLineEdit(panel), "editPurchaseOrderNo");
    editPurchaseOrderNo->setMaxLength(10);
    editPurchaseOrderNo->setToolTip(QStringLiteral("No Order Penjualan"));
    editDescription = ui::named(new QLineEdit(panel), "editDescription");
    editDescription->setMaxLength(60);
    editInvoiceDate = ui::named(new ui::DateEdit(panel), "editInvoiceDate");
    editInvoiceAmount = amountEdit(panel, "editInvoiceAmount");
    editPaidAmount = amountEdit(panel, "editPaidAmount");
    editOwing = amountEdit(panel, "editOwing");
    readOnly(editPaidAmount);
    readOnly(editOwing);
    addPeriodEdits(editGLPeriod, editGLYear);
    chkPrinted = ui::named(new QCheckBox(QStringLiteral("Cetak"), panel), "chkPrinted");
    lblPosted = addPostedMark();

    db::Query& h = header();
    h.declareField(QStringLiteral("InvoiceNo")).setDisplayLabel(QStringLiteral("No. Invoice")).setRequired(true);
    h.declareField(QStringLiteral("InvoiceDate"))
        .setDisplayLabel(QStringLiteral("Tanggal Invoice"))
        .setDisplayFormat(QStringLiteral("dd mmm yy"))
        .setRequired(true);
    h.declareField(QStringLiteral("InvoiceAmount"))
        .setDisplayLabel(QStringLiteral("Total"))
        .setDisplayFormat(AmountFormat)
        .setEditFormat(QStringLiteral("0.00#"))
        .setRequired(true);
    // The paid and owing amounts get only a display format, with no label or required flag, since
    // they are never typed.
    for (const char* f : {"PaidAmount", "Owing"}) h.declareField(QString::fromLatin1(f)).setDisplayFormat(AmountFormat);
    h.declareField(QStringLiteral("WarehouseID")).setDisplayLabel(QStringLiteral("Gudang")).setRequired(true);

    bindEdit(editInvoiceNo, QStringLiteral("InvoiceNo"));
    bindEdit(editPurchaseOrderNo, QStringLiteral("PurchaseOrderNo"));
    bindEdit(editDescription, QStringLiteral("Description"));
    bindDate(editInvoiceDate, QStringLiteral("InvoiceDate"), QStringLiteral("Invoice Date"));
    bindEdit(editInvoiceAmount, QStringLiteral("InvoiceAmount"));
    bindEdit(editPaidAmount, QStringLiteral("PaidAmount"));
    bindEdit(editOwing, QStringLiteral("Owing"));
    bindPeriod(editGLPeriod, editGLYear);
    bindCheck(chkPrinted, QStringLiteral("Printed"));
    setDuplicateFocus(editInvoiceNo);

    // What is still owed follows the amount, in ten-thousandths.
    h.declareField(QStringLiteral("InvoiceAmount")).onChange += [this](db::Field&) {
        // Owing is the amount less the paid, discount-taken and write-off amounts; for example,
        // 1,000.00 with 250.00 paid and nothing else gives 750.00. If the sum overflows, Owing
        // keeps its previous value.
        db::Query& q = header();
        try {
            q.setValue(QStringLiteral("Owing"),
                       q.asMoney(QStringLiteral("InvoiceAmount")) - q.asMoney(QStringLiteral("PaidAmount")) -
                           q.asMoney(QStringLiteral("DiscTakenAmount")) - q.asMoney(QStringLiteral("WriteOffAmount")));
        } catch (const db::MoneyOverflow&) {
            // The amount itself is refused where it is typed.
        }
    };
    // Every new header record is filled with the opening defaults by newInvoice.
    h.onNewRecord += [this](db::Dataset& ds) { newInvoice(ds); };

    // The grid rows are: customer with the posted mark, address with terms, number with order
    // number, description, date with total, period with paid, printed with owing, and the tax
    // label. Column 4 takes the spare width.
    auto* grid = new QGridLayout(panel);
    int row = 0;
    const auto caption = [panel](const QString& text) { return new QLabel(text, panel); };
    auto* customerLine = new QHBoxLayout;
    customerLine->addWidget(customer->editCustomerNo);
    customerLine->addWidget(customer->cboCustomer, 1);
    customerLine->addWidget(customer->btnCustomer);
    grid->addWidget(caption(QStringLiteral("Konsumen:")), row, 0);
    grid->addLayout(customerLine, row, 1, 1, 3);
    grid->addWidget(lblPosted, row++, 4, Qt::AlignRight);
    grid->addWidget(customer->txtAddress, row, 1, 1, 3);
    grid->addWidget(customer->txtTerms, row++, 4);
    grid->addWidget(caption(QStringLiteral("No. Invoice:")), row, 0);
    grid->addWidget(editInvoiceNo, row, 1);
    grid->addWidget(caption(QStringLiteral("SO:")), row, 2);
    grid->addWidget(editPurchaseOrderNo, row++, 3);
    grid->addWidget(caption(QStringLiteral("Deskripsi:")), row, 0);
    grid->addWidget(editDescription, row++, 1, 1, 4);
    grid->addWidget(caption(QStringLiteral("Tanggal Invoice:")), row, 0);
    grid->addWidget(editInvoiceDate, row, 1);
    grid->addWidget(caption(QStringLiteral("Total:")), row, 2);
    grid->addWidget(editInvoiceAmount, row++, 3);
    auto* period = new QHBoxLayout;
    period->addWidget(editGLPeriod);
    period->addWidget(editGLYear);
    period->addStretch(1);
    grid->addWidget(caption(QStringLiteral("Periode:")), row, 0);
    grid->addLayout(period, row, 1);
    grid->addWidget(caption(QStringLiteral("Bayar:")), row, 2);
    grid->addWidget(editPaidAmount, row++, 3);
    grid->addWidget(chkPrinted, row, 1);
    grid->addWidget(caption(QStringLiteral("Piutang:")), row, 2);
    grid->addWidget(editOwing, row++, 3);
    grid->addWidget(customer->lblTaxes, row++, 1, 1, 4);
    grid->setColumnStretch(4, 1);

    // The Tab chain runs through the typed boxes only; the paid and owing boxes are left out
    // because they are read-only.
    const std::vector<QWidget*> order{
        customer->editCustomerNo,    customer->cboCustomer, editInvoiceNo, editPurchaseOrderNo, editDescription,
        editInvoiceDate->lineEdit(), editInvoiceAmount,     editGLPeriod,  editGLYear,          chkPrinted};
    for (size_t i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
    // Enter in a filled number box goes on to the date.
    customer->customerBox->enterMovesTo = editInvoiceDate->lineEdit();
    setLastHeaderEdit(chkPrinted);
    stretchHeader();
    // The editor is registered as a listener last, after every widget showState touches exists;
    // the destructor removes it so the header never calls into a destroyed editor.
    h.addListener(this);
}

TfrmARInvoiceBalance::~TfrmARInvoiceBalance() { header().removeListener(this); }

void TfrmARInvoiceBalance::GetBillToData() { customer->GetBillToData(); }

void TfrmARInvoiceBalance::newInvoice(db::Dataset& ds)
{
    // Taken at once, each in a short transaction of its own: an abandoned invoice uses them up.
    const receivables::DocumentNumbers numbers = receivables::InvoiceNumbering::takeInvoice(ds.database());
    // IsBalance true marks the invoice as an opening one, and SOInvoice false lets
    // headerBeforeEdit allow changes and the list's guarded delete remove it.
    ds.setValue(QStringLiteral("ARInvoiceID"), qint64(numbers.id));
    ds.setValue(QStringLiteral("InvoiceNo"), numbers.number);
    ds.setValue(QStringLiteral("Printed"), false);
    ds.setValue(QStringLiteral("Posted"), false);
    ds.setValue(QStringLiteral("IsBalance"), true);
    ds.setValue(QStringLiteral("SOInvoice"), false);
    const ledger::OpeningPeriod p = ledger::companyOpeningPeriod();
    ds.setValue(QStringLiteral("GLYear"), p.GLYear);
    ds.setValue(QStringLiteral("GLPeriod"), p.GLPeriod);
    ds.setValue(QStringLiteral("InvoiceDate"), p.InvoiceDate);
    // WarehouseID is required, but no box on this editor shows it, so it takes the first
    // warehouse.
    ds.setValue(QStringLiteral("WarehouseID"), core::firstWarehouseId());
}

void TfrmARInvoiceBalance::headerBeforeEdit()
{
    db::Query& h = header();
    // A null SOInvoice counts as not made from a shipment, the same way the list's delete treats
    // it with COALESCE.
    if (!h.isNull(QStringLiteral("SOInvoice")) && h.asBool(QStringLiteral("SOInvoice")))
        throw ui::InputError(QStringLiteral("Faktur yang dibuat oleh pengiriman order penjualan tidak dapat diubah"));
}

void TfrmARInvoiceBalance::headerBeforePost()
{
    db::Query& h = header();
    // The customer is checked before the period, and the refusal points at the customer number
    // box.
    if (h.isNull(QStringLiteral("CustomerID")))
        ui::refuseAt(customer->editCustomerNo, QStringLiteral("Data 'Konsumen' harus diisi"));
    // The period check is made against the database with the header's year and period, and
    // editGLPeriod is the box handed to PeriodTest along with the result.
    PeriodTest(ledger::checkCompanyPeriod(h.database(), int(h.asInt(QStringLiteral("GLYear"))),
                                          int(h.asInt(QStringLiteral("GLPeriod")))),
               editGLPeriod);
}

QString TfrmARInvoiceBalance::postedMessage() const
{
    return QStringLiteral(
        "Posting invoice tidak dapat diubah...\r\rUntuk membatalkan setalah posting, Anda harus membuat data "
        "sebaliknya (buat invoice dengan nominal sebaliknya (-)). Anda dapat mengahpus invoice/piutang jika "
        "memungkinkan dengan memasukkan data pembayaran palsu.");
}

void TfrmARInvoiceBalance::showState()
{
    db::Query& h = header();
    // Resets and record changes can come with no active query or no current row; the editor then
    // leaves its display as it is.
    if (!h.isActive() || h.currentRow() < 0) return;
    const QString number = h.asString(QStringLiteral("InvoiceNo"));
    // "Invoice Baru" is shown only for a new invoice that still lacks a number or a customer;
    // otherwise the caption is "Invoice " followed by the number.
    setWindowTitle(isNewDocument() && (number.isEmpty() || h.isNull(QStringLiteral("CustomerID")))
                       ? QStringLiteral("Invoice Baru")
                       : QStringLiteral("Invoice ") + number);
    const bool posted = isPosted();
    lblPosted->setVisible(posted);
    // On a posted invoice the customer number box becomes read-only.
    customer->editCustomerNo->setReadOnly(posted);
    customer->showCustomer();
}
