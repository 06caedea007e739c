#pragma once
// A report wizard that offers the stock report ("Stok Item") beside its own reports (the
// production and the purchasing reports): the item type, item and below-minimum choices come
// from StockItemChoices, and the item serves every report of the wizard.

#include <initializer_list>
#include <memory>

#include "core/ReportWizard.h"
#include "manufacturing/QuantityAvailableReport.h"

namespace db {
class Database;
}
namespace report {
class Report;
}

namespace manufacturing {

class StockReportWizard : public core::ReportWizard, public StockItemChoices {
    Q_OBJECT
public:
    // `name`, `caption` and `reports` as in setUpPages, the stock report at `stockRow` of them;
    // the choices page and the window take the size these wizards are designed with.
    StockReportWizard(db::Database& db, const QString& listHeading, const QString& itemTypeCaption, const char* name,
                      const QString& caption, std::initializer_list<const char*> reports, int stockRow,
                      QWidget* parent);

protected:
    // The wizard's own report at `row` of the list, of the choices made; nullptr: none.
    virtual std::unique_ptr<report::Report> ownReport(int row, bool quickReportA4) = 0;

    db::Database& db_;

private:
    // The chosen report made under the wait cursor, then previewed with the list shown again.
    void preview() final;

    int stockRow_;
};

}  // namespace manufacturing
