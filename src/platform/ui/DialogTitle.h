#pragma once
// A dialog whose caption is its only heading keeps that caption whole.

class QWidget;

namespace ui {

// Widens `dialog` where needed so that its title bar shows its caption whole beside the window
// manager's icon and buttons. Called as the dialog shows.
void keepTitleWhole(QWidget* dialog);

}  // namespace ui
