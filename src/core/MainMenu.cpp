/*
 * Holds the main window's menu tree, toolbar buttons, toolbar groups and module entry table as
 * function-local static tables, and decides which menu entries the running program shows. A menu
 * entry name becomes a handler name through menuHandler, the handler becomes a ModuleEntryDef
 * through moduleEntry, and ModuleOpener::available says whether that module's window is in the
 * program; entryBuilt joins these three steps. shownInProgram works on one level of siblings: it
 * shows a delivered-hidden entry when revealed finds it built, and brings adjacent hidden
 * separators along. Toolbar buttons and group rows refer to module entries only by handler text,
 * so renaming a handler means changing it in both places.
 */
#include "core/MainMenu.h"

#include <algorithm>

#include "core/ModuleOpener.h"

namespace core {

namespace {
constexpr bool Y = true;   // shown in the delivered definition
constexpr bool N = false;  // exists with its handler, hidden
// Separators from this helper all carry the name "-". They are recognised by their caption, so
// named separators such as "N13" are treated the same way.
MenuItemDef sep(bool shown = Y) { return {"-", "-", shown, {}}; }
}  // namespace

// The table is built on the first call and lives until the program ends, so callers may keep
// references into it. Entries are positional MenuItemDef aggregates: name, caption, shown,
// children, and optionally checkable and checked, as in the Tampilan toggles. In captions, "&"
// marks the mnemonic and "&&" shows a literal ampersand.
const std::vector<MenuItemDef>& mainMenuDefinition()
{
    static const std::vector<MenuItemDef> menu = {
        {"mnuFunction", "&Fungsi", Y, {
            {"mnuChangePassword", "&Ubah Password", Y, {}},
            {"mnuSecurity", "&Hak Akses", Y, {}},
            {"mnuLogout", "&Logout", Y, {}},
            {"N13", "-", Y, {}},
            {"mnuBeginningBalance", "Pengaturan", Y, {
                {"mnuYourCompany", "&Perusahaan", Y, {}},
                sep(N),
                {"mnuInputAP", "Saldo Awal &Hutang", N, {}},
                {"mnuInputAR", "Saldo Awal &Piutang", N, {}},
                {"mnuInputBalance", "Saldo Awal Akun", N, {}},
                {"mnuInputStock", "Stok Awal &Inventori", N, {}},
            }},
            {"N9", "-", Y, {}},
            {"mnuCompanies", "&Database", N, {
                {"mnuNewCompany", "&Data Baru...", N, {}},
                {"mnuOrganizeCompanies", "&Manajemen Database", Y, {}},
                {"N8", "-", Y, {}},
            }},
            {"mnuBackupGroup", "Back&up Database", N, {
                {"mnuBackupOptions", "&Opsi...", N, {}},
                {"mnuBackup", "&Backup...", Y, {}},
            }},
            {"mnuView", "&Tampilan", Y, {
                {"mnuCompanyName", "&Nama Perusahaan", Y, {}, true, true},
                {"mnuToolbarText", "&Teks Toolbar", N, {}, true, true},
                {"mnuConfirmExit", "Konfirmasi &Keluar", Y, {}, true, false},
            }},
            {"N16", "-", Y, {}},
            {"mnuExit", "&Keluar", Y, {}},
        }},
        {"mnuMaster", "&Data", Y, {
            {"mnuBanks", "&Bank && Kas", Y, {}},
            {"mnuCurrencies", "&Mata Uang", N, {}},
            {"mnuAccounts", "&Perkiraan", N, {}},
            sep(),
            {"mnuItemTypes", "&Tipe Item", Y, {}},
            {"mnuWarehouses", "&Gudang", N, {}},
            {"mnuItems", "&Item", Y, {}},
            sep(),
            {"mnuResource", "Sumber &Daya", N, {}},
            sep(),
            {"mnuVendorTypes", "&Tipe Supplier", N, {}},
            {"mnuVendors", "&Supplier", N, {}},
            {"mnuVendorItems", "&Item Supplier", N, {}},
            sep(),
            {"mnuSalesmen", "&Staff", Y, {}},
            {"mnuCustomerTypes", "&Tipe Konsumen", Y, {}},
            {"mnuTaxes", "Pa&jak", N, {}},
            {"mnuCustomers", "&Konsumen", Y, {}},
            {"mnuPriceLists", "&Daftar Harga", Y, {}},
            {"mnuPrices", "&Harga", Y, {}},
            sep(),
            {"mnuPOCarriers", "&Kurir", Y, {}},
        }},
        {"mnuTransaksi", "&Transaksi", Y, {
            {"mnuInventory", "&Inventori", N, {
                {"mnuPhysicalCount", "&Stok Opname", Y, {}},
                {"mnuAdjustments", "&Penyesuaian", Y, {}},
                sep(),
                {"mnuInvTotals", "&Total", Y, {}},
                {"mnuInvHistory", "&Histori", Y, {}},
                sep(),
                {"mnuInvReports", "&Laporan", Y, {}},
            }},
            {"mnuPO", "Pem&belian", N, {
                {"mnuPurchaseOrders", "&Order", N, {}},
                {"mnuReceipts", "Pene&rimaan", Y, {}},
                {"mnuPOReturn", "&Retur", Y, {}},
                sep(),
                {"mnuPOReports", "&Laporan", Y, {}},
            }},
            {"mnuProduction", "Produksi", N, {
                {"mnuOrderProduction", "&Order", N, {}},
                {"mnuReceiptProduction", "Pene&rimaan", Y, {}},
                sep(),
                {"mnuProductionReports", "&Laporan", Y, {}},
            }},
            {"mnuSO", "Pen&jualan", Y, {
                {"mnuSalesOrders", "&Order", N, {}},
                {"mnuShipments", "&Pengiriman", Y, {}},
                {"mnuSOReturn", "Retur", N, {}},
                sep(),
                {"mnuSOReports", "&Laporan", Y, {}},
            }},
            {"AnalisisPenjualan1", "Analisis Penjualan", N, {
                {"mnuSalesHistory", "&Histori", Y, {}},
                sep(),
                {"mnuSalesReports", "&Laporan", Y, {}},
            }},
            {"mnuAP", "&Hutang", N, {
                {"mnuAPInvoices", "&Invoice", Y, {}},
                {"mnuCheques", "&Pembayaran", Y, {}},
                sep(),
                {"mnuAPReports", "&Laporan", Y, {}},
            }},
            {"mnuAR", "&Piutang", Y, {
                {"mnuARInvoices", "&Invoice", Y, {}},
                {"mnuPayments", "&Pembayaran", Y, {}},
                sep(),
                {"mnuARReports", "&Laporan", Y, {}},
            }},
            {"mnuGL", "&Buku Besar", N, {
                {"mnuJVs", "&Jurnal", Y, {}},
                {"mnuBudget", "&Anggaran", Y, {}},
                sep(),
                {"mnuGLTotals", "&Total", Y, {}},
                {"mnuGLHistory", "&Histori", Y, {}},
                sep(),
                {"mnuGLReports", "&Laporan", Y, {}},
            }},
            {"KasBank1", "Bank && Kas", Y, {
                {"mnuBankBook", "Bu&ku Tabungan", Y, {}},
                {"mnuBankRec", "&Rekonsil Bank", N, {}},
                sep(N),
                {"mnuBankIn", "Bank/Kas Masuk", Y, {}},
                {"mnuBankOut", "Bank/Kas Keluar", Y, {}},
                {"mnuBankTransfer", "Transfer Bank/Kas", N, {}},
            }},
        }},
        {"mnuHelp", "&Panduan", Y, {
            {"mnuHelpTopics", "&Topik Panduan", Y, {}},
            sep(),
            {"mnuAbout", "&Tentang Aplikasi", Y, {}},
        }},
    };
    // Returns a reference to the static table, not a copy. Changes to the delivered Y/N flags take
    // effect through shownInProgram.
    return menu;
}

namespace {

// Compares the caption, not the name: "N9" and "N16" are separators because their caption is "-".
bool isSeparator(const MenuItemDef& d) { return std::string_view(d.caption) == "-"; }

// A leaf: built; a submenu: holds an entry that is built and shown.
bool revealed(const MenuItemDef& d);

// Used for leaves and submenus alike. For a leaf this is shown || entryBuilt. For a submenu it is
// its delivered flag or any built entry below it.
bool shownEntry(const MenuItemDef& d) { return d.shown || revealed(d); }

// Mutually recursive with shownEntry, which is why it is declared above. The recursion only
// descends into children, so it ends at the leaves.
bool revealed(const MenuItemDef& d)
{
    // Example: mnuInputAP is a hidden leaf. It counts as revealed exactly when the module behind
    // mnuInputAPClick is available.
    if (d.children.empty()) return entryBuilt(d.name);
    // Separators never reveal a submenu. A nested submenu counts only through its own built leaves
    // (revealed), so a nested submenu that is merely marked Y but holds nothing built does not
    // reveal its parent. Example: mnuBackupOptions has no module entry, entryBuilt treats it as a
    // program command, so the hidden Backup submenu is revealed.
    return std::any_of(d.children.begin(), d.children.end(), [](const MenuItemDef& c) {
        return !isSeparator(c) && (c.children.empty() ? entryBuilt(c.name) && shownEntry(c) : revealed(c));
    });
}

}  // namespace

// Two passes, so separators can look at their neighbours' final state. The result has one flag per
// sibling, in the same order as siblings. An empty list gives an empty vector.
std::vector<bool> shownInProgram(const std::vector<MenuItemDef>& siblings)
{
    const size_t n = siblings.size();
    // vector<bool> starts all false. Separators stay false until the second pass sets them.
    std::vector<bool> shown(n);
    // The first pass decides every non-separator from its delivered flag or what revealed finds
    // built.
    for (size_t i = 0; i < n; ++i)
        if (!isSeparator(siblings[i])) shown[i] = shownEntry(siblings[i]);
    // True only for a neighbour that the definition hid but the program now shows. The i < n test
    // stops reading past the end when i + 1 == n.
    const auto newlyShown = [&](size_t i) {
        return i < n && !isSeparator(siblings[i]) && !siblings[i].shown && shown[i];
    };
    // A separator shows when it was delivered shown or sits directly beside a newly shown entry.
    // The i > 0 guard keeps i - 1 from wrapping around on size_t. Trace on Pengaturan: index 0
    // mnuYourCompany is Y, index 1 is sep(N), index 2 is mnuInputAP. newlyShown(0) is false
    // because entry 0 was already shown, so separator 1 appears only if mnuInputAP's module is
    // available.
    for (size_t i = 0; i < n; ++i)
        if (isSeparator(siblings[i])) shown[i] = siblings[i].shown || (i > 0 && newlyShown(i - 1)) || newlyShown(i + 1);
    return shown;
}

// Each handler text here matches an entry in moduleEntries, except "btnReportsClick". The width
// and hint apply in text mode.
const std::vector<ToolButtonDef>& toolButtons()
{
    // Buttons anchored to the same predecessor share one slot, and only the group that lists them
    // shows them. btnPhysicalCount (Inventori), btnShipments (Penjualan) and btnMfgReceipts
    // (Produksi) all follow btnItems, and no group lists two of them. designedLeft is read only
    // for "@" buttons, so it is 0 everywhere else.
    static const std::vector<ToolButtonDef> buttons = {
        {"btnAccounts", "Akun", 76, nullptr, 0, "mnuAccountsClick"},
        {"btnJVs", "Jurnal", 67, "btnAccounts", 0, "mnuJVsClick"},
        {"btnBudget", "Anggaran", 92, "btnJVs", 0, "mnuBudgetClick"},
        {"btnReports", "Laporan", 78, "btnBudget", 0, "btnReportsClick"},
        {"btnCustomers", "Konsumen", 86, nullptr, 0, "mnuCustomersClick"},
        {"btnARInvoices", "Invoice", 74, "btnCustomers", 0, "mnuARInvoicesClick"},
        {"btnPayments", "Bayar", 74, "btnARInvoices", 0, "mnuPaymentsClick"},
        {"btnVendors", "Supplier", 78, nullptr, 0, "mnuVendorsClick"},
        {"btnAPInvoices", "Invoice", 78, "btnVendors", 0, "mnuAPInvoicesClick"},
        {"btnCheques", "Bayar", 78, "btnAPInvoices", 0, "mnuChequesClick"},
        {"btnItems", "Item", 62, "btnCustomers", 0, "mnuItemsClick"},
        {"btnPhysicalCount", "Stok", 77, "btnItems", 0, "mnuInvTotalsClick"},
        {"btnAdjustments", "Penyesuaian", 95, "btnPhysicalCount", 0, "mnuAdjustmentsClick"},
        {"btnSalesHistory", "Histori Penjualan", 122, "=btnReports", 0, "mnuSalesHistoryClick"},
        {"btnVendorItems", "Item", 69, nullptr, 0, "mnuVendorItemsClick"},
        {"btnReceipts", "Penerimaan", 96, "btnVendorItems", 0, "mnuReceiptsClick"},
        {"btnPOReturn", "Retur", 69, "btnReceipts", 0, "mnuPOReturnClick"},
        {"btnShipments", "Kirim", 78, "btnItems", 0, "mnuShipmentsClick"},
        {"btnSOReturn", "Retur", 70, "btnShipments", 0, "mnuSOReturnClick"},
        {"btnMfgReceipts", "Penerimaan", 96, "btnItems", 0, "mnuReceiptProductionClick"},
        {"btnPurchaseOrders", "Order", 69, "@", 149, "mnuPurchaseOrdersClick"},
        {"btnSalesOrders", "Order", 70, "@", 149, "mnuSalesOrdersClick"},
        {"btnMfgOrder", "Order", 76, "@", 157, "mnuOrderProductionClick"},
    };
    return buttons;
}

// One row per choice in the group list. btnReports is absent from every row because it is never
// hidden; its target is this row's reportsHandler. Button names must match names in toolButtons.
const std::vector<ToolbarGroupDef>& toolbarGroups()
{
    static const std::vector<ToolbarGroupDef> groups = {
        {"Hutang", {"btnVendors", "btnAPInvoices", "btnCheques"}, "mnuAPReportsClick"},
        {"Piutang", {"btnCustomers", "btnARInvoices", "btnPayments"}, "mnuARReportsClick"},
        {"Buku Besar", {"btnAccounts", "btnJVs", "btnBudget"}, "mnuGLReportsClick"},
        {"Inventori", {"btnItems", "btnPhysicalCount", "btnAdjustments"}, "mnuInvReportsClick"},
        {"Pembelian", {"btnVendorItems", "btnReceipts", "btnPOReturn"}, "mnuPOReportsClick"},
        {"Penjualan", {"btnCustomers", "btnItems", "btnShipments"}, "mnuSOReportsClick"},
        {"Produksi", {"btnItems", "btnMfgReceipts"}, "mnuProductionReportsClick"},
        {"Analisis Penjualan", {"btnSalesHistory"}, "mnuSalesReportsClick"},
    };
    return groups;
}

}  // namespace core

namespace core {

// Built once on first call and returned by reference. Some rights appear in two rows: InvReceipts
// for receipts and PO returns, and APInvoices, ARInvoices, JVs and InvAdjustments for a list and
// its opening-balance counterpart. rightBuilt is satisfied by either row. Rows without an
// alternate view or balance reset take the None defaults.
const std::vector<ModuleEntryDef>& moduleEntries()
{
    using K = OpenKind;
    static const std::vector<ModuleEntryDef> entries = {
        {"mnuBanksClick", "Banks", "", "TfrmBanks", "frmBanks", K::Simple, "", nullptr},
        {"mnuCurrenciesClick", "Currencies", "", "TfrmCurrencies", "frmCurrencies", K::Simple, "", nullptr},
        {"mnuAccountsClick", "GLAccounts", "GL Accounts", "TfrmGLAccounts", "frmGLAccounts", K::List,
         "WHERE DeletedAt IS NULL", nullptr},
        {"mnuItemTypesClick", "ItemTypes", "Item Types", "TfrmItemTypes", "frmItemTypes", K::Simple, "", nullptr},
        {"mnuWarehousesClick", "Warehouses", "", "TfrmWarehouses", "frmWarehouses", K::Simple, "", nullptr},
        {"mnuItemsClick", "Items", "", "TfrmItems", "frmItems", K::List, "WHERE DeletedAt IS NULL", "frmItemsFilter"},
        {"mnuResourceClick", "Resources", "", "TfrmResources", "frmResources", K::Simple, "", nullptr},
        {"mnuVendorTypesClick", "VendorTypes", "Vendor Types", "TfrmVendorTypes", "frmVendorTypes", K::Simple, "",
         nullptr},
        {"mnuVendorsClick", "Vendors", "", "TfrmVendors", "frmVendors", K::List, "WHERE V.DeletedAt IS NULL",
         "frmVendorsFilter"},
        {"mnuVendorItemsClick", "VendorItems", "Vendor Items", "TfrmVendorItems", "frmVendorItems", K::List,
         "WHERE VI.DeletedAt IS NULL", "frmVendorItemsFilter"},
        {"mnuSalesmenClick", "Salesmen", "", "TfrmSalesmen", "frmSalesmen", K::Simple, "", nullptr},
        {"mnuCustomerTypesClick", "CustomerTypes", "Customer Types", "TfrmCusTypes", "frmCusTypes", K::Simple, "",
         nullptr},
        {"mnuTaxesClick", "Taxes", "", "TfrmTaxes", "frmTaxes", K::Simple, "", nullptr},
        {"mnuCustomersClick", "Customers", "", "TfrmCustomers", "frmCustomers", K::List, "WHERE C.DeletedAt IS NULL",
         "frmCustomersFilter"},
        {"mnuPriceListsClick", "PriceLists", "Price Lists", "TfrmPriceLists", "frmPriceLists", K::Simple, "", nullptr},
        {"mnuPricesClick", "Prices", "", "TfrmPrices", "frmPrices", K::List, "WHERE I.Sold = 1", "frmPricesFilter"},
        {"mnuCarriersClick", "Carriers", "", "TfrmCarriers", "frmCarriers", K::Simple, "", nullptr},
        {"mnuPhysicalCountClick", "PhysicalCount", "Physical Count", "TfrmPhysicalCount", "frmPhysicalCount", K::List,
         "", "frmPhysicalCountFilter"},
        {"mnuAdjustmentsClick", "InvAdjustments", "Inventory Adjustments", "TfrmInvAdjustments", "frmInvAdjustments",
         K::List, "WHERE I.DeletedAt IS NULL", "frmInvAdjustmentsFilter"},
        {"mnuInvTotalsClick", "InvTotals", "Inventory Totals", "TfrmInvTotals", "frmInvTotals", K::FilterFirst, "",
         "frmInvTotalsFilter"},
        {"mnuInvHistoryClick", "InvHistory", "Inventory History", "TfrmInvHistory", "frmInvHistory", K::List, "",
         "frmInvHistoryFilter"},
        {"mnuInvReportsClick", "InvReports", "Inventory Reports", "TfrmInvReports", "frmInvReports", K::Report, "",
         nullptr},
        {"mnuPurchaseOrdersClick", "PurchaseOrders", "Purchase Orders", "TfrmPurchaseOrders", "frmPurchaseOrders",
         K::ListOutstanding, "WHERE OrderStatus = 2", "frmPurchaseOrdersFilter", AlternateView::WorkSheets},
        {"mnuReceiptsClick", "InvReceipts", "Inventory Receipts", "TfrmInvReceipts", "frmInvReceipts", K::List,
         "WHERE I.DeletedAt IS NULL", "frmInvReceiptsFilter"},
        {"mnuPOReturnClick", "InvReceipts", "Inventory Receipts", "TfrmPOReturns", "frmPOReturns", K::List,
         "WHERE I.DeletedAt IS NULL", "frmPOReturnsFilter"},
        {"mnuPOReportsClick", "POReports", "Purchase Order Reports", "TfrmPOReports", "frmPOReports", K::Report, "",
         nullptr},
        {"mnuOrderProductionClick", "MfgOrders", "Manufacture Orders", "TfrmMfgOrders", "frmMfgOrders",
         K::ListOutstanding, "WHERE O.OrderStatus = 2", "frmMfgOrdersFilter", AlternateView::WorkSheets},
        {"mnuReceiptProductionClick", "MfgReceipts", "Manufacture Receipts", "TfrmMfgReceipts", "frmMfgReceipts",
         K::List, "WHERE M.DeletedAt IS NULL", "frmMfgReceiptsFilter"},
        {"mnuProductionReportsClick", "MfgReports", "Manufacture Reports", "TfrmMfgReports", "frmMfgReports", K::Report,
         "", nullptr},
        {"mnuSalesOrdersClick", "SalesOrders", "Sales Orders", "TfrmSalesOrders", "frmSalesOrders", K::ListOutstanding,
         "WHERE OrderStatus = 2", "frmSalesOrdersFilter", AlternateView::Quotes},
        {"mnuShipmentsClick", "Shipments", "", "TfrmShipments", "frmShipments", K::ListOutstanding,
         "WHERE InvoiceNo is null AND S.DeletedAt IS NULL", "frmShipmentsFilter"},
        {"mnuSOReturnClick", "SORetur", "", "TfrmSOReturns", "frmSOReturns", K::ListOutstanding,
         "WHERE COALESCE(S.Posted, 0) = 0 AND S.DeletedAt IS NULL", "frmSOReturnsFilter"},
        {"mnuSOReportsClick", "SOReports", "Sales Order Reports", "TfrmSOReports", "frmSOReports", K::Report, "",
         nullptr},
        {"mnuSalesHistoryClick", "SalesHistory", "Sales History", "TfrmSalesHistory", "frmSalesHistory", K::FilterFirst,
         "", "frmSalesHistoryFilter"},
        {"mnuSalesReportsClick", "SalesReports", "Sales Reports", "TfrmSalesReports", "frmSalesReports", K::Report, "",
         nullptr},
        {"mnuAPInvoicesClick", "APInvoices", "AP Invoices", "TfrmAPInvoices", "frmAPInvoices", K::ListOutstanding,
         "WHERE Owing <> 0 AND I.DeletedAt IS NULL", "frmAPInvoicesFilter"},
        {"mnuChequesClick", "APCheques", "AP Cheques", "TfrmAPCheques", "frmAPCheques", K::ListOutstanding,
         "WHERE Reconciled <> 1 AND C.DeletedAt IS NULL", "frmAPChequesFilter"},
        {"mnuAPReportsClick", "APReports", "AP Reports", "TfrmAPReports", "frmAPReports", K::Report, "", nullptr},
        {"mnuARInvoicesClick", "ARInvoices", "AR Invoices", "TfrmARInvoices", "frmARInvoices", K::ListOutstanding,
         "WHERE Owing <> 0 AND I.DeletedAt IS NULL", "frmARInvoicesFilter"},
        {"mnuPaymentsClick", "ARPayments", "AR Payments", "TfrmARPayments", "frmARPayments", K::ListOutstanding,
         "WHERE Reconciled <> 1 AND A.DeletedAt IS NULL", "frmARPaymentsFilter"},
        {"mnuARReportsClick", "ARReports", "AR Reports", "TfrmARReports", "frmARReports", K::Report, "", nullptr},
        {"mnuJVsClick", "JVs", "", "TfrmJVs", "frmJVs", K::List, "WHERE  DeletedAt IS NULL", "frmJVsFilter"},
        {"mnuBudgetClick", "GLBudget", "GL Budget", "TfrmGLBudget", "frmGLBudget", K::List, "WHERE g.DeletedAt IS NULL",
         "frmGLBudgetFilter"},
        {"mnuGLTotalsClick", "GLBalances", "GL Totals", "TfrmGLBalances", "frmGLBalances", K::List,
         "WHERE g.DeletedAt IS NULL", "frmGLBalancesFilter"},
        {"mnuGLHistoryClick", "GLHistory", "GL History", "TfrmGLHistory", "frmGLHistory", K::List, "",
         "frmGLHistoryFilter"},
        {"mnuGLReportsClick", "GLReports", "GL Reports", "TfrmGLReports", "frmGLReports", K::Report, "", nullptr},
        {"mnuBankBookClick", "BankBook", "Bank Book", "TfrmBankBook", "frmBankBook", K::Bank, "", nullptr},
        {"mnuBankRecClick", "BankRec", "Bank Reconciliation", "TfrmBankRec", "frmBankRec", K::Bank, "", nullptr},
        {"mnuBankInClick", "BankIn", "", "TfrmBankIns", "frmBankIns", K::List, "WHERE BO.DeletedAt IS NULL",
         "frmBankInFilter"},
        {"mnuBankOutClick", "BankOut", "", "TfrmBankOuts", "frmBankOuts", K::List, "WHERE BO.DeletedAt IS NULL",
         "frmBankOutFilter"},
        {"mnuBankTransferClick", "BankTransfer", "", "TfrmBankTransfers", "frmBankTransfers", K::Simple, "", nullptr},
        {"mnuYourCompanyClick", "YourCompany", "Your Company", "TfrmCompany", "frmCompany", K::Window, "", nullptr},
        {"mnuSecurityClick", "Security", "", "TfrmUsers", "frmUsers", K::Window, "", nullptr},
        {"mnuInputAPClick", "APInvoices", "AP Invoices", "TfrmAPInvoiceBalances", "frmAPInvoiceBalances",
         K::OpeningBalance, "WHERE Owing <> 0 AND IsBalance=1 AND I.DeletedAt IS NULL", nullptr, AlternateView::None,
         BalanceReset::FilterCheckedOrNotOutstanding},
        {"mnuInputARClick", "ARInvoices", "AR Invoices", "TfrmARInvoiceBalances", "frmARInvoiceBalances",
         K::OpeningBalance, "WHERE Owing <> 0 AND I.IsBalance=1 AND I.DeletedAt IS NULL", nullptr, AlternateView::None,
         BalanceReset::FilterChecked},
        {"mnuInputBalanceClick", "JVs", "", "TfrmJVBalances", "frmJVBalances", K::OpeningBalance, "WHERE IsBalance=1",
         nullptr, AlternateView::None, BalanceReset::FilterChecked},
        {"mnuInputStockClick", "InvAdjustments", "Inventory Adjustments", "TfrmInvAdjustmentsBalance",
         "frmInvAdjustmentsBalance", K::OpeningBalance, "WHERE IsBalance = 1 AND I.DeletedAt IS NULL", nullptr,
         AlternateView::None, BalanceReset::FilterChecked},
    };
    return entries;
}

// Linear scan in table order that returns the first row whose handler matches. It returns nullptr
// for handlers with no module row, such as mnuLogoutClick or mnuExitClick.
const ModuleEntryDef* moduleEntry(const char* handler)
{
    for (const auto& e : moduleEntries())
        if (std::string_view(e.handler) == handler) return &e;
    return nullptr;
}

// Appends "Click" to the entry name. The one exception is mnuPOCarriers, whose module row is
// registered as mnuCarriersClick.
std::string menuHandler(std::string_view entryName)
{
    // Without this mapping, "mnuPOCarriersClick" would find no row, and entryBuilt would count
    // Kurir as a program command whether or not the Carriers module is present.
    if (entryName == "mnuPOCarriers") return "mnuCarriersClick";
    return std::string(entryName) + "Click";
}

// Entries without a module row count as built, so hidden program commands such as mnuNewCompany or
// mnuToolbarText come out shown through shownInProgram. The std::string from menuHandler lives
// until the end of the full expression, so passing its c_str() to moduleEntry is valid.
bool entryBuilt(std::string_view entryName)
{
    const ModuleEntryDef* e = moduleEntry(menuHandler(entryName).c_str());
    return !e || ModuleOpener::available(*e);
}

// The e.right test skips rows without a right before the comparison, so a null pointer never
// becomes a string_view. The right counts as built as soon as one row carrying it has an available
// window.
bool rightBuilt(std::string_view right)
{
    return std::any_of(moduleEntries().begin(), moduleEntries().end(), [&](const ModuleEntryDef& e) {
        return e.right && right == e.right && ModuleOpener::available(e);
    });
}

}  // namespace core
