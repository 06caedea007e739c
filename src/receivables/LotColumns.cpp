/*
 * Adds a calculated lot-count field to a lines query, a read-only grid column over that field, and
 * a listener that puts "/ZK" after the price column's caption while the current line's item is
 * priced per lot. The column and the field meet only through the name "QtyLotCalc", so
 * addLotCountField has to run on the query whose dataset the model shows. PriceCaption is parented
 * to the model, so it is deleted with the model. It detaches from the dataset in its destructor
 * unless the dataset has already reported its own destruction.
 */
#include "receivables/LotColumns.h"

#include <QObject>

#include "inventory/ItemLots.h"
#include "platform/db/Dataset.h"
#include "platform/db/DatasetField.h"
#include "platform/db/Query.h"
#include "platform/ui/DatasetModel.h"
#include "receivables/LineAmount.h"

namespace receivables {

namespace {

const QString UnitWgtGross = QStringLiteral("UnitWgtGross");
const QString LotCount = QStringLiteral("QtyLotCalc");
const QString PerLot = QStringLiteral("/ZK");

// Follows the lines' current row and renames the price column when its item changes kind.
class PriceCaption : public QObject, private db::DatasetListener {
public:
    PriceCaption(ui::DatasetModel& model, int column)
        : QObject(&model), model_(model), lines_(model.dataset()), column_(column),
          caption_(model.column(column).caption)
    {
        // A model without a dataset gets no listener, and its caption is never changed.
        if (lines_) lines_->addListener(this);
    }
    ~PriceCaption() override
    {
        if (lines_) lines_->removeListener(this);
    }

private:
    void show()
    {
        // A line counts as per lot only while the dataset is active and either has a current row
        // or is editing; inventory::pricedPerLot decides from the current record's UnitWgtGross.
        const bool perLot = lines_ && lines_->isActive() && (lines_->currentRow() >= 0 || lines_->isEditing()) &&
                            inventory::pricedPerLot(lines_->asDouble(UnitWgtGross));
        const QString caption = perLot ? caption_ + PerLot : caption_;
        // An unchanged caption emits no header signal, so moving between lines of the same kind
        // repaints nothing.
        if (model_.column(column_).caption == caption) return;
        model_.column(column_).caption = caption;
        emit model_.headerDataChanged(Qt::Horizontal, column_, column_);
    }
    void datasetReset(db::Dataset&) override { show(); }
    void currentChanged(db::Dataset&) override { show(); }
    void recordChanged(db::Dataset&, const db::Field*) override { show(); }
    void stateChanged(db::Dataset&) override { show(); }
    // Nulled so that the destructor and show() no longer touch a dataset that is already gone.
    void datasetDestroyed(db::Dataset&) override { lines_ = nullptr; }

    ui::DatasetModel& model_;
    db::Dataset* lines_;
    int column_;
    QString caption_;
};

}  // namespace

void addLotCountField(db::Query& lines, const QString& quantity)
{
    lines
        .addCalculatedField(LotCount, db::ColType::Float,
                            [quantity](const db::Record& r) {
                                // For example, a quantity of 150 with UnitWgtGross 50 shows 3;
                                // with a weight of 0 or less it shows 150.
                                return QVariant(unitCount(r.asDouble(quantity), r.asDouble(UnitWgtGross)));
                            })
        .setDisplayFormat(QStringLiteral("#,##0.##"));
}

int addLotColumn(ui::DatasetModel& model)
{
    const int column = model.addColumn(LotCount, QStringLiteral("ZK"), 60);
    model.column(column).readOnly = true;
    return column;
}

// The model owns the listener through its QObject parent, so the pointer is not kept.
void captionPricePerLot(ui::DatasetModel& model, int priceColumn) { new PriceCaption(model, priceColumn); }

}  // namespace receivables
