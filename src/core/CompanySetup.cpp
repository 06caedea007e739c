/*
 * Holds the default chart of accounts and writes a new company's first rows with fixed identifiers
 * that the later rows point at. Each account constant is a GLAccountID from the chart, so changing
 * an id in the chart means changing the matching constant too. bankNameTaken checks a main bank
 * name against the chart's account names, because the main bank's ledger account takes its name
 * from the bank.
 */
#include "core/CompanySetup.h"

#include "core/Session.h"

namespace core {

namespace {

// Identifiers the first rows point at.
constexpr int CashAccount = 1, BankAccount = 2, ARAccount = 3, ARExchangeAccount = 4, InventoryAccount = 5,
              APAccount = 15, SalesTaxAccount = 16, SalesAccount = 21, SalesReturnAccount = 23, SalesDiscountAccount = 24, COGSAccount = 27,
              PurchaseDiscountAccount = 29, MfgLossAccount = 33, ProductionMachineAccount = 45;
// Row identifiers for the one currency, the two banks (cash 1, main 2), the tax, the warehouse,
// the carrier and the price list written below. The company and bank rows refer to HomeCurrency,
// and the company row refers to RetailPriceList.
constexpr int HomeCurrency = 1, CashBank = 1, MainBank = 2, FirstTax = 1, MainWarehouse = 1, FirstCarrier = 1,
              RetailPriceList = 1;

}  // namespace

// Ids are stated, not taken from position: 45 and 46 sit among the production expenses 5301 and
// 5302, and rows are written in list order. Only id 19 is flagged as retained earnings. Id 2
// ("1200") has no name and takes the bank's name.
const std::vector<DefaultAccount>& defaultChartOfAccounts()
{
    // One retained-earnings account: the year-end close needs exactly one.
    static const std::vector<DefaultAccount> chart = {
        {1, "1100", "Kas", 1, false},
        {2, "1200", nullptr, 1, false},
        {3, "1300", "Piutang Usaha (AR)", 1, false},
        {4, "1301", "Selisih Kurs Piutang", 1, false},
        {5, "1400", "Persediaan", 1, false},
        {6, "1401", "Persediaan Item Produk", 1, false},
        {7, "1402", "Persediaan Item Material", 1, false},
        {8, "1403", "Persediaan Item Pelengkap", 1, false},
        {9, "1730", "Mesin dan Peralatan", 1, false},
        {10, "1731", "Akumulasi Penyusutan Mesin dan Peralatan", 1, false},
        {11, "1740", "Mebel dan ATK", 1, false},
        {12, "1741", "Akumulasi Penyusutan Mebel dan ATK", 1, false},
        {13, "1750", "Kendaraan", 1, false},
        {14, "1751", "Akumulasi Penyusutan Kendaraan", 1, false},
        {15, "2100", "Hutang Usaha (AP)", 2, false},
        {16, "2130", "Hutang Pajak Penjualan", 2, false},
        {17, "2140", "Hutang Komisi Penjualan", 2, false},
        {18, "3100", "Modal Saham", 5, false},
        {19, "3200", "Laba ditahan", 5, true},
        {20, "3201", "Laba Tahun Berjalan", 5, false},
        {21, "4000", "Penjualan", 3, false},
        {22, "4001", "Penjualan Bahan Baku", 3, false},
        {23, "4100", "Retur Penjualan", 3, false},
        {24, "4101", "Potongan Penjualan", 3, false},
        {25, "4200", "Pendapatan atas Pengantaran", 3, false},
        {26, "4201", "Pendapatan Denda Keterlambatan", 3, false},
        {27, "5000", "Harga Pokok Penjualan", 4, false},
        {28, "5100", "Retur Pembelian", 4, false},
        {29, "9101", "Potongan Pembelian", 4, false},
        {30, "5200", "Komisi Penjualan", 4, false},
        {31, "5201", "Biaya atas Pengiriman", 4, false},
        {32, "5202", "Denda Keterlamabatan", 4, false},
        {33, "5300", "Kerusakan dan Kegagalan Material", 4, false},
        {45, "5301", "Mesin Produksi", 4, false},
        {46, "5302", "Karyawan Produksi", 4, false},
        {34, "6010", "Gaji Direksi dan Karyawan", 4, false},
        {35, "6021", "Listrik", 4, false},
        {36, "6022", "Air", 4, false},
        {37, "6023", "Telepon", 4, false},
        {38, "6024", "Promosi dan Iklan", 4, false},
        {39, "6025", "Administrasi Kantor", 4, false},
        {40, "6110", "Penyusutan Bangunan", 4, false},
        {41, "6120", "Penyusutan Mesin dan Peralatan", 4, false},
        {42, "6130", "Penyusutan Mebel dan ATK", 4, false},
        {43, "6140", "Penyusutan Kendaraan", 4, false},
        {44, "6150", "Sewa Gedang/Lahan", 4, false},
    };
    // The function-local static is built on the first call, so the returned reference stays valid
    // for the whole run.
    return chart;
}

bool bankNameTaken(const QString& bankName)
{
    // The name is trimmed and compared ignoring case, and the unnamed bank entry is skipped. For
    // example, "kas " matches account 1 "Kas" and returns true.
    const QString name = bankName.trimmed();
    for (const DefaultAccount& a : defaultChartOfAccounts())
        if (a.name && name.compare(QString::fromUtf8(a.name), Qt::CaseInsensitive) == 0) return true;
    return false;
}

void writeFirstRows(db::Database& db, const NewCompany& c)
{
    // Every insert below runs inside this transaction, and commit is reached only after all of
    // them succeed.
    db::Transaction tx(db);

    auto account = db.prepare(
        "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType, RetainedEarnings, Suspended)\n"
        "VALUES (:GLAccountID, :GLAccount, :AccountName, :AccountType, :RetainedEarnings, 0)");
    for (const DefaultAccount& a : defaultChartOfAccounts()) {
        // The one prepared statement is reset before each account is bound again, so it can run 46
        // times.
        account.reset();
        account.bind(":GLAccountID", a.id)
            .bind(":GLAccount", a.number)
            .bind(":AccountName", a.name ? QString::fromUtf8(a.name) : c.bankName)
            .bind(":AccountType", a.type)
            .bind(":RetainedEarnings", a.retainedEarnings)
            .exec();
    }

    // The purchase discount goes to its own account, as the sales discount does.
    db.prepare("INSERT INTO Currency (CurrencyID, CurrencyName, APGLAccountID, APDiscGLAccountID, ARGLAccountID,\n"
               "  ARDiscGLAccountID, DfltWriteOffGLAccountID, GainLossExchangeGLAccntID)\n"
               "VALUES (:CurrencyID, :CurrencyName, :AP, :APDisc, :AR, :ARDisc, :WriteOff, :GainLoss)")
        .bind(":CurrencyID", HomeCurrency)
        .bind(":CurrencyName", c.currencyName)
        .bind(":AP", APAccount)
        .bind(":APDisc", PurchaseDiscountAccount)
        .bind(":AR", ARAccount)
        .bind(":ARDisc", SalesDiscountAccount)
        .bind(":WriteOff", SalesDiscountAccount)
        .bind(":GainLoss", ARExchangeAccount)
        .exec();

    // CompanyNo is fixed at 1, so the table gets one row. The payables options start at 0 and the
    // default accounts point at chart ids, for example Sales at 21 ("4000").
    db.prepare("INSERT INTO Company (CompanyNo, CompanyName, FiscalYear, AddressLine1, AddressLine2, AddressLine3,\n"
               "  APInvPONumbers, APInvDescriptions, DfltPriceListID, ARInvoiceStyle, ARInvoiceCopies, ApplicationVersion,\n"
               "  DfltSalesGLAccountID, DfltCOGSGLAccountID, DfltInventoryGLAccountID, DefaultCurrencyID,\n"
               "  MfgGainLossGLAccntID, DfltResourceGLAccntID, DfltSalesReturnGLAccountID)\n"
               "VALUES (1, :CompanyName, :FiscalYear, :AddressLine1, :AddressLine2, :AddressLine3,\n"
               "  0, 0, :PriceList, 0, 1, :Version,\n"
               "  :Sales, :COGS, :Inventory, :Currency, :MfgGainLoss, :Resource, :SalesReturn)")
        .bind(":CompanyName", c.companyName)
        .bind(":FiscalYear", c.fiscalYear)
        .bind(":AddressLine1", c.addressLine1)
        .bind(":AddressLine2", c.addressLine2)
        .bind(":AddressLine3", c.addressLine3)
        .bind(":PriceList", RetailPriceList)
        .bind(":Version", CompanyRecord::ApplicationVersion)
        .bind(":Sales", SalesAccount)
        .bind(":COGS", COGSAccount)
        .bind(":Inventory", InventoryAccount)
        .bind(":Currency", HomeCurrency)
        .bind(":MfgGainLoss", MfgLossAccount)
        .bind(":Resource", ProductionMachineAccount)
        .bind(":SalesReturn", SalesReturnAccount)
        .exec();

    auto bank = db.prepare("INSERT INTO Bank (BankID, BankName, BankGLAccountID, CurrencyID)\n"
                           "VALUES (:BankID, :BankName, :Account, :Currency)");
    // The main bank (id 2) is posted to account 2, which carries the same name.
    bank.bind(":BankID", MainBank).bind(":BankName", c.bankName).bind(":Account", BankAccount).bind(":Currency", HomeCurrency).exec();
    // The statement is reset before its second run with the cash bank's values.
    bank.reset();
    // The cash bank "Kas" posts to account 1, also named "Kas". bankNameTaken refuses that name
    // for the main bank.
    bank.bind(":BankID", CashBank).bind(":BankName", "Kas").bind(":Account", CashAccount).bind(":Currency", HomeCurrency).exec();

    // The tax row is written only when a tax name was given. The named parameter :TaxName fills
    // both TaxName and TaxDescription.
    if (!c.taxName.isEmpty())
        db.prepare("INSERT INTO Tax (TaxID, TaxName, Rate, TaxCode, TaxDescription, TaxGLAccountID)\n"
                   "VALUES (:TaxID, :TaxName, :Rate, 'T', :TaxName, :Account)")
            .bind(":TaxID", FirstTax)
            .bind(":TaxName", c.taxName)
            .bind(":Rate", c.taxRate)
            .bind(":Account", SalesTaxAccount)
            .exec();

    // The warehouse, carrier and price list get fixed names, and the price list id matches the
    // company row's DfltPriceListID.
    db.prepare("INSERT INTO Warehse (WarehouseID, WarehouseName) VALUES (:ID, 'Gudang Utama')").bind(":ID", MainWarehouse).exec();
    db.prepare("INSERT INTO Carrier (CarrierID, CarrierName) VALUES (:ID, 'Pick-up')").bind(":ID", FirstCarrier).exec();
    db.prepare("INSERT INTO PriceLst (PriceListID, PriceListName) VALUES (:ID, 'Ritel')").bind(":ID", RetailPriceList).exec();

    // Nothing written above counts until this commit.
    tx.commit();
}

}  // namespace core
