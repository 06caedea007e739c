#pragma once
// The customer part of a receivables document's header (an invoice, an opening invoice): the
// customer chosen by number through the customer pick dialog, by name in the combo box, or
// found in the customer list from the button; it must exist and not be suspended. A chosen
// customer brings its terms, currency and the two taxes it is not exempt from (each tax its
// code and rate); the address and terms show under it. The taxes are worked out from the
// header's tax buckets and shown in the tax label; when the customer changes the amount takes
// the difference of the taxes. The document editor builds the controls' places; this class
// builds the controls and keeps them in step with the header.

#include <QObject>

#include "platform/db/Money.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace core {
class DocumentEditor;
}
namespace db {
class Dataset;
}
namespace ui {
class MasterNumberBox;
}

namespace receivables {

class CustomerHeaderFields : public QObject {
    Q_OBJECT
public:
    // `amountField`: the header's amount that carries the taxes ("InvoiceAmount").
    CustomerHeaderFields(core::DocumentEditor& editor, QWidget* panel, const QString& amountField);

    QLineEdit* editCustomerNo;
    QComboBox* cboCustomer;
    QToolButton* btnCustomer;
    QLabel* txtAddress;
    QLabel* txtTerms;
    QLabel* lblTaxes;
    ui::MasterNumberBox* customerBox;

    // The two taxes from the header's buckets, and the tax label.
    void GetBillToData();
    db::Money tax1Amount() const { return tax1_; }
    db::Money tax2Amount() const { return tax2_; }
    // The address and terms of the header's customer (hidden without one).
    void showCustomer();

private:
    void customerChanged();

    core::DocumentEditor& editor_;
    QString amountField_;
    db::Money tax1_, tax2_;
};

}  // namespace receivables
