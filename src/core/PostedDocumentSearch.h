#pragma once
// The pick dialog of the documents another document is made against: the posted receipts of
// goods and shipments a return names, the orders on order a receipt or a shipment fulfils. The
// offered documents (by default the posted ones) by number with their party (vendor, customer),
// a find box matching the start of the number (a character that matches none beeps and is
// dropped) and a filter of the parties that have such documents. Kept for the company's
// session and found again by its name (pick()).

#include <QString>

#include <optional>

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/PickDialog.h"

class QComboBox;

namespace core {

class PostedDocumentSearch : public ui::PickDialog {
    Q_OBJECT
public:
    struct Kind {
        QString table;        // "IReceipt"
        QString key;          // "ReceiptID"
        QString number;       // "ReceiptNo"
        QString partyKey;     // "VendorID"
        QString partyTable;   // "Vendor"
        QString partyName;    // "VendorName"
        QString title;        // the dialog's caption
        QString numberTitle;  // the two columns' and the filter's words
        QString partyTitle;
        QString filterTip;
        QString findBoxName;  // the controls' object names
        QString filterName;
        // The documents offered: those whose `offeredColumn` holds `offeredValue`.
        QString offeredColumn = QStringLiteral("Posted");
        int offeredValue = 1;
    };
    PostedDocumentSearch(db::Database& db, const Kind& kind, QWidget* parent = nullptr);

    // The current row's document. Writing it moves to it, or to the first row when it is not
    // offered or below 0 (none: 0 is a document's identifier like any other).
    qint64 documentId() const;
    void setDocumentId(qint64 id);

    // The party filter: that party's offered documents; 0 shows every offered document.
    void setPartyFilter(qint64 partyId);
    // Back to every offered document, re-read (the opener's first step).
    void reset();

    db::Table documents;
    db::Query parties;  // the parties with posted documents, for the filter
    QLineEdit* editFind;
    QComboBox* cboParty;

    // Finds or creates the dialog `name`, resets it (filtered to `partyId` when it is above 0),
    // places it under `edit`, hands it `typed` for its search and shows it modally; the dialog
    // on OK, nothing on Cancel.
    template <class Dialog>
    static Dialog* pick(const QString& name, QWidget* edit, qint64 currentId, QChar typed, qint64 partyId = 0);

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    bool offered(const db::Record& r) const;
    static PostedDocumentSearch* prepare(PostedDocumentSearch& dialog, bool existed, QWidget* edit, qint64 currentId,
                                         QChar typed, qint64 partyId);

    Kind kind_;
    db::Query partyNames_;  // every party, deleted ones too, for the names
};

}  // namespace core

#include "core/CompanyPicker.h"

template <class Dialog>
Dialog* core::PostedDocumentSearch::pick(const QString& name, QWidget* edit, qint64 currentId, QChar typed,
                                         qint64 partyId)
{
    const bool existed = ui::WindowRegistry::instance().find(name) != nullptr;
    Dialog& dialog = companyPicker<Dialog>(name);
    if (prepare(dialog, existed, edit, currentId, typed, partyId)->exec() != QDialog::Accepted) return nullptr;
    return &dialog;
}
