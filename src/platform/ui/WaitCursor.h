#pragma once
// The hourglass while a window works; the cursor comes back however the work ends. Without a
// window system (a command-line run) it does nothing.

#include <QApplication>

namespace ui {

class WaitCursor {
public:
    WaitCursor() : on_(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr)
    {
        if (on_) QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor() { release(); }
    // Gives the cursor back before the end of the scope (before a message box, say).
    void release()
    {
        if (on_) QApplication::restoreOverrideCursor();
        on_ = false;
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool on_;
};

}  // namespace ui
