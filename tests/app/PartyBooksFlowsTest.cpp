// The ledger's receivables and payables agree with the invoices and the parties' balances
// after every kind of document that touches them, on a company file the wizard made: invoices
// typed and made from shipments and receipts, returns before and after their invoice posts, a
// cash sale and its return, opening balances, customer payments with a discount and a
// write-off, cheques to vendors with the early-payment discount, in rupiah and in dollars. The
// flows run one after the other on the same file; after each, for every currency, the ledger's
// receivables (payables) account = what the posted invoices owe = the customers' (vendors')
// balances, every voucher balances, the journal posting takes every voucher, and the stock on
// hand is its history.

#include <functional>

#include "PartyBooksFixture.h"

namespace {

using namespace party_books;

class PartyBooksFlowsTest : public PartyBooksFixture {};

TEST_F(PartyBooksFlowsTest, TheLedgerAgreesWithWhatPartiesOweAfterEveryKindOfDocument)
{
    struct Flow {
        const char* name;
        std::function<void()> run;
    } flows[] = {
        {"a typed invoice posted at once, paid with a discount and a write-off",
         [&] {
             db().exec(
                 "INSERT INTO ARInv (ARInvoiceID, InvoiceNo, CustomerID, WarehouseID, InvoiceDate, InvoiceAmount,"
                 " Owing, PaidAmount, DiscTakenAmount, WriteOffAmount, GLYear, GLPeriod, Printed, Posted,"
                 " CurrencyID, ExchangeRate, Tax1ID, Tax1Code, Tax1Rate, TaxableAmtCode1, TaxableAmount1,"
                 " IsBalance, UpdateNo) VALUES (900, 'M-900', 1, 1, '2024-03-12', 220 * 10000, 220 * 10000, 0, 0,"
                 " 0, 2024, 3, 0, 0, 1, 1, 1, 'T', 10, 'T', 200 * 10000, 0, 1);"
                 "INSERT INTO ARInvDet (ARInvoiceID, Seq, ItemID, Quantity, UnitPrice, TaxCodes, WarehouseID)"
                 " VALUES (900, 1, 1, 2, 100 * 10000, 'T', 1)");
             receivables::ReceivablesInvoicePosting posting(db());
             EXPECT_EQ(posting.postOne(900).posted, 1);
             customerPayment(1, Rupiah, 2, 900, 200, 15, 5);
         }},
        {"a shipment invoiced, returned, then the invoice posted and paid",
         [&] {
             shipAndInvoice(1, Rupiah, 10, 100);
             salesReturn(1, 1, Rupiah, 2, 100);
             postReceivablesInvoices();
             customerPayment(2, Rupiah, 2, invoiceOfShipment(1), 800, 0, 80);
         }},
        {"a shipment invoiced and posted, paid in full, then returned",
         [&] {
             shipAndInvoice(2, Rupiah, 5, 100);
             postReceivablesInvoices();
             customerPayment(3, Rupiah, 2, invoiceOfShipment(2), 550, 0, 0);
             salesReturn(2, 2, Rupiah, 1, 100);
         }},
        {"a cash sale, then returned", [&] {
             shipAndInvoice(3, Cash, 4, 100);
             salesReturn(3, 3, Cash, 1, 100);
         }},
        {"opening receivables, posted and paid in part",
         [&] {
             db().exec("INSERT INTO ARInv (ARInvoiceID, InvoiceNo, CustomerID, InvoiceDate, InvoiceAmount, Owing,"
                       " PaidAmount, GLYear, GLPeriod, Printed, Posted, CurrencyID, IsBalance, UpdateNo) VALUES"
                       " (901, 'S-901', 1, '2024-01-01', 500 * 10000, 500 * 10000, 0, 2024, 3, 1, 0, 1, 1, 1),"
                       " (902, 'S-902', 3, '2024-01-01', 70 * 10000, 70 * 10000, 0, 2024, 3, 1, 0, 2, 1, 1)");
             receivables::OpeningInvoicePosting posting(db());
             EXPECT_EQ(posting.post(posting.unposted()).posted, 2);
             customerPayment(4, Rupiah, 2, 901, 300, 0, 0);
         }},
        {"dollars: a shipment invoiced, returned, the rate moved, the invoice posted and paid with a discount",
         [&] {
             shipAndInvoice(4, Dollars, 10, 7);
             salesReturn(4, 4, Dollars, 3, 7);
             db().exec("UPDATE Currency SET ExchangeRate = 1.6 WHERE CurrencyID = 2");
             postReceivablesInvoices();
             customerPayment(5, Dollars, 3, invoiceOfShipment(4), 47, 2, 0);
         }},
        {"dollars: a shipment invoiced and posted, the rate moved, then returned",
         [&] {
             shipAndInvoice(5, Dollars, 9, 3.33);
             postReceivablesInvoices();
             db().exec("UPDATE Currency SET ExchangeRate = 1.7 WHERE CurrencyID = 2");
             salesReturn(5, 5, Dollars, 2, 3.33);
         }},
        {"a shipment invoiced and posted, returned twice, then what is left paid with a discount",
         [&] {
             shipAndInvoice(6, Rupiah, 8, 50);
             postReceivablesInvoices();
             salesReturn(6, 6, Rupiah, 1, 50);
             salesReturn(7, 6, Rupiah, 2, 50);
             customerPayment(6, Rupiah, 2, invoiceOfShipment(6), 270, 5, 0);
         }},
        {"dollars: invoiced and posted, paid in part with a discount, then returned",
         [&] {
             shipAndInvoice(7, Dollars, 6, 10);
             postReceivablesInvoices();
             customerPayment(7, Dollars, 3, invoiceOfShipment(7), 30, 1, 0);
             salesReturn(8, 7, Dollars, 1, 10);
         }},
        {"a receipt returned, then invoiced, posted and paid by cheque with the discount",
         [&] {
             receipt(1, 1, 20, 60);
             purchaseReturn(1, 1, 1, 5, 60);
             const qint64 invoice = invoiceTheReceipt(1);
             postPayablesInvoices();
             cheque(1, 1, 2, invoice, 882);
         }},
        {"a receipt invoiced, returned, then the invoice posted",
         [&] {
             receipt(2, 1, 10, 61);
             invoiceTheReceipt(2);
             purchaseReturn(2, 2, 1, 4, 61);
             postPayablesInvoices();
         }},
        {"a receipt invoiced and posted, paid in full by cheque with the discount, then returned",
         [&] {
             receipt(3, 1, 10, 59);
             const qint64 invoice = invoiceTheReceipt(3);
             postPayablesInvoices();
             cheque(2, 1, 2, invoice, 578.2);
             purchaseReturn(3, 3, 1, 1, 59);
         }},
        {"a receipt invoiced and posted, paid in part, returned, then the rest paid with the discount",
         [&] {
             receipt(6, 1, 10, 50);
             const qint64 invoice = invoiceTheReceipt(6);
             postPayablesInvoices();
             cheque(5, 1, 2, invoice, 200);
             purchaseReturn(6, 6, 1, 2, 50);
             cheque(6, 1, 2, invoice, 192);
         }},
        {"opening payables, posted and paid by cheque",
         [&] {
             db().exec("INSERT INTO APInv (APInvoiceID, VendorID, InvoiceNo, InvoiceDate, InvoiceAmount, PaidAmount,"
                       " Owing, GLYear, GLPeriod, Posted, CurrencyID, IsBalance, UpdateNo) VALUES"
                       " (901, 1, 'H-901', '2024-01-01', 400 * 10000, 0, 400 * 10000, 2024, 3, 0, 1, 1, 1),"
                       " (902, 2, 'H-902', '2024-01-01', 30 * 10000, 0, 30 * 10000, 2024, 3, 0, 2, 1, 1)");
             payables::OpeningPosting posting(db());
             EXPECT_EQ(posting.post(posting.unposted()).posted, 2);
             cheque(3, 1, 2, 901, 150);
         }},
        {"dollars: a receipt returned, invoiced, posted and paid by cheque",
         [&] {
             receipt(4, 2, 10, 40.33);
             purchaseReturn(4, 4, 2, 3, 40.33);
             const qint64 invoice = invoiceTheReceipt(4);
             postPayablesInvoices();
             cheque(4, 2, 3, invoice, 100);
         }},
        {"dollars: a receipt invoiced and posted, the rate moved, then returned",
         [&] {
             receipt(5, 2, 6, 41.5);
             invoiceTheReceipt(5);
             postPayablesInvoices();
             db().exec("UPDATE Currency SET ExchangeRate = 1.45 WHERE CurrencyID = 2");
             purchaseReturn(5, 5, 2, 2, 41.5);
         }},
    };
    for (const Flow& f : flows) {
        SCOPED_TRACE(f.name);
        f.run();
        expectBooksAgree();
    }
    // Every document posted, and once.
    EXPECT_EQ(rows("SELECT 'ARInv', COUNT(*) FROM ARInv WHERE Posted = 0 UNION ALL SELECT 'APInv', COUNT(*) FROM"
                   " APInv WHERE Posted = 0 UNION ALL SELECT 'JV per invoice', COUNT(*) FROM (SELECT ARInvoiceID"
                   " FROM JV WHERE ARInvoiceID IS NOT NULL AND Source = 'AR' AND TransType = 'Inv' GROUP BY"
                   " ARInvoiceID HAVING COUNT(*) > 1)"),
              (QStringList{"ARInv|0", "APInv|0", "JV per invoice|0"}));
}

}  // namespace
