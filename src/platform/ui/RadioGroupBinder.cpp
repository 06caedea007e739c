#include "platform/ui/RadioGroupBinder.h"

#include <QRadioButton>

namespace ui {

RadioGroupBinder::RadioGroupBinder(QWidget* group, db::Dataset& ds, const QString& field,
                                   std::vector<std::pair<QRadioButton*, QVariant>> buttons)
    : FieldBinder(ds, field, group), buttons_(std::move(buttons))
{
    for (const auto& [button, value] : buttons_) {
        // Buttons of one field are exclusive by the field, not by Qt's auto-exclusivity, so
        // that a value no button stands for can show none checked.
        button->setAutoExclusive(false);
        connect(button, &QAbstractButton::clicked, this, [this, value = value] {
            store(value);
            showValue();
        });
    }
    showValue();
}

void RadioGroupBinder::showValue()
{
    if (changing_) return;
    const db::Field* f = field();
    const QVariant stored = f ? ds_->value(field_) : QVariant();
    for (const auto& [button, value] : buttons_) {
        button->setChecked(!stored.isNull() && stored.toLongLong() == value.toLongLong());
        button->setEnabled(f != nullptr && canEdit());
    }
}

}  // namespace ui
