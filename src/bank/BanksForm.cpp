/*
 * Builds the bank list window from list settings over the live banks. Its data menu and grid popup
 * get entries that open the bank book and the reconciliation on the selected bank. After refreshes
 * and deletes it refreshes the data module's bank lookup, so bank combos elsewhere follow the
 * list. The window is registered under the same name it uses as its object name, and new and
 * edited banks go through the bank editor.
 */
#include "bank/BanksForm.h"

#include <QAction>
#include <QMenu>
#include <QTableView>

#include "bank/BankForm.h"
#include "bank/BankWindows.h"
#include "bank/BanksReport.h"
#include "core/BS1Form.h"
#include "core/LookUpsData.h"
#include "core/ModuleLinks.h"
#include "core/Session.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"

namespace {

// Both the registry key and the window's object name, so the window opened through openBanksAt is
// the one registered here.
const QString ListName = QStringLiteral("frmBanks");

ui::ListSettings bankList()
{
    ui::ListSettings s;
    s.title = QStringLiteral("Bank & Kas");
    // The query is given in pieces; its WHERE keeps only banks not marked deleted, the same
    // condition given as defaultCondition and softDelete.
    s.sql = {QStringLiteral("SELECT B.BankID, B.BankName, C. CurrencyName"),
             QStringLiteral("FROM Bank B LEFT OUTER JOIN Currency C ON C.CurrencyID = B.CurrencyID"),
             QStringLiteral("WHERE B.DeletedAt IS NULL"), QStringLiteral("ORDER BY BankName")};
    s.defaultCondition = QStringLiteral("WHERE B.DeletedAt IS NULL");
    s.softDelete = QStringLiteral("B.DeletedAt IS NULL");
    s.updateTable = QStringLiteral("Bank");
    s.keyField = QStringLiteral("BankID");
    s.rowsShown = 12;
    s.hasPrint = true;
    return s;
}

}  // namespace

namespace bank {

QWidget* openBanksAt(std::optional<qint64> bankId)
{
    return core::openMasterListAt(ListName, QStringLiteral("Banks"), QString(), bankId);
}

void registerBanksWindow()
{
    ui::WindowRegistry::instance().registerFactory(ListName, core::companyWindow<TfrmBanks>());
}

}  // namespace bank

TfrmBanks::TfrmBanks(db::Database& db, QWidget* parent) : ui::ListWindow(db, bankList(), parent)
{
    setObjectName(ListName);
    addColumn(QStringLiteral("BankName"), QStringLiteral("Nama"), 250);
    const int currency = addColumn(QStringLiteral("CurrencyName"), QStringLiteral("Mata Uang"), 100);
    grid()->setColumnHidden(currency, true);
    // The printed list stays reachable from code; the menu does not offer it.
    mnuPrint->setVisible(false);

    mnuBankBook = ui::namedAction(this, "mnuBankBook", QStringLiteral("&Buku Tabungan"));
    mnuBankRec = ui::namedAction(this, "mnuBankRec", QStringLiteral("&Penyesuaian Saldo Bank"));
    auto* popupBankBook = ui::namedAction(this, "mnuPopupBankBook", QStringLiteral("Buku Tabungan"));
    auto* popupBankRec = ui::namedAction(this, "mnuPopupBankRec", QStringLiteral("Penyesuaian"));
    mnuData->addSeparator();
    mnuData->addAction(mnuBankBook);
    mnuData->addAction(mnuBankRec);
    popupGrid->addSeparator();
    popupGrid->addAction(popupBankBook);
    popupGrid->addAction(popupBankRec);
    // Each menu entry shares its handler with the matching popup entry, so both open the window on
    // the same selected bank.
    for (QAction* a : {mnuBankBook, popupBankBook}) connect(a, &QAction::triggered, this, &TfrmBanks::mnuBankBookClick);
    for (QAction* a : {mnuBankRec, popupBankRec}) connect(a, &QAction::triggered, this, &TfrmBanks::mnuBankRecClick);
    // The reconciliation comes with its own window; until then its entries do nothing.
    const bool hasRec = ui::WindowRegistry::instance().hasFactory(QStringLiteral("frmBankRec"));
    mnuBankRec->setEnabled(hasRec);
    popupBankRec->setEnabled(hasRec);

    // The list is opened only after its columns and actions are in place.
    openList();
}

void TfrmBanks::rerunQuery()
{
    ui::ListWindow::rerunQuery();
    // Refreshing the lookup after the list keeps bank combos in other open windows in step with
    // the list just read.
    core::dmLookUps().refreshIfOpen(QStringLiteral("tblBank"));
}

// A deleted bank must leave every bank combo at once, not only this list.
void TfrmBanks::afterDelete() { core::dmLookUps().refreshIfOpen(QStringLiteral("tblBank")); }

std::optional<qint64> TfrmBanks::selectedBank()
{
    // No row gives no bank, which openBankWindowAt turns into the company's default bank.
    if (!hasRow()) return std::nullopt;
    return query().asInt(QStringLiteral("BankID"));
}

void TfrmBanks::mnuBankBookClick()
{
    bank::openBankWindowAt(QStringLiteral("frmBankBook"), QStringLiteral("BankBook"), QStringLiteral("Bank Book"),
                           selectedBank());
}

void TfrmBanks::mnuBankRecClick()
{
    bank::openBankWindowAt(QStringLiteral("frmBankRec"), QStringLiteral("BankRec"),
                           QStringLiteral("Penyesuaian Saldo Bank"), selectedBank());
}

std::unique_ptr<ui::RecordEditor> TfrmBanks::createEditor()
{
    // The editor works on the list's own database.
    return std::make_unique<TfrmBank>(query().database());
}

void TfrmBanks::printList()
{
    // The report is previewed with TfrmBS1's quickReportA4 setting, not printed at once.
    TfrmPreview::preview(std::make_unique<TrptBanks>(query().database(), TfrmBS1::quickReportA4()));
}
