#pragma once
// The filter dialog of the bank document lists (receipts, payments, transfers): one bank from
// the live banks and the posting state ("Ya", "Tidak", "Semua"). One class; each list
// registers an instance with its own texts and names:
//
//   registry.registerFactory(QStringLiteral("frmBankInFilter"), [] {
//       return new bank::BankPostedFilterDialog({ .objectName = "frmBankInFilter", … });
//   }, ui::Lifetime::Program);
//
// No bank and "Semua" is no filter; otherwise the list shows its live rows of the bank (bound
// as the parameter :fBankID) and of the posting state chosen. "Batal" puts back the choices
// the dialog was shown with; "&Reset" empties them without applying anything.

#include <QString>
#include <QtGlobal>

#include "platform/ui/ListDialogs.h"

class QComboBox;
class QRadioButton;

namespace bank {

struct BankPostedFilter {
    QString objectName;   // "frmBankInFilter"
    QString title;        // "Filter Bank/Kas Masuk"
    QString bankCaption;  // "Bank/Kas:"
    QString bankField;    // the list query's bank column: "BO.BankID"
    QString postedField;  // the list query's posted flag: "BO.Posted"
};

class BankPostedFilterDialog : public ui::FilterDialog {
    Q_OBJECT
public:
    explicit BankPostedFilterDialog(BankPostedFilter setup, QWidget* parent = nullptr);

    // The chosen bank's key, 0 when none is chosen; setting it chooses that bank (none when it
    // is not a live bank).
    qint64 BankID() const;
    void setBankID(qint64 bankId);

    QComboBox* cboBank;
    QRadioButton* rbPostedYes;
    QRadioButton* rbPostedNo;
    QRadioButton* rbPostedAll;

protected:
    ui::FilterConditions conditions() const override;
    void showEvent(QShowEvent* event) override;

private:
    BankPostedFilter setup_;
};

}  // namespace bank
