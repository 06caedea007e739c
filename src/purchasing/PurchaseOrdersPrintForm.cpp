/*
 * Sets up the purchase order print dialog on the shared document print dialog. A fixed setup
 * supplies its captions, messages, the order window's instance name and the table and key column
 * it marks. The constructor loads the order ids to print. For a single order it also reads the
 * order's number, printed flag and status, which decide the reprint caption and whether the order
 * is a work sheet. createReport builds a fresh report for the same order, or for none, and
 * marksWhenPrinted keeps a lone work sheet unmarked.
 */
#include "purchasing/PurchaseOrdersPrintForm.h"

#include "platform/db/Database.h"
#include "purchasing/PurchaseOrderForm.h"
#include "purchasing/PurchaseOrderReport.h"
#include "purchasing/PurchaseOrderRules.h"

namespace {

// The setup is positional, so each text must stay in its slot.
core::DocumentPrintSetup orderPrint()
{
    return {"frmPurchaseOrdersPrint",
            QStringLiteral("Cetak Order Pembelian"),
            QStringLiteral(" order pembelian yang akan dicetak."),
            QStringLiteral(" order akan diperbaharui"),
            QStringLiteral("Apakah dapat mencetak Order Pembelian?"),
            QStringLiteral("Perbaharuan order(s)"),
            TfrmPurchaseOrder::InstanceName,
            QStringLiteral("Aplikasi konflik...\rSilahkan tutup form 'Order Pembelian'"),
            QStringLiteral("Purchase Order"),
            "POrder",
            "OrderID"};
}

}  // namespace

TfrmPurchaseOrdersPrint::TfrmPurchaseOrdersPrint(db::Database& db, std::optional<qint64> orderId, QWidget* parent)
    : core::DocumentPrintDialog(db, orderPrint(), parent), orderId_(orderId)
{
    TrptPurchaseOrder selection(db_, orderId_);
    setDocuments(selection.orderIds());
    // The reprint caption and the work-sheet check apply only when one order was asked for and
    // exactly one was selected. Without an order, or with an empty selection, the generic caption
    // stays and singleWorkSheet_ stays false.
    if (orderId_ && recordCount() == 1) {
        auto st =
            db_.prepare("SELECT PurchaseOrderNo, COALESCE(Printed, 0), OrderStatus FROM POrder WHERE OrderID = :id");
        st.bind(":id", QVariant(qlonglong(*orderId_)));
        if (st.step()) {
            singleWorkSheet_ = !st.isNull(2) && st.getInt64(2) == purchasing::WorkSheet;
            setDocumentCaption(QStringLiteral("Cetak ulang Order Pembelian"), st.getText(0), st.getBool(1));
            // The suffix marks only a work sheet that was never printed.
            if (singleWorkSheet_ && !st.getBool(1)) setWindowTitle(windowTitle() + QStringLiteral(" (Work Sheet)"));
        }
    }
}

std::unique_ptr<report::Report> TfrmPurchaseOrdersPrint::createReport()
{
    return std::make_unique<TrptPurchaseOrder>(db_, orderId_);
}

bool TfrmPurchaseOrdersPrint::marksWhenPrinted() const
{
    // A work sheet printed on its own is a draft for checking, not the order sent.
    return !singleWorkSheet_ && core::DocumentPrintDialog::marksWhenPrinted();
}

bool TfrmPurchaseOrdersPrint::printOrders(db::Database& db, std::optional<qint64> orderId, QWidget* list)
{
    // The factory runs inside runModal, so capturing db, orderId and list by reference holds for
    // the whole call.
    return runModal([&] { return std::make_unique<TfrmPurchaseOrdersPrint>(db, orderId, list); });
}
