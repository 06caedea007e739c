/*
 * Builds the quotation and picking slip print dialogs on the shared document print dialog. Each
 * dialog takes its settings from quotePrint() or pickingSlipPrint(), asks a report of its kind for
 * the order ids to list, and creates a fresh report when printing. Only the picking slip setup
 * names a flag field (PkSlipPrinted), the order editor it conflicts with and the texts for
 * updating orders. A single picking slip whose flag is already set is captioned as a reprint.
 */
#include "sales/SalesOrdersPrintForm.h"

#include <QLabel>

#include "platform/db/Database.h"
#include "sales/SalesOrderDocuments.h"
#include "sales/SalesOrderForm.h"

namespace {

// Paired in pickingSlipPrint with TfrmSalesOrder::InstanceName. It asks the user to close the
// 'Order Penjualan' form.
const QString EditorConflict = QStringLiteral("Applikasi konflik...\rSilahkan tutup form 'Order Penjualan'");

core::DocumentPrintSetup quotePrint()
{
    core::DocumentPrintSetup s{"frmQuotesPrint",
                               QStringLiteral("Cetak Quote"),
                               QStringLiteral(" quote to be printed"),
                               {},
                               {},
                               {},
                               nullptr,  // a quotation writes nothing: the editor may stay open
                               {},
                               QStringLiteral("Quote"),
                               "SOrder",
                               "OrderID"};
    s.copies = 1;
    s.collate = false;
    return s;
}

core::DocumentPrintSetup pickingSlipPrint()
{
    // Filled by position like quotePrint. Here the update texts and the editor name are set, where
    // the quotation leaves them empty.
    core::DocumentPrintSetup s{"frmPickingSlipsPrint",
                               QStringLiteral("Cetak Bukti Pengambilan"),
                               QStringLiteral(" bukti pengambilan yang akan dicetak"),
                               QStringLiteral(" order akan diperbaharui"),
                               QStringLiteral("Apakah bukti pengambilan telah tercetak?"),
                               QStringLiteral("Perbaharuan order"),
                               TfrmSalesOrder::InstanceName,
                               EditorConflict,
                               QStringLiteral("Bukti Pengambilan"),
                               "SOrder",
                               "OrderID"};
    // PkSlipPrinted is the same column the list shows as Cetak and counts as unprinted.
    s.flagField = "PkSlipPrinted";
    s.copies = 1;
    s.collate = false;
    // The text covers orders changed or deleted since the list was last shown, whose print flag is
    // not updated.
    s.skipped = QStringLiteral(
        "Satu atau lebih order tidak dapat diperbaharui (perubahan status cetak) karena mengalami perubahan atau "
        "dihapus sejak data terakhir ditampilkan.");
    return s;
}

// Returns an empty string and leaves *pkSlipPrinted untouched when OrderID matches nothing. A null
// PkSlipPrinted reads as false through COALESCE.
QString orderNo(db::Database& db, qint64 orderId, bool* pkSlipPrinted = nullptr)
{
    auto st = db.prepare("SELECT OrderNo, COALESCE(PkSlipPrinted, 0) FROM SOrder WHERE OrderID = :id");
    st.bind(":id", QVariant(qlonglong(orderId)));
    if (!st.step()) return {};
    if (pkSlipPrinted) *pkSlipPrinted = st.getBool(1);
    return st.getText(0);
}

}  // namespace

TfrmQuotesPrint::TfrmQuotesPrint(db::Database& db, qint64 orderId, QWidget* parent)
    : core::DocumentPrintDialog(db, quotePrint(), parent), orderId_(orderId)
{
    // This report only supplies the order ids; createReport makes a new one for the print itself.
    TrptQuote selection(db_, orderId_);
    setDocuments(selection.orderIds());
    // A quotation never gets the reprint caption: empty caption text and false.
    setDocumentCaption(QString(), orderNo(db_, orderId_), false);
}

std::unique_ptr<report::Report> TfrmQuotesPrint::createReport() { return std::make_unique<TrptQuote>(db_, orderId_); }

void TfrmQuotesPrint::printQuote(db::Database& db, qint64 orderId, QWidget* list)
{
    runModal([&] { return std::make_unique<TfrmQuotesPrint>(db, orderId, list); });
}

TfrmPickingSlipsPrint::TfrmPickingSlipsPrint(db::Database& db, std::optional<qint64> orderId, QWidget* parent)
    : core::DocumentPrintDialog(db, pickingSlipPrint(), parent), orderId_(orderId)
{
    TrptPickingSlip selection(db_, orderId_);
    setDocuments(selection.orderIds());
    if (orderId_) {
        // Starts false so an order that is not found counts as a first print.
        bool printed = false;
        const QString number = orderNo(db_, *orderId_, &printed);
        reprint_ = printed;
        setDocumentCaption(QStringLiteral("Cetak Ulang Bukti Pengambilan"), number, printed);
    }
}

// Each print builds a new report with the same orderId_; nullopt means every unprinted order.
std::unique_ptr<report::Report> TfrmPickingSlipsPrint::createReport()
{
    return std::make_unique<TrptPickingSlip>(db_, orderId_);
}

bool TfrmPickingSlipsPrint::printPickingSlips(db::Database& db, std::optional<qint64> orderId, QWidget* list)
{
    // Hands back runModal's result, which the list uses to decide whether to refresh.
    return runModal([&] { return std::make_unique<TfrmPickingSlipsPrint>(db, orderId, list); });
}
