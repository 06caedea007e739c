#pragma once
// Keys the X server sends to a window that a modal dialog blocks. When a dialog shows, the
// window manager moves the keyboard focus to it a moment later; the keys typed meanwhile (a
// barcode scanner types a key a millisecond) still go to the window below, and Qt drops every
// key of a blocked window. While a BlockedWindowKeys lives, each key the server sends to any
// window but `dialog` before `dialog` has the keyboard focus is taken out of Qt's way and
// handed to `take` as typed, in the server's order; once `dialog` has the focus its keys go
// their usual way. On a platform other than X11 it does nothing.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace ui {

struct TypedKey {
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

class BlockedWindowKeys {
public:
    BlockedWindowKeys(QWidget* dialog, std::function<void(const TypedKey&)> take);
    ~BlockedWindowKeys();
    BlockedWindowKeys(const BlockedWindowKeys&) = delete;
    BlockedWindowKeys& operator=(const BlockedWindowKeys&) = delete;

private:
    class Filter;
    std::unique_ptr<Filter> filter_;
};

}  // namespace ui
