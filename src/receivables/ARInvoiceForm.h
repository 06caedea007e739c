#pragma once
// Placeholder of the invoice entry window: a bare editor over the invoice header with no
// controls, until the entry window itself comes in.

#include "platform/ui/RecordEditor.h"

class TfrmARInvoice : public ui::RecordEditor {
    Q_OBJECT
public:
    explicit TfrmARInvoice(db::Database& db, QWidget* parent = nullptr);

    // A new invoice with the header and lines of that invoice; false when nothing was copied.
    bool openCopy(qint64 sourceInvoiceId);
};

namespace receivables {

// Opens a stored invoice's editor; nullptr when there is none.
QWidget* openInvoice(qint64 arInvoiceId);

}  // namespace receivables
