#pragma once
// The vendor of the payables find dialogs: a number edit beside a combo box of vendors by
// name, kept in step (typing a number chooses its vendor, choosing a name shows its number),
// and resolved on "Cari" (an unknown number is refused at the edit).

#include <QString>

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
};

}  // namespace payables
