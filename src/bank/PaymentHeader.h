#pragma once
// The header of a payment editor, paid to a vendor or received from a customer through one bank
// or cash account: the partner (number box, names, list button and address), the reference,
// the bank, the date, the period, the read-only amount and the posted and reconciled marks,
// with what they do alike for both kinds. A new payment takes its identifier from its counter
// at once and proposes it as its six-digit reference, dated today in the company's default
// period; choosing the partner picks a bank in the partner's currency (the chosen one when it
// is, else the first live one by name) and proposes the partner's number followed by the
// identifier as the reference. The partner cannot change while the payment has lines.
//
// The editor builds it in its constructor, lays it out and hands over its events:
//   header_ = new bank::PaymentHeader(*this, kind);
//   int amountRow = header_->layOut(extraLineUnderTheAddress);
//   bool eventFilter(...) override { return header_->keyOrClick(watched, event) || …; }

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

#include "platform/db/Money.h"
#include "platform/db/Query.h"

class QComboBox;
class QEvent;
class QGridLayout;
class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;
class QWidget;

namespace core {
class DocumentEditor;
}
namespace ui {
class DateEdit;
}

namespace bank {

// What differs between the payment kinds.
struct PaymentKind {
    QString partnerTable;     // "Vendor"
    QString partnerKey;       // "VendorID"
    QString partnerNumber;    // "VendorNo"
    QString partnerLookup;    // the data module's lookup, "tblVendor"
    QString partnerName;      // "VendorName"
    QString partnerCaption;   // "Supplier:"
    const char* partnerEdit;  // object names: "editVendorNo", "cboVendor", "btnVendor"
    const char* partnerCombo;
    const char* partnerButton;
    QString partnerLocked;                                    // the refusal of another partner while lines exist
    QString idField;                                          // "ChequeID"
    std::string counterTable, counterColumn;                  // "APChqCtl", "NextChequeID"
    QString dateField;                                        // "ChequeDate"
    const char* dateEdit;                                     // "editChequeDate"
    QString dateCaption;                                      // the calendar's and the required check's name
    QString bankCaption;                                      // "Bank/Kas:"
    QString yearMessage;  // a two-digit year out of range; empty: the editors' common one
    std::function<void(std::optional<qint64>)> openPartners;  // the partner list at a partner
    // The picker under the number box: the chosen partner, nothing on Cancel.
    std::function<std::optional<qint64>(QWidget* box, qint64 current, QChar key)> pickPartner;
    std::function<bool()> hasLines;  // lines that tie the payment to its partner
    // The refusals of a header saved incomplete: no partner, a bank in another currency, no
    // date, no year, no period.
    QString partnerRequired, currencyMismatch, dateRequired, yearRequired, periodRequired;
};

class PaymentHeader : public QObject {
public:
    PaymentHeader(core::DocumentEditor& editor, PaymentKind kind);

    // Lays the controls out in the editor's header panel, with `underAddress` (when given) on
    // its own line under the address; returns the row of the amount, whose columns 2 and
    // beyond are free.
    int layOut(QWidget* underAddress = nullptr);
    QGridLayout* grid() const { return grid_; }
    const PaymentKind& kind() const { return kind_; }

    // The header's values at a new record: identifier, reference, date, period, marks.
    void newPayment(db::Dataset& header);
    // The list of the partner's invoices re-read for the header's partner.
    void setInvoices(db::Query* invoices) { invoices_ = invoices; }
    void openInvoices();

    // The partner's and the bank's currency (empty when not set or not found).
    QVariant partnerValue(const QVariant& partnerId, const char* column) const;
    QVariant bankCurrency(const QVariant& bankId) const;
    // The bank is in the partner's currency.
    bool currenciesMatch() const;

    // The marks, the partner's number and address after a change of the header.
    void showState();
    void showPartnerNo();
    void showAmount(db::Money amount);
    // Opens the partner picker (`key` typed into the number box) and takes the chosen partner.
    void pickPartner(QChar key = {});
    // The keys and clicks of the number box and the bank box: true when taken.
    bool keyOrClick(QObject* watched, QEvent* event);
    // The invoices a line may pay, offered in a menu under the lines grid's current cell;
    // `choose` takes the chosen one (its refusal is shown).
    void pickInvoice(QTableView* grid, const QList<QPair<qint64, QString>>& offered,
                     const std::function<void(qint64)>& choose);

    QLineEdit* editPartnerNo;
    QComboBox* cboPartner;
    QToolButton* btnPartner;
    QLabel* txtAddress;
    QLineEdit* editChequeNo;
    QComboBox* cboBank;
    QToolButton* btnBank;
    ui::DateEdit* editDate;
    QLineEdit* editGLPeriod;
    QLineEdit* editGLYear;
    QLineEdit* editChequeAmount;
    QLabel* lblPosted;
    QLabel* lblReconciled;

private:
    void partnerChanged();
    void clearHeaderValue(const char* field);

    core::DocumentEditor& editor_;
    PaymentKind kind_;
    db::Query* invoices_ = nullptr;
    QGridLayout* grid_ = nullptr;
};

// Sets the reconciled mark of the payment `id` (the row of `table` whose `keyColumn` holds it;
// both this program's own names) to `reconciled`, raising UpdateNo; false when it already was
// (another user set it meanwhile).
bool setReconciled(db::Database& db, const char* table, const char* keyColumn, qint64 id, bool reconciled);

}  // namespace bank
