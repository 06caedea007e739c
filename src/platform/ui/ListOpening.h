#pragma once
// What the buttons of editors that open a master list do once the list is found or created and
// re-read: position it on the caller's row and bring it to the front.

#include <QVariant>

namespace ui {

class ListWindow;

// Moves to the row whose key field holds `key` (the first row when it is not listed; no move
// without a key), restores a minimised window, runs the show step of a window that is visible
// already, and shows, raises and activates it.
void showListAt(ListWindow& list, const QVariant& key);

}  // namespace ui
