#include "sales/SalesReturnPosting.h"

#include <optional>

#include "core/ExchangeConversion.h"
#include "core/ReturnedInvoice.h"
#include "inventory/ItemAccounts.h"
#include "inventory/StockLedger.h"
#include "ledger/JVWriter.h"
#include "platform/db/DbError.h"
#include "receivables/CustomerBalance.h"
#include "receivables/LineAmount.h"
#include "receivables/TaxBuckets.h"
#include "sales/ShipmentInvoicing.h"

namespace sales {

namespace {

QString reason(const QString& why)
{
    return QStringLiteral("Retur berikut tidak diposting karena ") + why + QStringLiteral(": ");
}

// The invoice made from a shipment that reached the ledger first: posting an invoice writes its
// voucher, so a posted one is one with a voucher of its own.
const core::ReturnedInvoice::Kind ShipmentInvoice{"ARInv",
                                                  "ARInvoiceID",
                                                  "ShipmentID",
                                                  "I.Posted",
                                                  "I.Posted DESC, I.ARInvoiceID",
                                                  "COALESCE(I.DiscTakenAmount, 0) + COALESCE(I.WriteOffAmount, 0)",
                                                  QStringLiteral(" - SO Retur "),
                                                  60};

struct ReturnLine {
    int itemId = 0;
    int warehouseId = 0;
    inventory::Quantity quantity;
    std::optional<db::Money> unitPrice, unitCost;
    QString taxCodes, description;
    bool stocked = false;
    db::Money amount;  // what the customer is credited, before tax
    db::Money cost;    // moved from cost of sales back into inventory
    inventory::ItemAccount costOfGoods, inventory;
};

struct Tax {
    QString code;
    double rate = 0;
    std::optional<int64_t> account;
    db::Money amount;
};

struct Return {
    QString returnNo;
    int glYear = 0, glPeriod = 0;
    QDate date;
    int64_t shipmentId = 0, customerId = 0;
    db::Money amount;  // the lines and their taxes, in the customer's currency
    double rate = 0;   // the invoice's (else the currency's) rate the voucher converts at
    QString description;
    std::vector<ReturnLine> lines;
    std::optional<core::ReturnedInvoice::Invoice> invoice;
    receivables::TaxBuckets invoiceBuckets;  // the invoice's after the return
    ledger::JVDocument jv;
};

// Reads a claimed return and works out everything it writes; refuses it before anything is written.
class ReturnReader {
public:
    ReturnReader(db::Database& db, int64_t returnAccount, core::ReturnedInvoice& invoices)
        : returnAccount_(returnAccount),
          invoices_(invoices),
          accounts_(db),
          cashAccount_(cashSaleAccount(db)),
          header_(db,
                  "SELECT S.ReturnNo, S.GLYear, S.GLPeriod, S.ReturnDate, S.ShipmentID, S.CustomerID,"
                  " S.WarehouseID, O.OrderNo, GA.GLAccountID, C.CustomerID,\n"
                  "S.Tax1Code, S.Tax1Rate, T1.TaxGLAccountID, S.Tax2Code, S.Tax2Rate, T2.TaxGLAccountID,"
                  " O.InvoiceNo = :cashSale, CC.ExchangeRate, GX.GLAccountID\n"
                  "FROM SOReturn S\n"
                  "LEFT JOIN Customer C ON C.CustomerID = S.CustomerID\n"
                  "LEFT JOIN Shipment O ON O.ShipmentID = S.ShipmentID\n"
                  "LEFT JOIN Currency CC ON CC.CurrencyID = C.CurrencyID\n"
                  "LEFT JOIN GLAccnt GA ON GA.GLAccountID = CC.ARGLAccountID AND GA.DeletedAt IS NULL\n"
                  "LEFT JOIN GLAccnt GX ON GX.GLAccountID = CC.GainLossExchangeGLAccntID AND GX.DeletedAt IS NULL\n"
                  "LEFT JOIN Tax T1 ON T1.TaxID = S.Tax1ID\n"
                  "LEFT JOIN Tax T2 ON T2.TaxID = S.Tax2ID\n"
                  "WHERE S.SOReturnID = :id"),
          invoiceTaxes_(db,
                        "SELECT I.Tax1Code, I.Tax1Rate, T1.TaxGLAccountID, I.Tax2Code, I.Tax2Rate, T2.TaxGLAccountID,\n"
                        "I.TaxableAmtCode1, I.TaxableAmount1, I.TaxableAmtCode2, I.TaxableAmount2,"
                        " I.TaxableAmtCode3, I.TaxableAmount3, I.WarehouseID, I.ExchangeRate\n"
                        "FROM ARInv I\n"
                        "LEFT JOIN Tax T1 ON T1.TaxID = I.Tax1ID\n"
                        "LEFT JOIN Tax T2 ON T2.TaxID = I.Tax2ID\n"
                        "WHERE I.ARInvoiceID = :invoice"),
          // The goods come back at the unit cost and to the warehouse they left with: the
          // invoice's line of the item, else the shipment's; without either, at the item's cost
          // now (which an unposted invoice then keeps for the goods it sells, see ReturnedLines).
          lines_(db,
                 "SELECT D.ItemID, D.QtyReturn, D.UnitPrice, I.ItemID, I.UnitWgtGross, IT.Inventory, D.TaxCodes,\n"
                 "  COALESCE((SELECT L.UnitCost FROM ARInvDet L WHERE L.ARInvoiceID = :invoice AND L.ItemID = D.ItemID"
                 " AND L.Quantity > 0 AND L.UnitCost IS NOT NULL ORDER BY L.Seq LIMIT 1), D.UnitCost,\n"
                 "    (SELECT H.UnitCost FROM ShipDet H WHERE H.ShipmentID = :shipment AND H.ItemID = D.ItemID"
                 " AND H.UnitCost IS NOT NULL ORDER BY H.Seq LIMIT 1),\n"
                 "    CASE WHEN IT.Inventory = 1 AND IT.CostingMethod = 1 THEN I.WgtAvgCost"
                 " WHEN IT.Inventory = 1 THEN I.StandardCost END),\n"
                 "  COALESCE((SELECT L.WarehouseID FROM ARInvDet L WHERE L.ARInvoiceID = :invoice"
                 " AND L.ItemID = D.ItemID AND L.Quantity > 0 AND L.WarehouseID IS NOT NULL ORDER BY L.Seq LIMIT 1),\n"
                 "    (SELECT H.WarehouseID FROM ShipDet H WHERE H.ShipmentID = :shipment AND H.ItemID = D.ItemID"
                 " AND H.WarehouseID IS NOT NULL ORDER BY H.Seq LIMIT 1)),\n"
                 "  D.ItemOvDesc\n"
                 "FROM SORetDet D\n"
                 "LEFT JOIN Item I ON I.ItemID = D.ItemID\n"
                 "LEFT JOIN ItemType IT ON IT.ItemTypeID = I.ItemTypeID\n"
                 "WHERE D.SOReturnID = :id\n"
                 "ORDER BY D.Seq"),
          setAmount_(db,
                     "UPDATE SOReturn SET ReturnAmount = :ReturnAmount\n"
                     "WHERE SOReturnID = :id AND ReturnAmount IS NOT :ReturnAmount"),
          setInvoice_(db,
                      "UPDATE SOReturn SET InvoiceNo = (SELECT InvoiceNo FROM ARInv WHERE ARInvoiceID = :invoice)\n"
                      "WHERE SOReturnID = :id")
    {}

    Return read(const QVariant& key)
    {
        Return r;
        header_.bind(":id", key).bind(":cashSale", CashSaleInvoiceNo);
        core::stepClaimedRow(header_, "Retur tidak ditemukan.");
        r.returnNo = header_.getText(0);
        r.glYear = header_.isNull(1) ? 0 : header_.getInt(1);
        r.glPeriod = header_.isNull(2) ? 0 : header_.getInt(2);
        r.date = header_.isNull(3) ? QDate() : header_.getDate(3);
        r.shipmentId = header_.isNull(4) ? 0 : header_.getInt64(4);
        r.customerId = header_.isNull(5) ? 0 : header_.getInt64(5);
        int returnWarehouse = header_.isNull(6) ? 0 : header_.getInt(6);
        const QString orderNo = header_.getText(7);
        std::optional<int64_t> receivablesAccount = core::optionalId(header_, 8);
        const bool cashSale = !header_.isNull(16) && header_.getInt(16) != 0;
        const bool customerFound = !header_.isNull(9);
        r.rate = header_.isNull(17) ? 0.0 : header_.getDouble(17);
        const std::optional<int64_t> exchangeAccount = core::optionalId(header_, 18);
        Tax taxes[2];
        for (int t = 0; t < 2; ++t) {
            taxes[t].code = header_.getText(10 + 3 * t);
            taxes[t].rate = header_.isNull(11 + 3 * t) ? 0.0 : header_.getDouble(11 + 3 * t);
            taxes[t].account = core::optionalId(header_, 12 + 3 * t);
        }
        header_.reset();
        if (!customerFound)
            throw core::DocumentRefused(r.returnNo, reason(QStringLiteral("pelanggannya tidak ditemukan")));

        // Against an invoice the return takes the invoice's taxes: what they drop by.
        r.invoice = invoices_.of(r.shipmentId);
        // A cash sale took its money into the cash account and never reached receivables: its
        // return pays back from there.
        if (cashSale && !r.invoice) {
            if (!cashAccount_)
                throw core::DocumentRefused(r.returnNo, reason(QStringLiteral("akun kas (nomor 1) tidak ada")));
            receivablesAccount = cashAccount_;
        }
        if (!receivablesAccount)
            throw core::DocumentRefused(r.returnNo,
                                        reason(QStringLiteral("mata uang pelanggannya tidak mempunyai akun piutang")));

        receivables::TaxBuckets before;
        if (r.invoice) {
            invoiceTaxes_.bind(":invoice", r.invoice->id);
            invoiceTaxes_.step();
            for (int t = 0; t < 2; ++t) {
                taxes[t].code = invoiceTaxes_.getText(3 * t);
                taxes[t].rate = invoiceTaxes_.isNull(1 + 3 * t) ? 0.0 : invoiceTaxes_.getDouble(1 + 3 * t);
                taxes[t].account = core::optionalId(invoiceTaxes_, 2 + 3 * t);
            }
            for (int b = 0; b < 3; ++b) {
                before.buckets[size_t(b)].letter = invoiceTaxes_.getText(6 + 2 * b);
                before.buckets[size_t(b)].amount =
                    invoiceTaxes_.isNull(7 + 2 * b) ? db::Money() : invoiceTaxes_.getMoney(7 + 2 * b);
            }
            if (!invoiceTaxes_.isNull(12)) returnWarehouse = invoiceTaxes_.getInt(12);
            // The sale was (or will be) booked at the invoice's rate; the return takes it back at
            // the same one.
            if (!invoiceTaxes_.isNull(13)) r.rate = invoiceTaxes_.getDouble(13);
            invoiceTaxes_.reset();
        }

        r.description = QStringLiteral("SO Return: ") + r.returnNo;
        if (!orderNo.isEmpty()) r.description += QStringLiteral("   Pengiriman: ") + orderNo;

        r.jv.GLYear = r.glYear;
        r.jv.GLPeriod = r.glPeriod;
        r.jv.Source = QStringLiteral("SR");
        r.jv.TransType = QStringLiteral("Inv");
        r.jv.TransDate = QDate::currentDate();
        r.jv.TransDescription = QStringLiteral("SO Retur ") + orderNo;
        r.jv.links.CustomerID = r.customerId;
        r.jv.links.ARReturnID = key.toLongLong();
        db::Money net;
        // The sales and taxes go back converted as the sale booked them (receivables::SaleBooking):
        // line by line, receivables unconverted, the rounding on the exchange account. Costs are
        // in the company's currency already.
        const core::ExchangeConversion conversion(r.rate);
        db::Money convertedNet, difference;
        std::vector<ledger::JVLine> costLines;
        int seq = 0;
        try {
            lines_.bind(":id", key).bind(":shipment", r.shipmentId);
            if (r.invoice)
                lines_.bind(":invoice", r.invoice->id);
            else
                lines_.bind(":invoice", nullptr);
            while (lines_.step()) {
                ReturnLine l;
                if (lines_.isNull(3)) {
                    lines_.reset();
                    throw core::DocumentRefused(r.returnNo, reason(QStringLiteral("itemnya tidak ditemukan")));
                }
                l.itemId = lines_.getInt(0);
                l.quantity = lines_.isNull(1) ? inventory::Quantity() : lines_.getDouble(1);
                if (!lines_.isNull(2)) l.unitPrice = lines_.getMoney(2);
                l.stocked = !lines_.isNull(5) && lines_.getBool(5);
                l.taxCodes = lines_.getText(6);
                if (!lines_.isNull(7)) l.unitCost = lines_.getMoney(7);
                l.warehouseId = lines_.isNull(8) ? returnWarehouse : lines_.getInt(8);
                l.description = lines_.getText(9);
                l.amount =
                    receivables::lineAmount(l.quantity, l.unitPrice, lines_.isNull(4) ? 0.0 : lines_.getDouble(4))
                        .value_or(db::Money());
                net += l.amount;
                convertedNet += conversion.convert(l.amount);
                if (l.stocked) {
                    l.cost = receivables::lineAmount(l.quantity, l.unitCost, 0).value_or(db::Money());
                    if (!l.cost.isZero()) {
                        try {
                            l.costOfGoods = accounts_.of(l.itemId, inventory::ItemAccountPurpose::CostOfGoods);
                            l.inventory = accounts_.of(l.itemId, inventory::ItemAccountPurpose::Inventory);
                        } catch (const db::DbError&) {
                            throw;
                        } catch (const std::runtime_error& e) {
                            lines_.reset();
                            throw core::DocumentRefused(r.returnNo, reason(QString::fromStdString(e.what())));
                        }
                        costLines.push_back(inventory::voucherLine(l.costOfGoods, -l.cost, 0));
                        costLines.push_back(inventory::voucherLine(l.inventory, l.cost, 0));
                    }
                }
                r.lines.push_back(l);
            }
            lines_.reset();

            // The taxes: on an invoice, what its taxes drop by, so that its buckets, taxes and
            // total still agree; without one, the return's own taxes on its lines.
            receivables::TaxBuckets after = before;
            for (const ReturnLine& l : r.lines) after.addLine(l.taxCodes, r.invoice ? -l.amount : l.amount);
            r.amount = net;
            for (Tax& t : taxes) {
                t.amount = r.invoice ? before.taxOn(t.code, t.rate) - after.taxOn(t.code, t.rate)
                                     : after.taxOn(t.code, t.rate);
                r.amount += t.amount;
            }
            r.invoiceBuckets = after;

            difference = convertedNet - net;
            r.jv.lines.push_back(inventory::voucherLine({returnAccount_, {}, {}, {}}, convertedNet, ++seq));
            r.jv.lines.push_back(inventory::voucherLine({*receivablesAccount, {}, {}, {}}, -r.amount, ++seq));
            for (const Tax& t : taxes) {
                if (t.amount.isZero()) continue;
                if (!t.account)
                    throw core::DocumentRefused(r.returnNo, reason(QStringLiteral("pajaknya tidak mempunyai akun")));
                const db::Money converted = conversion.convert(t.amount);
                difference += converted - t.amount;
                r.jv.lines.push_back(inventory::voucherLine({*t.account, {}, {}, {}}, converted, ++seq));
            }
            if (!difference.isZero()) {
                if (!exchangeAccount)
                    throw core::DocumentRefused(
                        r.returnNo,
                        reason(QStringLiteral("mata uang pelanggannya tidak mempunyai akun laba/rugi selisih kurs")));
                r.jv.lines.push_back(inventory::voucherLine({*exchangeAccount, {}, {}, {}}, -difference, ++seq));
            }
            for (ledger::JVLine& l : costLines) {
                l.Seq = ++seq;
                r.jv.lines.push_back(l);
            }
            if (r.invoice) {
                // The invoice's amounts after the cut must stay in range too.
                const db::Money left = r.invoice->amount - r.amount;
                const db::Money owing = left - r.invoice->paid - r.invoice->settled;
                if (!left.withinLimit() || !owing.withinLimit()) throw db::MoneyOverflow();
            }
        } catch (const db::MoneyOverflow&) {
            lines_.reset();
            throw core::DocumentRefused(r.returnNo,
                                        reason(QStringLiteral("jumlahnya melebihi batas yang dapat diposting")));
        } catch (const receivables::TooManyTaxes&) {
            lines_.reset();
            throw core::DocumentRefused(r.returnNo, reason(QStringLiteral("pajaknya lebih dari tiga kode")));
        }
        if (ledger::JVWriter::refusal(r.jv))
            throw core::DocumentRefused(r.returnNo, reason(QStringLiteral("jurnalnya tidak dapat ditulis (periode atau "
                                                                          "jumlahnya)")));
        return r;
    }

    // The stored amount becomes the one the voucher and the invoice took; the return names the
    // invoice it lowered.
    void store(const QVariant& key, const Return& r)
    {
        setAmount_.bind(":ReturnAmount", r.amount).bind(":id", key).exec();
        if (r.invoice) setInvoice_.bind(":invoice", r.invoice->id).bind(":id", key).exec();
    }

private:
    int64_t returnAccount_;
    core::ReturnedInvoice& invoices_;
    inventory::ItemAccounts accounts_;
    std::optional<int64_t> cashAccount_;
    db::Statement header_, invoiceTaxes_, lines_, setAmount_, setInvoice_;
};

// The returned goods on the invoice: lines of negative quantity after its last, with its tax
// buckets as they are after the return. An invoice not yet posted also keeps the rate and the
// unit cost the return took, so that its posting books the sale of those goods the same way
// (see receivables::ReceivablesInvoicePosting): the goods leave and come back at one cost.
class ReturnedLines {
public:
    explicit ReturnedLines(db::Database& db)
        : lastSeq_(db, "SELECT COALESCE(MAX(Seq), 0) FROM ARInvDet WHERE ARInvoiceID = :id"),
          insert_(db,
                  "INSERT INTO ARInvDet (ARInvoiceID, Seq, Quantity, ItemID, WarehouseID, UnitPrice, UnitCost,"
                  " TaxCodes, ItemOvDesc, Notes)\n"
                  "VALUES (:id, :Seq, :Quantity, :ItemID, :WarehouseID, :UnitPrice, :UnitCost, :TaxCodes,"
                  " :ItemOvDesc, :Notes)"),
          buckets_(db,
                   "UPDATE ARInv SET TaxableAmtCode1 = :c1, TaxableAmount1 = :a1, TaxableAmtCode2 = :c2,"
                   " TaxableAmount2 = :a2, TaxableAmtCode3 = :c3, TaxableAmount3 = :a3,"
                   " ExchangeRate = CASE WHEN Posted = 1 THEN ExchangeRate ELSE :rate END\n"
                   "WHERE ARInvoiceID = :id"),
          soldCost_(db,
                    "UPDATE ARInvDet SET UnitCost = :UnitCost\n"
                    "WHERE ARInvoiceID = :id AND ItemID = :ItemID AND Quantity > 0 AND UnitCost IS NOT :UnitCost")
    {}

    void add(const Return& r)
    {
        const int64_t id = r.invoice->id;
        lastSeq_.bind(":id", id);
        lastSeq_.step();
        int seq = lastSeq_.isNull(0) ? 0 : lastSeq_.getInt(0);
        lastSeq_.reset();
        const QString note = QStringLiteral("Retur ") + r.returnNo;
        for (const ReturnLine& l : r.lines) {
            if (!l.quantity || *l.quantity == 0) continue;
            insert_.bind(":id", id).bind(":Seq", ++seq).bind(":Quantity", -*l.quantity).bind(":ItemID", l.itemId);
            if (l.warehouseId)
                insert_.bind(":WarehouseID", l.warehouseId);
            else
                insert_.bind(":WarehouseID", nullptr);
            bindMoney(":UnitPrice", l.unitPrice);
            bindMoney(":UnitCost", l.unitCost);
            bindText(":TaxCodes", l.taxCodes);
            bindText(":ItemOvDesc", l.description);
            insert_.bind(":Notes", note).exec();
            if (!r.invoice->posted && l.stocked && l.unitCost)
                soldCost_.bind(":UnitCost", *l.unitCost).bind(":id", id).bind(":ItemID", l.itemId).exec();
        }
        const char* codes[] = {":c1", ":c2", ":c3"};
        const char* amounts[] = {":a1", ":a2", ":a3"};
        for (size_t b = 0; b < 3; ++b) {
            const receivables::TaxBucket& bucket = r.invoiceBuckets.buckets[b];
            if (bucket.letter.isEmpty()) {
                buckets_.bind(codes[b], nullptr).bind(amounts[b], nullptr);
            } else {
                buckets_.bind(codes[b], bucket.letter).bind(amounts[b], bucket.amount);
            }
        }
        buckets_.bind(":rate", r.rate).bind(":id", id).exec();
    }

private:
    void bindMoney(const char* name, const std::optional<db::Money>& v)
    {
        if (v)
            insert_.bind(name, *v);
        else
            insert_.bind(name, nullptr);
    }
    void bindText(const char* name, const QString& v)
    {
        if (v.isEmpty())
            insert_.bind(name, nullptr);
        else
            insert_.bind(name, v);
    }

    db::Statement lastSeq_, insert_, buckets_, soldCost_;
};

int64_t salesReturnAccount(db::Database& db)
{
    db::Statement read(db,
                       "SELECT G.GLAccountID FROM Company C\n"
                       "JOIN GLAccnt G ON G.GLAccountID = C.DfltSalesReturnGLAccountID AND G.DeletedAt IS NULL\n"
                       "LIMIT 1");
    if (read.step())
        if (const std::optional<int64_t> account = core::optionalId(read, 0)) return *account;
    throw core::DocumentPostingFailed(SalesReturnPosting::missingReturnAccountMessage().toStdString(), 0);
}

}  // namespace

QString SalesReturnPosting::skipMessage()
{
    return QStringLiteral(
        "Satu atau lebih data pengiriman tidak dapat diposting\n karena mengalami perubahan atau dihapus sejak data "
        "terakhir ditampilkan");
}

QString SalesReturnPosting::missingReturnAccountMessage()
{
    return QStringLiteral(
        "Akun retur penjualan belum diisi pada data perusahaan (atau akunnya telah dihapus). Isi akun tersebut "
        "sebelum memposting retur penjualan.");
}

QString SalesReturnPosting::message(const Result& result) { return result.message(skipMessage()); }

SalesReturnPosting::SalesReturnPosting(db::Database& db)
    : PostingKind(db, QStringLiteral("SOReturn"), QStringLiteral("SOReturnID"), {}, QStringLiteral("SOReturnID"))
{}

SalesReturnPosting::Result SalesReturnPosting::post(const std::vector<core::CountedDocument>& counted,
                                                    const std::function<void()>& step)
{
    Result result;
    // The balances commit or roll back with the claims.
    posting_.runInOneTransaction([&] {
        const int64_t returnAccount = salesReturnAccount(db_);
        core::ReturnedInvoice invoices(db_, ShipmentInvoice);
        ReturnReader reader(db_, returnAccount, invoices);
        ReturnedLines returnedLines(db_);
        inventory::StockLedger stock(db_);
        ledger::JVWriter writer(db_);
        receivables::CustomerBalance balances(db_);

        result = posting_.post(
            counted,
            [&](const core::CountedDocument& d) {
                const Return r = reader.read(d.key);
                reader.store(d.key, r);
                writer.stage(r.jv);
                const inventory::StockDocument moved{.glYear = r.glYear,
                                                     .glPeriod = r.glPeriod,
                                                     .type = inventory::StockMove::Return,
                                                     .date = r.date,
                                                     .description = r.description,
                                                     .link = inventory::StockLink::SOReturn,
                                                     .linkId = d.key.toLongLong()};
                for (const ReturnLine& l : r.lines) {
                    stock.addHistory(moved, l.itemId, l.warehouseId, l.quantity, l.unitCost);
                    if (l.stocked) stock.changeOnHand(l.itemId, l.warehouseId, l.quantity);
                }
                if (!r.invoice) return;
                // An unposted invoice counts into the balance lowered, when it posts.
                if (r.invoice->posted) balances.add(r.customerId, -r.amount);
                returnedLines.add(r);
                invoices.reduce(*r.invoice, r.amount, r.returnNo);
            },
            step);
        writer.writeStaged();
        stock.writeHistory();
        balances.write();
    });
    return result;
}

}  // namespace sales
