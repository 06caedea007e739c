#pragma once
// The printed list of a list window (ui::ListSettings::print): the module's list report made
// over the list's statement and parameters as they stand, in the page size the company chose,
// and previewed.

#include <functional>
#include <memory>

#include "core/BS1Form.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/ListWindow.h"
#include "platform/ui/WaitCursor.h"

namespace core {

// What the report is given besides the list's statement and parameters.
enum class ListReportTitle {
    None,         // the report's own title
    Views,        // the list's title for the views checked (ListWindow::reportTitle)
    Outstanding,  // whether Outstanding is checked (the report titles itself by it)
};

template <class Report, ListReportTitle title = ListReportTitle::None> std::function<void(ui::ListWindow&)> listReport()
{
    return [](ui::ListWindow& list) {
        std::unique_ptr<report::Report> made;
        {
            ui::WaitCursor wait;
            if constexpr (title == ListReportTitle::Views)
                made = std::make_unique<Report>(list.query().database(), list.listStatement(), list.listParameters(),
                                                list.reportTitle(), TfrmBS1::quickReportA4());
            else if constexpr (title == ListReportTitle::Outstanding)
                made = std::make_unique<Report>(list.query().database(), list.listStatement(), list.listParameters(),
                                                list.outstandingChecked(), TfrmBS1::quickReportA4());
            else
                made = std::make_unique<Report>(list.query().database(), list.listStatement(), list.listParameters(),
                                                TfrmBS1::quickReportA4());
        }
        TfrmPreview::preview(std::move(made));
    };
}

}  // namespace core
