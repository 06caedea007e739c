#pragma once
// The main window's menu tree and toolbar as data: one place that says which entries exist,
// which are shown, and which handler each entry and button calls.

#include <string>
#include <string_view>
#include <vector>

namespace core {

struct MenuItemDef {
    const char* name;      // object name, e.g. "mnuJVs"; "-" entries may share a name
    const char* caption;   // "-" for a separator
    bool shown;
    std::vector<MenuItemDef> children;
    bool checkable = false;
    bool checked = false;
};

// The four top-level menus, in order.
const std::vector<MenuItemDef>& mainMenuDefinition();

// Which of a menu's entries the program shows. Every module the program contains stays
// reachable: an entry the delivered definition hides is shown when the program contains
// what it opens (a submenu: when it holds such an entry), and a hidden separator next to
// such an entry comes with it. Entries of modules not built keep their delivered state.
std::vector<bool> shownInProgram(const std::vector<MenuItemDef>& siblings);

struct ToolButtonDef {
    const char* name;      // "btnJVs"
    const char* hint;      // caption in text mode
    int width;             // design width in text mode
    const char* after;     // nullptr: placed first; "=" + name: ending where that button begins;
                           // "@" : keeps its designed left (`designedLeft`)
    int designedLeft;
    const char* handler;   // the menu handler it runs ("mnuJVsClick") or "btnReportsClick"
};

const std::vector<ToolButtonDef>& toolButtons();

struct ToolbarGroupDef {
    const char* group;                  // text chosen in the group list
    std::vector<const char*> buttons;   // shown; every other button but btnReports is hidden
    const char* reportsHandler;         // what "Laporan" opens
};

const std::vector<ToolbarGroupDef>& toolbarGroups();

}  // namespace core

namespace core {

// How an entry opens its module window.
enum class OpenKind {
    List,             // L: list with filter
    ListOutstanding,  // LO: list with filter and outstanding view
    Simple,           // S: simple list
    Window,           // W: window without list query
    Report,           // R: report window
    Bank,             // B: bank window, told its default bank after creation
    FilterFirst,      // F: the filter dialog first, its OK shows the list
    OpeningBalance,   // O: opening-balance list, checked with its counterpart's right
};

enum class AlternateView { None, WorkSheets, Quotes };
// When an opening-balance list resets its filter.
enum class BalanceReset { None, FilterChecked, FilterCheckedOrNotOutstanding };

struct ModuleEntryDef {
    const char* handler;     // "mnuJVsClick"
    const char* right;       // Users column; nullptr: no rights check
    const char* title;       // English title for the refusal; "" names the right
    const char* windowClass; // "TfrmJVs"
    const char* instance;    // "frmJVs"
    OpenKind kind;
    const char* condition;   // condition line after a reset
    const char* filterName;  // filter dialog's instance name, or nullptr
    AlternateView alternate = AlternateView::None;
    BalanceReset balanceReset = BalanceReset::None;
};

const std::vector<ModuleEntryDef>& moduleEntries();
const ModuleEntryDef* moduleEntry(const char* handler);

// The handler a menu entry runs ("mnuJVs" -> "mnuJVsClick").
std::string menuHandler(std::string_view entryName);
// True when the program contains what a menu entry opens: a module entry whose window its
// module registered, or one of the program's own commands.
bool entryBuilt(std::string_view entryName);
// True when a right guards a module window the program contains.
bool rightBuilt(std::string_view right);

}  // namespace core
