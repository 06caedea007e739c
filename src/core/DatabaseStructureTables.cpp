/*
 * Builds the company file's table definitions. Each local function returns one TableDef made of a
 * name, its columns and its indexes, and companySchema gathers them into one db::Schema in
 * creation order, adding renamed copies where several tables share one layout. A column is a name,
 * a type alias and, for strings, a size, and Req may follow as a fourth value. An index is a name,
 * its column list and IndexOption flags combined with |. schema() keeps one static copy of the
 * result, which TDatabaseStructure::CreateDatabase walks to emit DDL for each table the file
 * lacks.
 */
#include "core/DatabaseStructure.h"

// Every table of a company file with its columns and indexes, in the order they are created.
// Names are literal, also where they break the usual pattern (ItemNo, FStmtLtoPK, the ShipTo
// primary index, ...): queries and the duplicate-key handling refer to them by name.

namespace core {

namespace {

using db::TableDef;
using enum db::IndexOption;
using T = db::ColType;

// Every column below is typed through these aliases, so remapping one alias changes that column
// type in every table at once; the mapping to db::ColType is the whole meaning of each letter.
constexpr T I = T::Integer, SI = T::SmallInt, S = T::String, B = T::Boolean, F = T::Float, C = T::Currency,
            D = T::Date, DT = T::DateTime, AI = T::AutoInc, G = T::Graphic;
// Req is the fourth value of a column, so a column that has it but no string size writes 0 in the
// size slot, as {"GLAccountID", I, 0, Req} in GLActual does.
constexpr bool Req = true;

// Keyed by ChequeID alone. ChequeNo is indexed but not unique, and VendorIDChequeNo carries
// IxNone, so the same cheque number may appear twice, even for one vendor.
TableDef tableAPCheq()
{
    // ChequeDateChequeNoDESC orders by date, then number, under the descending flag; GLYear,
    // GLPeriod, Posted, Reconciled and PaidBy each also get a single-column index of their own.
    return {"APCheq",
        {
            {"ChequeID", I},
            {"ChequeNo", S, 8},
            {"VendorID", I},
            {"BankID", I},
            {"GLYear", SI},
            {"GLPeriod", SI},
            {"ChequeDate", D},
            {"ChequeAmount", C},
            {"Reconciled", B},
            {"Posted", B},
            {"Void", B},
            {"PaidBy", SI},
            {"UpdateNo", I},
            {"TimeCollected", DT},
            {"DeletedAt", DT},
        },
        {
            {"APCheqPK", {"ChequeID"}, IxPrimary | IxUnique},
            {"ChequeNo", {"ChequeNo"}, IxNone},
            {"VendorIDChequeNo", {"VendorID", "ChequeNo"}, IxNone},
            {"BankID", {"BankID"}, IxNone},
            {"VendorID", {"VendorID"}, IxNone},
            {"Posted", {"Posted"}, IxNone},
            {"Reconciled", {"Reconciled"}, IxNone},
            {"ChequeDateChequeNoDESC", {"ChequeDate", "ChequeNo"}, IxDescending},
            {"GLYear", {"GLYear"}, IxNone},
            {"GLPeriod", {"GLPeriod"}, IxNone},
            {"PaidBy", {"PaidBy"}, IxNone},
        }};
}

// A single Integer column, NextChequeID, and an empty index list, so the schema declares no key
// for this table.
TableDef tableAPChqCtl()
{
    return {"APChqCtl",
        {
            {"NextChequeID", I},
        },
        {}};
}

// VendorIDInvoiceNo is unique, so an invoice number occurs once per vendor: vendor 7 with invoice
// "A100" blocks a second "A100" for vendor 7 but not one for vendor 8, and the plain InvoiceNo
// index allows that repeat.
TableDef tableAPInv()
{
    // The amounts (InvoiceAmount, PaidAmount, ReturnAmount, DiscountAmount, Owing) are Currency
    // columns while DiscPC is Float; Owing, DueDate and CurrencyID each have an index of their
    // own.
    return {"APInv",
        {
            {"APInvoiceID", I},
            {"VendorID", I},
            {"InvoiceNo", S, 10},
            {"Description", S, 50},
            {"InvoiceDate", D},
            {"DueDate", D},
            {"DiscountDate", D},
            {"InvoiceAmount", C},
            {"PaidAmount", C},
            {"ReturnAmount", C},
            {"DiscountAmount", C},
            {"DiscPC", F},
            {"DiscountTaken", B},
            {"Owing", C},
            {"PurchaseOrderNo", S, 10},
            {"GLPeriod", SI},
            {"GLYear", SI},
            {"Posted", B},
            {"CurrencyID", I},
            {"ReceiptID", I},
            {"IsBalance", B},
            {"UpdateNo", I},
            {"TimeCollected", DT},
            {"DeletedAt", DT},
        },
        {
            {"APInvPK", {"APInvoiceID"}, IxPrimary | IxUnique},
            {"VendorIDInvoiceNo", {"VendorID", "InvoiceNo"}, IxUnique},
            {"InvoiceNo", {"InvoiceNo"}, IxNone},
            {"VendorID", {"VendorID"}, IxNone},
            {"Posted", {"Posted"}, IxNone},
            {"InvoiceDateInvoiceNoDESC", {"InvoiceDate", "InvoiceNo"}, IxDescending},
            {"DueDate", {"DueDate"}, IxNone},
            {"Owing", {"Owing"}, IxNone},
            {"CurrencyID", {"CurrencyID"}, IxNone},
            {"ReceiptID", {"ReceiptID"}, IxNone},
        }};
}

// The primary key pairs APInvoiceID with ChequeID, so a given cheque and invoice appear together
// in at most one row; ChequeIDSeq orders a cheque's rows by Seq without making Seq unique.
TableDef tableAPInvChq()
{
    return {"APInvChq",
        {
            {"APInvoiceID", I},
            {"ChequeID", I},
            {"Seq", I},
            {"PaymentAmount", C},
            {"TimeCollected", DT},
            {"DeletedAt", DT},
        },
        {
            {"APInvChqPK", {"APInvoiceID", "ChequeID"}, IxPrimary | IxUnique},
            {"ChequeIDSeq", {"ChequeID", "Seq"}, IxNone},
            {"ChequeID", {"ChequeID"}, IxNone},
        }};
}

// One Integer column, NextInvoiceID, with no index declared.
TableDef tableAPInvCtl()
{
    return {"APInvCtl",
        {
            {"NextInvoiceID", I},
        },
        {}};
}

// Lines keyed by APInvoiceID and Seq, each a GL account, three sub-account IDs and a Currency
// amount; the three sub-account indexes are flagged IxSparse while GLAccountID gets IxNone.
TableDef tableAPInvDet()
{
    return {"APInvDet",
        {
            {"APInvoiceID", I},
            {"Seq", I},
            {"GLAccountID", I},
            {"SubAccount1ID", I},
            {"SubAccount2ID", I},
            {"SubAccount3ID", I},
            {"GLAmount", C},
        },
        {
            {"APInvDetPK", {"APInvoiceID", "Seq"}, IxPrimary | IxUnique},
            {"GLAccountID", {"GLAccountID"}, IxNone},
            {"SubAccount1ID", {"SubAccount1ID"}, IxSparse},
            {"SubAccount2ID", {"SubAccount2ID"}, IxSparse},
            {"SubAccount3ID", {"SubAccount3ID"}, IxSparse},
        }};
}

// Unlike APInv, InvoiceNo is unique across the whole table and CustomerIDInvoiceNo is not: invoice
// "1001" for customer 3 blocks "1001" for customer 9 as well.
TableDef tableARInv()
{
    // The tax fields form a fixed set, two tax IDs with their one-character codes and Float rates
    // plus three taxable amounts each with a one-character code; Shipment, SOrder and SOReturn
    // carry the same set.
    return {"ARInv",
        {
            {"ARInvoiceID", I},
            {"CustomerID", I},
            {"ShiptoID", I},
            {"InvoiceNo", S, 10},
            {"WarehouseID", I},
            {"Description", S, 60},
            {"InvoiceDate", D},
            {"InvoiceAmount", C},
            {"PaidAmount", C},
            {"ReturnAmount", C},
            {"DiscTakenAmount", C},
            {"WriteOffAmount", C},
            {"Owing", C},
            {"DiscPC", F},
            {"DiscDays", SI},
            {"NetDays", SI},
            {"COD", B},
            {"Prepayment", B},
            {"TermsText", S, 40},
            {"PurchaseOrderNo", S, 10},
            {"GLPeriod", SI},
            {"GLYear", SI},
            {"Printed", B},
            {"Posted", B},
            {"Tax1ID", I},
            {"Tax2ID", I},
            {"Tax1Code", S, 1},
            {"Tax2Code", S, 1},
            {"Tax1Rate", F},
            {"Tax2Rate", F},
            {"TaxableAmount1", C},
            {"TaxableAmount2", C},
            {"TaxableAmount3", C},
            {"TaxableAmtCode1", S, 1},
            {"TaxableAmtCode2", S, 1},
            {"TaxableAmtCode3", S, 1},
            {"SOInvoice", B},
            {"ExchangeRate", F},
            {"CurrencyID", I},
            {"ShipmentID", I},
            {"OrderNo", S, 10},
            {"POSPmtAmount", C},
            {"POSPmtPaidBy", SI},
            {"POSPmtReference", S, 8},
            {"POSPmtBankID", I},
            {"IsBalance", B},
            {"UpdateNo", I},
            {"TimeCollected", DT},
            {"DeletedAt", DT},
            {"ShippingCost", C},
        },
        {
            {"ARInvPK", {"ARInvoiceID"}, IxPrimary | IxUnique},
            {"CustomerIDInvoiceNo", {"CustomerID", "InvoiceNo"}, IxNone},
            {"InvoiceNo", {"InvoiceNo"}, IxUnique},
            {"CustomerID", {"CustomerID"}, IxNone},
            {"GLYear", {"GLYear"}, IxNone},
            {"GLPeriod", {"GLPeriod"}, IxNone},
            {"Posted", {"Posted"}, IxNone},
            {"Printed", {"Printed"}, IxNone},
            {"InvoiceDateInvoiceNoDESC", {"InvoiceDate", "InvoiceNo"}, IxDescending},
            {"Owing", {"Owing"}, IxNone},
            {"CurrencyID", {"CurrencyID"}, IxNone},
            {"POSPmtBankID", {"POSPmtBankID"}, IxNone},
            {"ShipmentID", {"ShipmentID"}, IxNone},
        }};
}

// Eight Integer counters in one table, an ID and a number each for invoices, orders, shipments and
// returns; no index is declared.
TableDef tableARInvCtl()
{
    return {"ARInvCtl",
        {
            {"NextInvoiceID", I},
            {"NextInvoiceNo", I},
            {"NextOrderID", I},
            {"NextOrderNo", I},
            {"NextShipmentID", I},
            {"NextShipmentNo", I},
            {"NextReturnID", I},
            {"NextReturnNo", I},
        },
        {}};
}

// Lines keyed by ARInvoiceID and Seq. UnitPriceB4Disc and PercentDiscount sit beside UnitPrice and
// UnitCost, and LotID gets a sparse-flagged index while ItemID gets a plain one.
TableDef tableARInvDet()
{
    return {"ARInvDet",
        {
            {"ARInvoiceID", I},
            {"Seq", I},
            {"Quantity", F},
            {"ItemID", I},
            {"WarehouseID", I},
            {"UnitPrice", C},
            {"TaxCodes", S, 3},
            {"Notes", S, 200},
            {"ItemOvDesc", S, 40},
            {"UnitCost", C},
            {"PercentDiscount", F},
            {"UnitPriceB4Disc", C},
            {"LotID", I},
        },
        {
            {"ARInvDetPK", {"ARInvoiceID", "Seq"}, IxPrimary | IxUnique},
            {"ItemID", {"ItemID"}, IxNone},
            {"LotID", {"LotID"}, IxSparse},
        }};
}

// The key ARInvoiceID plus PaymentID allows one row per invoice and payment pair, each carrying
// the payment, discount and write-off amounts together with the write-off's GL account and three
// sub-accounts.
TableDef tableARInvPmt()
{
    // PaymentIDSeq lists a payment's rows in Seq order; it is not unique, so uniqueness in this
    // table comes from the primary key only.
    return {"ARInvPmt",
        {
            {"ARInvoiceID", I},
            {"PaymentID", I},
            {"Seq", I},
            {"PaymentAmount", C},
            {"DiscTakenAmount", C},
            {"WriteOffAmount", C},
            {"WriteOffGLAccountID", I},
            {"WriteOffSubAccount1ID", I},
            {"WriteOffSubAccount2ID", I},
            {"WriteOffSubAccount3ID", I},
            {"TimeCollected", DT},
            {"DeletedAt", DT},
        },
        {
            {"ARInvPmtPK", {"ARInvoiceID", "PaymentID"}, IxPrimary | IxUnique},
            {"PaymentIDSeq", {"PaymentID", "Seq"}, IxNone},
            {"WriteOffGLAccountID", {"WriteOffGLAccountID"}, IxNone},
            {"WriteOffSubAccount1ID", {"WriteOffSubAccount1ID"}, IxSparse},
            {"WriteOffSubAccount2ID", {"WriteOffSubAccount2ID"}, IxSparse},
            {"WriteOffSubAccount3ID", {"WriteOffSubAccount3ID"}, IxSparse},
            {"PaymentID", {"PaymentID"}, IxNone},
        }};
}

// The same shape as APCheq, with CustomerID in place of VendorID and PaymentDate in place of
// ChequeDate; ChequeNo is indexed alone and with the customer, neither of them unique.
TableDef tableARPmt()
{
    return {"ARPmt",
        {
            {"PaymentID", I},
            {"ChequeNo", S, 8},
            {"CustomerID", I},
            {"BankID", I},
            {"GLYear", SI},
            {"GLPeriod", SI},
            {"PaymentDate", D},
            {"ChequeAmount", C},
            {"Posted", B},
            {"Reconciled", B},
            {"PaidBy", SI},
            {"UpdateNo", I},
            {"TimeCollected", DT},
            {"DeletedAt", DT},
        },
        {
            {"ARPmtPK", {"PaymentID"}, IxPrimary | IxUnique},
            {"ChequeNo", {"ChequeNo"}, IxNone},
            {"CustomerIDChequeNo", {"CustomerID", "ChequeNo"}, IxNone},
            {"BankID", {"BankID"}, IxNone},
            {"CustomerID", {"CustomerID"}, IxNone},
            {"Posted", {"Posted"}, IxNone},
            {"Reconciled", {"Reconciled"}, IxNone},
            {"PaymentDateChequeNoDESC", {"PaymentDate", "ChequeNo"}, IxDescending},
            {"GLYear", {"GLYear"}, IxNone},
            {"GLPeriod", {"GLPeriod"}, IxNone},
            {"PaidBy", {"PaidBy"}, IxNone},
        }};
}

// One Integer column, NextPaymentID, with no index declared.
TableDef tableARPmtCtl()
{
    return {"ARPmtCtl",
        {
            {"NextPaymentID", I},
        },
        {}};
}

// Each bank holds one GL account ID and one currency ID. BankName1 is unique and case-insensitive,
// while BankGLAccountID and CurrencyID have plain indexes, so several banks may share an account
// or a currency.
TableDef tableBank()
{
    return {"Bank",
        {
            {"BankID", I},
            {"BankName", S, 40},
            {"BankGLAccountID", I},
            {"CurrencyID", I},
            {"TimeCollected", DT},
            {"DeletedAt", DT},
        },
        {
            {"BankPK", {"BankID"}, IxPrimary | IxUnique},
            {"BankName1", {"BankName"}, IxUnique | IxCaseInsensitive},
            {"CurrencyID", {"CurrencyID"}, IxNone},
            {"BankGLAccountID", {"BankGLAccountID"}, IxNone},
        }};
}

// Carries DeletedAt but no TimeCollected, unlike most master tables here; CarrierName1 keeps names
// unique under the case-insensitive flag, and Description has no index.
TableDef tableCarrier()
{
    return {"Carrier",
        {
            {"CarrierID", I},
            {"CarrierName", S, 20},
            {"Description", S, 20},
            {"DeletedAt", DT},
        },
        {
            {"CarrierPK", {"CarrierID"}, IxPrimary | IxUnique},
            {"CarrierName1", {"CarrierName"}, IxUnique | IxCaseInsensitive},
        }};
}

// CustomerID is the unique primary key, so a customer has at most one row; a single Currency
// column holds the balance.
TableDef tableCBalance()
{
    return {"CBalance",
        {
            {"CustomerID", I},
            {"Balance", C},
        },
        {
            {"CBalancePK", {"CustomerID"}, IxPrimary | IxUnique},
        }};
}

// ContactID is AutoInc, yet the primary key pairs it with CustomerID. FullName and
// CustomerIDFullName order contacts by last, then first name; both are case-insensitive and not
// unique, so namesakes are allowed.
TableDef tableCContact()
{
    return {"CContact",
        {
            {"CustomerID", I},
            {"ContactID", AI},
            {"LastName", S, 30},
            {"FirstName", S, 30},
            {"JobTitle", S, 40},
            {"BusinessPhone", S, 20},
            {"BusinessPhoneExt", S, 10},
            {"BusinessPhone2", S, 20},
            {"BusinessPhone2Ext", S, 10},
            {"HomePhone", S, 20},
            {"Fax", S, 20},
            {"Cellular", S, 20},
            {"Pager", S, 20},
            {"EMail", S, 40},
            {"Notes", S, 200},
            {"TimeCollected", DT},
            {"DeletedAt", DT},
        },
        {
            {"CContactPK", {"CustomerID", "ContactID"}, IxPrimary | IxUnique},
            {"FullName", {"LastName", "FirstName"}, IxCaseInsensitive},
            {"CustomerIDFullName", {"CustomerID", "LastName", "FirstName"}, IxCaseInsensitive},
        }};
}

// Keyed by the SmallInt CompanyNo. The period settings come as YYYY and PP SmallInt pairs:
// DefaultPeriod, plus From and To bounds under the W and E prefixes. The rest holds default
// account, tax and currency IDs, address and phone lines, invoice printing options and mail
// settings.
TableDef tableCompany()
{
    return {"Company",
        {
            {"CompanyNo", SI},
            {"CompanyName", S, 40},
            {"FiscalYear", SI},
            {"YearEndMonth", SI},
            {"DefaultPeriodYYYY", SI},
            {"DefaultPeriodPP", SI},
            {"WPeriodFromYYYY", SI},
            {"WPeriodFromPP", SI},
            {"WPeriodToYYYY", SI},
            {"WPeriodToPP", SI},
            {"EPeriodFromYYYY", SI},
            {"EPeriodFromPP", SI},
            {"EPeriodToYYYY", SI},
            {"EPeriodToPP", SI},
            {"DefaultCurrencyID", I},
            {"Notes", S, 200},
            {"APInvPONumbers", B},
            {"APInvDescriptions", B},
            {"DfltSalesGLAccountID", I},
            {"DfltCOGSGLAccountID", I},
            {"DfltInventoryGLAccountID", I},
            {"DfltSalesReturnGLAccountID", I},
            {"DfltPriceListID", I},
            {"AddressLine1", S, 50},
            {"AddressLine2", S, 50},
            {"AddressLine3", S, 35},
            {"Phone", S, 20},
            {"Phone1", S, 20},
            {"Phone2", S, 20},
            {"Phone3", S, 20},
            {"TaxNo", S, 35},
            {"ARInvoiceMessage", S, 200},
            {"ARInvoiceStyle", SI},
            {"ARInvoiceCopies", SI},
            {"ApplicationVersion", S, 8},
            {"BackupOnExit", SI},
            {"EmailHost", S, 40},
            {"EmailUserID", S, 30},
            {"EmailPassword", S, 20},
            {"EmailFromName", S, 40},
            {"EmailFromAddress", S, 40},
            {"EmailCCAddress", S, 80},
            {"EmailBCCAddress", S, 80},
            {"DfltTax1ID", I},
            {"DfltTax2ID", I},
            {"MfgGainLossGLAccntID", I},
            {"DfltResourceGLAccntID", I},
            {"TimeCollected", DT},
            {"Phone4", S, 20},
            {"Phone5", S, 20},
            {"AutoCreateInvoice", B},
            {"AutoCreateAR", B},
        },
        {
            {"CompanyPK", {"CompanyNo"}, IxPrimary | IxUnique},
        }};
}

// CurrencyName and the four AP and AR account columns are marked Req, the accounts with size 0;
// CurrencyName is also unique under the case-insensitive flag.
TableDef tableCurrency()
{
    // Twenty-four Float columns, ExchangeRateLY1 to 12 and ExchangeRateTY1 to 12, sit beside
    // ExchangeRate, and each of the six account-ID columns gets its own plain index.
    return {"Currency",
        {
            {"CurrencyID", I},
            {"CurrencyName", S, 20, Req},
            {"ExchangeRate", F},
            {"GainLossExchangeGLAccntID", I},
            {"APGLAccountID", I, 0, Req},
            {"APDiscGLAccountID", I, 0, Req},
            {"ARGLAccountID", I, 0, Req},
            {"ARDiscGLAccountID", I, 0, Req},
            {"DfltWriteOffGLAccountID", I},
            {"ExchangeRateLY1", F},
            {"ExchangeRateLY2", F},
            {"ExchangeRateLY3", F},
            {"ExchangeRateLY4", F},
            {"ExchangeRateLY5", F},
            {"ExchangeRateLY6", F},
            {"ExchangeRateLY7", F},
            {"ExchangeRateLY8", F},
            {"ExchangeRateLY9", F},
            {"ExchangeRateLY10", F},
            {"ExchangeRateLY11", F},
            {"ExchangeRateLY12", F},
            {"ExchangeRateTY1", F},
            {"ExchangeRateTY2", F},
            {"ExchangeRateTY3", F},
            {"ExchangeRateTY4", F},
            {"ExchangeRateTY5", F},
            {"ExchangeRateTY6", F},
            {"ExchangeRateTY7", F},
            {"ExchangeRateTY8", F},
            {"ExchangeRateTY9", F},
            {"ExchangeRateTY10", F},
            {"ExchangeRateTY11", F},
            {"ExchangeRateTY12", F},
            {"TimeCollected", DT},
            {"DeletedAt", DT},
        },
        {
            {"CurrencyPK", {"CurrencyID"}, IxPrimary | IxUnique},
            {"CurrencyName1", {"CurrencyName"}, IxUnique | IxCaseInsensitive},
            {"DfltWriteOffGLAccountID", {"DfltWriteOffGLAccountID"}, IxNone},
            {"ARDiscGLAccountID", {"ARDiscGLAccountID"}, IxNone},
            {"ARGLAccountID", {"ARGLAccountID"}, IxNone},
            {"APDiscGLAccountID", {"APDiscGLAccountID"}, IxNone},
            {"APGLAccountID", {"APGLAccountID"}, IxNone},
            {"GainLossExchangeGLAccntID", {"GainLossExchangeGLAccntID"}, IxNone},
        }};
}

// Two Integer counters, NextCustomerNo and NextCustomerID, with no index declared.
TableDef tableCustCtl()
{
    return {"CustCtl",
        {
            {"NextCustomerNo", I},
            {"NextCustomerID", I},
        },
        {}};
}

// CustomerNo is unique and case-insensitive while CustomerName1 and CustomerNameZip are not
// unique, so two customers may share a name, even in one zip code; the terms columns DiscPC,
// DiscDays, NetDays, COD, Prepayment and TermsText match ARInv's.
TableDef tableCustomer()
{
    return {"Customer",
        {
            {"CustomerID", I},
            {"CustomerNo", S, 10},
            {"CustomerName", S, 40},
            {"AddressLine1", S, 35},
            {"AddressLine2", S, 35},
            {"City", S, 35},
            {"StateProv", S, 20},
            {"ZipCode", S, 10},
            {"Country", S, 20},
            {"Contact", S, 40},
            {"Phone", S, 20},
            {"Fax", S, 20},
            {"EMail", S, 40},
            {"WebPage", S, 30},
            {"Tax1ID", I},
            {"Tax2ID", I},
            {"Tax1ExemptionNo", S, 13},
            {"Tax2ExemptionNo", S, 13},
            {"TaxNo", S, 12},
            {"CurrencyID", I},
            {"CreditLimit", C},
            {"DiscPC", F},
            {"DiscDays", SI},
            {"NetDays", SI},
            {"COD", B},
            {"Prepayment", B},
            {"TermsText", S, 40},
            {"Suspended", B},
            {"PrintStatement", B},
            {"AllowBackorders", B},
            {"SalesmanID", I},
            {"CustomerTypeID", I},
            {"PriceListID", I},
            {"CustomerMessage", S, 200},
            {"Notes", S, 200},
            {"TimeCollected", DT},
            {"DeletedAt", DT},
        },
        {
            {"CustomerPK", {"CustomerID"}, IxPrimary | IxUnique},
            {"CustomerNo", {"CustomerNo"}, IxUnique | IxCaseInsensitive},
            {"CustomerName1", {"CustomerName"}, IxCaseInsensitive},
            {"CustomerNameZip", {"CustomerName", "ZipCode"}, IxCaseInsensitive},
            {"CustomerTypeID", {"CustomerTypeID"}, IxNone},
            {"PriceListID", {"PriceListID"}, IxNone},
            {"SalesmanID", {"SalesmanID"}, IxNone},
            {"CurrencyID", {"CurrencyID"}, IxNone},
        }};
}

// Only an ID, a 40-character TypeName kept unique case-insensitively, and the two timestamps.
TableDef tableCusType()
{
    return {"CusType",
        {
            {"CustomerTypeID", I},
            {"TypeName", S, 40},
            {"TimeCollected", DT},
            {"DeletedAt", DT},
        },
        {
            {"CusTypePK", {"CustomerTypeID"}, IxPrimary | IxUnique},
            {"TypeName1", {"TypeName"}, IxUnique | IxCaseInsensitive},
        }};
}

// Every column but Notes and the two timestamps is marked Req; StmtTitle1 is case-insensitive but
// not unique, so two statements may share a title.
TableDef tableFStmt()
{
    return {"FStmt",
        {
            {"StmtID", I, 0, Req},
            {"StmtTitle", S, 40, Req},
            {"ColumnFormat", S, 40, Req},
            {"Notes", S, 200},
            {"TimeCollected", DT},
            {"DeletedAt", DT},
        },
        {
            {"FStmtPK", {"StmtID"}, IxPrimary | IxUnique},
            {"StmtTitle1", {"StmtTitle"}, IxCaseInsensitive},
        }};
}

// One Integer column, NextStmtID, with no index declared.
TableDef tableFStmtCtl()
{
    return {"FStmtCtl",
        {
            {"NextStmtID", I},
        },
        {}};
}

// The primary key StmtID, Seq, AccountFrom lets one statement line hold several rows, one for each
// AccountFrom value; AccountTo and the three sub-account columns are not marked Req.
TableDef tableFStmtLAc()
{
    return {"FStmtLAc",
        {
            {"StmtID", I, 0, Req},
            {"Seq", I, 0, Req},
            {"AccountFrom", S, 10, Req},
            {"AccountTo", S, 10},
            {"SubAccount1ID", I},
            {"SubAccount2ID", I},
            {"SubAccount3ID", I},
        },
        {
            {"FStmtLAcPK", {"StmtID", "Seq", "AccountFrom"}, IxPrimary | IxUnique},
        }};
}

// Seq is the second part of the primary key but is not marked Req. StmtIDSeq is a 10-character
// String with its own index, and StmtIDLineNo orders a statement's lines by LineNo without making
// LineNo unique.
TableDef tableFStmtLin()
{
    return {"FStmtLin",
        {
            {"StmtID", I, 0, Req},
            {"Seq", I},
            {"StmtIDSeq", S, 10},
            {"LineNo", I},
            {"LineHeading", S, 50},
            {"LineType", S, 50, Req},
        },
        {
            {"FStmtLinPK", {"StmtID", "Seq"}, IxPrimary | IxUnique},
            {"StmtIDLineNo", {"StmtID", "LineNo"}, IxNone},
            {"StmtIDSeq1", {"StmtIDSeq"}, IxNone},
        }};
}

// Keyed by StmtID, Seq and TotalLineSeq, all three marked Req. SeqEntered is AutoInc, and
// SeqEntered1 orders the rows of one statement line by it, while StmtIDTotalLineSeq1 indexes the
// 10-character String form.
TableDef tableFStmtLTo()
{
    return {"FStmtLTo",
        {
            {"StmtID", I, 0, Req},
            {"Seq", I, 0, Req},
            {"TotalLineSeq", I, 0, Req},
            {"StmtIDTotalLineSeq", S, 10},
            {"SeqEntered", AI},
        },
        {
            {"FStmtLtoPK", {"StmtID", "Seq", "TotalLineSeq"}, IxPrimary | IxUnique},
            {"StmtIDTotalLineSeq", {"StmtID", "TotalLineSeq"}, IxNone},
            {"StmtIDTotalLineSeq1", {"StmtIDTotalLineSeq"}, IxNone},
            {"SeqEntered1", {"StmtID", "Seq", "SeqEntered"}, IxNone},
        }};
}

// Both the code GLAccount and AccountName are unique, the name case-insensitively, so renaming an
// account to an existing name is rejected; AccountType is a Req SmallInt with its own index.
TableDef tableGLAccnt()
{
    return {"GLAccnt",
        {
            {"GLAccountID", I},
            {"GLAccount", S, 10, Req},
            {"AccountName", S, 50, Req},
            {"Notes", S, 200},
            {"AccountType", SI, 0, Req},
            {"RetainedEarnings", B},
            {"Suspended", B},
            {"TimeCollected", DT},
            {"DeletedAt", DT},
        },
        {
            {"GLAccntPK", {"GLAccountID"}, IxPrimary | IxUnique},
            {"AccountName1", {"AccountName"}, IxUnique | IxCaseInsensitive},
            {"GLAccount", {"GLAccount"}, IxUnique},
            {"AccountType", {"AccountType"}, IxNone},
        }};
}

// The one layout behind GLAcSub1, GLAcSub2 and GLAcSub3, which companySchema builds from this
// function. SubAccount (size 5) and SubAccountName (size 12) are both Req and both unique, and
// there is no TimeCollected column.
TableDef tableGLAcSub1()
{
    return {"GLAcSub1",
        {
            {"SubAccountID", I},
            {"SubAccount", S, 5, Req},
            {"SubAccountName", S, 12, Req},
            {"Suspended", B},
            {"DeletedAt", DT},
        },
        {
            {"GLAcSub1PK", {"SubAccountID"}, IxPrimary | IxUnique},
            {"SubAccountName1", {"SubAccountName"}, IxUnique | IxCaseInsensitive},
            {"SubAccount", {"SubAccount"}, IxUnique},
        }};
}

// The five-column primary key gives one row per account, three sub-account IDs and year: account
// 10 with sub-accounts 0, 0, 0 in year 5 takes one row, and a second row with those five values is
// rejected. GLBudget is created from this same layout.
TableDef tableGLActual()
{
    // ActualBudget is a Req one-character String; OpeningBal and Amount1 to Amount12 are thirteen
    // Currency columns in each row, and GLAccountIDYear reads an account's rows by year.
    return {"GLActual",
        {
            {"GLAccountID", I, 0, Req},
            {"SubAccount1ID", I},
            {"SubAccount2ID", I},
            {"SubAccount3ID", I},
            {"GLYear", SI, 0, Req},
            {"ActualBudget", S, 1, Req},
            {"OpeningBal", C},
            {"Amount1", C},
            {"Amount2", C},
            {"Amount3", C},
            {"Amount4", C},
            {"Amount5", C},
            {"Amount6", C},
            {"Amount7", C},
            {"Amount8", C},
            {"Amount9", C},
            {"Amount10", C},
            {"Amount11", C},
            {"Amount12", C},
            {"TimeCollected", DT},
            {"DeletedAt", DT},
        },
        {
            {"GLActualPK", {"GLAccountID", "SubAccount1ID", "SubAccount2ID", "SubAccount3ID", "GLYear"}, IxPrimary | IxUnique},
            {"GLAccountID", {"GLAccountID"}, IxNone},
            {"SubAccount1ID", {"SubAccount1ID"}, IxSparse},
            {"SubAccount2ID", {"SubAccount2ID"}, IxSparse},
            {"SubAccount3ID", {"SubAccount3ID"}, IxSparse},
            {"GLAccountIDYear", {"GLAccountID", "GLYear"}, IxNone},
        }};
}

// GLHistID is AutoInc and the primary key. GLAccountIDPeriodDateJV orders one account
// combination's entries by year, period, date and JV number, and PeriodDateJVDESC appends GLHistID
// so entries with equal date and JV still sort in a fixed order.
TableDef tableGLHist()
{
    // Marked Req: account, year, period, Source, JVNumber, TransDate and Amount. The document ID
    // columns (VendorID, APInvoiceID, ChequeID, CustomerID, ARInvoiceID, PaymentID, AdjustmentID,
    // JVID) are not.
    return {"GLHist",
        {
            {"GLHistID", AI},
            {"GLAccountID", I, 0, Req},
            {"SubAccount1ID", I},
            {"SubAccount2ID", I},
            {"SubAccount3ID", I},
            {"GLYear", SI, 0, Req},
            {"GLPeriod", SI, 0, Req},
            {"Source", S, 2, Req},
            {"TransType", S, 3},
            {"JVNumber", I, 0, Req},
            {"TransDate", D, 0, Req},
            {"Amount", C, 0, Req},
            {"TransDescription", S, 60},
            {"VendorID", I},
            {"APInvoiceID", I},
            {"ChequeID", I},
            {"CustomerID", I},
            {"ARInvoiceID", I},
            {"PaymentID", I},
            {"AdjustmentID", I},
            {"JVID", I},
            {"Reconciled", B},
            {"Reconciling", B},
            {"TimeCollected", DT},
            {"DeletedAt", DT},
        },
        {
            {"GLHistPK", {"GLHistID"}, IxPrimary | IxUnique},
            {"GLAccountIDPeriodDateJV", {"GLAccountID", "SubAccount1ID", "SubAccount2ID", "SubAccount3ID", "GLYear", "GLPeriod", "TransDate", "JVNumber"}, IxNone},
            {"PeriodDateJVDESC", {"GLYear", "GLPeriod", "TransDate", "JVNumber", "GLHistID"}, IxDescending},
            {"GLPeriod", {"GLPeriod"}, IxNone},
            {"GLYear", {"GLYear"}, IxNone},
            {"GLAccountID", {"GLAccountID"}, IxNone},
            {"SubAccount1ID", {"SubAccount1ID"}, IxSparse},
            {"SubAccount2ID", {"SubAccount2ID"}, IxSparse},
            {"SubAccount3ID", {"SubAccount3ID"}, IxSparse},
            {"JVID", {"JVID"}, IxNone},
            {"Source", {"Source"}, IxNone},
            {"TransType", {"TransType"}, IxNone},
            {"TransDate", {"TransDate"}, IxNone},
            {"Reconciled", {"Reconciled"}, IxNone},
            {"Reconciling", {"Reconciling"}, IxNone},
        }};
}

// Lines keyed by AdjustmentID and Seq, each an item, a Float quantity, a Currency unit cost and a
// LotID whose index is sparse-flagged.
TableDef tableIAdjDet()
{
    return {"IAdjDet",
        {
            {"AdjustmentID", I},
            {"Seq", I},
            {"ItemID", I},
            {"Quantity", F},
            {"UnitCost", C},
            {"LotID", I},
        },
        {
            {"IAdjDetPK", {"AdjustmentID", "Seq"}, IxPrimary | IxUnique},
            {"ItemID", {"ItemID"}, IxNone},
            {"LotID", {"LotID"}, IxSparse},
        }};
}

// PeriodDateDESC ends with AdjustmentID, giving adjustments of the same year, period and date a
// fixed order; FromWarehouseID sits beside WarehouseID, but only WarehouseID is indexed.
TableDef tableIAdjust()
{
    return {"IAdjust",
        {
            {"AdjustmentID", I},
            {"GLYear", SI},
            {"GLPeriod", SI},
            {"AdjDate", D},
            {"AdjDescription", S, 50},
            {"WarehouseID", I},
            {"Posted", B},
            {"FromWarehouseID", I},
            {"UpdateNo", I},
            {"IsBalance", B},
            {"TimeCollected", DT},
            {"DeletedAt", DT},
        },
        {
            {"IAdjustPK", {"AdjustmentID"}, IxPrimary | IxUnique},
            {"PeriodDateDESC", {"GLYear", "GLPeriod", "AdjDate", "AdjustmentID"}, IxDescending},
            {"WarehouseID", {"WarehouseID"}, IxNone},
            {"Posted", {"Posted"}, IxNone},
        }};
}

// The primary key allows one row per item and warehouse pair; QtyOnHand and QtyShippedNotYetUpd
// are Float, so quantities need not be whole numbers.
TableDef tableIBalance()
{
    return {"IBalance",
        {
            {"ItemID", I},
            {"WarehouseID", I},
            {"QtyOnHand", F},
            {"QtyShippedNotYetUpd", F},
        },
        {
            {"IBalancePK", {"ItemID", "WarehouseID"}, IxPrimary | IxUnique},
            {"ItemID", {"ItemID"}, IxNone},
            {"WarehouseID", {"WarehouseID"}, IxNone},
        }};
}

// Keyed by an AutoInc ICountID, with nothing unique on item, lot, warehouse or date, so one item
// may be counted several times; each row stores SystemQtyOnHand beside PhysicalQtyOnHand.
TableDef tableICount()
{
    return {"ICount",
        {
            {"ICountID", AI},
            {"ItemID", I},
            {"LotID", I},
            {"WarehouseID", I},
            {"CountDate", D},
            {"SystemQtyOnHand", F},
            {"PhysicalQtyOnHand", F},
        },
        {
            {"ICountPK", {"ICountID"}, IxPrimary | IxUnique},
            {"ItemID", {"ItemID"}, IxNone},
            {"LotID", {"LotID"}, IxSparse},
            {"WarehouseID", {"WarehouseID"}, IxNone},
        }};
}

// Unlike GLHist, TransType here is a SmallInt rather than a String. ItemIDWhseIDPeriodDate narrows
// ItemIDPeriodDate by warehouse, and PeriodDateDESC ends with IHistID so ties keep a fixed order.
TableDef tableIHist()
{
    // The document ID columns (ReceiptID, AdjustmentID, ARInvoiceID, ShipmentID, POReturnID,
    // SOReturnID) have no indexes; of the links only LotID is indexed, sparse-flagged.
    return {"IHist",
        {
            {"IHistID", AI},
            {"ItemID", I},
            {"WarehouseID", I},
            {"GLYear", SI},
            {"GLPeriod", SI},
            {"TransType", SI},
            {"TransDate", D},
            {"Quantity", F},
            {"UnitCost", C},
            {"TransDescription", S, 50},
            {"ReceiptID", I},
            {"AdjustmentID", I},
            {"ARInvoiceID", I},
            {"ShipmentID", I},
            {"LotID", I},
            {"POReturnID", I},
            {"SOReturnID", I},
        },
        {
            {"IHistPK", {"IHistID"}, IxPrimary | IxUnique},
            {"ItemIDPeriodDate", {"ItemID", "GLYear", "GLPeriod", "TransDate"}, IxNone},
            {"ItemIDWhseIDPeriodDate", {"ItemID", "WarehouseID", "GLYear", "GLPeriod", "TransDate"}, IxNone},
            {"PeriodDateDESC", {"GLYear", "GLPeriod", "TransDate", "IHistID"}, IxDescending},
            {"GLPeriod", {"GLPeriod"}, IxNone},
            {"GLYear", {"GLYear"}, IxNone},
            {"ItemID", {"ItemID"}, IxNone},
            {"WarehouseID", {"WarehouseID"}, IxNone},
            {"TransType", {"TransType"}, IxNone},
            {"LotID", {"LotID"}, IxSparse},
        }};
}

// Lots are held inline: LotNo, ExpiryDate and QtyLot1 for the first, then Lot2No and Lot3No with
// their own dates and quantities, so a line carries at most three lots, laid out as in PORetDet.
TableDef tableIRecDet()
{
    return {"IRecDet",
        {
            {"ReceiptID", I},
            {"Seq", I},
            {"OrderID", I},
            {"QtyReceived", F},
            {"VItemID", I},
            {"UnitCost", C},
            {"Notes", S, 200},
            {"ItemOvDesc", S, 40},
            {"LotNo", S, 15},
            {"ExpiryDate", D},
            {"Lot2No", S, 15},
            {"ExpiryDate2", D},
            {"Lot3No", S, 15},
            {"ExpiryDate3", D},
            {"QtyLot1", F},
            {"QtyLot2", F},
            {"QtyLot3", F},
        },
        {
            {"IRecDetPK", {"ReceiptID", "Seq"}, IxPrimary | IxUnique},
            {"VItemID", {"VItemID"}, IxNone},
            // As the shipment lines: what an order line received is read by this key.
            {"OrderIDSeq", {"OrderID", "Seq"}, IxNone},
        }};
}

// ReceiptNo is indexed but not unique, unlike POrder's PurchaseOrderNo. The fees come as four
// Currency columns, vendor and other fees each by weight and by cost, beside OrderAmount and a
// Float ExchangeRate.
TableDef tableIReceipt()
{
    return {"IReceipt",
        {
            {"ReceiptID", I},
            {"ReceiptNo", S, 10},
            {"GLYear", SI},
            {"GLPeriod", SI},
            {"ReceiptDate", D},
            {"OrderID", I},
            {"PurchaseOrderNo", S, 10},
            {"OrderedBy", S, 10},
            {"VendorID", I},
            {"WarehouseID", I},
            {"CarrierID", I},
            {"FrtPaymentMethod", SI},
            {"Posted", B},
            {"ExchangeRate", F},
            {"VendorFeesByWgt", C},
            {"VendorFeesByCost", C},
            {"OtherFeesByWgt", C},
            {"OtherFeesByCost", C},
            {"OrderAmount", C},
            {"Printed", B},
            {"Comments", S, 200},
            {"UpdateNo", I},
            {"TimeCollected", DT},
            {"DeletedAt", DT},
        },
        {
            {"IReceiptPK", {"ReceiptID"}, IxPrimary | IxUnique},
            {"ReceiptNo", {"ReceiptNo"}, IxNone},
            {"VendorID", {"VendorID"}, IxNone},
            {"WarehouseID", {"WarehouseID"}, IxNone},
            {"CarrierID", {"CarrierID"}, IxNone},
            {"Posted", {"Posted"}, IxNone},
            {"ReceiptDateReceiptNoDESC", {"ReceiptDate", "ReceiptNo"}, IxDescending},
        }};
}

// ItemNo (size 35, Req) is unique and case-insensitive while ItemDescription1 is not unique.
// Sales, COGS and inventory each have an account ID and three sub-account IDs, and only
// SalesGLAccountID among them is marked Req.
TableDef tableItem()
{
    // Every account column has its own index, sparse-flagged for the nine sub-account columns, and
    // the Purchased, Sold, Manufactured and Material flags are indexed one by one.
    return {"Item",
        {
            {"ItemID", I},
            {"ItemNo", S, 35, Req},
            {"ItemDescription", S, 40, Req},
            {"SalesGLAccountID", I, 0, Req},
            {"SalesSubAccount1ID", I},
            {"SalesSubAccount2ID", I},
            {"SalesSubAccount3ID", I},
            {"COGSGLAccountID", I},
            {"COGSSubAccount1ID", I},
            {"COGSSubAccount2ID", I},
            {"COGSSubAccount3ID", I},
            {"InventoryGLAccountID", I},
            {"InventorySubAccount1ID", I},
            {"InventorySubAccount2ID", I},
            {"InventorySubAccount3ID", I},
            {"TaxCodes", S, 3},
            {"WgtAvgCost", C},
            {"StandardCost", C},
            {"Suspended", B},
            {"Notes", S, 200},
            {"ItemTypeID", I},
            {"Backorderable", B},
            {"UnitWgtGross", F},
            {"QtyProducedPerBatch", F},
            {"MtlResPerBatch", B},
            {"MinimumQty", F},
            {"Purchased", B},
            {"Sold", B},
            {"Manufactured", B},
            {"Material", B},
            {"Location", S, 5},
            {"ItemSubtypeID", I},
            {"HSCode", S, 10},
            {"TimeCollected", DT},
            {"DeletedAt", DT},
        },
        {
            {"ItemPK", {"ItemID"}, IxPrimary | IxUnique},
            {"ItemDescription1", {"ItemDescription"}, IxCaseInsensitive},
            {"ItemTypeID", {"ItemTypeID"}, IxNone},
            {"ItemSubtypeID", {"ItemSubtypeID"}, IxNone},
            {"InventoryGLAccountID", {"InventoryGLAccountID"}, IxNone},
            {"InventorySubAccount1ID", {"InventorySubAccount1ID"}, IxSparse},
            {"InventorySubAccount2ID", {"InventorySubAccount2ID"}, IxSparse},
            {"InventorySubAccount3ID", {"InventorySubAccount3ID"}, IxSparse},
            {"COGSGLAccountID", {"COGSGLAccountID"}, IxNone},
            {"COGSSubAccount1ID", {"COGSSubAccount1ID"}, IxSparse},
            {"COGSSubAccount2ID", {"COGSSubAccount2ID"}, IxSparse},
            {"COGSSubAccount3ID", {"COGSSubAccount3ID"}, IxSparse},
            {"SalesGLAccountID", {"SalesGLAccountID"}, IxNone},
            {"SalesSubAccount1ID", {"SalesSubAccount1ID"}, IxSparse},
            {"SalesSubAccount2ID", {"SalesSubAccount2ID"}, IxSparse},
            {"SalesSubAccount3ID", {"SalesSubAccount3ID"}, IxSparse},
            {"ItemNo", {"ItemNo"}, IxUnique | IxCaseInsensitive},
            {"Purchased", {"Purchased"}, IxNone},
            {"Sold", {"Sold"}, IxNone},
            {"Manufactured", {"Manufactured"}, IxNone},
            {"Material", {"Material"}, IxNone},
        }};
}

// Fifteen Integer counters covering items, inventory adjustments and receipts, purchase orders and
// returns, vendor items, manufacturing orders and receipts, and lots; no index is declared.
TableDef tableItemCtl()
{
    return {"ItemCtl",
        {
            {"NextItemNo", I},
            {"NextItemID", I},
            {"NextInvAdjustmentID", I},
            {"NextInvReceiptID", I},
            {"NextInvReceiptNo", I},
            {"NextPOReturnID", I},
            {"NextPOReturnNo", I},
            {"NextPurchaseOrderID", I},
            {"NextPurchaseOrderNo", I},
            {"NextVItemID", I},
            {"NextMfgOrderID", I},
            {"NextMfgOrderNo", I},
            {"NextMfgReceiptID", I},
            {"NextMfgReceiptNo", I},
            {"NextLotID", I},
        },
        {}};
}

// Lines keyed by ItemID and Seq. MaterialItemID holds another item's ID, and its index finds every
// row that uses a given material; UtopianQty and WastePC are Float.
TableDef tableItemMtl()
{
    return {"ItemMtl",
        {
            {"ItemID", I},
            {"Seq", I},
            {"MaterialItemID", I},
            {"UtopianQty", F},
            {"WastePC", F},
        },
        {
            {"ItemMtlPK", {"ItemID", "Seq"}, IxPrimary | IxUnique},
            {"MaterialItemID", {"MaterialItemID"}, IxNone},
        }};
}

// The same columns, types and index names as ItemMtl, written out as a separate function.
TableDef tableItemMtl2()
{
    return {"ItemMtl2",
        {
            {"ItemID", I},
            {"Seq", I},
            {"MaterialItemID", I},
            {"UtopianQty", F},
            {"WastePC", F},
        },
        {
            {"ItemMtlPK", {"ItemID", "Seq"}, IxPrimary | IxUnique},
            {"MaterialItemID", {"MaterialItemID"}, IxNone},
        }};
}

// Lines keyed by ItemID and Seq: a ResourceID with its own index, Float Hours and a 40-character
// Task.
TableDef tableItemRes()
{
    return {"ItemRes",
        {
            {"ItemID", I},
            {"Seq", I},
            {"ResourceID", I},
            {"Hours", F},
            {"Task", S, 40},
        },
        {
            {"ItemResPK", {"ItemID", "Seq"}, IxPrimary | IxUnique},
            {"ResourceID", {"ResourceID"}, IxNone},
        }};
}

// TypeName is unique and case-insensitive; CostingMethod is a SmallInt, and Inventory and NonSales
// are Boolean flags with no index.
TableDef tableItemType()
{
    return {"ItemType",
        {
            {"ItemTypeID", I},
            {"TypeName", S, 40},
            {"Inventory", B},
            {"CostingMethod", SI},
            {"NonSales", B},
            {"TimeCollected", DT},
            {"DeletedAt", DT},
        },
        {
            {"ItemTypePK", {"ItemTypeID"}, IxPrimary | IxUnique},
            {"TypeName1", {"TypeName"}, IxUnique | IxCaseInsensitive},
        }};
}

// PeriodJVNumber makes JVNumber unique within a year and period: number 12 may appear once in year
// 3 period 4 and again in period 5, but not twice in period 4. The same three columns are indexed
// again under the descending flag.
TableDef tableJV()
{
    // Every kind of source document has an ID column of its own, from APInvoiceID to BankOutID;
    // JVAmount is Currency, and Posted, AutoReverse, Recurring and IsBalance are Booleans, Posted
    // and Recurring being indexed.
    return {"JV",
        {
            {"JVID", I},
            {"GLYear", SI},
            {"GLPeriod", SI},
            {"JVNumber", I},
            {"Source", S, 2},
            {"TransType", S, 3},
            {"TransDate", D},
            {"TransDescription", S, 60},
            {"VendorID", I},
            {"APInvoiceID", I},
            {"ChequeID", I},
            {"CustomerID", I},
            {"ARInvoiceID", I},
            {"PaymentID", I},
            {"AdjustmentID", I},
            {"APReturnID", I},
            {"ARReturnID", I},
            {"BankID", I},
            {"BankInID", I},
            {"BankOutID", I},
            {"JVAmount", C},
            {"Posted", B},
            {"AutoReverse", B},
            {"Recurring", B},
            {"IsBalance", B},
            {"UpdateNo", I},
            {"TimeCollected", DT},
            {"DeletedAt", DT},
        },
        {
            {"JVPK", {"JVID"}, IxPrimary | IxUnique},
            {"Source", {"Source"}, IxNone},
            {"TransType", {"TransType"}, IxNone},
            {"JVNumber", {"JVNumber"}, IxNone},
            {"Posted", {"Posted"}, IxNone},
            {"Recurring", {"Recurring"}, IxNone},
            {"PeriodJVNumber", {"GLYear", "GLPeriod", "JVNumber"}, IxUnique},
            {"PeriodJVNumberDESC", {"GLYear", "GLPeriod", "JVNumber"}, IxDescending},
            {"PeriodDateJVNumber", {"GLYear", "GLPeriod", "TransDate", "JVNumber"}, IxNone},
            {"PeriodDateJVNumberDESC", {"GLYear", "GLPeriod", "TransDate", "JVNumber"}, IxDescending},
            {"Description_PeriodJVNumberDESC", {"TransDescription", "GLYear", "GLPeriod", "JVNumber"}, IxDescending | IxCaseInsensitive},
        }};
}

// Two Integer counters, NextJVID and NextJVNumber, with no index declared.
TableDef tableJVCtl()
{
    return {"JVCtl",
        {
            {"NextJVID", I},
            {"NextJVNumber", I},
        },
        {}};
}

// The line layout of APInvDet plus a 30-character LineDescription; BankInDet has the same columns
// but declares only its primary index.
TableDef tableJVDet()
{
    return {"JVDet",
        {
            {"JVID", I},
            {"Seq", I},
            {"GLAccountID", I},
            {"SubAccount1ID", I},
            {"SubAccount2ID", I},
            {"SubAccount3ID", I},
            {"GLAmount", C},
            {"LineDescription", S, 30},
        },
        {
            {"JVDetPK", {"JVID", "Seq"}, IxPrimary | IxUnique},
            {"GLAccountID", {"GLAccountID"}, IxNone},
            {"SubAccount1ID", {"SubAccount1ID"}, IxSparse},
            {"SubAccount2ID", {"SubAccount2ID"}, IxSparse},
            {"SubAccount3ID", {"SubAccount3ID"}, IxSparse},
        }};
}

// Graphic data in the Logo column, keyed by an AutoInc LogoID, with no other column.
TableDef tableLogo()
{
    return {"Logo",
        {
            {"LogoID", AI},
            {"Logo", G},
        },
        {
            {"LogoPK", {"LogoID"}, IxPrimary | IxUnique},
        }};
}

// LotNo is indexed but not unique, so a lot number may repeat across items; ItemID, ExpiryDate and
// Completed each have an index.
TableDef tableLot()
{
    return {"Lot",
        {
            {"LotID", I},
            {"ItemID", I},
            {"LotNo", S, 15},
            {"ExpiryDate", D},
            {"Completed", B},
        },
        {
            {"LotPK", {"LotID"}, IxPrimary | IxUnique},
            {"ItemID", {"ItemID"}, IxNone},
            {"LotNo", {"LotNo"}, IxNone},
            {"ExpiryDate", {"ExpiryDate"}, IxNone},
            {"Completed", {"Completed"}, IxNone},
        }};
}

// MfgOrderNo is unique. QtyOrdered, QtyReceived and QtyProducedPerBatch are Float and
// NumberOfReceipts is a SmallInt, and OrderDateMfgOrderNoDESC orders by date, then number, under
// the descending flag.
TableDef tableMOrder()
{
    return {"MOrder",
        {
            {"OrderID", I},
            {"MfgOrderNo", S, 10},
            {"OrderDate", D},
            {"RequestedReceiptDate", D},
            {"OrderStatus", SI},
            {"BillofMtlPrinted", B},
            {"ItemID", I},
            {"QtyOrdered", F},
            {"QtyReceived", F},
            {"QtyProducedPerBatch", F},
            {"Comments", S, 200},
            {"NumberOfReceipts", SI},
            {"TimeCollected", DT},
            {"DeletedAt", DT},
        },
        {
            {"MOrderPK", {"OrderID"}, IxPrimary | IxUnique},
            {"MfgOrderNo", {"MfgOrderNo"}, IxUnique},
            {"OrderStatus", {"OrderStatus"}, IxNone},
            {"RequestedReceiptDate", {"RequestedReceiptDate"}, IxNone},
            {"OrderDateMfgOrderNoDESC", {"OrderDate", "MfgOrderNo"}, IxDescending},
            {"BillofMtlPrinted", {"BillofMtlPrinted"}, IxNone},
        }};
}

// Lines keyed by OrderID and Seq with the shape of ItemMtl, QtyOrdered standing where ItemMtl has
// UtopianQty.
TableDef tableMOrdMtl()
{
    return {"MOrdMtl",
        {
            {"OrderID", I},
            {"Seq", I},
            {"MaterialItemID", I},
            {"QtyOrdered", F},
            {"WastePC", F},
        },
        {
            {"MOrdMtlPK", {"OrderID", "Seq"}, IxPrimary | IxUnique},
            {"MaterialItemID", {"MaterialItemID"}, IxNone},
        }};
}

// The same columns, types and index names as MOrdMtl, written out as a separate function.
TableDef tableMOrdMtl2()
{
    return {"MOrdMtl2",
        {
            {"OrderID", I},
            {"Seq", I},
            {"MaterialItemID", I},
            {"QtyOrdered", F},
            {"WastePC", F},
        },
        {
            {"MOrdMtlPK", {"OrderID", "Seq"}, IxPrimary | IxUnique},
            {"MaterialItemID", {"MaterialItemID"}, IxNone},
        }};
}

// Lines keyed by OrderID and Seq: a ResourceID with its own index, Float HoursOrdered and a
// 40-character Task.
TableDef tableMOrdRes()
{
    return {"MOrdRes",
        {
            {"OrderID", I},
            {"Seq", I},
            {"ResourceID", I},
            {"HoursOrdered", F},
            {"Task", S, 40},
        },
        {
            {"MOrdResPK", {"OrderID", "Seq"}, IxPrimary | IxUnique},
            {"ResourceID", {"ResourceID"}, IxNone},
        }};
}

// OrderID and MfgOrderNo are both stored and both indexed, and ReceiptNo is not unique. Each
// receipt holds a single LotNo and ExpiryDate, and MtlWarehouseID sits beside WarehouseID.
TableDef tableMReceipt()
{
    return {"MReceipt",
        {
            {"ReceiptID", I},
            {"ReceiptNo", S, 10},
            {"GLYear", SI},
            {"GLPeriod", SI},
            {"ReceiptDate", D},
            {"OrderID", I},
            {"MfgOrderNo", S, 10},
            {"ItemID", I},
            {"WarehouseID", I},
            {"QtyReceived", F},
            {"QtyProducedPerBatch", F},
            {"QtyFormula", F},
            {"QtyMixing", F},
            {"MtlResPerBatch", B},
            {"Comments", S, 200},
            {"Posted", B},
            {"LotNo", S, 15},
            {"ExpiryDate", D},
            {"MtlWarehouseID", I},
            {"TotalAmount", C},
            {"BillofMtlPrinted", B},
            {"TimeCollected", DT},
            {"DeletedAt", DT},
        },
        {
            {"MReceiptPK", {"ReceiptID"}, IxPrimary | IxUnique},
            {"OrderID", {"OrderID"}, IxNone},
            {"MfgOrderNo", {"MfgOrderNo"}, IxNone},
            {"ReceiptNo", {"ReceiptNo"}, IxNone},
            {"ItemID", {"ItemID"}, IxNone},
            {"WarehouseID", {"WarehouseID"}, IxNone},
            {"ReceiptDateReceiptNoDESC", {"ReceiptDate", "ReceiptNo"}, IxDescending},
            {"ReceiptDate", {"ReceiptDate"}, IxNone},
            {"Posted", {"Posted"}, IxNone},
        }};
}

// Lines keyed by ReceiptID and Seq: QtyFormula with UnitFormulaPrice beside QtyUsed with UnitPrice
// and UnitCost; WarehouseID and a sparse-indexed LotID are held on each line.
TableDef tableMRecMtl()
{
    return {"MRecMtl",
        {
            {"ReceiptID", I},
            {"Seq", I},
            {"MaterialItemID", I},
            {"WarehouseID", I},
            {"QtyFormula", F},
            {"UnitFormulaPrice", C},
            {"QtyUsed", F},
            {"UnitPrice", C},
            {"UnitCost", C},
            {"WastePC", F},
            {"LotID", I},
        },
        {
            {"MRecMtlPK", {"ReceiptID", "Seq"}, IxPrimary | IxUnique},
            {"MaterialItemID", {"MaterialItemID"}, IxNone},
            {"WarehouseID", {"WarehouseID"}, IxNone},
            {"LotID", {"LotID"}, IxSparse},
        }};
}

// The same columns, types and index names as MRecMtl, written out as a separate function.
TableDef tableMRecMtl2()
{
    return {"MRecMtl2",
        {
            {"ReceiptID", I},
            {"Seq", I},
            {"MaterialItemID", I},
            {"WarehouseID", I},
            {"QtyFormula", F},
            {"UnitFormulaPrice", C},
            {"QtyUsed", F},
            {"UnitPrice", C},
            {"UnitCost", C},
            {"WastePC", F},
            {"LotID", I},
        },
        {
            {"MRecMtlPK", {"ReceiptID", "Seq"}, IxPrimary | IxUnique},
            {"MaterialItemID", {"MaterialItemID"}, IxNone},
            {"WarehouseID", {"WarehouseID"}, IxNone},
            {"LotID", {"LotID"}, IxSparse},
        }};
}

// Lines keyed by ReceiptID and Seq: a ResourceID with its own index, Float HoursUsed and a
// 40-character Task.
TableDef tableMRecRes()
{
    return {"MRecRes",
        {
            {"ReceiptID", I},
            {"Seq", I},
            {"ResourceID", I},
            {"HoursUsed", F},
            {"Task", S, 40},
        },
        {
            {"MRecResPK", {"ReceiptID", "Seq"}, IxPrimary | IxUnique},
            {"ResourceID", {"ResourceID"}, IxNone},
        }};
}

// ResourceName is unique and case-insensitive and StandardCostHr is Currency; the GL account and
// its three sub-accounts are indexed, the sub-accounts sparse-flagged.
TableDef tableResource()
{
    return {"Resource",
        {
            {"ResourceID", I},
            {"ResourceName", S, 40},
            {"StandardCostHr", C},
            {"GLAccountID", I},
            {"SubAccount1ID", I},
            {"SubAccount2ID", I},
            {"SubAccount3ID", I},
            {"TimeCollected", DT},
            {"DeletedAt", DT},
        },
        {
            {"ResourcePK", {"ResourceID"}, IxPrimary | IxUnique},
            {"ResourceName1", {"ResourceName"}, IxUnique | IxCaseInsensitive},
            {"GLAccountID", {"GLAccountID"}, IxNone},
            {"SubAccount1ID", {"SubAccount1ID"}, IxSparse},
            {"SubAccount2ID", {"SubAccount2ID"}, IxSparse},
            {"SubAccount3ID", {"SubAccount3ID"}, IxSparse},
        }};
}

// Lines keyed by OrderID and Seq with QtyOrdered, QtyReceived and a Completed flag; besides the
// key, only VItemID is indexed.
TableDef tablePOrdDet()
{
    return {"POrdDet",
        {
            {"OrderID", I},
            {"Seq", I},
            {"QtyOrdered", F},
            {"QtyReceived", F},
            {"Completed", B},
            {"VItemID", I},
            {"UnitCost", C},
            {"ItemOvDesc", S, 40},
            {"Notes", S, 200},
        },
        {
            {"POrdDetPK", {"OrderID", "Seq"}, IxPrimary | IxUnique},
            {"VItemID", {"VItemID"}, IxNone},
        }};
}

// PurchaseOrderNo is unique. OrderStatus is a SmallInt, NumberOfReceipts counts as a SmallInt, and
// Printed, OrderStatus and RequestedReceiptDate each have an index.
TableDef tablePOrder()
{
    return {"POrder",
        {
            {"OrderID", I},
            {"PurchaseOrderNo", S, 10},
            {"OrderedBy", S, 10},
            {"OrderDate", D},
            {"RequestedReceiptDate", D},
            {"VendorID", I},
            {"WarehouseID", I},
            {"CarrierID", I},
            {"FrtPaymentMethod", SI},
            {"OrderStatus", SI},
            {"Printed", B},
            {"Comments", S, 200},
            {"OrderAmount", C},
            {"NumberOfReceipts", SI},
            {"UpdateNo", I},
            {"TimeCollected", DT},
            {"DeletedAt", DT},
        },
        {
            {"POrderPK", {"OrderID"}, IxPrimary | IxUnique},
            {"PurchaseOrderNo", {"PurchaseOrderNo"}, IxUnique},
            {"VendorID", {"VendorID"}, IxNone},
            {"WarehouseID", {"WarehouseID"}, IxNone},
            {"CarrierID", {"CarrierID"}, IxNone},
            {"OrderStatus", {"OrderStatus"}, IxNone},
            {"RequestedReceiptDate", {"RequestedReceiptDate"}, IxNone},
            {"OrderDatePOrderNoDESC", {"OrderDate", "PurchaseOrderNo"}, IxDescending},
            {"Printed", {"Printed"}, IxNone},
        }};
}

// Lines keyed by ReturnID and Seq, with QtyReceived beside QtyReturn and three lots held inline as
// in IRecDet; only the primary index is declared.
TableDef tablePORetDet()
{
    return {"PORetDet",
        {
            {"ReturnID", I},
            {"Seq", I},
            {"ReceiptID", I},
            {"VItemID", I},
            {"QtyReceived", F},
            {"QtyReturn", F},
            {"UnitCost", C},
            {"ItemOvDesc", S, 40},
            {"Notes", S, 200},
            {"LotNo", S, 15},
            {"ExpiryDate", D},
            {"Lot2No", S, 15},
            {"ExpiryDate2", D},
            {"Lot3No", S, 15},
            {"ExpiryDate3", D},
            {"QtyLot1", F},
            {"QtyLot2", F},
            {"QtyLot3", F},
        },
        {
            {"PORetDetPK", {"ReturnID", "Seq"}, IxPrimary | IxUnique},
        }};
}

// ReturnNo and ReceiptNo are indexed but neither is unique; ReceiptID and ReceiptNo are both
// stored, and ExchangeRate is a Float.
TableDef tablePOReturn()
{
    return {"POReturn",
        {
            {"ReturnID", I},
            {"ReturnNo", S, 10},
            {"GLYear", SI},
            {"GLPeriod", SI},
            {"ReturnDate", D},
            {"ReceiptID", I},
            {"ReceiptNo", S, 10},
            {"OrderID", I},
            {"PurchaseOrderNo", S, 10},
            {"VendorID", I},
            {"WarehouseID", I},
            {"Posted", B},
            {"ExchangeRate", F},
            {"ReturnAmount", C},
            {"Comments", S, 200},
            {"UpdateNo", I},
            {"TimeCollected", DT},
            {"DeletedAt", DT},
        },
        {
            {"POReturnPK", {"ReturnID"}, IxPrimary | IxUnique},
            {"ReceiptID", {"ReceiptID"}, IxNone},
            {"ReceiptNo", {"ReceiptNo"}, IxNone},
            {"ReturnNo", {"ReturnNo"}, IxNone},
            {"VendorID", {"VendorID"}, IxNone},
            {"WarehouseID", {"WarehouseID"}, IxNone},
            {"Posted", {"Posted"}, IxNone},
            {"ReturnDateReturnNoDESC", {"ReturnDate", "ReturnNo"}, IxDescending},
        }};
}

// The primary key PriceListID plus ItemID gives one price per list and item; a PriceDate sits
// beside UnitPrice.
TableDef tablePrice()
{
    return {"Price",
        {
            {"PriceListID", I},
            {"ItemID", I},
            {"UnitPrice", C},
            {"PriceDate", D},
            {"TimeCollected", DT},
            {"DeletedAt", DT},
        },
        {
            {"PricePK", {"PriceListID", "ItemID"}, IxPrimary | IxUnique},
            {"ItemID", {"ItemID"}, IxNone},
        }};
}

// The same list, item and price columns with a date, under an AutoInc key and with nothing unique
// on the pair, so a list and item may have many rows.
TableDef tablePriceHist()
{
    return {"PriceHist",
        {
            {"PriceHistID", AI},
            {"PriceListID", I},
            {"ItemID", I},
            {"UnitPrice", C},
            {"TransDate", D},
        },
        {
            {"PriceHistPK", {"PriceHistID"}, IxPrimary | IxUnique},
            {"PriceListIDItemID", {"PriceListID", "ItemID"}, IxNone},
            {"PriceListID", {"PriceListID"}, IxNone},
            {"ItemID", {"ItemID"}, IxNone},
        }};
}

// Only an ID, a 30-character PriceListName kept unique case-insensitively, and the two timestamps.
TableDef tablePriceLst()
{
    return {"PriceLst",
        {
            {"PriceListID", I},
            {"PriceListName", S, 30},
            {"TimeCollected", DT},
            {"DeletedAt", DT},
        },
        {
            {"PriceLstPK", {"PriceListID"}, IxPrimary | IxUnique},
            {"PriceListName1", {"PriceListName"}, IxUnique | IxCaseInsensitive},
        }};
}

// Unlike in CContact and VContact, the LastName plus FirstName index FullName is unique here, so
// two salesmen cannot share both names under the case-insensitive flag.
TableDef tableSalesman()
{
    return {"Salesman",
        {
            {"SalesmanID", I},
            {"LastName", S, 30},
            {"FirstName", S, 30},
            {"JobTitle", S, 40},
            {"BusinessPhone", S, 20},
            {"BusinessPhoneExt", S, 10},
            {"BusinessPhone2", S, 20},
            {"BusinessPhone2Ext", S, 10},
            {"HomePhone", S, 20},
            {"Fax", S, 20},
            {"Cellular", S, 20},
            {"Pager", S, 20},
            {"EMail", S, 40},
            {"Notes", S, 200},
            {"TimeCollected", DT},
            {"DeletedAt", DT},
        },
        {
            {"SalesmanPK", {"SalesmanID"}, IxPrimary | IxUnique},
            {"FullName", {"LastName", "FirstName"}, IxUnique | IxCaseInsensitive},
        }};
}

// Lines keyed by ShipmentID and Seq. A line holds up to three lots as LotID, Lot2ID and Lot3ID
// with QtyLot1 to QtyLot3, but only LotID is indexed; BoxID is a 6-character String.
TableDef tableShipDet()
{
    return {"ShipDet",
        {
            {"ShipmentID", I},
            {"Seq", I},
            {"OrderID", I},
            {"QtyShipped", F},
            {"ItemID", I},
            {"WarehouseID", I},
            {"UnitPrice", C},
            {"PercentDiscount", F},
            {"ItemOvDesc", S, 40},
            {"UnitPriceB4Disc", C},
            {"UnitCost", C},
            {"TaxCodes", S, 3},
            {"Notes", S, 200},
            {"LotID", I},
            {"Lot2ID", I},
            {"Lot3ID", I},
            {"QtyLot1", F},
            {"QtyLot2", F},
            {"QtyLot3", F},
            {"BoxID", S, 6},
        },
        {
            {"ShipDetPK", {"ShipmentID", "Seq"}, IxPrimary | IxUnique},
            {"WarehouseID", {"WarehouseID"}, IxNone},
            // A shipment line carries its order line's key: what an order line shipped is read by it.
            {"OrderIDSeq", {"OrderID", "Seq"}, IxNone},
            {"LotID", {"LotID"}, IxSparse},
        }};
}

// InvoiceNo is indexed but not unique here, unlike on ARInv, so several shipments may carry one
// invoice number; the tax set matches ARInv's, and Deposit and ShippingCost sit beside
// OrderAmount.
TableDef tableShipment()
{
    return {"Shipment",
        {
            {"ShipmentID", I},
            {"OrderID", I},
            {"OrderNo", S, 10},
            {"CustomerID", I},
            {"ShiptoID", I},
            {"InvoiceNo", S, 10},
            {"ShippedDate", D},
            {"WarehouseID", I},
            {"BankID", I},
            {"CarrierID", I},
            {"FrtPaymentMethod", SI},
            {"Description", S, 60},
            {"GLPeriod", SI},
            {"GLYear", SI},
            {"Posted", B},
            {"BillOfLadingPrinted", B},
            {"UpdateNo", I},
            {"TimeCollected", DT},
            {"DeletedAt", DT},
            {"OrderAmount", C},
            {"Tax1ID", I},
            {"Tax2ID", I},
            {"Tax1Code", S, 1},
            {"Tax2Code", S, 1},
            {"Tax1Rate", F},
            {"Tax2Rate", F},
            {"TaxableAmount1", C},
            {"TaxableAmount2", C},
            {"TaxableAmount3", C},
            {"TaxableAmtCode1", S, 1},
            {"TaxableAmtCode2", S, 1},
            {"TaxableAmtCode3", S, 1},
            {"Deposit", C},
            {"ShippingCost", C},
            // added to the original layout; they stay last
            {"Salesman1ID", I},
            {"Salesman2ID", I},
            // the rate a cash sale was booked at, which its return pays back at
            {"ExchangeRate", F},
        },
        {
            {"ShipmentPK", {"ShipmentID"}, IxPrimary | IxUnique},
            {"CustomerID", {"CustomerID"}, IxNone},
            {"WarehouseID", {"WarehouseID"}, IxNone},
            {"CarrierID", {"CarrierID"}, IxNone},
            {"InvoiceNo", {"InvoiceNo"}, IxNone},
            {"ShippedDateOrderNoDESC", {"ShippedDate", "OrderNo"}, IxDescending},
            {"Posted", {"Posted"}, IxNone},
            {"BillOfLadingPrinted", {"BillOfLadingPrinted"}, IxNone},
        }};
}

// CustomerID has a plain index, so a customer may have many rows; CustomerIDShipToName orders a
// customer's addresses by name, case-insensitively and not unique, and DefaultShipto is a Boolean
// on each row.
TableDef tableShipTo()
{
    return {"ShipTo",
        {
            {"ShiptoID", I},
            {"CustomerID", I},
            {"ShipToName", S, 40},
            {"ShipToAddressLine1", S, 35},
            {"ShipToAddressLine2", S, 35},
            {"ShipToAddressLine3", S, 35},
            {"ShipToCity", S, 35},
            {"ShipToStateProv", S, 20},
            {"ShipToZipCode", S, 10},
            {"ShipToCountry", S, 20},
            {"DefaultShipto", B},
            {"TimeCollected", DT},
            {"DeletedAt", DT},
        },
        {
            {"ShipTo", {"ShiptoID"}, IxPrimary | IxUnique},
            {"CustomerID", {"CustomerID"}, IxNone},
            {"CustomerIDShipToName", {"CustomerID", "ShipToName"}, IxCaseInsensitive},
        }};
}

// Lines keyed by OrderID and Seq with QtyOrdered, QtyShipped and Completed, as in POrdDet, plus
// ItemID and the UnitPrice, PercentDiscount and UnitPriceB4Disc columns of ARInvDet.
TableDef tableSOrdDet()
{
    return {"SOrdDet",
        {
            {"OrderID", I},
            {"Seq", I},
            {"QtyOrdered", F},
            {"QtyShipped", F},
            {"Completed", B},
            {"ItemID", I},
            {"UnitPrice", C},
            {"PercentDiscount", F},
            {"UnitPriceB4Disc", C},
            {"UnitCost", C},
            {"TaxCodes", S, 3},
            {"ItemOvDesc", S, 40},
            {"Notes", S, 200},
        },
        {
            {"SOrdDetPK", {"OrderID", "Seq"}, IxPrimary | IxUnique},
            {"ItemID", {"ItemID"}, IxNone},
        }};
}

// OrderNo is unique; NumberOfShipments is a SmallInt, Deposit is Currency beside OrderAmount, and
// PkSlipPrinted is indexed.
TableDef tableSOrder()
{
    return {"SOrder",
        {
            {"OrderID", I},
            {"OrderNo", S, 10},
            {"OrderDate", D},
            {"RequestedShipDate", D},
            {"CustomerID", I},
            {"ShiptoID", I},
            {"PurchaseOrderNo", S, 10},
            {"CarrierID", I},
            {"FrtPaymentMethod", SI},
            {"OrderStatus", SI},
            {"PkSlipPrinted", B},
            {"Description", S, 60},
            {"OrderAmount", C},
            {"Tax1ID", I},
            {"Tax2ID", I},
            {"Tax1Code", S, 1},
            {"Tax2Code", S, 1},
            {"Tax1Rate", F},
            {"Tax2Rate", F},
            {"TaxableAmount1", C},
            {"TaxableAmount2", C},
            {"TaxableAmount3", C},
            {"TaxableAmtCode1", S, 1},
            {"TaxableAmtCode2", S, 1},
            {"TaxableAmtCode3", S, 1},
            {"NumberOfShipments", SI},
            {"Deposit", C},
            {"UpdateNo", I},
            {"TimeCollected", DT},
            {"DeletedAt", DT},
        },
        {
            {"SOrderPK", {"OrderID"}, IxPrimary | IxUnique},
            {"OrderNo", {"OrderNo"}, IxUnique},
            {"CustomerID", {"CustomerID"}, IxNone},
            {"CarrierID", {"CarrierID"}, IxNone},
            {"OrderStatus", {"OrderStatus"}, IxNone},
            {"RequestedShipDate", {"RequestedShipDate"}, IxNone},
            {"OrderDateOrderNoDESC", {"OrderDate", "OrderNo"}, IxDescending},
            {"PkSlipPrinted", {"PkSlipPrinted"}, IxNone},
        }};
}

// Lines keyed by SOReturnID and Seq. Each names a ShipmentID and holds QtyShipped beside QtyReturn
// and three lots as in ShipDet, with only LotID indexed.
TableDef tableSORetDet()
{
    return {"SORetDet",
        {
            {"SOReturnID", I},
            {"Seq", I},
            {"ShipmentID", I},
            {"QtyShipped", F},
            {"QtyReturn", F},
            {"ItemID", I},
            {"UnitPrice", C},
            {"PercentDiscount", F},
            {"ItemOvDesc", S, 40},
            {"UnitPriceB4Disc", C},
            {"UnitCost", C},
            {"TaxCodes", S, 3},
            {"Notes", S, 200},
            {"LotID", I},
            {"Lot2ID", I},
            {"Lot3ID", I},
            {"QtyLot1", F},
            {"QtyLot2", F},
            {"QtyLot3", F},
            {"BoxID", S, 6},
        },
        {
            {"SORetDetPK", {"SOReturnID", "Seq"}, IxPrimary | IxUnique},
            {"LotID", {"LotID"}, IxSparse},
        }};
}

// ReturnNo has no index of its own, while ShipmentID and ShipmentNo are both stored and indexed;
// ReturnAmount comes with the same tax set and Deposit as Shipment.
TableDef tableSOReturn()
{
    return {"SOReturn",
        {
            {"SOReturnID", I},
            {"ReturnNo", S, 10},
            {"ShipmentID", I},
            {"ShipmentNo", S, 10},
            {"CustomerID", I},
            {"ShiptoID", I},
            {"InvoiceNo", S, 10},
            {"ReturnDate", D},
            {"WarehouseID", I},
            {"BankID", I},
            {"CarrierID", I},
            {"FrtPaymentMethod", SI},
            {"Description", S, 60},
            {"GLPeriod", SI},
            {"GLYear", SI},
            {"Posted", B},
            {"BillOfLadingPrinted", B},
            {"UpdateNo", I},
            {"TimeCollected", DT},
            {"DeletedAt", DT},
            {"ReturnAmount", C},
            {"Tax1ID", I},
            {"Tax2ID", I},
            {"Tax1Code", S, 1},
            {"Tax2Code", S, 1},
            {"Tax1Rate", F},
            {"Tax2Rate", F},
            {"TaxableAmount1", C},
            {"TaxableAmount2", C},
            {"TaxableAmount3", C},
            {"TaxableAmtCode1", S, 1},
            {"TaxableAmtCode2", S, 1},
            {"TaxableAmtCode3", S, 1},
            {"Deposit", C},
        },
        {
            {"SOReturnPK", {"SOReturnID"}, IxPrimary | IxUnique},
            {"CustomerID", {"CustomerID"}, IxNone},
            // The returns of a shipment: an invoice made from it carries their goods.
            {"ShipmentID", {"ShipmentID"}, IxNone},
            {"WarehouseID", {"WarehouseID"}, IxNone},
            {"CarrierID", {"CarrierID"}, IxNone},
            {"ShipmentNo", {"ShipmentNo"}, IxNone},
            {"Posted", {"Posted"}, IxNone},
            {"BillOfLadingPrinted", {"BillOfLadingPrinted"}, IxNone},
        }};
}

// Every column but the two timestamps is marked Req. TaxName is unique and case-insensitive,
// TaxCode (size 5) has no index, and Rate is a Float.
TableDef tableTax()
{
    return {"Tax",
        {
            {"TaxID", I},
            {"TaxName", S, 20, Req},
            {"Rate", F, 0, Req},
            {"TaxCode", S, 5, Req},
            {"TaxDescription", S, 50, Req},
            {"TaxGLAccountID", I, 0, Req},
            {"TimeCollected", DT},
            {"DeletedAt", DT},
        },
        {
            {"TaxPK", {"TaxID"}, IxPrimary | IxUnique},
            {"TaxName1", {"TaxName"}, IxUnique | IxCaseInsensitive},
            {"TaxGLAccountID", {"TaxGLAccountID"}, IxNone},
        }};
}

// Keyed by UserName (size 30) alone, with a 150-character Password. The 62 Boolean columns from
// Security to MfgReports are each named after one area of the program, and CreatedAt and UpdatedAt
// stand where other tables have TimeCollected.
TableDef tableUsers()
{
    return {"Users",
        {
            {"UserName", S, 30},
            {"Password", S, 150},
            {"Security", B},
            {"YourCompany", B},
            {"Banks", B},
            {"BankBook", B},
            {"BankRec", B},
            {"BankIn", B},
            {"BankOut", B},
            {"BankTransfer", B},
            {"Currencies", B},
            {"PackRepair", B},
            {"Import", B},
            {"Purge", B},
            {"Vendors", B},
            {"APInvoices", B},
            {"APCheques", B},
            {"VendorTypes", B},
            {"APReports", B},
            {"Customers", B},
            {"ARInvoices", B},
            {"ARPayments", B},
            {"Salesmen", B},
            {"CustomerTypes", B},
            {"Items", B},
            {"PriceLists", B},
            {"Prices", B},
            {"Taxes", B},
            {"ARReports", B},
            {"GLAccounts", B},
            {"JVs", B},
            {"GLBudget", B},
            {"GLBalances", B},
            {"GLHistory", B},
            {"GLReports", B},
            {"ItemTypes", B},
            {"ItemSubtypes", B},
            {"Warehouses", B},
            {"PhysicalCount", B},
            {"InvAdjustments", B},
            {"Lots", B},
            {"InvTotals", B},
            {"InvHistory", B},
            {"InvReports", B},
            {"SalesHistory", B},
            {"SalesReports", B},
            {"SalesCharts", B},
            {"SalesOrders", B},
            {"SORetur", B},
            {"Shipments", B},
            {"Carriers", B},
            {"SOReports", B},
            {"PurchaseOrders", B},
            {"InvReceipts", B},
            {"PORetur", B},
            {"POReports", B},
            {"VendorItems", B},
            {"PurchaseHistory", B},
            {"PurchasesReports", B},
            {"Resources", B},
            {"MfgOrders", B},
            {"MfgReceipts", B},
            {"MfgRetur", B},
            {"MfgReports", B},
            {"CreatedAt", DT},
            {"UpdatedAt", DT},
            {"DeletedAt", DT},
        },
        {
            {"UsersPK", {"UserName"}, IxPrimary | IxUnique},
        }};
}

// VendorID is the unique primary key, so a vendor has at most one row; a single Currency column
// holds the balance.
TableDef tableVBalance()
{
    return {"VBalance",
        {
            {"VendorID", I},
            {"Balance", C},
        },
        {
            {"VBalancePK", {"VendorID"}, IxPrimary | IxUnique},
        }};
}

// The layout of CContact with VendorID in place of CustomerID: an AutoInc ContactID paired with
// the vendor in the key, and name indexes that are case-insensitive and not unique.
TableDef tableVContact()
{
    return {"VContact",
        {
            {"VendorID", I},
            {"ContactID", AI},
            {"LastName", S, 30},
            {"FirstName", S, 30},
            {"JobTitle", S, 40},
            {"BusinessPhone", S, 20},
            {"BusinessPhoneExt", S, 10},
            {"BusinessPhone2", S, 20},
            {"BusinessPhone2Ext", S, 10},
            {"HomePhone", S, 20},
            {"Fax", S, 20},
            {"Cellular", S, 20},
            {"Pager", S, 20},
            {"EMail", S, 40},
            {"Notes", S, 200},
            {"TimeCollected", DT},
            {"DeletedAt", DT},
        },
        {
            {"VContactPK", {"VendorID", "ContactID"}, IxPrimary | IxUnique},
            {"FullName", {"LastName", "FirstName"}, IxCaseInsensitive},
            {"VendorIDFullName", {"VendorID", "LastName", "FirstName"}, IxCaseInsensitive},
        }};
}

// Keyed by an AutoInc VCostHistID, with a plain index on VItemID, so one vendor item may have many
// dated cost rows.
TableDef tableVCostHist()
{
    return {"VCostHist",
        {
            {"VCostHistID", AI},
            {"VItemID", I},
            {"VCost", C},
            {"TransDate", D},
        },
        {
            {"VCostHistPK", {"VCostHistID"}, IxPrimary | IxUnique},
            {"VItemID", {"VItemID"}, IxNone},
        }};
}

// Two Integer counters, NextVendorNo and NextVendorID, with no index declared.
TableDef tableVendCtl()
{
    return {"VendCtl",
        {
            {"NextVendorNo", I},
            {"NextVendorID", I},
        },
        {}};
}

// Keyed by VendorID and Seq only, so one GL account may appear on several rows of a vendor;
// GLAccountID has its own index.
TableDef tableVendGLAc()
{
    return {"VendGLAc",
        {
            {"VendorID", I},
            {"Seq", I},
            {"GLAccountID", I},
        },
        {
            {"VendGLAcPK", {"VendorID", "Seq"}, IxPrimary | IxUnique},
            {"GLAccountID", {"GLAccountID"}, IxNone},
        }};
}

// VendorIDVItemNo is unique, so vendor 4 may list "X-1" once while vendor 5 may also list "X-1";
// the plain VItemNo1 index allows that. QtyPerVItem is Float, and Preference is an indexed
// SmallInt.
TableDef tableVendItem()
{
    return {"VendItem",
        {
            {"VItemID", I},
            {"VItemNo", S, 35},
            {"VItemDescription", S, 40},
            {"VCost", C},
            {"VCostDate", D},
            {"VendorID", I},
            {"ItemID", I},
            {"QtyPerVItem", F},
            {"Preference", SI},
            {"Suspended", B},
            {"Notes", S, 200},
            {"TimeCollected", DT},
            {"DeletedAt", DT},
        },
        {
            {"VendItemPK", {"VItemID"}, IxPrimary | IxUnique},
            {"VItemNo1", {"VItemNo"}, IxCaseInsensitive},
            {"VItemDescription1", {"VItemDescription"}, IxCaseInsensitive},
            {"VendorID", {"VendorID"}, IxNone},
            {"ItemID", {"ItemID"}, IxNone},
            {"Preference", {"Preference"}, IxNone},
            {"VendorIDVItemNo", {"VendorID", "VItemNo"}, IxUnique},
        }};
}

// VendorNo is unique and case-insensitive while VendorName1 is not unique. The terms are DiscPC,
// DiscDays, NetDays and DelayDays, with no COD or Prepayment flags as Customer has.
TableDef tableVendor()
{
    return {"Vendor",
        {
            {"VendorID", I},
            {"VendorNo", S, 10},
            {"VendorName", S, 40},
            {"AddressLine1", S, 35},
            {"AddressLine2", S, 35},
            {"City", S, 35},
            {"StateProv", S, 20},
            {"ZipCode", S, 10},
            {"Country", S, 20},
            {"Contact", S, 40},
            {"Phone", S, 20},
            {"Fax", S, 20},
            {"EMail", S, 40},
            {"WebPage", S, 30},
            {"Notes", S, 200},
            {"TaxNo", S, 12},
            {"DefaultInvDescription", S, 40},
            {"DiscPC", F},
            {"DiscDays", SI},
            {"NetDays", SI},
            {"DelayDays", SI},
            {"CurrencyID", I},
            {"VendorTypeID", I},
            {"Suspended", B},
            {"TimeCollected", DT},
            {"DeletedAt", DT},
        },
        {
            {"VendorPK", {"VendorID"}, IxPrimary | IxUnique},
            {"VendorNo", {"VendorNo"}, IxUnique | IxCaseInsensitive},
            {"VendorName1", {"VendorName"}, IxCaseInsensitive},
            {"CurrencyID", {"CurrencyID"}, IxNone},
            {"VendorTypeID", {"VendorTypeID"}, IxNone},
        }};
}

// Only an ID, a 40-character TypeName kept unique case-insensitively, and DeletedAt; there is no
// TimeCollected.
TableDef tableVendType()
{
    return {"VendType",
        {
            {"VendorTypeID", I},
            {"TypeName", S, 40},
            // added to the original layout; they stay last
            {"DeletedAt", DT},
        },
        {
            {"VendTypePK", {"VendorTypeID"}, IxPrimary | IxUnique},
            {"TypeName1", {"TypeName"}, IxUnique | IxCaseInsensitive},
        }};
}

// WarehouseName (size 20) is unique and case-insensitive, and the four WHAddressLine columns have
// no index.
TableDef tableWarehse()
{
    return {"Warehse",
        {
            {"WarehouseID", I},
            {"WarehouseName", S, 20},
            {"WHAddressLine1", S, 35},
            {"WHAddressLine2", S, 35},
            {"WHAddressLine3", S, 35},
            {"WHAddressLine4", S, 35},
            {"TimeCollected", DT},
            {"DeletedAt", DT},
        },
        {
            {"WarehsePK", {"WarehouseID"}, IxPrimary | IxUnique},
            {"WarehouseName1", {"WarehouseName"}, IxUnique | IxCaseInsensitive},
        }};
}

// PeriodBankInNo makes BankInNo unique within a year and period, while BankID has no index;
// companySchema also builds BankOut from this layout through renamedTable.
TableDef tableBankIn()
{
    return {"BankIn",
        {
            {"BankInID", I},
            {"BankInNo", S, 8},
            {"GLYear", SI},
            {"GLPeriod", SI},
            {"BankInDate", D},
            {"Description", S, 60},
            {"BankInAmount", C},
            {"BankID", I},
            {"Posted", B},
            {"Reconciled", B},
            {"UpdateNo", I},
            {"DeletedAt", DT},
        },
        {
            {"BankInPK", {"BankInID"}, IxPrimary | IxUnique},
            {"PeriodBankInNo", {"GLYear", "GLPeriod", "BankInNo"}, IxUnique},
        }};
}

// The columns of JVDet with BankInID in place of JVID, declaring only the primary index.
TableDef tableBankInDet()
{
    return {"BankInDet",
        {
            {"BankInID", I},
            {"Seq", I},
            {"GLAccountID", I},
            {"SubAccount1ID", I},
            {"SubAccount2ID", I},
            {"SubAccount3ID", I},
            {"GLAmount", C},
            {"LineDescription", S, 30},
        },
        {
            {"BankInDetPK", {"BankInID", "Seq"}, IxPrimary | IxUnique},
        }};
}

// Two Integer columns, BankInID and BankInNumber, with no index; companySchema also builds
// BankOutCtl from this layout through renamedTable.
TableDef tableBankInCtl()
{
    return {"BankInCtl",
        {
            {"BankInID", I},
            {"BankInNumber", I},
        },
        {}};
}

// FromBankID and ToBankID hold both banks of one transfer, neither indexed; PeriodTransferNo makes
// TransferNo unique within a year and period.
TableDef tableBankTransfer()
{
    return {"BankTransfer",
        {
            {"TransferID", I},
            {"TransferNo", S, 8},
            {"GLYear", SI},
            {"GLPeriod", SI},
            {"TransferDate", D},
            {"Description", S, 60},
            {"TransferAmount", C},
            {"FromBankID", I},
            {"ToBankID", I},
            {"Posted", B},
            {"Reconciled", B},
            {"UpdateNo", I},
            {"DeletedAt", DT},
        },
        {
            {"BankTransferPK", {"TransferID"}, IxPrimary | IxUnique},
            {"PeriodTransferNo", {"GLYear", "GLPeriod", "TransferNo"}, IxUnique},
        }};
}

// Two Integer columns, TransferID and TransferNumber, with no index declared.
TableDef tableBankTransferCtl()
{
    return {"BankTransferCtl",
        {
            {"TransferID", I},
            {"TransferNumber", I},
        },
        {}};
}

}  // namespace

// Since CreateDatabase skips any table that already exists, adding an entry here creates that
// table in an existing file, but a changed column or index list is never applied to a table the
// file already holds. Each entry calls its function afresh, so each renamedTable copy starts from
// its own TableDef.
db::Schema companySchema()
{
    // Creation order; the tables that share a layout are copies under their own names.
    return db::Schema({
        tableAPCheq(),
        tableAPChqCtl(),
        tableAPInv(),
        tableAPInvChq(),
        tableAPInvCtl(),
        tableAPInvDet(),
        tableARInv(),
        tableARInvCtl(),
        tableARInvDet(),
        tableARInvPmt(),
        tableARPmt(),
        tableARPmtCtl(),
        tableBank(),
        tableCarrier(),
        tableCBalance(),
        tableCContact(),
        tableCompany(),
        tableCurrency(),
        tableCustCtl(),
        tableCustomer(),
        tableCusType(),
        tableFStmt(),
        tableFStmtCtl(),
        tableFStmtLAc(),
        tableFStmtLin(),
        tableFStmtLTo(),
        tableGLAccnt(),
        tableGLAcSub1(),
        db::renamedTable(tableGLAcSub1(), "GLAcSub1", "GLAcSub2"),
        db::renamedTable(tableGLAcSub1(), "GLAcSub1", "GLAcSub3"),
        tableGLActual(),
        db::renamedTable(tableGLActual(), "GLActual", "GLBudget"),
        tableGLHist(),
        tableIAdjDet(),
        tableIAdjust(),
        tableIBalance(),
        tableICount(),
        tableIHist(),
        tableIRecDet(),
        tableIReceipt(),
        tableItem(),
        tableItemCtl(),
        tableItemMtl(),
        tableItemMtl2(),
        tableItemRes(),
        tableItemType(),
        tableJV(),
        tableJVCtl(),
        tableJVDet(),
        tableLogo(),
        tableLot(),
        tableMOrder(),
        tableMOrdMtl(),
        tableMOrdMtl2(),
        tableMOrdRes(),
        tableMReceipt(),
        tableMRecMtl(),
        tableMRecMtl2(),
        tableMRecRes(),
        tableResource(),
        tablePOrdDet(),
        tablePOrder(),
        tablePORetDet(),
        tablePOReturn(),
        tablePrice(),
        tablePriceHist(),
        tablePriceLst(),
        tableSalesman(),
        tableShipDet(),
        tableShipment(),
        tableShipTo(),
        tableSOrdDet(),
        tableSOrder(),
        tableSORetDet(),
        tableSOReturn(),
        tableTax(),
        tableUsers(),
        tableVBalance(),
        tableVContact(),
        tableVCostHist(),
        tableVendCtl(),
        tableVendGLAc(),
        tableVendItem(),
        tableVendor(),
        tableVendType(),
        tableWarehse(),
        tableBankIn(),
        tableBankInDet(),
        tableBankInCtl(),
        db::renamedTable(tableBankIn(), "BankIn", "BankOut"),
        db::renamedTable(tableBankInDet(), "BankIn", "BankOut"),
        db::renamedTable(tableBankInCtl(), "BankIn", "BankOut"),
        tableBankTransfer(),
        tableBankTransferCtl(),
    });
}

}  // namespace core
