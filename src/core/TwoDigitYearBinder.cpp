/*
 * Binds a whole-year dataset field to a line edit. The edit shows only the last two digits while
 * it has focus and can be edited, and the whole year otherwise.
 */
#include "core/TwoDigitYearBinder.h"

#include <QLineEdit>

#include "core/CompanySettings.h"

namespace core {

TwoDigitYearBinder::TwoDigitYearBinder(QLineEdit* edit, db::Dataset& ds, const QString& field, QString outOfRange)
    : LineEditBinder(edit, ds, field), outOfRange_(std::move(outOfRange))
{
    showValue();
}

void TwoDigitYearBinder::showValue()
{
    // Redisplay is skipped while the binder itself is changing the value.
    if (changing_) return;
    dirty_ = false;
    const db::Field* f = field();
    if (!f) {
        edit_->clear();
        edit_->setReadOnly(true);
        return;
    }
    const bool editable = canEdit();
    const QVariant v = ds_->value(field_);
    const QString year = v.isNull() ? QString() : QString::number(db::variantToInt(v));
    edit_->setInputMask(QString());
    // "2024" becomes "24" for editing.
    edit_->setText(editable && edit_->hasFocus() ? year.mid(2, 2) : year);
    edit_->setReadOnly(!editable);
}

void TwoDigitYearBinder::writeValue()
{
    // Nothing is written unless the text changed and the dataset is in edit mode.
    if (!dirty_ || !ds_ || !ds_->isEditing()) return;
    const db::Field* f = field();
    if (!f) return;
    ds_->setValue(field_, yearFromTwoDigits(edit_->text(), outOfRange_, f->displayLabel()));
    dirty_ = false;
}

}  // namespace core
