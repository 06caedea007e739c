/*
 * Builds the customer controls of a receivables document header and ties them to the header's
 * CustomerID field. The combo lists names from the customer lookup, the number box turns numbers
 * into identifiers through a query and the pick dialog, and the button opens the customer list at
 * the header's customer. When the customer changes, its taxes, discounts, terms, currency and COD
 * flag are copied into the header, the taxes are worked out again and the address and terms are
 * shown. tax1_ and tax2_ keep the taxes from the last GetBillToData, which customerChanged
 * compares with to adjust the amount.
 */
#include "receivables/CustomerHeaderFields.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <iterator>

#include "core/DocumentEditor.h"
#include "core/LookUpsData.h"
#include "core/ModuleLinks.h"
#include "platform/ui/Binders.h"
#include "platform/ui/MasterNumberBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowParts.h"
#include "receivables/CustomerSearchForm.h"
#include "receivables/CustomersForm.h"
#include "receivables/InvoiceCustomer.h"

namespace receivables {

namespace {

const QString CustomerID = QStringLiteral("CustomerID");

// Gives an empty string when no customer row has `id`.
QString customerNumber(db::Database& db, const QVariant& id)
{
    db::Statement st(db, "SELECT CustomerNo FROM Customer WHERE CustomerID = :id");
    st.bind(":id", id);
    return st.step() ? st.getText(0) : QString();
}

}  // namespace

CustomerHeaderFields::CustomerHeaderFields(core::DocumentEditor& editor, QWidget* panel, const QString& amountField)
    : QObject(&editor), editor_(editor), amountField_(amountField)
{
    core::TdmLookUps& lookups = core::dmLookUps();
    lookups.tblTax();
    editCustomerNo = ui::named(new QLineEdit(panel), "editCustomerNo");
    editCustomerNo->setMaxLength(10);
    editCustomerNo->setMinimumWidth(90);
    editCustomerNo->setMaximumWidth(110);
    cboCustomer = ui::named(new QComboBox(panel), "cboCustomer");
    cboCustomer->setMinimumContentsLength(24);
    btnCustomer = ui::named(new QToolButton(panel), "btnCustomer");
    btnCustomer->setText(QStringLiteral("..."));
    btnCustomer->setFocusPolicy(Qt::NoFocus);
    txtAddress = ui::named(new QLabel(panel), "txtAddress");
    txtTerms = ui::named(new QLabel(panel), "txtTerms");
    lblTaxes = ui::named(new QLabel(panel), "lblTaxes");
    txtAddress->hide();
    txtTerms->hide();

    db::Query& h = editor.header();
    // The combo stores CustomerID and shows CustomerName, with CustomerNo as an extra column in
    // its drop-down list.
    editor.bindCombo(cboCustomer, CustomerID, lookups.tblCustomer(), CustomerID, QStringLiteral("CustomerName"))
        ->addListColumn(QStringLiteral("CustomerNo"));
    cboCustomer->view()->setMinimumWidth(300);

    customerBox = new ui::MasterNumberBox(editor, editCustomerNo, CustomerID);
    // Captures the header's database by reference, so that database must outlive the number box.
    customerBox->numberOf = [&db = h.database()](const QVariant& id) { return customerNumber(db, id); };
    // Suspended customers cannot be chosen from here; the dialog opens on the header's current
    // customer and receives the key typed into the number box.
    customerBox->pick = [](QWidget* edit, qint64 current, QChar key) {
        CustomerPick pick;
        pick.allowSuspended = false;
        pick.currentCustomerId = current;
        pick.passedKey = key;
        return pickCustomer(edit, pick);
    };

    db::Field& customer = h.declareField(CustomerID);
    // A non-null value is passed to invoiceCustomer, whose result is discarded here; a null value
    // skips the call.
    customer.setDisplayLabel(QStringLiteral("Konsumen")).onValidate += [&h](db::Field&, const QVariant& value) {
        if (!value.isNull()) invoiceCustomer(h.database(), value);
    };
    customer.onChange += [this](db::Field&) { customerChanged(); };
    // Each tax field passes its own bucket number, 1 or 2, so a changed tax brings only that tax's
    // code and rate.
    h.declareField(QStringLiteral("Tax1ID")).onChange += [&h](db::Field&) { copyTaxCodeAndRate(h, 1); };
    h.declareField(QStringLiteral("Tax2ID")).onChange += [&h](db::Field&) { copyTaxCodeAndRate(h, 2); };

    connect(btnCustomer, &QToolButton::clicked, this, [this] {
        core::openListAt(&editor_, &editor_.header(), CustomerID,
                         [](std::optional<qint64> id) { openCustomersAt(id); });
    });
}

void CustomerHeaderFields::customerChanged()
{
    db::Query& h = editor_.header();
    // `copied` and `values` below are in the same order: Tax1ID takes c.tax1Id, and so on up to
    // CurrencyID, which takes c.currencyId.
    const char* copied[] = {"Tax1ID", "Tax2ID", "DiscPC", "DiscDays", "NetDays", "CurrencyID"};
    // Without a customer, the six copied fields and COD are all cleared rather than left from the
    // previous customer.
    if (h.isNull(CustomerID)) {
        for (const char* f : copied) h.clearValue(QString::fromLatin1(f));
        h.clearValue(QStringLiteral("COD"));
    } else {
        const InvoiceCustomer c = invoiceCustomer(h.database(), h.value(CustomerID));
        const QVariant values[] = {c.tax1Id, c.tax2Id, c.discPC, c.discDays, c.netDays, c.currencyId};
        for (size_t i = 0; i < std::size(copied); ++i) h.setValue(QString::fromLatin1(copied[i]), values[i]);
        h.setValue(QStringLiteral("COD"), c.cod);
    }
    // The amount carries the taxes: it takes their difference.
    const db::Money before = tax1_ + tax2_;
    // Runs after the copies, so the taxes are worked out with the new customer's tax identifiers.
    GetBillToData();
    // For example, if the old taxes were 10 + 0 and the new ones are 12 + 3, `before` is 10 and
    // `change` is 5, so the amount rises by 5. A total that does not change leaves the amount
    // untouched.
    const db::Money change = tax1_ + tax2_ - before;
    if (!change.isZero()) h.setValue(amountField_, h.asMoney(amountField_) + change);
    showCustomer();
}

void CustomerHeaderFields::GetBillToData()
{
    db::Query& h = editor_.header();
    // Returns without touching tax1_, tax2_ or the label when the header is closed, or when it has
    // no row and is not being edited.
    if (!h.isActive() || (h.currentRow() < 0 && !h.isEditing())) return;
    const db::Record r = h.current();
    const HeaderTaxes taxes = headerTaxes(r);
    tax1_ = taxes.tax1;
    tax2_ = taxes.tax2;
    lblTaxes->setText(headerTaxLabel(r, taxes));
}

void CustomerHeaderFields::showCustomer()
{
    db::Query& h = editor_.header();
    // Needs an open header, a current or edited row and a customer; the same test decides below
    // whether the labels are shown.
    const bool some = h.isActive() && (h.currentRow() >= 0 || h.isEditing()) && !h.isNull(CustomerID);
    if (some) {
        const db::Record r = h.current();
        txtAddress->setText(core::dmLookUps()
                                .tblCustomer()
                                .lookup(CustomerID, r.value(CustomerID), QStringLiteral("Address"))
                                .toString());
        txtTerms->setText(invoiceTerms(r));
    }
    // Hidden labels keep their last text; it is replaced only when a customer is shown again.
    txtAddress->setVisible(some);
    txtTerms->setVisible(some);
}

}  // namespace receivables
