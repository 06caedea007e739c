#pragma once
// Small parts the company dialogs are built from.

#include <QString>

class QPushButton;
class QWidget;

namespace core {

// A push button with its object name and caption.
QPushButton* namedButton(QWidget* parent, const char* name, const QString& caption);

}  // namespace core
