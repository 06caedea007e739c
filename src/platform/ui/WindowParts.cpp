#include "platform/ui/WindowParts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

#include "platform/ui/Binders.h"

namespace ui {

ButtonRow okCancelRow(QDialog* dialog, const QString& okCaption)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* ok = new QPushButton(okCaption, dialog);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Batal"), dialog);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setAutoDefault(false);
    row->addWidget(ok);
    row->addWidget(cancel);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return {row, ok, cancel};
}

void setCompactRows(QTableView* grid)
{
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
}

void setupBrowseGrid(QTableView* grid)
{
    setCompactRows(grid);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setTabKeyNavigation(false);
    grid->verticalHeader()->hide();
    // A window wider than its columns (its command buttons need the room) shows no blank strip.
    grid->horizontalHeader()->setStretchLastSection(true);
}

void stretchWidestColumn(QTableView* grid)
{
    QHeaderView* header = grid->horizontalHeader();
    int widest = -1;
    for (int c = 0; c < header->count(); ++c)
        if (!header->isSectionHidden(c) && (widest < 0 || header->sectionSize(c) > header->sectionSize(widest))) widest = c;
    if (widest < 0) return;
    header->setStretchLastSection(false);
    for (int c = 0; c < header->count(); ++c)
        header->setSectionResizeMode(c, c == widest ? QHeaderView::Stretch : QHeaderView::Interactive);
}

void reportFailures(QWidget* parent, const std::function<void()>& body)
{
    try {
        body();
    } catch (const std::exception& e) {
        reportError(e, parent);
    }
}

}  // namespace ui
