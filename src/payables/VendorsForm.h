#pragma once
// The vendor list ("Supplier"): the live vendors by name or number with their balance; new,
// edit, delete (marked with the time at once, without a question), refresh (which re-reads
// the vendor lookups too), filter by currency and suspension, find, the printed list with the
// list's filter and order, e-mail, and the vendor's invoices and payments once those lists
// exist.

#include <functional>
#include <optional>

#include "platform/ui/ListDialogs.h"
#include "platform/ui/ListWindow.h"
#include "platform/ui/WindowRegistry.h"

class QRadioButton;

namespace payables {

// The lists the vendor list opens filtered for the current vendor, plugged in by the windows
// that own them; an empty one leaves its entries disabled.
struct VendorViews {
    std::function<void(qint64 vendorId)> invoices;  // payables invoices
    std::function<void(qint64 vendorId)> cheques;   // payments
};
void setVendorViews(VendorViews views);
const VendorViews& vendorViews();

// Such a view: the list `listName` found or created, its filter dialog `filterName` reset and
// set to the vendor, the list filtered by `conditions` of the vendor and shown.
template <class List, class Filter>
std::function<void(qint64)> vendorFilteredList(const QString& listName, const QString& filterName,
                                               std::function<ui::FilterConditions(int vendorId)> conditions)
{
    return [listName, filterName, conditions](qint64 vendorId) {
        auto* list = ui::WindowRegistry::instance().findOrCreate<List>(listName);
        if (!list) return;
        if (auto* filter = ui::WindowRegistry::instance().findOrCreate<Filter>(filterName)) {
            filter->btnResetClick();
            filter->setVendorID(int(vendorId));
        }
        list->setFilterChecked(true);
        list->applyFilter(conditions(int(vendorId)));
        list->show();
        list->raise();
    };
}

// The vendor buttons of other editors: the rights check "Vendors", then the list found (its
// filter removed, re-read) or created, positioned on the vendor (the first row when it is not
// listed) and shown. Nullptr when refused or no company is open.
QWidget* openVendorsAt(std::optional<qint64> vendorId);

// After vendors changed: the data module's vendors and the pick dialog's re-read where open.
void vendorsChanged();

void registerVendorsWindows();

}  // namespace payables

class TfrmVendors : public ui::ListWindow {
    Q_OBJECT
public:
    explicit TfrmVendors(db::Database& db, QWidget* parent = nullptr);

    void rerunQuery() override;
    // Showing again keeps the current row; only the caption follows the filter.
    void FormShow() override;

    QAction* mnuSortVendorNo;
    QAction* mnuSortVendorName;
    QAction* mnuInvoices;
    QAction* mnuCheques;
    QAction* mnuEMail;
    QAction* mnuPhone;

public slots:
    void mnuInvoicesClick();
    void mnuChequesClick();
    void mnuEMailClick();
    void mnuPhoneClick();

protected:
    std::unique_ptr<ui::RecordEditor> createEditor() override;
    void printList() override;
    void showEvent(QShowEvent* event) override;

private:
    std::optional<qint64> selectedVendor() const;
    void showRowCommands();

    QAction* popupInvoices_;
    QAction* popupCheques_;
};

class TfrmVendorsFilter : public ui::LookupFilterDialog {
    Q_OBJECT
public:
    explicit TfrmVendorsFilter(QWidget* parent = nullptr);

    // The chosen currency (0 when none); writing chooses it.
    int CurrencyID() const;
    void setCurrencyID(int id);

    QComboBox* cboCurrency;
};

// "Cari Supplier": a vendor number, or a vendor chosen by name.
class TfrmVendorsFind : public ui::CodeNameFindDialog {
    Q_OBJECT
public:
    explicit TfrmVendorsFind(QWidget* parent = nullptr);

    QLineEdit* editVendorNo;
    QComboBox* cboVendor;
};
