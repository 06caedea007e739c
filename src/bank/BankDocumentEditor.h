#pragma once
// What the bank documents' editors share: the receipt and payment vouchers and the transfer
// each have a number, a period with its two-digit year, a date, one or two banks chosen from
// the live banks (each with a button that shows the bank list at it), a description, an
// amount and the "POSTED" mark. A new document is numbered at once from its counter and takes
// the company's default period; the save runs the period test; the caption is the kind's name
// and the number. A kind adds its bank choices and lays the header out in its tab order.

#include <utility>
#include <vector>

#include "bank/BankVoucher.h"
#include "core/DocumentEditor.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace ui {
class DateEdit;
}

namespace bank {

class BankDocumentEditor : public core::DocumentEditor {
    Q_OBJECT
public:
    const VoucherKind& kind() const { return kind_; }

    QLineEdit* editJVNumber;
    QLineEdit* editGLPeriod;
    QLineEdit* editGLYear;
    ui::DateEdit* editTransDate;
    QLineEdit* editTransDescription;
    QLineEdit* editChequeAmount;
    QLabel* lblPosted;

protected:
    BankDocumentEditor(db::Database& db, const VoucherKind& kind, QWidget* parent);

    // A bank combo on `field` (the live banks by name, three rows dropped down) and its button,
    // which shows the bank list at the chosen bank.
    struct BankChoice {
        QString caption;  // "Bank/Kas:"
        QComboBox* combo;
        QToolButton* button;
    };
    BankChoice addBankChoice(const QString& caption, const char* comboName, const char* buttonName,
                             const QString& field);
    // Number, period, date, the banks, description and amount in rows; `tabOrder` from first to
    // last.
    void layoutHeader(const std::vector<BankChoice>& banks, const std::vector<QWidget*>& tabOrder);
    // Refuses the save at the combo when the chosen bank gives no ledger account (see
    // postingAccountOf).
    void requireBankAccount(const BankChoice& bank, const QString& field, bool refuseDeleted);

    void headerBeforePost() override;
    QString postedMessage() const override;

private:
    void newDocument(db::Dataset& ds);
    void showState();

    const VoucherKind& kind_;
};

}  // namespace bank
