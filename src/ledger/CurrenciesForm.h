#pragma once
// The currency list ("Mata Uang"): the live currencies by name with their exchange rates; new,
// edit, delete (marked with the time), refresh and the printed list.

#include <optional>

#include "platform/ui/ListWindow.h"

namespace ledger {

// Makes the currency list openable by its instance name "frmCurrencies".
void registerCurrencyWindows();

// What the currency buttons of other windows do: the rights check "Currencies", then the list
// found (and re-read) or created, positioned on the currency (the first row when it is not
// listed) and shown. Nullptr when refused or no company is open.
QWidget* openCurrenciesAt(std::optional<int> currencyId);

}  // namespace ledger

class TfrmCurrencies : public ui::ListWindow {
    Q_OBJECT
public:
    explicit TfrmCurrencies(db::Database& db, QWidget* parent = nullptr);

    // Re-reads the list and then the data module's currencies, when a window has them open.
    void rerunQuery() override;

protected:
    std::unique_ptr<ui::RecordEditor> createEditor() override;
    bool confirmDelete() override;
    void printList() override;
};
