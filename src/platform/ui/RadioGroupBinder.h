#pragma once
// A group of radio buttons on one field: each button stands for an integer value, the button
// of the stored value is checked (none for any other value), and clicking a button stores
// its value.

#include <QVariant>

#include <utility>
#include <vector>

#include "platform/ui/Binders.h"

class QButtonGroup;
class QRadioButton;

namespace ui {

class RadioGroupBinder : public FieldBinder {
    Q_OBJECT
public:
    // `group` holds the buttons (it is the binder's widget and focus target).
    RadioGroupBinder(QWidget* group, db::Dataset& ds, const QString& field,
                     std::vector<std::pair<QRadioButton*, QVariant>> buttons);

protected:
    void showValue() override;

private:
    std::vector<std::pair<QRadioButton*, QVariant>> buttons_;
};

}  // namespace ui
