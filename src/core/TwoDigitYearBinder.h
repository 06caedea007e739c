#pragma once
// A year kept whole and edited as its last two digits ("2024" is shown whole and edited as
// "24"): an empty entry clears it, 0 to 49 become 2000 to 2049, 50 to 99 become 1950 to
// 1999, and any other number is refused with the window's own message.

#include "platform/ui/Binders.h"

namespace core {

class TwoDigitYearBinder : public ui::LineEditBinder {
    Q_OBJECT
public:
    TwoDigitYearBinder(QLineEdit* edit, db::Dataset& ds, const QString& field, QString outOfRange);

protected:
    void showValue() override;
    void writeValue() override;

private:
    QString outOfRange_;
};

}  // namespace core
