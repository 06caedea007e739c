#include "receivables/ARInvoiceForm.h"

TfrmARInvoice::TfrmARInvoice(db::Database& db, QWidget* parent)
    : ui::RecordEditor(db,
                       ui::tableEditorSettings(QStringLiteral("frmARInvoice"), QStringLiteral("ARInv"),
                                               QStringLiteral("ARInvoiceID"), QStringLiteral("frmARInvoices")),
                       parent)
{}

bool TfrmARInvoice::openCopy(qint64) { return false; }

namespace receivables {

QWidget* openInvoice(qint64) { return nullptr; }

}  // namespace receivables
