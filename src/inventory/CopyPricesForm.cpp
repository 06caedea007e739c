/*
 * Builds the "Copy Harga" dialog over a PriceCopy whose fields hold the choices. The four combos
 * are copied into it only when "Copy" is pressed, while the percent and decimals are written into
 * it as each edit is left. An event filter on the combos and edits drives that leaving, clears a
 * combo on Delete, and skips the checks while "Batal" resets. Each non-spontaneous show refills
 * the combos from the lookups, keeps the choices, and remembers the values "Batal" restores.
 * "Copy" waits while a price editor is visible, checks through PriceCopy::refusal, asks, runs with
 * progress and closes.
 */
#include "inventory/CopyPricesForm.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cmath>

#include "core/LookUpsData.h"
#include "platform/ui/Formats.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"

namespace {

QComboBox* namedCombo(QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    return combo;
}

// A combo with no selection gives 0; otherwise the id stored as the entry's item data, so an id of
// 0 and nothing chosen read alike.
int comboId(const QComboBox* combo) { return combo->currentIndex() < 0 ? 0 : combo->currentData().toInt(); }

// Id 0 clears the combo, and so does an id not in the list, since findData then returns -1.
void setComboId(QComboBox* combo, int id) { combo->setCurrentIndex(id == 0 ? -1 : combo->findData(id)); }

// Typed number text: empty counts as 0; text that is no number is refused at the edit.
double typedNumber(QLineEdit* edit, const QString& what)
{
    const QString text = edit->text().trimmed();
    if (text.isEmpty()) return 0;
    const std::optional<double> value = ui::parseNumber(text);
    // refuseAt throws, which the exit methods rely on, so *value below is only read when the text
    // parsed.
    if (!value)
        ui::refuseAt(edit,
                     QStringLiteral("'") + text + QStringLiteral("' bukan ") + what + QStringLiteral(" yang sah."));
    return *value;
}

}  // namespace

// copy_ is bound to the database before any widget exists. The constructor then builds, lays out
// and orders the widgets and fills the combos.
TfrmCopyPrices::TfrmCopyPrices(db::Database& db, QWidget* parent) : QDialog(parent), copy_(db)
{
    setObjectName(QStringLiteral("frmCopyPrices"));
    setWindowTitle(QStringLiteral("Copy Harga"));

    cboItem = namedCombo(this, "cboItem");
    cboItemType = namedCombo(this, "cboItemType");
    auto* lists = new QGroupBox(QStringLiteral("Daftar Harga"), this);
    lists->setObjectName(QStringLiteral("groupPriceList"));
    cboPriceListFrom = namedCombo(lists, "cboPriceListFrom");
    cboPriceListTo = namedCombo(lists, "cboPriceListTo");
    editChange = new QLineEdit(this);
    editChange->setObjectName(QStringLiteral("editChange"));
    editDecimalPlaces = new QLineEdit(this);
    editDecimalPlaces->setObjectName(QStringLiteral("editDecimalPlaces"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);

    auto* listForm = new QFormLayout(lists);
    listForm->addRow(QStringLiteral("Dari:"), cboPriceListFrom);
    listForm->addRow(QStringLiteral("Ke:"), cboPriceListTo);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Item:"), cboItem);
    form->addRow(QStringLiteral("Tipe Item:"), cboItemType);
    auto* numbers = new QFormLayout;
    numbers->addRow(QStringLiteral("Ubah %:"), editChange);
    numbers->addRow(QStringLiteral("Belakang koma:"), editDecimalPlaces);

    const ui::ButtonRow row = ui::okCancelRow(this, QStringLiteral("Copy"));
    btnOK = row.ok;
    btnCancel = row.cancel;
    connect(btnOK, &QPushButton::clicked, this, &TfrmCopyPrices::btnOKClick);  // "Batal" rejects: btnCancelClick

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(lists);
    layout->addLayout(numbers);
    layout->addWidget(ProgressBar1);
    layout->addLayout(row.layout);

    setTabOrder(cboItem, cboItemType);
    setTabOrder(cboItemType, cboPriceListFrom);
    setTabOrder(cboPriceListFrom, cboPriceListTo);
    setTabOrder(cboPriceListTo, editChange);
    setTabOrder(editChange, editDecimalPlaces);
    setTabOrder(editDecimalPlaces, btnOK);
    setTabOrder(btnOK, btnCancel);

    // An item and a type exclude each other.
    connect(cboItem, &QComboBox::activated, this, [this] { cboItemType->setCurrentIndex(-1); });
    // Only a user's choice fires activated, so picking one combo empties the other. Values set
    // through setProperties are not cleared this way, and both may then be nonzero.
    connect(cboItemType, &QComboBox::activated, this, [this] { cboItem->setCurrentIndex(-1); });
    // The filter gives each combo Delete-to-clear, and each edit select-on-focus plus its exit
    // check on leaving.
    for (QComboBox* combo : {cboItem, cboItemType, cboPriceListFrom, cboPriceListTo}) combo->installEventFilter(this);
    for (QLineEdit* edit : {editChange, editDecimalPlaces}) edit->installEventFilter(this);

    // A failure while filling is reported to the user instead of escaping the constructor.
    ui::reportFailures(this, [&] { fillCombos(); });
    resize(340, 260);
}

int TfrmCopyPrices::PriceListIDFrom() const { return comboId(cboPriceListFrom); }
void TfrmCopyPrices::setPriceListIDFrom(int id) { setComboId(cboPriceListFrom, id); }
int TfrmCopyPrices::PriceListIDTo() const { return comboId(cboPriceListTo); }
void TfrmCopyPrices::setPriceListIDTo(int id) { setComboId(cboPriceListTo, id); }
int TfrmCopyPrices::ItemID() const { return comboId(cboItem); }
void TfrmCopyPrices::setItemID(int id) { setComboId(cboItem, id); }
int TfrmCopyPrices::ItemTypeID() const { return comboId(cboItemType); }
void TfrmCopyPrices::setItemTypeID(int id) { setComboId(cboItemType, id); }

void TfrmCopyPrices::fillCombos()
{
    // Refilling resets the selections, so the chosen ids are saved first and put back afterwards;
    // an id no longer listed comes back empty.
    const QVariantList chosen = properties();
    auto& lookups = core::dmLookUps();
    ui::fillCombo(cboItem, lookups.tblItem(), QStringLiteral("ItemID"), QStringLiteral("ItemDescription"));
    ui::fillCombo(cboItemType, lookups.tblItemType(), QStringLiteral("ItemTypeID"), QStringLiteral("TypeName"));
    for (QComboBox* combo : {cboPriceListFrom, cboPriceListTo})
        ui::fillCombo(combo, lookups.tblPriceLst(), QStringLiteral("PriceListID"), QStringLiteral("PriceListName"));
    setProperties(chosen);
}

QVariantList TfrmCopyPrices::properties() const
{
    // The positions are fixed (from, to, item, type, percent, decimals), and setProperties reads
    // them by the same positions.
    return {PriceListIDFrom(), PriceListIDTo(), ItemID(), ItemTypeID(), ChangePercent(), DecimalPlaces()};
}

void TfrmCopyPrices::setProperties(const QVariantList& values)
{
    // value(i) past the end gives an invalid QVariant that converts to 0, so a short or empty list
    // clears every choice and zeroes the numbers.
    setPriceListIDFrom(values.value(0).toInt());
    setPriceListIDTo(values.value(1).toInt());
    setItemID(values.value(2).toInt());
    setItemTypeID(values.value(3).toInt());
    setChangePercent(values.value(4).toDouble());
    setDecimalPlaces(values.value(5).toInt());
}

void TfrmCopyPrices::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example on restoring a minimised
    // window, and is not a new use, so nothing is refilled or remembered.
    if (event->spontaneous()) return;
    // Lists, items and types added since the last use are offered; the choices stay.
    ui::reportFailures(this, [&] { fillCombos(); });
    // Remembered after the refill, so "Batal" returns to exactly what this showing started with.
    remembered_ = properties();
    ProgressBar1->setValue(0);
    // The edits are rewritten from the accepted properties, dropping any text typed and refused
    // during the last use.
    editChange->setText(inventory::percentText(ChangePercent()));
    editDecimalPlaces->setText(QString::number(DecimalPlaces()));
    cboPriceListFrom->setFocus(Qt::OtherFocusReason);
}

void TfrmCopyPrices::editChangeExit()
{
    const double percent = typedNumber(editChange, QStringLiteral("angka"));
    // A value outside MinPercent..MaxPercent throws here, before setChangePercent, so copy_ never
    // holds a refused percent; empty text passes as 0.
    if (percent < inventory::PriceCopy::MinPercent || percent > inventory::PriceCopy::MaxPercent)
        ui::refuseAt(editChange, QStringLiteral("Nilai persentase perubahan harus diantara -90 sampai 300"));
    setChangePercent(percent);
    // The edit is rewritten in percentText's format, so what it shows is the value actually kept.
    editChange->setText(inventory::percentText(percent));
}

void TfrmCopyPrices::editDecimalPlacesExit()
{
    // Read as a double so that "2.5" can be refused as not whole instead of being truncated; "2.0"
    // passes and is kept as 2.
    const double decimals = typedNumber(editDecimalPlaces, QStringLiteral("bilangan bulat"));
    if (std::floor(decimals) != decimals)
        ui::refuseAt(editDecimalPlaces, QStringLiteral("'") + editDecimalPlaces->text().trimmed() +
                                            QStringLiteral("' bukan bilangan bulat yang sah."));
    if (decimals < 0 || decimals > inventory::PriceCopy::MaxDecimals)
        ui::refuseAt(editDecimalPlaces, QStringLiteral("Nilai digit belakang koma harus diantara 0 sampai 4"));
    setDecimalPlaces(static_cast<int>(decimals));
    editDecimalPlaces->setText(QString::number(DecimalPlaces()));
}

bool TfrmCopyPrices::eventFilter(QObject* watched, QEvent* event)
{
    // Delete clears a combo and is consumed. For the edits the cast fails, so Delete falls through
    // and deletes text as usual.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete)
        if (auto* combo = qobject_cast<QComboBox*>(watched)) {
            combo->setCurrentIndex(-1);
            return true;
        }
    if (watched == editChange || watched == editDecimalPlaces) {
        auto* edit = static_cast<QLineEdit*>(watched);
        if (event->type() == QEvent::FocusIn) {
            // Queued so that selectAll runs after the focus change has finished, not inside its
            // handling.
            QMetaObject::invokeMethod(edit, &QLineEdit::selectAll, Qt::QueuedConnection);
        } else if (event->type() == QEvent::FocusOut) {
            // Leaving for "Batal", or the window losing the focus to a box, is not leaving the edit.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Also skipped while the focus is moving to the "Batal" button. Any other leaving runs
            // the exit check, and a refusal is reported instead of thrown out of the filter.
            if (!cancelling_ && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                QApplication::focusWidget() != btnCancel)
                ui::reportFailures(this, [&] {
                    if (edit == editChange)
                        editChangeExit();
                    else
                        editDecimalPlacesExit();
                });
        }
    }
    // Only the Delete key on a combo is consumed; every other event still reaches its widget.
    return QDialog::eventFilter(watched, event);
}

void TfrmCopyPrices::btnOKClick()
{
    // An open price editor could be saving a price the copy is about to write.
    if (QWidget* editor = ui::WindowRegistry::instance().find(QStringLiteral("frmPrice"));
        editor && editor->isVisible()) {
        // The copy does not start while the editor is shown; the editor is brought to the front
        // instead and the dialog stays open.
        editor->raise();
        editor->activateWindow();
        return;
    }
    // Any open combo popup is closed before the choices are read.
    for (QComboBox* combo : {cboItem, cboItemType, cboPriceListFrom, cboPriceListTo}) combo->hidePopup();
    try {
        // The focused edit has not been left yet, so its text is checked and taken now; a refusal
        // throws into the catch and stops the copy.
        if (editChange->hasFocus()) editChangeExit();
        if (editDecimalPlaces->hasFocus()) editDecimalPlacesExit();
        // Only the combos are copied into copy_ here; the percent and decimals were stored by the
        // exit methods.
        copy_.PriceListIDFrom = PriceListIDFrom();
        copy_.PriceListIDTo = PriceListIDTo();
        copy_.ItemID = ItemID();
        copy_.ItemTypeID = ItemTypeID();
        const inventory::PriceCopy::Refusal refusal = copy_.refusal();
        if (refusal != inventory::PriceCopy::Refusal::None) {
            // Refusals other than a missing source or target list point at the percent edit.
            QWidget* at = editChange;
            if (refusal == inventory::PriceCopy::Refusal::NoSource)
                at = cboPriceListFrom;
            else if (refusal == inventory::PriceCopy::Refusal::NoTarget)
                at = cboPriceListTo;
            // refuseAt throws, so the catch reports the refusal and the dialog stays open with its
            // values.
            ui::refuseAt(at, inventory::PriceCopy::refusalText(refusal));
        }
    } catch (const std::exception& e) {
        ui::reportError(e, this);
        return;
    }
    // The question names the lists by their shown text. Answering No leaves the dialog open and
    // unchanged.
    if (!ui::askYesNo(copy_.confirmation(cboPriceListFrom->currentText(), cboPriceListTo->currentText()), this)) return;

    int result = QDialog::Accepted;
    try {
        ui::WaitCursor wait;
        // Each progress call sets both the maximum and the value; for example, step 3 of 12 shows
        // the bar a quarter full.
        const inventory::PriceCopy::Result outcome = copy_.run([this](int step, int total) {
            ProgressBar1->setMaximum(total);
            ProgressBar1->setValue(step);
        });
        // A run that selected no prices closes the dialog as Rejected, so the caller can tell that
        // nothing was copied.
        if (outcome.selected == 0) result = QDialog::Rejected;
    } catch (const std::exception& e) {
        // Nothing of the run was kept; the list shown is re-read all the same.
        ProgressBar1->setValue(0);
        ui::reportError(e, this);
    }
    // Every path past the confirmation closes the dialog, including a failed run, which still
    // closes as Accepted.
    done(result);
}

void TfrmCopyPrices::btnCancelClick()
{
    // Set first, so the focus move below does not run an edit's exit check on its typed text.
    cancelling_ = true;
    editChange->setText(QStringLiteral("0"));
    // Moves the focus out of the edits while their exit checks are suppressed.
    cboPriceListFrom->setFocus(Qt::OtherFocusReason);
    // Puts back the values remembered at the last show, overwriting the percent just set to 0.
    setProperties(remembered_);
    cancelling_ = false;
    QDialog::reject();
}

// Escape and the window's close button go through reject, so they restore the values exactly as
// "Batal" does.
void TfrmCopyPrices::reject() { btnCancelClick(); }
