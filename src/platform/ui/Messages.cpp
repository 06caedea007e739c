/*
 * Every box here goes through ask, which fills a services::MessageRequest with the kind, the
 * caption, the buttons and the results for the default and for closing, and returns the result the
 * Prompter gives back. The public box functions differ only in those values, and the yes/no and OK
 * ones compare that result with the button that means yes. reportError chooses between silence, a
 * plain error box and a refusal box that first focuses the refusing control. It uses a static list
 * so that one control never has two refusal boxes open at once. refuseAt focuses the control and
 * throws the InputError that reportError later shows.
 */
#include "platform/ui/Messages.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QScopeGuard>
#include <QTranslator>

#include "platform/db/Dataset.h"
#include "platform/services/Prompter.h"
#include "platform/ui/QtTranslation.h"

namespace ui {

using services::MessageRequest;
using services::MsgKind;

static int ask(MsgKind kind, const QString& title, const QString& text, std::vector<services::MessageButton> buttons,
               int defaultResult, int closeResult, QWidget* parent)
{
    MessageRequest r;
    r.kind = kind;
    // An empty title falls back to the application name, so every caller passing {} gets that
    // caption.
    r.title = title.isEmpty() ? QApplication::applicationName() : title;
    r.text = text;
    r.buttons = std::move(buttons);
    r.defaultResult = defaultResult;
    r.closeResult = closeResult;
    return services::Prompter::instance().message(r, parent);
}

void showInformation(const QString& text, QWidget* parent)
{
    ask(MsgKind::Information, {}, text, {{services::mrOk, OkCaption}}, services::mrOk, services::mrOk,
        parent);
}

void showError(const QString& text, QWidget* parent, const QString& caption)
{
    ask(MsgKind::Error, caption, text, {{services::mrOk, OkCaption}}, services::mrOk, services::mrOk, parent);
}

void showWarning(const QString& text, QWidget* parent)
{
    ask(MsgKind::Warning, {}, text, {{services::mrOk, OkCaption}}, services::mrOk, services::mrOk, parent);
}

bool askYesNo(const QString& text, QWidget* parent, MsgKind kind)
{
    return ask(kind, {}, text,
               {{services::mrYes, YesCaption}, {services::mrNo, NoCaption}}, services::mrYes,
               services::mrNo, parent) == services::mrYes;
}

bool confirmOkCancel(const QString& caption, const QString& text, QWidget* parent)
{
    // Both the default and the close result are mrCancel, so only an explicit OK gives true.
    return ask(MsgKind::Warning, caption, text,
               {{services::mrOk, OkCaption}, {services::mrCancel, CancelCaption}},
               services::mrCancel, services::mrCancel, parent) == services::mrOk;
}

bool confirmDeletion(const QString& text, QWidget* parent)
{
    // OK is the default here, but closing the box still yields mrCancel and so false.
    return ask(MsgKind::Confirmation, {}, text,
               {{services::mrOk, OkCaption}, {services::mrCancel, CancelCaption}},
               services::mrOk, services::mrCancel, parent) == services::mrOk;
}

int askSaveChanges(QWidget* parent)
{
    // The raw result is returned, and closing the box counts as Cancel.
    return ask(MsgKind::Warning, {}, QStringLiteral("Simpan perubahan data?"),
               {{services::mrYes, YesCaption},
                {services::mrNo, NoCaption},
                {services::mrCancel, CancelCaption}},
               services::mrYes, services::mrCancel, parent);
}

bool installQtTranslation()
{
    // Qt has no Indonesian of its own on most systems: the program's (translations/qt_id.ts) is
    // built in and installed over Qt's qtbase_id where there is one (installed last, asked
    // first). True when the program's own is loaded.
    auto* system = new QTranslator(qApp);
    // This looks for qtbase_ followed by the locale's name in Qt's translations directory. When it
    // is not found the translator is deleted and the function goes on without it.
    if (system->load(QLocale(QLocale::Indonesian, QLocale::Indonesia), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(system);
    else
        delete system;
    auto* ours = new QTranslator(qApp);
    // When the built-in file fails to load, false is returned, but a system translator installed
    // above stays installed.
    if (!ours->load(QStringLiteral(":/translations/qt_id.qm"))) {
        delete ours;
        return false;
    }
    return QCoreApplication::installTranslator(ours);
}

void useIndonesianDates()
{
    // LC_ALL would override the dates' own setting: what it said holds for the rest through LANG.
    if (const QByteArray all = qgetenv("LC_ALL"); !all.isEmpty()) {
        qputenv("LANG", all);
        qunsetenv("LC_ALL");
    }
    qputenv("LC_TIME", "id_ID.UTF-8");
}

void reportError(const std::exception& e, QWidget* parent)
{
    // An Abort means the user has already been told, so nothing is shown.
    if (dynamic_cast<const db::Abort*>(&e)) return;
    const auto* refusal = dynamic_cast<const InputError*>(&e);
    QWidget* control = refusal ? refusal->control() : nullptr;
    // Anything that is not an InputError gets a plain error box with what(). So does an InputError
    // with no control, or whose control is gone, since the QPointer reads null then.
    if (!control) return showError(QString::fromStdString(e.what()), parent);

    // The controls whose refusal box is open now.
    static QList<QPointer<QWidget>> refusing;
    // Showing the box moves the focus, which can make the same control refuse again while its box
    // is still open; that second refusal is dropped.
    if (refusing.contains(control)) return;
    refusing.append(control);
    // The guard runs when showError returns or throws. Removing nullptr also drops entries whose
    // widget was destroyed in the meantime.
    const auto closed = qScopeGuard([control] {
        refusing.removeAll(control);
        refusing.removeAll(nullptr);
    });
    focusControl(control);
    showError(refusal->text(), parent);
}

void focusControl(QWidget* control)
{
    // A null or disabled control is left alone, and nothing is selected.
    if (!control || !control->isEnabled()) return;
    control->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->selectAll();
}

void refuseAt(QWidget* control, const QString& message)
{
    focusControl(control);
    // The focus moves before the throw, so the control already has it when the error box appears.
    throw InputError(message, control);
}

}  // namespace ui
