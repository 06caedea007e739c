#include "purchasing/InvReceiptsPrintForm.h"

#include <algorithm>

#include "platform/db/Database.h"
#include "platform/report/PagePrinter.h"
#include "platform/services/PrinterService.h"
#include "purchasing/InvReceiptForm.h"
#include "purchasing/InvReceiptWQReport.h"

namespace {

core::MarkedPrintTexts printTexts()
{
    core::MarkedPrintTexts t;
    t.objectName = QStringLiteral("frmInvReceiptsPrint");
    t.caption = QStringLiteral("Cetak Penerimaan Pembelian");
    t.countText = QStringLiteral(" penerimaan pembelian yang akan dicetak.");
    t.entryWindow = QString::fromLatin1(TfrmInvReceipt::InstanceName);
    t.entryCaption = QStringLiteral("Penerimaan Pembelian");
    t.documentName = QStringLiteral("Penerimaan Barang");
    t.updatingText = QStringLiteral(" penerimaan akan diperbaharui");
    t.question = QStringLiteral("Apakah dapat mencetak Penerimaan Pembelian?");
    t.markingText = QStringLiteral("Perbaharuan penerimaan");
    return t;
}

}  // namespace

TfrmInvReceiptsPrint::TfrmInvReceiptsPrint(db::Database& db, qint64 receiptId, QWidget* parent)
    : core::MarkedPrintDialog(printTexts(), parent), db_(db), receiptId_(receiptId)
{
    // What is printed is what the dialog read: the receipts and their state at this moment.
    TrptInvReceiptWQ selection(db_, receiptId_);
    for (qint64 id : selection.receiptIds()) {
        db::Statement st(db_, "SELECT UpdateNo FROM IReceipt WHERE ReceiptID = :id");
        st.bind(":id", int64_t(id));
        seen_.insert(id, st.step() && !st.isNull(0) ? st.getInt64(0) : 0);
    }
    setRecordCount(int(seen_.size()));
}

bool TfrmInvReceiptsPrint::printReceipt(db::Database& db, qint64 receiptId, const QString& receiptNo, bool printed,
                                        QWidget* list)
{
    return run([&] { return new TfrmInvReceiptsPrint(db, receiptId, list); },
               (printed ? QStringLiteral("Cetak ulang Penerimaan Pembelian ")
                        : QStringLiteral("Cetak Penerimaan Pembelian ")) +
                   receiptNo);
}

bool TfrmInvReceiptsPrint::print(const services::PrintRequest& chosen)
{
    TrptInvReceiptWQ report(db_, receiptId_);
    report::Document document;
    const int copies = std::max(1, chosen.copies);
    for (int copy = 0; copy < copies; ++copy) {
        report::Document one = report.render();
        if (copy == 0) {
            document = std::move(one);
        } else {
            for (report::Page& p : one.pages) document.pages.push_back(std::move(p));
        }
    }
    services::PrintRequest request = chosen;
    request.copies = 1;
    request.collate = false;
    request.fromPage = 1;
    request.toPage = 0;
    return report::PagePrinter::instance().print(document, request);
}

bool TfrmInvReceiptsPrint::marksThisPrint() const { return !windowTitle().startsWith(QStringLiteral("Cetak ulang")); }

int TfrmInvReceiptsPrint::markPrinted(const std::function<void()>& step)
{
    int skipped = 0;
    db::Transaction tx(db_);
    for (auto it = seen_.cbegin(); it != seen_.cend(); ++it) {
        db::Statement mark(db_,
                           "UPDATE IReceipt SET Printed = 1 WHERE ReceiptID = :id AND DeletedAt IS NULL"
                           " AND COALESCE(UpdateNo, 0) = :seen");
        mark.bind(":id", int64_t(it.key())).bind(":seen", int64_t(it.value()));
        if (mark.exec() == 0) ++skipped;  // changed or deleted since it was read
        step();
    }
    tx.commit();
    return skipped;
}
