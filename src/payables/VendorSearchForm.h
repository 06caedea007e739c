#pragma once
// The vendor pick dialog ("Supplier"): the live vendors with a number box (matching case), a
// name box (ignoring case) and a vendor-type filter. Created once per company and kept; every
// window that picks a vendor goes through pickVendorForEdit.

#include <optional>

#include "platform/db/Table.h"
#include "platform/ui/PickDialog.h"

class QComboBox;

namespace payables {

class TfrmVendorSearch : public ui::PickDialog {
    Q_OBJECT
public:
    static constexpr const char* InstanceName = "frmVendorSearch";

    explicit TfrmVendorSearch(db::Database& db, QWidget* parent = nullptr);

    // The current row's vendor (0 when there is none). Writing moves to that vendor, or to
    // the first row when it is not shown; 0 moves to the first row.
    qint64 VendorID() const;
    void setVendorID(qint64 id);
    // The type filter: the vendors of one type; 0 removes it.
    void setTypeFilter(int vendorTypeId);
    // "VendorNo" or "VendorName": the order and the box that takes the focus.
    void setIndexFieldNames(const QString& field);

    db::Table tblVendor;
    QLineEdit* editFindVendorNo;
    QLineEdit* editFindVendorName;
    QComboBox* cboVendorType;

protected:
    QString suspendedMessage(const db::Record& row) const override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillTypes();

    bool mousePressed_ = false;  // in the grid, between a press and its release
};

TfrmVendorSearch& frmVendorSearch();
void registerVendorSearchWindow();
// After vendors changed: the picker's table re-read when it exists and is open.
void refreshVendorPicker();

// What a vendor-number edit asks of the picker.
struct VendorPick {
    bool byName = false;          // the opener's number edit does not have the focus
    bool allowSuspended = false;  // payments and vendor items: true
    qint64 currentVendorId = 0;
    QChar passedKey;  // the character typed in the edit
};

// Finds or creates the picker, sets it up, places it under `edit`, shows it modally.
// Returns the chosen VendorID on OK, nothing on Cancel.
std::optional<qint64> pickVendorForEdit(QWidget* edit, const VendorPick& pick);

// A document editor's vendor chosen by its number edit: the header put into edit, the picker
// opened under `edit` by number on the header's vendor with `key` typed, and the chosen vendor
// written to the header's `VendorID` (whose own checks may refuse it).
void pickHeaderVendor(db::Dataset& header, QWidget* edit, bool allowSuspended, QChar key);

}  // namespace payables
