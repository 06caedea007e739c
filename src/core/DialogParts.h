#pragma once
// Small parts the company dialogs are built from.

#include <QString>

#include <initializer_list>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace core {

// A push button with its object name and caption.
QPushButton* namedButton(QWidget* parent, const char* name, const QString& caption);
// The buttons side by side at the right edge.
QHBoxLayout* buttonRow(std::initializer_list<QWidget*> buttons);

}  // namespace core
