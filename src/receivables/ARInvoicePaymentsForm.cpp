/*
 * Shows the payments applied to one receivables invoice in a small tool window.
 * openInvoicePayments reads the invoice number, builds the view and asks showInvoice to run the
 * payment query for that invoice. The window is kept, sized, placed at the mouse and shown only
 * when rows come back; otherwise the user is told and the view is freed. The query joins each
 * invoice payment line to its payment for the cheque number, date and total. The grid shows four
 * columns and is held to three rows' height each time it is shown.
 */
#include "receivables/ARInvoicePaymentsForm.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/ui/DatasetModel.h"
#include "platform/ui/Formats.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenPlacement.h"
#include "platform/ui/WindowParts.h"

namespace receivables {

QWidget* openInvoicePayments(db::Database& db, qint64 arInvoiceId, QWidget* parent)
{
    // The number is used only for the title and the message; when no invoice row matches it stays
    // empty, and the payment query still runs on the id.
    db::Statement number(db, "SELECT InvoiceNo FROM ARInv WHERE ARInvoiceID = :id");
    number.bind(":id", int64_t(arInvoiceId));
    const QString invoiceNo = number.step() ? number.getText(0) : QString();
    auto view = std::make_unique<TfrmARInvoicePayments>(db, parent);
    // On false the unique_ptr frees the view as the function returns, so the caller gets nullptr
    // and no window is left behind.
    if (!view->showInvoice(arInvoiceId, invoiceNo)) {
        ui::showInformation(QStringLiteral("Tidak ada pembayaran untuk faktur ini '") + invoiceNo +
                                QStringLiteral("'") + QStringLiteral("."),
                            parent);
        return nullptr;
    }
    // From here the window owns itself: WA_DeleteOnClose, set in the constructor, frees it when it
    // is closed.
    TfrmARInvoicePayments* shown = view.release();
    shown->adjustSize();
    // Placed at the mouse position, moved by ui::insideScreen so that the window stays within the
    // screen under the cursor.
    shown->move(ui::insideScreen(QCursor::pos(), shown->size(), ui::screenAt(QCursor::pos())));
    shown->show();
    return shown;
}

}  // namespace receivables

TfrmARInvoicePayments::TfrmARInvoicePayments(db::Database& db, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint),
      qryARInvPmt(
          db, {QStringLiteral("SELECT IP.PaymentAmount,"), QStringLiteral("P.ChequeNo, P.PaymentDate, P.ChequeAmount"),
               QStringLiteral("FROM ARInvPmt IP"), QStringLiteral("INNER JOIN ARPmt P ON P.PaymentID = IP.PaymentID"),
               QStringLiteral("WHERE ARInvoiceID =:ARInvoiceID")})
{
    setObjectName(QStringLiteral("frmARInvoicePayments"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Payment(s)"));
    qryARInvPmt.setReadOnly(true);
    // A null parameter gives the query a binding until showInvoice sets the real id.
    qryARInvPmt.setParam(QStringLiteral("ARInvoiceID"), QVariant());
    qryARInvPmt.declareField(QStringLiteral("PaymentDate")).setDisplayFormat(QStringLiteral("dd mmm yy"));
    for (const char* amount : {"PaymentAmount", "ChequeAmount"})
        qryARInvPmt.declareField(QString::fromLatin1(amount)).setDisplayFormat(ui::MoneyFormat);

    DBGrid1 = ui::named(new QTableView(this), "DBGrid1");
    ui::setupBrowseGrid(DBGrid1);
    auto* model = new ui::DatasetModel(qryARInvPmt, this);
    model->addColumn(QStringLiteral("ChequeNo"), QStringLiteral("No. Cek"), 70);
    model->addColumn(QStringLiteral("PaymentDate"), QStringLiteral("Tanggal"), 70);
    model->addColumn(QStringLiteral("PaymentAmount"), QStringLiteral("Bayar"), 90);
    model->addColumn(QStringLiteral("ChequeAmount"), QStringLiteral("Total"), 90);
    model->attachView(DBGrid1);

    btnCancel = ui::named(new QPushButton(QStringLiteral("&Cancel"), this), "btnCancel");
    connect(btnCancel, &QPushButton::clicked, this, &QWidget::close);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    // The minimum width is the sum of the column widths plus the row header and 4 pixels, so no
    // column is cut off; for example 70+70+90+90 = 320, plus the header width and 4.
    int width = 0;
    for (int c = 0; c < model->columnCount(); ++c) width += DBGrid1->columnWidth(c);
    DBGrid1->setMinimumWidth(width + DBGrid1->verticalHeader()->width() + 4);
}

TfrmARInvoicePayments::~TfrmARInvoicePayments() = default;

bool TfrmARInvoicePayments::showInvoice(qint64 arInvoiceId, const QString& invoiceNo)
{
    // Closed before the parameter changes, so that a second call reads the lines of the new
    // invoice rather than the old ones.
    qryARInvPmt.close();
    qryARInvPmt.setParam(QStringLiteral("ARInvoiceID"), arInvoiceId);
    qryARInvPmt.open();
    if (qryARInvPmt.isEmpty()) return false;
    setWindowTitle(QStringLiteral("Pembayaran untuk invoice ") + invoiceNo);
    return true;
}

void TfrmARInvoicePayments::showEvent(QShowEvent* event)
{
    // Three rows of the grid.
    const int rows = DBGrid1->horizontalHeader()->height() + 3 * DBGrid1->verticalHeader()->defaultSectionSize() +
                     2 * DBGrid1->frameWidth();
    // Header height, three default rows and the frame on both sides; this is set again on each
    // show, so the grid always shows three rows and scrolls for more.
    DBGrid1->setFixedHeight(rows);
    QWidget::showEvent(event);
}
