#pragma once
// The find dialog of the document lists searched by number and period ("03/2025"): the
// journal list, the bank voucher lists and the bank transfer list. One class; each list
// registers an instance with its own texts and names.
//
//   registry.registerFactory(QStringLiteral("frmBankInFind"), [] {
//       return new ledger::PeriodNumberFindDialog({ .objectName = "frmBankInFind", … });
//   }, ui::Lifetime::Program);
//
// "Cari": with a number and a period other than 0 it locates year, period and number; with a
// number alone (or period 0, typed "00/2024") the number; with a period alone the first row of
// that period in the list's order; with nothing typed it searches nothing. Searches are exact
// and run on the rows the list shows (its filter included). A miss names what was missed, keeps
// the dialog open and selects the field to correct; closing empties both fields.

#include <QString>

#include "platform/ui/ListDialogs.h"

class QLineEdit;

namespace ledger {

struct PeriodNumberFind {
    QString objectName;          // "frmBankInFind"
    QString title;               // "Cari Bank/Kas"
    QString numberCaption;       // "No. "
    QString numberEdit;          // object name of the number field: "editJV"
    QString numberField;         // the list query's number column: "BankInNo"
    bool numericNumber = false;  // the number column holds integers (JVNumber), else text
    bool periodFirst = false;    // the period field comes first in the dialog and its tab order
    // The subjects of the messages: "<numberSubject> '<no>' tidak ditemukan[ pada periode '<p>']"
    // and "Tidak ada <periodSubject> pada periode '<p>'".
    QString numberSubject;  // "Bank/Kas"
    QString periodSubject;  // "Bank/Kas"
};

// The period field's text read as period and year: the first two characters are the period
// and the fourth to seventh the year. A blank field ("  /    ") or a period that is no number
// gives 0 and 0; a year that is no number gives year 0.
struct PeriodYear {
    int period = 0;
    int year = 0;
};
PeriodYear readPeriodField(const QString& text);

class PeriodNumberFindDialog : public ui::FindDialog {
    Q_OBJECT
public:
    explicit PeriodNumberFindDialog(PeriodNumberFind setup, QWidget* parent = nullptr);

    QLineEdit* numberEdit() const { return number_; }
    QLineEdit* periodEdit() const { return period_; }

protected:
    void find() override;

private:
    PeriodNumberFind setup_;
    QLineEdit* number_;
    QLineEdit* period_;
};

}  // namespace ledger
