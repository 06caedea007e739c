/*
 * Holds the application's message-box helpers, its Enter-as-Tab keyboard handling and its log
 * writing. Every dialog helper goes through MessageDlgEx(), which builds the button list from the
 * captions it is given and sends it to the Prompter. InstallEnterAsTab() attaches a filter that
 * turns a plain Enter into a Tab sent to the window. LogProgramErrors() routes diagnostic lines
 * into the application log folder through WriteAppLog().
 */
#include "core/FelqUtils.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include "platform/db/Diagnostics.h"
#include "platform/services/AppPaths.h"
#include "platform/services/ErrorLog.h"
#include "platform/ui/Messages.h"

namespace core {

using services::MsgKind;

int MessageDlgEx(const QString& message, const QString& title, MsgKind kind, const QString& yesCaption,
                 const QString& noCaption, const QString& cancelCaption, const QString& retryCaption)
{
    services::MessageRequest r;
    r.kind = kind;
    r.title = title;
    r.text = message;
    // Buttons always appear in the order Yes, No, Cancel, Retry, and an empty caption leaves its
    // button out. The default is Yes when present, otherwise Retry, otherwise none is set.
    const std::pair<int, QString> order[] = {{services::mrYes, yesCaption},
                                             {services::mrNo, noCaption},
                                             {services::mrCancel, cancelCaption},
                                             {services::mrRetry, retryCaption}};
    for (const auto& [result, caption] : order)
        if (!caption.isEmpty()) r.buttons.push_back({result, caption});
    if (!yesCaption.isEmpty())
        r.defaultResult = services::mrYes;
    else if (!retryCaption.isEmpty())
        r.defaultResult = services::mrRetry;
    // Closing the box returns mrCancel even when it has no Cancel button.
    r.closeResult = services::mrCancel;
    return services::Prompter::instance().message(r);
}

static QString yesCaption(bool indonesian) { return indonesian ? ui::YesCaption : QStringLiteral("&Yes"); }

// The three one-button boxes: a single Yes button that acts as OK.
static void oneButtonBox(const QString& message, MsgKind kind, const QString& title, bool indonesian)
{
    MessageDlgEx(message, title, kind, yesCaption(indonesian), {}, {}, {});
}

bool ConfirmDlg(const QString& message, bool indonesian)
{
    // Closing the box gives mrCancel rather than mrYes, so it counts as false, the same as No.
    return MessageDlgEx(message, indonesian ? QStringLiteral("Konfirmasi") : QStringLiteral("Confirmation"),
                        MsgKind::Confirmation, yesCaption(indonesian),
                        indonesian ? ui::NoCaption : QStringLiteral("&No"), {}, {}) == services::mrYes;
}

void InfoDlg(const QString& message, bool indonesian)
{
    oneButtonBox(message, MsgKind::Information, indonesian ? QStringLiteral("Informasi") : QStringLiteral("Information"),
                 indonesian);
}

void ErrorDlg(const QString& message, bool indonesian)
{
    oneButtonBox(message, MsgKind::Error, indonesian ? QStringLiteral("Kesalahan") : QStringLiteral("Error"), indonesian);
}

void WarningDlg(const QString& message, bool indonesian)
{
    oneButtonBox(message, MsgKind::Warning, indonesian ? QStringLiteral("Perhatian") : QStringLiteral("Warning"),
                 indonesian);
}

void ShowUnknownUser(bool indonesian)
{
    ErrorDlg(indonesian ? QStringLiteral("User tidak dikenal - Akses ditolak.")
                        : QStringLiteral("Unrecognized user - Access denied."),
             indonesian);
}

void ShowUpdateFailed(bool indonesian)
{
    ErrorDlg(indonesian ? QStringLiteral("Proses penggantian data gagal.") : QStringLiteral("Update data process failure."),
             indonesian);
}

void ShowUpdateSucceeded(bool indonesian)
{
    InfoDlg(indonesian ? QStringLiteral("Proses penggantian data sukses.") : QStringLiteral("Update data process success."),
            indonesian);
}

// The keys Return, keypad Enter and the value 13 all count as Enter.
static bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter || key == 13; }

void EnterAsTab(int key, QWidget* form)
{
    if (!isEnter(key) || !form) return;
    // A Tab sent to the window moves its focus to the next control in tab order.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    // The Tab is sent to the top-level window rather than the focused widget, so the window moves
    // focus to the next control in tab order.
    QCoreApplication::sendEvent(form->window(), &tab);
}

namespace {

class EnterAsTabFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is masked off so that keypad Enter still counts; any other modifier,
        // such as Shift+Enter, passes through unchanged.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || mods != Qt::NoModifier || !isEnter(key->key())) return false;
        EnterAsTab(key->key(), widget->window());
        // Returning true consumes the Enter, so the widget never receives it.
        return true;
    }
};

bool keepsOwnEnter(const QWidget* w)
{
    // These widgets keep their own Enter: buttons press, text edits insert a line break, and item
    // views edit or activate.
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractItemView*>(w);
}

}  // namespace

void InstallEnterAsTab(QWidget* target)
{
    // The filter is parented to the target, so it is deleted along with it.
    auto* filter = new EnterAsTabFilter(target);
    if (!target->isWindow()) {
        target->installEventFilter(filter);
        return;
    }
    // On a window, the filter goes only on the focusable children that exist at this moment;
    // nested windows and widgets that keep their own Enter are left out.
    for (QWidget* w : target->findChildren<QWidget*>())
        if (!w->isWindow() && (w->focusPolicy() & Qt::TabFocus) && !keepsOwnEnter(w)) w->installEventFilter(filter);
}

void WriteAppLog(const QString& prefix, const QString& text)
{
    const QString folder = services::AppPaths::logFolder();
    QDir().mkpath(folder);   // a folder that cannot be made shows up as a file that cannot be opened
    services::ErrorLog::writeLogFile(true, folder, 1024, 3, prefix, text, true);
}

void LogProgramErrors()
{
    // Each diagnostic line goes to a log file with the prefix "AppExceptions".
    diag::setLogWriter([](const QString& line) { WriteAppLog(QStringLiteral("AppExceptions"), line); });
}

}  // namespace core
