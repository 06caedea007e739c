#include "core/DocumentEditor.h"

#include <QShowEvent>
#include <QTableView>

#include "core/CalendarForm.h"
#include "core/FelqUtils.h"
#include "core/TwoDigitYearBinder.h"
#include "platform/ui/Binders.h"
#include "platform/ui/DatasetModel.h"

namespace core {

class DocumentEditor::HeaderFollower : public db::DatasetListener {
public:
    HeaderFollower(std::function<void()> show, HeaderChanges changes) : show_(std::move(show)), changes_(changes) {}

    void datasetReset(db::Dataset&) override { show_(); }
    void recordChanged(db::Dataset&, const db::Field*) override { show_(); }
    void currentChanged(db::Dataset&) override
    {
        if (changes_ == HeaderChanges::All) show_();
    }
    void stateChanged(db::Dataset&) override
    {
        if (changes_ == HeaderChanges::All) show_();
    }

private:
    std::function<void()> show_;
    HeaderChanges changes_;
};

DocumentEditor::~DocumentEditor()
{
    if (follower_) header().removeListener(follower_.get());
}

void DocumentEditor::followHeader(std::function<void()> show, HeaderChanges changes)
{
    if (follower_) header().removeListener(follower_.get());
    follower_ = std::make_shared<HeaderFollower>(std::move(show), changes);
    header().addListener(follower_.get());
}

ui::DateBinder* DocumentEditor::bindDate(ui::DateEdit* edit, const QString& field, const QString& caption)
{
    ui::DateBinder* binder = ui::RecordEditor::bindDate(edit, field);
    binder->pickDate = CalendarPicker(edit->lineEdit(), caption);
    return binder;
}

void DocumentEditor::bindPeriod(QLineEdit* periodEdit, QLineEdit* yearEdit, const QString& yearMessage)
{
    db::Query& h = header();
    h.declareField(QStringLiteral("GLYear")).setDisplayLabel(QStringLiteral("Year of Period")).setRequired(true);
    h.declareField(QStringLiteral("GLPeriod"))
        .setDisplayLabel(QStringLiteral("Period"))
        .setRange(1, 12)
        .setRequired(true);
    bindEdit(periodEdit, QStringLiteral("GLPeriod"));
    new TwoDigitYearBinder(yearEdit, h, QStringLiteral("GLYear"),
                           yearMessage.isEmpty() ? QStringLiteral("Periode tidak sesuai...\rMasukkan 2 digit tahun")
                                                 : yearMessage);
    setFieldControl(QStringLiteral("GLYear"), yearEdit);
}

void DocumentEditor::confirmPeriod(const QString& message, QWidget* periodEdit)
{
    if (ui::confirmOkCancel(QStringLiteral("Warning"), message, this)) return;
    ui::focusControl(periodEdit);
    throw db::Abort();
}

void DocumentEditor::showEvent(QShowEvent* event)
{
    // The header's controls exist by the first show.
    if (!enterAsTabInstalled_) {
        enterAsTabInstalled_ = true;
        InstallEnterAsTab(headerPanel());
    }
    ui::RecordEditor::showEvent(event);
}

void DocumentEditor::requireLineValue(db::Dataset& ds, const QString& field, int column, const QString& message)
{
    if (cancelHasFocus()) throw db::Abort();
    if (!ds.isNull(field)) return;
    if (ds.currentRow() >= 0) linesGrid()->setCurrentIndex(linesModel()->index(ds.currentRow(), column));
    ui::refuseAt(linesGrid(), message);
}

}  // namespace core
