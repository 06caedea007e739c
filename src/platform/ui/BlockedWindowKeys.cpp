/*
 * Takes key presses away from Qt on X11 while a modal dialog waits for the keyboard focus, and
 * hands each one to a callback as a TypedKey. The constructor builds a Filter only when Qt runs on
 * X11 with a display and an event dispatcher. The Filter installs itself as a native event filter
 * for its whole life and removes itself when destroyed. Focus events on the dialog's window set
 * focused_, mapping notices refresh Xlib's keyboard table, and every key event is swallowed except
 * one on the dialog's window once it holds the focus; presses are first translated through Xlib.
 */
#include "platform/ui/BlockedWindowKeys.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWindow>

// The X headers come last: their macros (KeyPress, None, Bool, …) would clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

namespace ui {

namespace {

// The Qt key of an X key symbol that types no text (0 for a modifier or an unknown key).
int actingKey(KeySym sym)
{
    // F1 to F12 are consecutive both as key symbols and as Qt keys, so the offset carries over:
    // XK_F5 is XK_F1 + 4 and becomes Qt::Key_F1 + 4, Qt::Key_F5.
    if (sym >= XK_F1 && sym <= XK_F12) return Qt::Key_F1 + int(sym - XK_F1);
    switch (sym) {
        case XK_Return: return Qt::Key_Return;
        case XK_KP_Enter: return Qt::Key_Enter;
        case XK_Tab: return Qt::Key_Tab;
        // Shift+Tab arrives from X as XK_ISO_Left_Tab.
        case XK_ISO_Left_Tab: return Qt::Key_Backtab;
        case XK_BackSpace: return Qt::Key_Backspace;
        case XK_Escape: return Qt::Key_Escape;
        case XK_Delete: case XK_KP_Delete: return Qt::Key_Delete;
        case XK_Insert: case XK_KP_Insert: return Qt::Key_Insert;
        case XK_Home: case XK_KP_Home: return Qt::Key_Home;
        case XK_End: case XK_KP_End: return Qt::Key_End;
        case XK_Left: case XK_KP_Left: return Qt::Key_Left;
        case XK_Right: case XK_KP_Right: return Qt::Key_Right;
        case XK_Up: case XK_KP_Up: return Qt::Key_Up;
        case XK_Down: case XK_KP_Down: return Qt::Key_Down;
        case XK_Prior: case XK_KP_Prior: return Qt::Key_PageUp;
        case XK_Next: case XK_KP_Next: return Qt::Key_PageDown;
        // Letters, digits, punctuation and modifiers land here; translate then falls back to the
        // text XLookupString gives.
        default: return 0;
    }
}

}  // namespace

class BlockedWindowKeys::Filter : public QAbstractNativeEventFilter {
public:
    Filter(QWidget* dialog, std::function<void(const TypedKey&)> take, Display* display)
        : dialog_(dialog), take_(std::move(take)), display_(display)
    {
        // The filter sees events from the moment it is built; the outer constructor only builds it
        // when a dispatcher exists.
        QAbstractEventDispatcher::instance()->installNativeEventFilter(this);
    }
    ~Filter() override
    {
        // At application shutdown the dispatcher may already be gone, so removal is skipped then.
        if (auto* dispatcher = QAbstractEventDispatcher::instance()) dispatcher->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        // Once the dialog is deleted the QPointer reads null and every event passes through to Qt
        // untouched.
        if (type != "xcb_generic_event_t" || !dialog_) return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The high bit of response_type marks an event sent by another client; masking it off
        // treats such events like real ones.
        switch (event->response_type & 0x7f) {
            case XCB_FOCUS_IN:
            case XCB_FOCUS_OUT: {
                // As Qt reads them: a focus event sent only because the pointer is over the window
                // moves nothing.
                const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
                // focused_ becomes true on a FocusIn to the dialog's window and false on a
                // FocusOut from it; focus events for other windows are ignored.
                if (focus->event == dialogWindow() && focus->detail != XCB_NOTIFY_DETAIL_POINTER)
                    focused_ = (event->response_type & 0x7f) == XCB_FOCUS_IN;
                return false;
            }
            case XCB_KEY_PRESS:
            case XCB_KEY_RELEASE: {
                const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
                // Only this case lets a key reach Qt: the dialog holds the focus and the key is
                // addressed to it.
                if (focused_ && key->event == dialogWindow()) return false;
                // Releases are swallowed as well, so Qt never sees a release without its press.
                if ((event->response_type & 0x7f) == XCB_KEY_PRESS) translate(*key);
                return true;   // a release of a taken key goes nowhere
            }
            case XCB_MAPPING_NOTIFY: {
                // A key given another symbol (tools that type text do that): the translation
                // below reads the new one.
                const auto* mapping = reinterpret_cast<const xcb_mapping_notify_event_t*>(event);
                // Xlib keeps its own keymap cache apart from the xcb stream, and
                // XRefreshKeyboardMapping takes an Xlib event, so the xcb fields are copied into
                // one; the notice still goes on to Qt.
                XMappingEvent x{};
                x.type = 34;   // MappingNotify, a macro of the X headers
                x.display = display_;
                x.request = mapping->request;
                x.first_keycode = mapping->first_keycode;
                x.count = mapping->count;
                XRefreshKeyboardMapping(&x);
                return false;
            }
            default: return false;
        }
    }

private:
    xcb_window_t dialogWindow() const
    {
        const QWindow* window = dialog_->windowHandle();
        // Checking handle() first keeps winId() from creating a native window from inside the
        // filter; 0 (X's None) is returned until the dialog has one.
        return window && window->handle() ? xcb_window_t(window->winId()) : 0;
    }

    void translate(const xcb_key_press_event_t& key)
    {
        // An Xlib key event is built from the xcb one so that XLookupString can apply the current
        // keymap and the modifier state.
        XKeyEvent x{};
        x.type = 2;   // KeyPress, a macro of the X headers
        x.display = display_;
        x.window = key.event;
        x.root = key.root;
        x.subwindow = key.child;
        x.time = key.time;
        x.x = key.event_x;
        x.y = key.event_y;
        x.x_root = key.root_x;
        x.y_root = key.root_y;
        x.state = key.state;
        x.keycode = key.detail;
        x.same_screen = key.same_screen;
        char buffer[16];
        KeySym sym = 0;
        // length is the number of bytes written to buffer, 0 when the key types nothing.
        const int length = XLookupString(&x, buffer, int(sizeof buffer), &sym, nullptr);

        Qt::KeyboardModifiers modifiers;
        if (key.state & ShiftMask) modifiers |= Qt::ShiftModifier;
        if (key.state & ControlMask) modifiers |= Qt::ControlModifier;
        if (key.state & Mod1Mask) modifiers |= Qt::AltModifier;
        // Keypad key symbols also carry Qt's keypad modifier.
        if (sym >= XK_KP_Space && sym <= XK_KP_9) modifiers |= Qt::KeypadModifier;

        // For "a" without modifiers actingKey gives 0, the text is "a" and the key becomes 'A',
        // Qt::Key_A.
        TypedKey typed{actingKey(sym), modifiers, {}};
        if (typed.key == 0) {
            typed.text = QString::fromLatin1(buffer, length);
            // A modifier alone gives neither an acting key nor text and is dropped.
            if (typed.text.isEmpty()) return;   // a modifier on its own
            // Qt's key codes for letters are the upper case code points, hence the toUpper.
            typed.key = typed.text.at(0).toUpper().unicode();
        } else if (typed.key == Qt::Key_Return || typed.key == Qt::Key_Enter || typed.key == Qt::Key_Tab ||
                   typed.key == Qt::Key_Backspace || typed.key == Qt::Key_Escape) {
            // These five keys also pass on the control character XLookupString gives them; the
            // other acting keys get no text.
            typed.text = QString::fromLatin1(buffer, length);
        }
        take_(typed);
    }

    QPointer<QWidget> dialog_;
    std::function<void(const TypedKey&)> take_;
    Display* display_;
    // Starts false: until the dialog's FocusIn arrives, every key is taken.
    bool focused_ = false;
};

BlockedWindowKeys::BlockedWindowKeys(QWidget* dialog, std::function<void(const TypedKey&)> take)
{
    // nativeInterface gives null when Qt does not run on X11; filter_ then stays empty and the
    // object does nothing.
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 && x11->display() && QAbstractEventDispatcher::instance())
        filter_ = std::make_unique<Filter>(dialog, std::move(take), x11->display());
}

BlockedWindowKeys::~BlockedWindowKeys() = default;

}  // namespace ui
