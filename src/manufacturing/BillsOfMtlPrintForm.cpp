#include "manufacturing/BillsOfMtlPrintForm.h"

#include "core/BS1Form.h"
#include "manufacturing/MfgReceiptForm.h"
#include "platform/db/Database.h"
#include "platform/report/PagePrinter.h"
#include "platform/services/PrinterService.h"

namespace {

core::MarkedPrintTexts printTexts()
{
    core::MarkedPrintTexts t;
    t.objectName = QStringLiteral("frmBillsOfMtlPrint");
    t.caption = QStringLiteral("Cetak Tagihan Material");
    t.countText = QStringLiteral(" tagihan material yang akan dicetak.");
    t.entryWindow = QString::fromLatin1(TfrmMfgReceipt::InstanceName);
    t.entryCaption = QStringLiteral("Penerimaan Produksi");
    t.documentName = QStringLiteral("Bill of Materials");
    t.updatingText = QStringLiteral(" order akan diperbaharui");
    t.question = QStringLiteral("Apakah dapat mencetak Order Produksi?");
    t.markingText = QStringLiteral("Pembaharuan penerimaan");
    return t;
}

}  // namespace

TfrmBillsOfMtlPrint::TfrmBillsOfMtlPrint(db::Database& db, const manufacturing::BillSelection& selection,
                                         QWidget* parent)
    : core::MarkedPrintDialog(printTexts(), parent), db_(db), selection_(selection)
{
    // What is printed and marked is what the dialog read: the receipts as they are now.
    db::Statement st(db_, (QStringLiteral("SELECT O.* FROM MReceipt O\nINNER JOIN Item I ON O.ItemID = I.ItemID\n") +
                           selection_.condition() + QStringLiteral("\nORDER BY O.ReceiptNo"))
                              .toStdString());
    if (selection_.kind != manufacturing::BillSelection::Kind::Unprinted)
        st.bind(":SelectionID", int64_t(selection_.id));
    while (st.step()) {
        manufacturing::ReadReceipt r;
        for (int i = 0; i < st.columnCount(); ++i) {
            r.row.emplace_back(st.columnName(i), st.getValue(i));
            if (st.columnName(i) == "ReceiptID") r.receiptId = st.getInt64(i);
        }
        read_.append(std::move(r));
    }
    setRecordCount(int(read_.size()));
}

bool TfrmBillsOfMtlPrint::printBills(db::Database& db, const manufacturing::BillSelection& selection,
                                     const QString& caption, QWidget* opener)
{
    return run([&] { return new TfrmBillsOfMtlPrint(db, selection, opener); }, caption);
}

bool TfrmBillsOfMtlPrint::print(const services::PrintRequest& chosen)
{
    TrptBillofMtl report(db_, selection_, TfrmBS1::quickReportA4());
    services::PrintRequest request = chosen;
    request.fromPage = 1;
    request.toPage = 0;
    report::Document document = report.render();
    if (request.collate && request.copies > 1) {
        const std::vector<report::Page> once = document.pages;
        for (int copy = 1; copy < request.copies; ++copy)
            document.pages.insert(document.pages.end(), once.begin(), once.end());
        request.copies = 1;
        request.collate = false;
    }
    return report::PagePrinter::instance().print(document, request);
}

int TfrmBillsOfMtlPrint::markPrinted(const std::function<void()>& step)
{
    return manufacturing::markBillsPrinted(db_, read_, step);
}
