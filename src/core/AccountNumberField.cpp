/*
 * Binds an account number edit, a lookup box and a chart button to one field of the editor's
 * header dataset. As a listener of the dataset, it rewrites the edit from the stored account id on
 * a reset, a move, a state change or a change of its own field. Typed text turns into an id only
 * when the edit is left or before a save, by an exact match on GLAccount in the data module's
 * account list. A validator on the field checks every id stored by any control against that list
 * and against rows marked deleted in the database.
 */
#include "core/AccountNumberField.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "core/LookUpsData.h"
#include "core/ModuleLinks.h"
#include "platform/ui/Binders.h"
#include "platform/ui/Formats.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RecordEditor.h"
#include "platform/ui/WindowParts.h"

namespace core {

namespace {

db::Query& accounts() { return dmLookUps().tblGLAccnt(); }

QString unknownNumber(const QString& number)
{
    return "Kode akun '" + number + "'" + " tidak ditemukan..." + "\r" +
           "Masukkan nomer akun yang berbeda atau tekan Esc untuk membatalkan.";
}

}  // namespace

void shapeAccountBoxes(QLineEdit* number, QComboBox* lookup, ui::ComboBinder* binder)
{
    // The number box is sized to at least four digits.
    ui::fitTextWidth(number, QStringLiteral("0000"));
    if (binder) binder->addListColumn(QStringLiteral("GLAccount"));
    lookup->view()->setMinimumWidth(270);
}

AccountNumberField::AccountNumberField(ui::RecordEditor& editor, const QString& field, const QString& name,
                                       QWidget* parent)
    : QObject(parent), editor_(editor), header_(&editor.header()), field_(field)
{
    db::Query& list = accounts();
    edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("ed") + name);
    edit->setMaxLength(10);
    edit->installEventFilter(this);
    // Typing a number is a change of the record, as typing into a bound edit is: a save
    // before the edit is left still sees it.
    connect(edit, &QLineEdit::textEdited, this, [this] {
        // The flag keeps showNumber(), which runs on the state change that edit() causes, from
        // overwriting the text just typed. On failure the flag is cleared first, so the edit goes
        // back to the stored number.
        if (!header_ || !header_->isActive() || header_->isEditing()) return;
        startingEdit_ = true;
        try {
            header_->edit();
        } catch (const std::exception& e) {
            startingEdit_ = false;
            showNumber();
            ui::reportError(e, &editor_);
        }
        startingEdit_ = false;
    });
    connect(edit, &QLineEdit::editingFinished, this, [this] {
        // Leaving the edit toward Cancel does no lookup, so an unknown number cannot block the
        // cancel.
        if (editor_.cancelHasFocus()) return;
        ui::reportFailures(&editor_, [this] { numberEntered(); });
    });
    lookup = new QComboBox(parent);
    lookup->setObjectName(QStringLiteral("cbo") + name);
    shapeAccountBoxes(edit, lookup,
                      editor.bindCombo(lookup, field, list, QStringLiteral("GLAccountID"), QStringLiteral("AccountName30")));
    button = new QPushButton(QStringLiteral("..."), parent);
    button->setObjectName(QStringLiteral("btn") + name);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this] { openListAt(&editor_, header_, field_, openChart); });
    editor.setFieldControl(field, edit);

    // Whatever sets the account (edit, lookup box, picker), it must be a live account.
    header_->declareField(field).onValidate += [db = &header_->database()](db::Field&, const QVariant& id) {
        // A null or 0 means no account and is always accepted.
        if (id.isNull() || id.toLongLong() == 0) return;
        if (accounts().findRow(QStringLiteral("GLAccountID"), {id}) < 0)
            throw ui::InputError(QStringLiteral("Kode akun tidak ditemukan."));
        // The lookup list can still hold a row the database has marked deleted; this query finds
        // such a row and names it in the refusal.
        auto st = db->prepare("SELECT GLAccount, AccountName FROM GLAccnt WHERE GLAccountID = :id AND DeletedAt IS NOT NULL");
        st.bind(":id", id);
        if (st.step())
            throw ui::InputError(QStringLiteral("Akun '%1: %2' telah dihapus dan tidak dapat dipilih.")
                                     .arg(st.getText(0), st.getText(1)));
    };
    // Removed again in the destructor, but only while the dataset is alive, since
    // datasetDestroyed() clears header_.
    header_->addListener(this);
    showNumber();
}

AccountNumberField::~AccountNumberField()
{
    if (header_) header_->removeListener(this);
}

QString AccountNumberField::storedNumber() const
{
    // Empty when no record is shown, that is when there is no current row and no edit under way.
    if (!header_ || !header_->isActive() || (header_->currentRow() < 0 && !header_->isEditing())) return {};
    const QVariant id = header_->value(field_);
    if (id.isNull()) return {};
    return accounts().lookup(QStringLiteral("GLAccountID"), id, QStringLiteral("GLAccount")).toString();
}

void AccountNumberField::showNumber()
{
    if (!startingEdit_) edit->setText(storedNumber());
}

void AccountNumberField::recordChanged(db::Dataset&, const db::Field* f)
{
    // A null field means the whole record changed.
    if (!f || f->name().compare(field_, Qt::CaseInsensitive) == 0) showNumber();
}

void AccountNumberField::store(const QVariant& accountId)
{
    if (!header_ || !header_->isActive()) return;
    // The record is put into edit first, so a store from the picker or a typed number works from
    // browse state.
    if (!header_->isEditing()) header_->edit();
    header_->setValue(field_, accountId);
}

void AccountNumberField::numberEntered()
{
    const QString text = edit->text().trimmed();
    // Leaving the edit with unchanged text does nothing; empty text clears the account.
    if (text == storedNumber()) return;
    if (text.isEmpty()) return store(QVariant());
    const int row = accounts().findRow(QStringLiteral("GLAccount"), {text});
    if (row < 0) {
        // The focus is given back after the current event is done, so the focus move in progress
        // cannot override it.
        QTimer::singleShot(0, edit, [e = edit] { e->setFocus(); });
        throw ui::InputError(unknownNumber(text), edit);
    }
    store(accounts().record(row).value(QStringLiteral("GLAccountID")));
}

void AccountNumberField::checkBeforeSave()
{
    if (!header_ || !header_->isActive()) return;
    // A number still pending in the edit is handed over first and can throw InputError.
    if (edit->text().trimmed() != storedNumber()) numberEntered();
    const QVariant id = header_->value(field_);
    if (id.isNull() || id.toLongLong() == 0) return;
    auto st = header_->database().prepare("SELECT GLAccount, DeletedAt IS NULL FROM GLAccnt WHERE GLAccountID = :id");
    st.bind(":id", id);
    const bool found = st.step();
    if (found && st.getBool(1)) return;
    // A row that exists but is deleted shows its number; an id with no row shows the id itself.
    throw ui::InputError(unknownNumber(found ? st.getText(0) : id.toString()), edit);
}

void AccountNumberField::pickAccount()
{
    if (!pick || !header_ || !header_->isActive()) return;
    // A field with no account is passed as 0, because a null converts to 0.
    const std::optional<int> chosen = pick(edit, int(header_->value(field_).toLongLong()));
    if (chosen) ui::reportFailures(&editor_, [&] { store(*chosen); });
}

bool AccountNumberField::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            showNumber();
            edit->selectAll();
            return true;
        }
        // Without a picker, F4 and a double click fall through to the default handling.
        if (key == Qt::Key_F4 && pick) {
            pickAccount();
            return true;
        }
    }
    if (watched == edit && event->type() == QEvent::MouseButtonDblClick && pick) {
        pickAccount();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace core
