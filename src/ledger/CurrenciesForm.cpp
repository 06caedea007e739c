/*
 * Defines the currency master list window: its query settings, its registration as a company
 * window, and opening it at a given currency. The window edits rows through a currency editor,
 * confirms each delete by the currency's name and prints through a report preview. Each time the
 * list query runs again, it re-reads the data module's currency lookup.
 */
#include "ledger/CurrenciesForm.h"

#include "core/BS1Form.h"
#include "core/LookUpsData.h"
#include "core/ModuleLinks.h"
#include "core/Session.h"
#include "ledger/CurrenciesReport.h"
#include "ledger/CurrencyForm.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"

namespace {

const QString ListName = QStringLiteral("frmCurrencies");

ui::ListSettings currencyList()
{
    ui::ListSettings s;
    s.title = QStringLiteral("Mata Uang");
    s.sql = {QStringLiteral("SELECT CurrencyID, CurrencyName, ExchangeRate"), QStringLiteral("FROM Currency"),
             QStringLiteral("WHERE DeletedAt IS NULL"), QStringLiteral("ORDER BY CurrencyName")};
    // Both the default condition and the soft-delete rule leave out rows whose DeletedAt is set.
    s.defaultCondition = QStringLiteral("WHERE DeletedAt IS NULL");
    s.softDelete = QStringLiteral("DeletedAt IS NULL");
    s.updateTable = QStringLiteral("Currency");
    s.keyField = QStringLiteral("CurrencyID");
    s.rowsShown = 12;
    s.hasPrint = true;
    return s;
}

}  // namespace

namespace ledger {

void registerCurrencyWindows()
{
    ui::WindowRegistry::instance().registerFactory(ListName, core::companyWindow<TfrmCurrencies>());
}

QWidget* openCurrenciesAt(std::optional<int> currencyId)
{
    // The int key is widened to qint64, and an empty currencyId passes on as nullopt.
    return core::openMasterListAt(ListName, QStringLiteral("Currencies"), QString(),
                                  currencyId ? std::optional<qint64>(*currencyId) : std::nullopt);
}

}  // namespace ledger

TfrmCurrencies::TfrmCurrencies(db::Database& db, QWidget* parent) : ui::ListWindow(db, currencyList(), parent)
{
    setObjectName(ListName);
    addColumn(QStringLiteral("CurrencyName"), QStringLiteral("Nama"), 150);
    addColumn(QStringLiteral("ExchangeRate"), QStringLiteral("Nilai Tukar"), 90);
    // The columns are added before openList, so the list opens with them in place.
    openList();
}

void TfrmCurrencies::rerunQuery()
{
    ui::ListWindow::rerunQuery();
    // The shared lookup is re-read after each re-query, where it is open, so other windows see
    // added or renamed currencies.
    core::dmLookUps().refreshIfOpen(QStringLiteral("tblCurrency"));
}

std::unique_ptr<ui::RecordEditor> TfrmCurrencies::createEditor()
{
    // Each editor is created on the list query's database.
    return std::make_unique<TfrmCurrency>(query().database());
}

bool TfrmCurrencies::confirmDelete()
{
    // The prompt names the currency of the current row.
    return ui::confirmDeletion("Hapus '" + query().asString(QStringLiteral("CurrencyName")) + "'?", this);
}

void TfrmCurrencies::printList()
{
    TfrmPreview::preview(std::make_unique<TrptCurrencies>(query().database(), TfrmBS1::quickReportA4()));
}
