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

// An empty subclass, so these tests share the fixture's company file and its helpers under one
// suite name.
class PartyBooksFlowsTest : public PartyBooksFixture {};

// This is a single test rather than one per flow because each flow builds on the file the earlier
// ones left. Invoice, shipment and receipt numbers are picked so they don't collide, and each
// exchange-rate update carries into every later flow.
TEST_F(PartyBooksFlowsTest, TheLedgerAgreesWithWhatPartiesOweAfterEveryKindOfDocument)
{
    // A named step in the sequence. The name goes to SCOPED_TRACE so that a failed agreement check
    // reports which flow broke the books.
    struct Flow {
        const char* name;
        // Captures the fixture by reference, so it touches the shared database only when called in
        // the loop below, not when the array is built.
        std::function<void()> run;
    } flows[] = {
        {"a typed invoice posted at once, paid with a discount and a write-off",
         [&] {
             // Amounts are stored scaled by 10000. Two units at 100 make the taxable 200, and tax
             // 'T' at 10% brings InvoiceAmount and Owing to 220. Posted 0 leaves the invoice for
             // the posting below.
             db().exec(
                 "INSERT INTO ARInv (ARInvoiceID, InvoiceNo, CustomerID, WarehouseID, InvoiceDate, InvoiceAmount,"
                 " Owing, PaidAmount, DiscTakenAmount, WriteOffAmount, GLYear, GLPeriod, Printed, Posted,"
                 " CurrencyID, ExchangeRate, Tax1ID, Tax1Code, Tax1Rate, TaxableAmtCode1, TaxableAmount1,"
                 " IsBalance, UpdateNo) VALUES (900, 'M-900', 1, 1, '2024-03-12', 220 * 10000, 220 * 10000, 0, 0,"
                 " 0, 2024, 3, 0, 0, 1, 1, 1, 'T', 10, 'T', 200 * 10000, 0, 1);"
                 "INSERT INTO ARInvDet (ARInvoiceID, Seq, ItemID, Quantity, UnitPrice, TaxCodes, WarehouseID)"
                 " VALUES (900, 1, 1, 2, 100 * 10000, 'T', 1)");
             receivables::ReceivablesInvoicePosting posting(db());
             // Exactly one invoice, 900, must come out of postOne as posted.
             EXPECT_EQ(posting.postOne(900).posted, 1);
             // The 200, 15 and 5 add up to the 220 the invoice owes, so it is left owing nothing.
             customerPayment(1, Rupiah, 2, 900, 200, 15, 5);
         }},
        {"a shipment invoiced, returned, then the invoice posted and paid",
         [&] {
             // Ten at 100 plus 10% tax invoices 1100. Returning two takes 220 off, leaving 880,
             // which the 800 and 80 of the payment add up to.
             shipAndInvoice(1, Rupiah, 10, 100);
             // The return comes while the invoice is still unposted, which is the case this flow
             // is about.
             salesReturn(1, 1, Rupiah, 2, 100);
             postReceivablesInvoices();
             customerPayment(2, Rupiah, 2, invoiceOfShipment(1), 800, 0, 80);
         }},
        {"a shipment invoiced and posted, paid in full, then returned",
         [&] {
             // Five at 100 plus 10% tax is 550, which the payment pays in full before one unit
             // comes back.
             shipAndInvoice(2, Rupiah, 5, 100);
             postReceivablesInvoices();
             customerPayment(3, Rupiah, 2, invoiceOfShipment(2), 550, 0, 0);
             salesReturn(2, 2, Rupiah, 1, 100);
         }},
        {"a cash sale, then returned", [&] {
             // A cash sale has no customer payment, yet the sale and its return must still leave
             // the books agreeing.
             shipAndInvoice(3, Cash, 4, 100);
             salesReturn(3, 3, Cash, 1, 100);
         }},
        {"opening receivables, posted and paid in part",
         [&] {
             // Both are opening balances (IsBalance 1) with no warehouse and no lines: 901 owes
             // 500 in currency 1 for customer 1, and 902 owes 70 in currency 2 for customer 3.
             db().exec("INSERT INTO ARInv (ARInvoiceID, InvoiceNo, CustomerID, InvoiceDate, InvoiceAmount, Owing,"
                       " PaidAmount, GLYear, GLPeriod, Printed, Posted, CurrencyID, IsBalance, UpdateNo) VALUES"
                       " (901, 'S-901', 1, '2024-01-01', 500 * 10000, 500 * 10000, 0, 2024, 3, 1, 0, 1, 1, 1),"
                       " (902, 'S-902', 3, '2024-01-01', 70 * 10000, 70 * 10000, 0, 2024, 3, 1, 0, 2, 1, 1)");
             receivables::OpeningInvoicePosting posting(db());
             // Both openings post, the one in currency 2 included. Then 300 of the 500 on 901 is
             // paid, leaving 200.
             EXPECT_EQ(posting.post(posting.unposted()).posted, 2);
             customerPayment(4, Rupiah, 2, 901, 300, 0, 0);
         }},
        {"dollars: a shipment invoiced, returned, the rate moved, the invoice posted and paid with a discount",
         [&] {
             // Ten at 7 is 70, and three are returned at 7, which is 21. The 47 and 2 of the
             // payment add up to the 49 left.
             shipAndInvoice(4, Dollars, 10, 7);
             salesReturn(4, 4, Dollars, 3, 7);
             // The rate moves between the return and the posting, so the two don't see the same
             // rate. The rate 1.6 also stays for every later flow until it is changed again.
             db().exec("UPDATE Currency SET ExchangeRate = 1.6 WHERE CurrencyID = 2");
             postReceivablesInvoices();
             customerPayment(5, Dollars, 3, invoiceOfShipment(4), 47, 2, 0);
         }},
        {"dollars: a shipment invoiced and posted, the rate moved, then returned",
         [&] {
             // Nine at 3.33 exercises fractional dollar prices through posting and a return.
             shipAndInvoice(5, Dollars, 9, 3.33);
             postReceivablesInvoices();
             // Here the rate moves after posting and before the return, the reverse of the order
             // in the flow above.
             db().exec("UPDATE Currency SET ExchangeRate = 1.7 WHERE CurrencyID = 2");
             salesReturn(5, 5, Dollars, 2, 3.33);
         }},
        {"a shipment invoiced and posted, returned twice, then what is left paid with a discount",
         [&] {
             shipAndInvoice(6, Rupiah, 8, 50);
             postReceivablesInvoices();
             // These are two separate returns against the same shipment, numbered 6 and 7.
             salesReturn(6, 6, Rupiah, 1, 50);
             salesReturn(7, 6, Rupiah, 2, 50);
             // Eight at 50, less three returned, leaves five at 50. That is 250, plus 10% tax 275,
             // which the 270 and 5 add up to.
             customerPayment(6, Rupiah, 2, invoiceOfShipment(6), 270, 5, 0);
         }},
        {"dollars: invoiced and posted, paid in part with a discount, then returned",
         [&] {
             shipAndInvoice(7, Dollars, 6, 10);
             postReceivablesInvoices();
             // Half of the 60 dollars is paid, with 1 taken off, before a return of one reduces
             // what is still owed.
             customerPayment(7, Dollars, 3, invoiceOfShipment(7), 30, 1, 0);
             salesReturn(8, 7, Dollars, 1, 10);
         }},
        {"a receipt returned, then invoiced, posted and paid by cheque with the discount",
         [&] {
             // Twenty at 60 less five returned leaves 15 at 60, which is 900. The 882 cheque is
             // that 900 less 2%.
             receipt(1, 1, 20, 60);
             purchaseReturn(1, 1, 1, 5, 60);
             const qint64 invoice = invoiceTheReceipt(1);
             postPayablesInvoices();
             cheque(1, 1, 2, invoice, 882);
         }},
        {"a receipt invoiced, returned, then the invoice posted",
         [&] {
             // The return comes after the invoice is made and before it posts, the middle of the
             // three orders this section covers.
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
             // Ten at 59 is 590, and 590 less 2% is 578.2, so the invoice is paid in full before
             // one unit is returned.
             cheque(2, 1, 2, invoice, 578.2);
             purchaseReturn(3, 3, 1, 1, 59);
         }},
        {"a receipt invoiced and posted, paid in part, returned, then the rest paid with the discount",
         [&] {
             receipt(6, 1, 10, 50);
             const qint64 invoice = invoiceTheReceipt(6);
             postPayablesInvoices();
             // This is the first of two cheques for the same invoice, with the return of two units
             // at 50 falling between them.
             cheque(5, 1, 2, invoice, 200);
             purchaseReturn(6, 6, 1, 2, 50);
             cheque(6, 1, 2, invoice, 192);
         }},
        {"opening payables, posted and paid by cheque",
         [&] {
             // Opening payables for vendor 1 in currency 1 (400) and vendor 2 in currency 2 (30),
             // both unposted.
             db().exec("INSERT INTO APInv (APInvoiceID, VendorID, InvoiceNo, InvoiceDate, InvoiceAmount, PaidAmount,"
                       " Owing, GLYear, GLPeriod, Posted, CurrencyID, IsBalance, UpdateNo) VALUES"
                       " (901, 1, 'H-901', '2024-01-01', 400 * 10000, 0, 400 * 10000, 2024, 3, 0, 1, 1, 1),"
                       " (902, 2, 'H-902', '2024-01-01', 30 * 10000, 0, 30 * 10000, 2024, 3, 0, 2, 1, 1)");
             payables::OpeningPosting posting(db());
             // Both openings post. Then 150 of the 400 on 901 is paid by cheque.
             EXPECT_EQ(posting.post(posting.unposted()).posted, 2);
             cheque(3, 1, 2, 901, 150);
         }},
        {"dollars: a receipt returned, invoiced, posted and paid by cheque",
         [&] {
             // The same order as the first payables flow, for vendor 2 in currency 2 with a
             // fractional price.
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
             // The rate moves again after posting. Every flow from here on runs at 1.45.
             db().exec("UPDATE Currency SET ExchangeRate = 1.45 WHERE CurrencyID = 2");
             purchaseReturn(5, 5, 2, 2, 41.5);
         }},
        // A payment of what is not yet posted brings it into the books first.
        {"a receipt invoiced, paid in part by cheque before the invoice posts",
         [&] {
             receipt(7, 1, 10, 55);
             // The invoice made from receipt 7 goes straight to the cheque, and
             // postPayablesInvoices is never called for it.
             cheque(7, 1, 2, invoiceTheReceipt(7), 300);
         }},
        {"opening payables in rupiah and dollars, paid by cheque before they post",
         [&] {
             // Nothing posts these two here. The check after the loop that no APInv row keeps
             // Posted 0 holds only if the cheques below bring them in.
             db().exec(
                 "INSERT INTO APInv (APInvoiceID, VendorID, InvoiceNo, InvoiceDate, InvoiceAmount, PaidAmount,"
                 " Owing, GLYear, GLPeriod, Posted, CurrencyID, IsBalance, UpdateNo) VALUES"
                 " (903, 1, 'H-903', '2024-01-01', 200 * 10000, 0, 200 * 10000, 2024, 3, 0, 1, 1, 1),"
                 " (904, 2, 'H-904', '2024-01-01', 20 * 10000, 0, 20 * 10000, 2024, 3, 0, 2, 1, 1)");
             cheque(8, 1, 2, 903, 120);
             // This cheque pays all 20 owed on 904 in currency 2, while the cheque above pays 120
             // of the 200 on 903.
             cheque(9, 2, 3, 904, 20);
         }},
        {"a typed invoice paid before it posts",
         [&] {
             // The same typed invoice as 900, numbered 903, but this time only the payment below
             // can bring it into the books.
             db().exec(
                 "INSERT INTO ARInv (ARInvoiceID, InvoiceNo, CustomerID, WarehouseID, InvoiceDate, InvoiceAmount,"
                 " Owing, PaidAmount, DiscTakenAmount, WriteOffAmount, GLYear, GLPeriod, Printed, Posted,"
                 " CurrencyID, ExchangeRate, Tax1ID, Tax1Code, Tax1Rate, TaxableAmtCode1, TaxableAmount1,"
                 " IsBalance, UpdateNo) VALUES (903, 'M-903', 1, 1, '2024-03-12', 220 * 10000, 220 * 10000, 0, 0,"
                 " 0, 2024, 3, 0, 0, 1, 1, 1, 'T', 10, 'T', 200 * 10000, 0, 1);"
                 "INSERT INTO ARInvDet (ARInvoiceID, Seq, ItemID, Quantity, UnitPrice, TaxCodes, WarehouseID)"
                 " VALUES (903, 1, 1, 2, 100 * 10000, 'T', 1)");
             customerPayment(8, Rupiah, 2, 903, 200, 0, 0);
         }},
        {"a shipment invoiced, paid in full before its invoice posts",
         [&] {
             shipAndInvoice(8, Rupiah, 3, 100);
             // Three at 100 plus 10% tax is 330, so the still-unposted invoice is paid in full.
             customerPayment(9, Rupiah, 2, invoiceOfShipment(8), 330, 0, 0);
         }},
        {"opening receivables in rupiah and dollars, paid before they post",
         [&] {
             // Printed and Posted are both 0 here, unlike the earlier openings, which were
             // printed.
             db().exec(
                 "INSERT INTO ARInv (ARInvoiceID, InvoiceNo, CustomerID, InvoiceDate, InvoiceAmount, Owing,"
                 " PaidAmount, GLYear, GLPeriod, Printed, Posted, CurrencyID, IsBalance, UpdateNo) VALUES"
                 " (905, 'S-905', 1, '2024-01-01', 100 * 10000, 100 * 10000, 0, 2024, 3, 0, 0, 1, 1, 1),"
                 " (906, 'S-906', 3, '2024-01-01', 40 * 10000, 40 * 10000, 0, 2024, 3, 0, 0, 2, 1, 1)");
             customerPayment(10, Rupiah, 2, 905, 60, 0, 0);
             // 906 is paid in full (40 of 40) in currency 2, while 905 keeps 40 of its 100 owing.
             customerPayment(11, Dollars, 3, 906, 40, 0, 0);
         }},
    };
    // The flows run in array order on the one file. The full agreement check after each catches a
    // break at the flow that caused it.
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
    // The same once-only check for payables: no invoice may have more than one AP journal voucher
    // of type Inv.
    EXPECT_EQ(rows("SELECT COUNT(*) FROM (SELECT APInvoiceID FROM JV WHERE APInvoiceID IS NOT NULL AND Source = 'AP'"
                   " AND TransType = 'Inv' GROUP BY APInvoiceID HAVING COUNT(*) > 1)"),
              QStringList{"0"});
}

// A payment of an invoice its posting refuses (an item without accounts; a line without an
// account) is refused with it: both named, nothing of either written.
TEST_F(PartyBooksFlowsTest, APaymentOfAnInvoiceItsPostingRefusesIsRefusedWithIt)
{
    // Item 2 has SalesGLAccountID 0 and the company's default sales account is cleared, so invoice
    // 910 has no account to post to. APInv 911's only line has a NULL account. Each invoice is
    // paid in full by an unposted payment numbered 20.
    db().exec(
        "INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, UnitWgtGross, WgtAvgCost, Sold, Purchased,"
        " SalesGLAccountID) VALUES (2, 'TAK', 'Tanpa Akun', 1, 0, 60 * 10000, 1, 1, 0);"
        "UPDATE Company SET DfltSalesGLAccountID = NULL;"
        "INSERT INTO ARInv (ARInvoiceID, InvoiceNo, CustomerID, WarehouseID, InvoiceDate, InvoiceAmount, Owing,"
        " PaidAmount, DiscTakenAmount, WriteOffAmount, GLYear, GLPeriod, Printed, Posted, CurrencyID, ExchangeRate,"
        " IsBalance, UpdateNo) VALUES (910, 'M-910', 1, 1, '2024-03-12', 100 * 10000, 100 * 10000, 0, 0, 0, 2024,"
        " 3, 0, 0, 1, 1, 0, 1);"
        "INSERT INTO ARInvDet (ARInvoiceID, Seq, ItemID, Quantity, UnitPrice, WarehouseID)"
        " VALUES (910, 1, 2, 1, 100 * 10000, 1);"
        "INSERT INTO ARPmt (PaymentID, ChequeNo, CustomerID, BankID, GLYear, GLPeriod, PaymentDate, ChequeAmount,"
        " Reconciled, Posted, UpdateNo) VALUES (20, 'R-20', 1, 2, 2024, 3, '2024-03-20', 100 * 10000, 0, 0, 1);"
        "INSERT INTO ARInvPmt (ARInvoiceID, PaymentID, Seq, PaymentAmount, DiscTakenAmount, WriteOffAmount)"
        " VALUES (910, 20, 1, 100 * 10000, 0, 0);"
        "INSERT INTO APInv (APInvoiceID, VendorID, InvoiceNo, InvoiceDate, InvoiceAmount, PaidAmount, Owing, GLYear,"
        " GLPeriod, Posted, CurrencyID, IsBalance, UpdateNo) VALUES (911, 1, 'B-911', '2024-03-01', 80 * 10000, 0,"
        " 80 * 10000, 2024, 3, 0, 1, 0, 1);"
        "INSERT INTO APInvDet (APInvoiceID, Seq, GLAccountID, GLAmount) VALUES (911, 1, NULL, 80 * 10000);"
        "INSERT INTO APCheq (ChequeID, ChequeNo, VendorID, BankID, GLYear, GLPeriod, ChequeDate, ChequeAmount,"
        " Reconciled, Posted, Void, PaidBy, UpdateNo) VALUES (20, '5020', 1, 2, 2024, 3, '2024-03-20', 80 * 10000,"
        " 0, 0, 0, -1, 1);"
        "INSERT INTO APInvChq (APInvoiceID, ChequeID, Seq, PaymentAmount) VALUES (911, 20, 1, 80 * 10000)");
    // Counts of stock history and journal vouchers are taken here and compared at the end, to show
    // that nothing was written.
    const QStringList before = rows("SELECT (SELECT COUNT(*) FROM IHist), (SELECT COUNT(*) FROM JV)");

    receivables::PaymentPosting customers(db());
    const auto received = customers.post(customers.unposted());
    EXPECT_EQ(received.posted, 0);
    // On the receivables side the message comes from a static function given the result. The
    // payables result below formats its own.
    const QString receivedMessage = receivables::PaymentPosting::message(received);
    // The invoice and item are named somewhere in the message, and it ends with the refused
    // payment 'R-20'. The wording before that ending isn't pinned.
    EXPECT_TRUE(receivedMessage.contains("'M-910'") && receivedMessage.contains("'TAK'") &&
                receivedMessage.endsWith("Pembayaran berikut tidak diposting karena ada faktur yang dibayarnya tidak"
                                         " dapat diposting: 'R-20'."))
        << receivedMessage.toStdString();

    payables::PaymentPosting vendors(db());
    const auto paid = vendors.post(vendors.unposted());
    EXPECT_EQ(paid.posted, 0);
    // The payables message is pinned in full: the invoice section, a blank line made of two
    // carriage returns, then the payment section.
    EXPECT_EQ(paid.message(),
              "Invoice berikut tidak diposting karena ada rincian tanpa akun: 'B-911'.\r\r"
              "Pembayaran berikut tidak diposting karena ada faktur yang dibayarnya tidak dapat"
              " diposting: '5020'.");

    // Still Posted 0, UpdateNo 1, nothing paid and 100 owing, so the refused payment changed
    // nothing on its invoice.
    EXPECT_EQ(rows("SELECT Posted, UpdateNo, PaidAmount, Owing / 10000 FROM ARInv WHERE ARInvoiceID = 910"),
              QStringList{"0|1|0|100"});
    EXPECT_EQ(rows("SELECT Posted, UpdateNo, PaidAmount, Owing / 10000 FROM APInv WHERE APInvoiceID = 911"),
              QStringList{"0|1|0|80"});
    // Both payments keep Posted 0 and UpdateNo 1.
    EXPECT_EQ(rows("SELECT Posted, UpdateNo FROM ARPmt UNION ALL SELECT Posted, UpdateNo FROM APCheq"),
              (QStringList{"0|1", "0|1"}));
    EXPECT_EQ(rows("SELECT (SELECT COUNT(*) FROM IHist), (SELECT COUNT(*) FROM JV)"), before);
    // No customer or vendor balance row moved off zero.
    EXPECT_EQ(rows("SELECT (SELECT COUNT(*) FROM CBalance WHERE Balance <> 0) + (SELECT COUNT(*) FROM VBalance"
                   " WHERE Balance <> 0)"),
              QStringList{"0"});
}

// Without a default sales (inventory) account an opening balance cannot post; a payment run
// paying one refuses only the payments that pay it, naming the opening and them, and posts the
// others. With the account in place again, the next run posts the opening and its payment.
TEST_F(PartyBooksFlowsTest, AnOpeningPaidWithoutTheDefaultAccountRefusesOnlyThePaymentsPayingIt)
{
    // A posted sales invoice and a posted purchase invoice give the second payment on each side
    // something it can pay and post.
    shipAndInvoice(1, Rupiah, 5, 100);
    postReceivablesInvoices();
    receipt(1, 1, 10, 60);
    const qint64 bought = invoiceTheReceipt(1);
    postPayablesInvoices();
    // Both default accounts are saved as one 'sales|inventory' row so they can be put back later.
    const QStringList accounts = rows("SELECT DfltSalesGLAccountID, DfltInventoryGLAccountID FROM Company");
    // With both defaults cleared, each side gets an unposted opening 912 paid in part by payment
    // 21, plus payment 22 against the invoice posted above.
    db().exec(
        "UPDATE Company SET DfltSalesGLAccountID = NULL, DfltInventoryGLAccountID = NULL;"
        "INSERT INTO ARInv (ARInvoiceID, InvoiceNo, CustomerID, InvoiceDate, InvoiceAmount, Owing, PaidAmount,"
        " GLYear, GLPeriod, Printed, Posted, CurrencyID, IsBalance, UpdateNo) VALUES"
        " (912, 'S-912', 1, '2024-01-01', 100 * 10000, 100 * 10000, 0, 2024, 3, 0, 0, 1, 1, 1);"
        "INSERT INTO ARPmt (PaymentID, ChequeNo, CustomerID, BankID, GLYear, GLPeriod, PaymentDate, ChequeAmount,"
        " Reconciled, Posted, UpdateNo) VALUES (21, 'R-21', 1, 2, 2024, 3, '2024-03-20', 60 * 10000, 0, 0, 1),"
        " (22, 'R-22', 1, 2, 2024, 3, '2024-03-20', 100 * 10000, 0, 0, 1);"
        "INSERT INTO ARInvPmt (ARInvoiceID, PaymentID, Seq, PaymentAmount, DiscTakenAmount, WriteOffAmount)"
        " VALUES (912, 21, 1, 60 * 10000, 0, 0), (" +
        std::to_string(invoiceOfShipment(1)) +
        ", 22, 1, 100 * 10000, 0, 0);"
        "INSERT INTO APInv (APInvoiceID, VendorID, InvoiceNo, InvoiceDate, InvoiceAmount, PaidAmount, Owing, GLYear,"
        " GLPeriod, Posted, CurrencyID, IsBalance, UpdateNo) VALUES (912, 1, 'H-912', '2024-01-01', 200 * 10000, 0,"
        " 200 * 10000, 2024, 3, 0, 1, 1, 1);"
        "INSERT INTO APCheq (ChequeID, ChequeNo, VendorID, BankID, GLYear, GLPeriod, ChequeDate, ChequeAmount,"
        " Reconciled, Posted, Void, PaidBy, UpdateNo) VALUES (21, '5021', 1, 2, 2024, 3, '2024-03-20', 120 * 10000,"
        " 0, 0, 0, -1, 1), (22, '5022', 1, 2, 2024, 3, '2024-03-20', 100 * 10000, 0, 0, 0, -1, 1);"
        "INSERT INTO APInvChq (APInvoiceID, ChequeID, Seq, PaymentAmount) VALUES (912, 21, 1, 120 * 10000), (" +
        std::to_string(bought) + ", 22, 1, 100 * 10000)");

    receivables::PaymentPosting customers(db());
    const auto received = customers.post(customers.unposted());
    // Only payment 22 posts. Payment 21 is held back together with S-912.
    EXPECT_EQ(received.posted, 1);
    EXPECT_EQ(receivables::PaymentPosting::message(received),
              "Faktur berikut tidak diposting karena perusahaan belum mempunyai akun penjualan default: 'S-912'.\r\r"
              "Pembayaran berikut tidak diposting karena ada faktur yang dibayarnya tidak dapat diposting: 'R-21'.");
    payables::PaymentPosting vendors(db());
    const auto paid = vendors.post(vendors.unposted());
    EXPECT_EQ(paid.posted, 1);
    EXPECT_EQ(paid.message(),
              "Invoice berikut tidak diposting karena perusahaan belum mempunyai akun inventori default: 'H-912'.\r\r"
              "Pembayaran berikut tidak diposting karena ada faktur yang dibayarnya tidak dapat diposting: '5021'.");
    // Sorted by side then number, so AP comes before AR. Only the two payments numbered 22 are
    // posted.
    EXPECT_EQ(rows("SELECT 'AR', PaymentID, Posted FROM ARPmt UNION ALL SELECT 'AP', ChequeID, Posted FROM APCheq"
                   " ORDER BY 1, 2"),
              (QStringList{"AP|21|0", "AP|22|1", "AR|21|0", "AR|22|1"}));
    // Neither opening was posted or touched, and nothing is recorded as paid on either.
    EXPECT_EQ(rows("SELECT Posted, UpdateNo, PaidAmount FROM ARInv WHERE ARInvoiceID = 912 UNION ALL"
                   " SELECT Posted, UpdateNo, PaidAmount FROM APInv WHERE APInvoiceID = 912"),
              (QStringList{"0|1|0", "0|1|0"}));
    // The books must still agree with the held-back documents left out.
    expectBooksAgree();

    // Restores both defaults by splitting the saved row on its '|' separator.
    db().exec("UPDATE Company SET DfltSalesGLAccountID = " + accounts.value(0).split('|').value(0).toStdString() +
              ", DfltInventoryGLAccountID = " + accounts.value(0).split('|').value(1).toStdString());
    // The same posting objects run again. Each finds only its held-back payment, which now posts
    // along with its opening.
    EXPECT_EQ(customers.post(customers.unposted()).posted, 1);
    EXPECT_EQ(vendors.post(vendors.unposted()).posted, 1);
    // 100 less the 60 paid leaves 40 on S-912, and 200 less 120 leaves 80 on H-912.
    EXPECT_EQ(rows("SELECT Posted, Owing / 10000 FROM ARInv WHERE ARInvoiceID = 912 UNION ALL"
                   " SELECT Posted, Owing / 10000 FROM APInv WHERE APInvoiceID = 912"),
              (QStringList{"1|40", "1|80"}));
    // The books agree again once the openings and their payments are in.
    expectBooksAgree();
}

}  // namespace
