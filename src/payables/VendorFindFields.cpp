#include "payables/VendorFindFields.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>

#include "core/LookUpsData.h"
#include "platform/ui/Formats.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowParts.h"

namespace payables {

VendorFindFields::VendorFindFields(QLineEdit* number, QComboBox* name) : number_(number), name_(name)
{
    QObject::connect(number_, &QLineEdit::textEdited, number_, [this] { numberTyped(); });
    QObject::connect(name_, qOverload<int>(&QComboBox::activated), name_, [this](int index) {
        const db::Query& vendors = core::dmLookUps().tblVendor();
        const QVariant id = name_->itemData(index);
        for (int row = 0; row < vendors.recordCount(); ++row)
            if (vendors.record(row).value(QStringLiteral("VendorID")) == id)
                number_->setText(vendors.record(row).asString(QStringLiteral("VendorNo")));
    });
    // Delete in the names empties the choice, and the number goes with it.
    QObject::connect(name_, qOverload<int>(&QComboBox::currentIndexChanged), name_, [this](int index) {
        if (index < 0 && !typing_) number_->clear();
    });
}

void VendorFindFields::fill()
{
    ui::refillKeepingChoice(name_, core::dmLookUps().tblVendor(), QStringLiteral("VendorID"),
                            QStringLiteral("VendorName"));
}

void VendorFindFields::numberTyped()
{
    const db::Query& vendors = core::dmLookUps().tblVendor();
    const QString number = number_->text();
    for (int row = 0; row < vendors.recordCount(); ++row)
        if (vendors.record(row).asString(QStringLiteral("VendorNo")) == number) {
            ui::chooseKey(name_, int(vendors.record(row).asInt(QStringLiteral("VendorID"))));
            return;
        }
    typing_ = true;  // an unknown number keeps what was typed
    name_->setCurrentIndex(-1);
    typing_ = false;
}

int VendorFindFields::resolve()
{
    const QString number = number_->text().trimmed();
    if (!number.isEmpty() && ui::chosenKey(name_) <= 0) {
        typing_ = true;
        name_->setCurrentIndex(-1);
        typing_ = false;
        ui::refuseAt(number_, QStringLiteral("No. Supplier '") + number + QStringLiteral("'") +
                                  QStringLiteral(" tidak ditemukan"));
    }
    return ui::chosenKey(name_);
}

QString VendorFindFields::name() const { return name_->currentText(); }

VendorDocumentFind::VendorDocumentFind(VendorDocumentFindSetup setup, QWidget* parent)
    : ui::FindDialog(parent), setup_(std::move(setup))
{
    setObjectName(setup_.objectName);
    setWindowTitle(setup_.title);
    vendorEdit_ = ui::named(new QLineEdit(choices), setup_.vendorEdit);
    if (setup_.vendorMaxLength > 0) vendorEdit_->setMaxLength(setup_.vendorMaxLength);
    vendorCombo_ = ui::named(new QComboBox(choices), "cboVendor");
    numberEdit_ = ui::named(new QLineEdit(choices), setup_.numberEdit);
    numberEdit_->setMaxLength(setup_.numberMaxLength);
    auto* vendor = new QHBoxLayout;
    vendor->addWidget(vendorEdit_);
    vendor->addWidget(vendorCombo_, 1);
    auto* form = new QFormLayout(choices);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("Supplier:"), vendor);
    form->addRow(setup_.numberCaption, numberEdit_);
    vendorFields_ = std::make_unique<VendorFindFields>(vendorEdit_, vendorCombo_);
    resize(340, 120);
}

VendorDocumentFind::~VendorDocumentFind() = default;

void VendorDocumentFind::showEvent(QShowEvent* event)
{
    ui::reportFailures(this, [&] { vendorFields_->fill(); });
    ui::FindDialog::showEvent(event);
}

void VendorDocumentFind::find()
{
    const int vendor = vendorFields_->resolve();
    const QString vendorName = vendorFields_->name();
    const QString number = numberEdit_->text();
    const QString missed = setup_.document + QStringLiteral(" '") + number + QStringLiteral("' tidak ditemukan");
    if (!number.isEmpty() && vendor > 0)
        locate(QStringLiteral("VendorID;") + setup_.numberField, {vendor, number}, numberEdit_,
               missed + QStringLiteral(" untuk '") + vendorName + QStringLiteral("'"));
    else if (!number.isEmpty())
        locate(setup_.numberField, {number}, numberEdit_, missed);
    else if (vendor > 0)
        locate(QStringLiteral("VendorID"), {vendor}, vendorEdit_, setup_.noneForVendor + vendorName + QStringLiteral("'"));
}

}  // namespace payables
