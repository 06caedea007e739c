#pragma once
// What the main menu needs of a module's list window to open it again: its show step, its
// filter and outstanding marks, its filter dialog's reset, and its list query's condition
// line. The list-window base implements it; windows without a list query do not.

#include <QString>

namespace ui {

class ModuleList {
public:
    virtual ~ModuleList() = default;

    // The show step, run by hand when the window is already visible.
    virtual void FormShow() = 0;

    virtual bool filterChecked() const = 0;               // mnuFilter
    virtual void setFilterChecked(bool checked) = 0;
    virtual bool hasOutstandingView() const { return false; }
    virtual bool outstandingChecked() const { return false; }   // mnuOutstanding
    virtual void setOutstandingChecked(bool) {}
    // Unchecks mnuWorkSheets or mnuQuotes where the list has one.
    virtual void uncheckAlternateView() {}

    // Close the list query, set its condition line and open it again.
    virtual void reopenWithCondition(const QString& conditionLine) = 0;
    // Re-run the list query unchanged, keeping the current row.
    virtual void rerunQuery() = 0;
};

}  // namespace ui
