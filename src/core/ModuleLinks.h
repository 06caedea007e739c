#pragma once
// The windows of other modules that the core's windows open (the company settings' account
// and currency buttons). The core cannot name those modules; each plugs its opener in when
// it registers its windows. An opener left empty means its window does not exist yet.

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

class QWidget;
namespace db {
class Dataset;
}

namespace core {

// Opens a master list, positioned at the record of the given key when there is one.
using ListOpener = std::function<void(std::optional<qint64> key)>;

struct ModuleLinks {
    ListOpener openAccountsAt;     // the chart of accounts (rights checked)
    ListOpener openCurrenciesAt;   // the currency list (rights checked)
};

ModuleLinks& moduleLinks();

// What an editor's list button does: opens the list at the key `field` of the record holds
// (none while the record is closed or the field empty); a failure is shown over `parent`.
void openListAt(QWidget* parent, const db::Dataset* record, const QString& field, const ListOpener& opener);

}  // namespace core
