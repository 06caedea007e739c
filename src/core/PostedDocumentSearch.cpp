/*
 * Shows a pick dialog of the documents in `kind.table` whose offered column holds the offered
 * value, listed by number with the party name. The party name comes from a lookup into
 * `partyNames_`, a query over every party. The `parties` query lists only the parties that have
 * offered documents and fills the filter combo each time the program shows the dialog. Every
 * filter, with or without a party, keeps the offered() test, and pick() runs prepare() to reset,
 * filter, position and place a kept dialog before each use.
 */
#include "core/PostedDocumentSearch.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QShowEvent>
#include <QTableView>

#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"

namespace core {

PostedDocumentSearch::PostedDocumentSearch(db::Database& db, const Kind& kind, QWidget* parent)
    : ui::PickDialog(parent, SearchBoxes::Own),
      documents(db, kind.table),
      parties(db, {QStringLiteral("SELECT DISTINCT P.%1, P.%2").arg(kind.partyKey, kind.partyName),
                   QStringLiteral("FROM %1 D").arg(kind.table),
                   QStringLiteral("INNER JOIN %1 P ON P.%2 = D.%2").arg(kind.partyTable, kind.partyKey),
                   QStringLiteral("WHERE D.%1 = %2").arg(kind.offeredColumn).arg(kind.offeredValue), QStringLiteral("ORDER BY P.%1").arg(kind.partyName)}),
      kind_(kind),
      partyNames_(db, {QStringLiteral("SELECT %1, %2").arg(kind.partyKey, kind.partyName),
                       QStringLiteral("FROM %1").arg(kind.partyTable)})
{
    setWindowTitle(kind.title);
    setWindowFlag(Qt::Tool);
    documents.setReadOnly(true);
    partyNames_.open();
    documents.addLookupField(kind.partyName, db::ColType::String, kind.partyKey, partyNames_, kind.partyKey,
                             kind.partyName, 50);

    editFind = addSearchBox(kind.findBoxName, kind.number, false, kind.number);
    cboParty = addFilterCombo(kind.filterName, 218, [this] { setPartyFilter(0); });
    cboParty->setToolTip(kind.filterTip);
    connect(cboParty, &QComboBox::activated, this,
            [this](int index) { setPartyFilter(cboParty->itemData(index).toLongLong()); });

    setSource(documents, kind.key, kind.number, kind.number);
    addColumn(kind.number, kind.numberTitle, 64);
    addColumn(kind.partyName, kind.partyTitle, 220);
    grid->horizontalHeader()->hide();
    // A click on a row chooses it.
    connect(grid, &QTableView::clicked, this, [this] { btnOKClick(); });
    btnOK->setText(QStringLiteral("&OK"));
    btnCancel->setText(QStringLiteral("&Cancel"));
    fitToColumns(10);
    sortByCode();
    // This filter matches the one setPartyFilter(0) sets, so a dialog that has never been filtered
    // offers the same rows.
    documents.setFilter([this](const db::Record& r) { return offered(r); });
    documents.open();
}

bool PostedDocumentSearch::offered(const db::Record& r) const
{
    return !r.isNull(kind_.offeredColumn) && r.asInt(kind_.offeredColumn) == kind_.offeredValue;
}

qint64 PostedDocumentSearch::documentId() const { return currentKey().toLongLong(); }

// Only negative ids clear the key, because 0 is a valid document identifier.
void PostedDocumentSearch::setDocumentId(qint64 id) { setKey(id < 0 ? QVariant() : QVariant(id)); }

void PostedDocumentSearch::setPartyFilter(qint64 partyId)
{
    if (partyId > 0) {
        const QString column = kind_.partyKey;
        // The column name is copied into the lambda, so the filter does not depend on `kind_` when
        // it runs.
        documents.setFilter(
            [this, partyId, column](const db::Record& r) { return offered(r) && r.asInt(column) == partyId; });
    } else {
        documents.setFilter([this](const db::Record& r) { return offered(r); });
    }
    if (!documents.isEmpty()) documents.first();
    // Clearing the filter also clears the combo, and setCurrentIndex(-1) leaves it blank.
    if (partyId <= 0) cboParty->setCurrentIndex(-1);
}

void PostedDocumentSearch::reset()
{
    // The filter is cleared before the re-read, so both queries reload unfiltered.
    setPartyFilter(0);
    partyNames_.refresh();
    documents.refresh();
}

void PostedDocumentSearch::showEvent(QShowEvent* event)
{
    // Only shows made by the program refresh the lists. Spontaneous shows from the window system
    // keep the current filter and find text.
    if (!event->spontaneous()) {
        // A failed reload is reported, and the dialog still opens.
        ui::reportFailures(this, [&] {
            ui::WaitCursor wait;
            parties.close();
            parties.open();
            ui::fillCombo(cboParty, parties, kind_.partyKey, kind_.partyName);
        });
        cboParty->setCurrentIndex(-1);
        editFind->clear();
    }
    ui::PickDialog::showEvent(event);
    // The focus is set after the base show, so the find box receives the typed character for the
    // search.
    if (!event->spontaneous()) editFind->setFocus(Qt::OtherFocusReason);
}

void PostedDocumentSearch::done(int result)
{
    // Closes any open party popup, so it does not outlive the dialog.
    cboParty->hidePopup();
    ui::PickDialog::done(result);
}

PostedDocumentSearch* PostedDocumentSearch::prepare(PostedDocumentSearch& dialog, bool existed, QWidget* edit,
                                                    qint64 currentId, QChar typed, qint64 partyId)
{
    ui::WaitCursor wait;
    // Only a dialog kept from an earlier use needs resetting, because a new one opens unfiltered
    // and freshly read.
    if (existed) dialog.reset();
    if (partyId > 0) dialog.setPartyFilter(partyId);
    dialog.setDocumentId(currentId);
    dialog.PassedKey = typed;
    if (edit) dialog.placeUnder(edit);
    return &dialog;
}

}  // namespace core
