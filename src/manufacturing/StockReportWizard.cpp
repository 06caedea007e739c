/*
 * Implements the shared stock report wizard. The constructor sets up its pages and window size.
 * preview() builds either the stock report from the StockItemChoices selection, or the subclass's
 * own report for the chosen row, and then shows it.
 */
#include "manufacturing/StockReportWizard.h"

#include <QComboBox>
#include <QListWidget>

#include "core/BS1Form.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/ScreenScale.h"
#include "platform/ui/WaitCursor.h"

namespace manufacturing {

StockReportWizard::StockReportWizard(db::Database& db, const QString& listHeading, const QString& itemTypeCaption,
                                     const char* name, const QString& caption,
                                     std::initializer_list<const char*> reports, int stockRow, QWidget* parent)
    : core::ReportWizard(listHeading, parent),
      StockItemChoices(PanelOptions, itemTypeCaption),
      db_(db),
      stockRow_(stockRow)
{
    // The choices page is set up at 380 × 150.
    setUpPages(name, caption, reports, 380, 150);
    const ui::ScreenScale& scale = ui::ScreenScale::instance();
    // The window size is scaled for the screen, so it keeps its proportions at other display
    // scales.
    resize(scale.round(420), scale.round(280));
}

void StockReportWizard::preview()
{
    // Open combo popups are closed before the preview window appears.
    for (QComboBox* box : findChildren<QComboBox*>()) box->hidePopup();
    const bool a4 = TfrmBS1::quickReportA4();
    std::unique_ptr<report::Report> print;
    {
        // The wait cursor lasts only while the report is built and is restored before the preview
        // opens.
        ui::WaitCursor wait;
        const int row = lboReports->currentRow();
        // The stock row gets the quantity-available report with the current choices; every other
        // row goes to the subclass.
        if (row == stockRow_)
            print = std::make_unique<TrptQuantityAvailable>(db_, selection(), QStringLiteral("Dibawah stok min"), a4);
        else
            print = ownReport(row, a4);
    }
    // A null report from ownReport means nothing is shown.
    if (!print) return;
    showReportPage();
    TfrmPreview::preview(std::move(print));
}

}  // namespace manufacturing
