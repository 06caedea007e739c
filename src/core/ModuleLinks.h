#pragma once
// The windows of other modules that the core's windows open (the company settings' account
// and currency buttons). The core cannot name those modules; each plugs its opener in when
// it registers its windows. An opener left empty means its window does not exist yet.

#include <QtGlobal>

#include <functional>
#include <optional>

namespace core {

struct ModuleLinks {
    // The chart of accounts, positioned at the account when one is given (rights checked).
    std::function<void(std::optional<qint64> accountId)> openAccountsAt;
    // The currency list, positioned at the currency when one is given (rights checked).
    std::function<void(std::optional<qint64> currencyId)> openCurrenciesAt;
};

ModuleLinks& moduleLinks();

}  // namespace core
