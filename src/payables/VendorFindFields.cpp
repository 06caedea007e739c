#include "payables/VendorFindFields.h"

#include <QComboBox>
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
    name_->setCurrentIndex(-1);
}

int VendorFindFields::resolve()
{
    const QString number = number_->text().trimmed();
    if (!number.isEmpty() && ui::chosenKey(name_) <= 0) {
        name_->setCurrentIndex(-1);
        ui::refuseAt(number_, QStringLiteral("No. Supplier '") + number + QStringLiteral("'") +
                                  QStringLiteral(" tidak ditemukan"));
    }
    return ui::chosenKey(name_);
}

QString VendorFindFields::name() const { return name_->currentText(); }

}  // namespace payables
