#pragma once
// The find dialogs of the vendors' and customers' documents: the partner as a number edit
// beside a combo box of partners by name, kept in step (typing a number chooses its partner,
// choosing a name shows its number) and resolved on "Cari" (an unknown number is refused at
// the edit), and one document number. "Cari" locates the partner's document of that number,
// else the number alone, else the partner's first document; a miss names what was looked for.

#include <QString>

#include <memory>

#include "platform/ui/ListDialogs.h"

class QComboBox;
class QLineEdit;

namespace core {

// Which partners: the data module's lookup and its fields.
struct PartnerKind {
    QString lookup;         // "tblVendor"
    QString keyField;       // "VendorID"
    QString numberField;    // "VendorNo"
    QString nameField;      // "VendorName"
    QString caption;        // "Supplier:"
    const char* combo;      // object name of the names combo, "cboVendor"
    QString unknownNumber;  // "No. Supplier", in the refusal of a number not found
};

class PartnerFindFields {
public:
    PartnerFindFields(PartnerKind kind, QLineEdit* number, QComboBox* name);

    // Refills the names (on each show), keeping the choice.
    void fill();
    // The chosen partner (0: none); refuses a typed number that names no partner.
    int resolve();
    QString name() const;

private:
    void numberTyped();
    PartnerKind kind_;
    QLineEdit* number_;
    QComboBox* name_;
};

struct PartnerDocumentFindSetup {
    QString objectName;
    QString title;
    PartnerKind partner;
    const char* partnerEdit;  // object name of the partner number edit
    int partnerMaxLength;     // 0: none
    const char* numberEdit;   // object name of the document number edit
    int numberMaxLength;
    QString numberCaption;   // "No. Invoice:"
    QString numberField;     // "InvoiceNo"
    QString document;        // "Invoice", in the miss messages
    QString noneForPartner;  // "Tidak ada invoices untuk '"
};

class PartnerDocumentFind : public ui::FindDialog {
    Q_OBJECT
public:
    explicit PartnerDocumentFind(PartnerDocumentFindSetup setup, QWidget* parent = nullptr);
    ~PartnerDocumentFind() override;

protected:
    void find() override;
    void showEvent(QShowEvent* event) override;

    QLineEdit* partnerEdit_;
    QComboBox* partnerCombo_;
    QLineEdit* numberEdit_;

private:
    PartnerDocumentFindSetup setup_;
    std::unique_ptr<PartnerFindFields> partnerFields_;
};

}  // namespace core
