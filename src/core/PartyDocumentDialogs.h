#pragma once
// The filter and find dialogs of the document lists of one kind of party (vendors' invoices
// and payments, customers' invoices): the filter by party, currency and posted state; the find
// by the party (by number or name) and one document number.
//
// PartyFindFields keeps a number edit and a combo box of the parties by name in step: typing
// a number chooses its party, choosing a name shows its number; on "Cari" a typed number that
// names no party is refused at the edit. PartyDocumentFind is the dialog: "Cari" locates the
// party's document of that number, else the number alone, else the party's first document; a
// miss names what was looked for.

#include <QString>

#include <functional>
#include <memory>

#include "platform/ui/ListDialogs.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace db {
class Query;
}

namespace core {

// Who the party is: its lookup of the data module and its fields.
struct PartyKind {
    std::function<db::Query&()> rows;  // core::dmLookUps().tblVendor(), …
    QString keyField;                  // "VendorID"
    QString numberField;               // "VendorNo"
    QString nameField;                 // "VendorName"
    QString caption;                   // "Supplier:"
    QString numberNoun;                // "No. Supplier", in the refusal of an unknown number
    const char* comboName;             // object name of the names box ("cboVendor")
};

// Where a list's filter differs from the invoices' one: the columns its conditions name, a
// "Tercetak" choice, the currency box shown first, the dialog's size.
struct PartyDocumentFilterSetup {
    QString alias = QStringLiteral("I");  // the documents' alias: "(I.VendorID = :fVendorID)"
    QString currencyColumn = QStringLiteral("I.CurrencyID");
    QString printedColumn;  // set once the document is printed ("ChequeNo"); empty = no such choice
    bool currencyFirst = false;
    int height = 170;
};

// The list's conditions for these choices (0: not chosen; posted and printed 1 "Ya", 0
// "Tidak", -1 "Semua"), the party and the currency as bound parameters ("(I.VendorID =
// :fVendorID)").
ui::FilterConditions partyDocumentConditions(const PartyKind& kind, int partyId, int currencyId, int posted,
                                             const PartyDocumentFilterSetup& setup = {}, int printed = -1);

// The filter dialog: the party's names, the currencies, the printed state where the setup has
// one, and the posted state.
class PartyDocumentFilter : public ui::FilterDialog {
    Q_OBJECT
public:
    PartyDocumentFilter(PartyKind kind, QWidget* parent = nullptr);
    PartyDocumentFilter(PartyKind kind, PartyDocumentFilterSetup setup, QWidget* parent = nullptr);

    int CurrencyID() const;
    void setCurrencyID(int id);

    QComboBox* cboCurrency;
    QGroupBox* radioPrinted = nullptr;  // only with a printed column
    QRadioButton* radioPrintedYes = nullptr;
    QRadioButton* radioPrintedNo = nullptr;
    QRadioButton* radioPrintedAll = nullptr;
    QGroupBox* radioPosted;
    QRadioButton* radioPostedYes;
    QRadioButton* radioPostedNo;
    QRadioButton* radioPostedAll;

protected:
    int partyId() const;
    void setPartyId(int id);
    // The currency and the posted state hidden (their choices stay none and "Semua").
    void showPartyOnly();

    ui::FilterConditions conditions() const override;
    void showEvent(QShowEvent* event) override;

    QComboBox* partyCombo_;

private:
    void fill();
    PartyKind kind_;
    PartyDocumentFilterSetup setup_;
};

class PartyFindFields {
public:
    PartyFindFields(PartyKind kind, QLineEdit* number, QComboBox* name);

    // Refills the names (on each show), keeping the choice.
    void fill();
    // The chosen party (0: none); refuses a typed number that names no party.
    int resolve();
    QString name() const;

private:
    void numberTyped();
    PartyKind kind_;
    QLineEdit* number_;
    QComboBox* name_;
    bool typing_ = false;  // the names follow a typed number
};

struct PartyDocumentFindSetup {
    QString objectName;
    QString title;
    const char* partyEdit;   // object name of the party number edit
    int partyMaxLength;      // 0: none
    const char* numberEdit;  // object name of the document number edit
    int numberMaxLength;
    QString numberCaption;  // "No. Invoice:"
    QString numberField;    // "InvoiceNo"
    QString document;       // "Invoice", in the miss messages
    QString noneForParty;   // "Tidak ada invoices untuk '"
};

class PartyDocumentFind : public ui::FindDialog {
    Q_OBJECT
public:
    PartyDocumentFind(PartyKind kind, PartyDocumentFindSetup setup, QWidget* parent = nullptr);
    ~PartyDocumentFind() override;

protected:
    void find() override;
    void showEvent(QShowEvent* event) override;

    QLineEdit* partyEdit_;
    QComboBox* partyCombo_;
    QLineEdit* numberEdit_;

private:
    QString keyField_;
    PartyDocumentFindSetup setup_;
    std::unique_ptr<PartyFindFields> partyFields_;
};

}  // namespace core
