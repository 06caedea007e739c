#include "receivables/CustomerHeaderFields.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "core/DocumentEditor.h"
#include "core/LookUpsData.h"
#include "platform/ui/Binders.h"
#include "platform/ui/MasterNumberBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowParts.h"
#include "receivables/CustomerSearchForm.h"
#include "receivables/CustomersForm.h"
#include "receivables/TaxBuckets.h"

namespace receivables {

namespace {

const QString CustomerID = QStringLiteral("CustomerID");

// The customer as a document stores it: found, live and not suspended.
void checkCustomer(db::Database& db, const QVariant& id)
{
    db::Statement st(db,
                     "SELECT CustomerNo, CustomerName, Suspended FROM Customer"
                     " WHERE CustomerID = :id AND DeletedAt IS NULL");
    st.bind(":id", id);
    if (!st.step()) throw ui::InputError(QStringLiteral("Konsumen tidak ditemukan"));
    if (!st.isNull(2) && st.getInt(2) != 0)
        throw ui::InputError(QStringLiteral("Konsumen '") + st.getText(0) + QStringLiteral(": ") + st.getText(1) +
                             QStringLiteral("' telah ditangguhkan"));
}

QString customerNumber(db::Database& db, const QVariant& id)
{
    db::Statement st(db, "SELECT CustomerNo FROM Customer WHERE CustomerID = :id");
    st.bind(":id", id);
    return st.step() ? st.getText(0) : QString();
}

}  // namespace

QString termsText(bool cod, double discPC, const QVariant& discDays, const QVariant& netDays)
{
    QString text = QStringLiteral("Terms: ");
    if (cod) return text + QStringLiteral("C.O.D.");
    if (discPC > 0)
        text += QString::number(discPC) + QStringLiteral("% ") +
                (discDays.isNull() ? QStringLiteral("0") : QString::number(discDays.toInt())) + QStringLiteral("   ");
    return text + QStringLiteral("Net ") + (netDays.isNull() ? QStringLiteral("0") : QString::number(netDays.toInt()));
}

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
    editor.bindCombo(cboCustomer, CustomerID, lookups.tblCustomer(), CustomerID, QStringLiteral("CustomerName"))
        ->addListColumn(QStringLiteral("CustomerNo"));
    cboCustomer->view()->setMinimumWidth(300);

    customerBox = new ui::MasterNumberBox(editor, editCustomerNo, CustomerID);
    customerBox->numberOf = [&db = h.database()](const QVariant& id) { return customerNumber(db, id); };
    customerBox->pick = [](QWidget* edit, qint64 current, QChar key) {
        CustomerPick pick;
        pick.allowSuspended = false;
        pick.currentCustomerId = current;
        pick.passedKey = key;
        return pickCustomer(edit, pick);
    };

    db::Field& customer = h.declareField(CustomerID);
    customer.onValidate += [&h](db::Field&, const QVariant& value) {
        if (!value.isNull()) checkCustomer(h.database(), value);
    };
    customer.onChange += [this](db::Field&) { customerChanged(); };
    h.declareField(QStringLiteral("Tax1ID")).onChange += [this](db::Field&) { taxChanged(1); };
    h.declareField(QStringLiteral("Tax2ID")).onChange += [this](db::Field&) { taxChanged(2); };

    connect(btnCustomer, &QToolButton::clicked, this, [this] {
        db::Query& header = editor_.header();
        const bool some = header.isActive() && header.currentRow() >= 0 && !header.isNull(CustomerID);
        openCustomersAt(some ? std::optional<qint64>(header.asInt(CustomerID)) : std::nullopt);
    });
}

void CustomerHeaderFields::customerChanged()
{
    db::Query& h = editor_.header();
    const QStringList copied{QStringLiteral("DiscPC"), QStringLiteral("DiscDays"), QStringLiteral("NetDays"),
                             QStringLiteral("COD"), QStringLiteral("CurrencyID")};
    if (h.isNull(CustomerID)) {
        for (const QString& f : copied) h.clearValue(f);
        h.clearValue(QStringLiteral("Tax1ID"));
        h.clearValue(QStringLiteral("Tax2ID"));
    } else {
        db::Statement st(h.database(),
                         "SELECT DiscPC, DiscDays, NetDays, COD, CurrencyID, Tax1ID, Tax1ExemptionNo, Tax2ID,"
                         " Tax2ExemptionNo FROM Customer WHERE CustomerID = :id");
        st.bind(":id", h.value(CustomerID));
        if (!st.step()) return;
        for (int i = 0; i < copied.size(); ++i) h.setValue(copied[i], st.getValue(i));
        // A customer exempt from a tax (its exemption number filled) is not charged it.
        for (int t = 0; t < 2; ++t) {
            const QString field = QStringLiteral("Tax%1ID").arg(t + 1);
            const bool exempt = !st.getText(6 + 2 * t).trimmed().isEmpty();
            if (exempt || st.isNull(5 + 2 * t))
                h.clearValue(field);
            else
                h.setValue(field, st.getValue(5 + 2 * t));
        }
    }
    // The amount carries the taxes: it takes their difference.
    const db::Money before = tax1_ + tax2_;
    GetBillToData();
    const db::Money change = tax1_ + tax2_ - before;
    if (!change.isZero()) h.setValue(amountField_, h.asMoney(amountField_) + change);
    showCustomer();
}

void CustomerHeaderFields::taxChanged(int which)
{
    db::Query& h = editor_.header();
    const QString id = QStringLiteral("Tax%1ID").arg(which);
    const QString code = QStringLiteral("Tax%1Code").arg(which);
    const QString rate = QStringLiteral("Tax%1Rate").arg(which);
    if (h.isNull(id)) {
        h.clearValue(code);
        h.clearValue(rate);
        return;
    }
    db::Statement st(h.database(), "SELECT TaxCode, Rate FROM Tax WHERE TaxID = :id");
    st.bind(":id", h.value(id));
    if (!st.step()) return;
    // The header keeps one letter of the code.
    h.setValue(code, st.getText(0).left(1));
    h.setValue(rate, st.getValue(1));
}

void CustomerHeaderFields::GetBillToData()
{
    db::Query& h = editor_.header();
    if (!h.isActive() || h.currentRow() < 0) return;
    TaxBuckets buckets;
    for (int i = 0; i < 3; ++i)
        buckets.buckets[size_t(i)] = {h.asString(QStringLiteral("TaxableAmtCode%1").arg(i + 1)),
                                      h.asMoney(QStringLiteral("TaxableAmount%1").arg(i + 1))};
    const auto rate = [&h](const QString& f) { return h.isNull(f) ? 0.0 : h.asDouble(f); };
    tax1_ = buckets.taxOn(h.asString(QStringLiteral("Tax1Code")), rate(QStringLiteral("Tax1Rate")));
    tax2_ = buckets.taxOn(h.asString(QStringLiteral("Tax2Code")), rate(QStringLiteral("Tax2Rate")));
    const auto description = [&h](const QString& f) {
        if (h.isNull(f)) return QString();
        db::Statement st(h.database(), "SELECT TaxDescription FROM Tax WHERE TaxID = :id");
        st.bind(":id", h.value(f));
        return st.step() ? st.getText(0) : QString();
    };
    lblTaxes->setText(
        TaxBuckets::label(description(QStringLiteral("Tax1ID")), tax1_, description(QStringLiteral("Tax2ID")), tax2_));
}

void CustomerHeaderFields::showCustomer()
{
    db::Query& h = editor_.header();
    const bool some = h.isActive() && h.currentRow() >= 0 && !h.isNull(CustomerID);
    if (some) {
        db::Statement st(h.database(),
                         "SELECT AddressLine1, AddressLine2, City, StateProv, ZipCode FROM Customer"
                         " WHERE CustomerID = :id");
        st.bind(":id", h.value(CustomerID));
        QStringList parts;
        if (st.step())
            for (int i = 0; i < 5; ++i)
                if (!st.getText(i).trimmed().isEmpty()) parts << st.getText(i).trimmed();
        txtAddress->setText(parts.join(QStringLiteral(", ")));
        txtTerms->setText(termsText(!h.isNull(QStringLiteral("COD")) && h.asBool(QStringLiteral("COD")),
                                    h.isNull(QStringLiteral("DiscPC")) ? 0.0 : h.asDouble(QStringLiteral("DiscPC")),
                                    h.value(QStringLiteral("DiscDays")), h.value(QStringLiteral("NetDays"))));
    }
    txtAddress->setVisible(some);
    txtTerms->setVisible(some);
}

}  // namespace receivables
