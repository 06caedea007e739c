#pragma once
// The vendor of the payables find dialogs: a number edit beside a combo box of vendors by
// name, kept in step (typing a number chooses its vendor, choosing a name shows its number),
// and resolved on "Cari" (an unknown number is refused at the edit).

#include <QString>

#include <memory>

#include "platform/ui/ListDialogs.h"

class QComboBox;
class QLineEdit;

namespace payables {

class VendorFindFields {
public:
    VendorFindFields(QLineEdit* number, QComboBox* name);

    // Refills the names (on each show), keeping the choice.
    void fill();
    // The chosen vendor (0: none); refuses a typed number that names no vendor.
    int resolve();
    QString name() const;

private:
    void numberTyped();
    QLineEdit* number_;
    QComboBox* name_;
    bool typing_ = false;  // the names follow a typed number
};

// A payables find dialog: "Supplier:" (number edit and names) and one document number. "Cari"
// locates the vendor's document of that number, else the number alone, else the vendor's first
// document; a miss names what was looked for.
struct VendorDocumentFindSetup {
    QString objectName;
    QString title;
    const char* vendorEdit;     // object name of the vendor number edit
    int vendorMaxLength;        // 0: none
    const char* numberEdit;     // object name of the document number edit
    int numberMaxLength;
    QString numberCaption;      // "No. Invoice:"
    QString numberField;        // "InvoiceNo"
    QString document;           // "Invoice", in the miss messages
    QString noneForVendor;      // "Tidak ada invoices untuk '"
};

class VendorDocumentFind : public ui::FindDialog {
    Q_OBJECT
public:
    explicit VendorDocumentFind(VendorDocumentFindSetup setup, QWidget* parent = nullptr);
    ~VendorDocumentFind() override;

protected:
    void find() override;
    void showEvent(QShowEvent* event) override;

    QLineEdit* vendorEdit_;
    QComboBox* vendorCombo_;
    QLineEdit* numberEdit_;

private:
    VendorDocumentFindSetup setup_;
    std::unique_ptr<VendorFindFields> vendorFields_;
};

}  // namespace payables
