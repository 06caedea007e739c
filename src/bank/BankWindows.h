#pragma once
// The windows that work on one bank chosen in their bank combo (the bank book, the bank
// reconciliation), and the one way they are opened: from the main menu on the company's
// default bank, from the bank list on its selected bank.

#include <QString>
#include <QtGlobal>

#include <optional>

class QComboBox;
class QWidget;

namespace bank {

class BankChooser {
public:
    virtual ~BankChooser() = default;
    // The chosen bank's key, 0 when none is chosen.
    virtual qint64 BankID() const = 0;
    // Chooses the bank (none when it is not a live bank); a visible window reads its content
    // again for it.
    virtual void setBankID(qint64 bankId) = 0;
    // Chooses the company's default bank (see DefaultBank.h), or none, as setBankID does.
    virtual void SetDefaultBankID() = 0;
};

// The bank combo of these windows: the data module's live banks by name, keyed by `BankID`.
// The chosen bank's key, 0 when none is chosen.
qint64 comboBankId(const QComboBox& combo);
// Lists the banks as they are now, keeping the chosen one while it is listed.
void fillBankCombo(QComboBox& combo);
// Lists the banks and chooses `bankId` (none when it is not a live bank, or not given).
void chooseComboBank(QComboBox& combo, std::optional<qint64> bankId);

// The rights check (`right` with its `title`), then the window `instance` found or created,
// on `bankId` or, without one, on the default bank, restored and shown. Nullptr when refused
// or the window does not exist.
QWidget* openBankWindowAt(const QString& instance, const QString& right, const QString& title,
                          std::optional<qint64> bankId);

}  // namespace bank
