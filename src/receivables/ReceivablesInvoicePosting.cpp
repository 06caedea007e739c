#include "receivables/ReceivablesInvoicePosting.h"

#include <optional>

#include "core/ExchangeConversion.h"
#include "inventory/ItemAccounts.h"
#include "inventory/StockLedger.h"
#include "ledger/JVWriter.h"
#include "platform/db/Clock.h"
#include "platform/db/DbError.h"
#include "receivables/CustomerBalance.h"
#include "receivables/LineAmount.h"
#include "receivables/TaxBuckets.h"

namespace receivables {

namespace {

QString reason(const QString& why)
{
    return QStringLiteral("Faktur berikut tidak diposting karena ") + why + QStringLiteral(": ");
}

struct StockedLine {
    int seq = 0;
    int itemId = 0;
    inventory::Quantity quantity;
    db::Money unitCost;
};

struct Invoice {
    QString invoiceNo;
    int64_t customerId = 0;
    db::Money amount;
    double rate = 0;
    int warehouseId = 0;
    int glYear = 0, glPeriod = 0;
    QDate date;
    bool fromShipment = false;
    std::vector<StockedLine> stocked;
    ledger::JVDocument jv;
};

// Reads a claimed invoice and works out everything it writes; refuses it (core::DocumentRefused)
// before anything is written.
class InvoiceReader {
public:
    InvoiceReader(db::Database& db, inventory::StockLedger& stock)
        : db_(db),
          accounts_(db),
          stock_(stock),
          header_(db,
                  "SELECT I.InvoiceNo, I.CustomerID, I.InvoiceAmount, I.GLYear, I.GLPeriod, I.WarehouseID,"
                  " I.InvoiceDate, I.SOInvoice, I.ShippingCost,\n"
                  "I.Tax1Code, I.Tax1Rate, I.Tax2Code, I.Tax2Rate,\n"
                  "I.TaxableAmtCode1, I.TaxableAmount1, I.TaxableAmtCode2, I.TaxableAmount2,"
                  " I.TaxableAmtCode3, I.TaxableAmount3,\n"
                  "C.CurrencyID, C.ExchangeRate, GA.GLAccountID, GX.GLAccountID, T1.TaxGLAccountID,"
                  " T2.TaxGLAccountID, I.ReturnAmount\n"
                  "FROM ARInv I\n"
                  "LEFT JOIN Currency C ON C.CurrencyID = I.CurrencyID\n"
                  "LEFT JOIN GLAccnt GA ON GA.GLAccountID = C.ARGLAccountID AND GA.DeletedAt IS NULL\n"
                  "LEFT JOIN GLAccnt GX ON GX.GLAccountID = C.GainLossExchangeGLAccntID AND GX.DeletedAt IS NULL\n"
                  "LEFT JOIN Tax T1 ON T1.TaxID = I.Tax1ID\n"
                  "LEFT JOIN Tax T2 ON T2.TaxID = I.Tax2ID\n"
                  "WHERE I.ARInvoiceID = :id"),
          lines_(db,
                 "SELECT D.Seq, D.ItemID, D.Quantity, D.UnitPrice, IT.UnitWgtGross, IT.WgtAvgCost, IT.StandardCost,\n"
                 "T.Inventory, T.CostingMethod, D.TaxCodes\n"
                 "FROM ARInvDet D\n"
                 "LEFT JOIN Item IT ON IT.ItemID = D.ItemID\n"
                 "LEFT JOIN ItemType T ON T.ItemTypeID = IT.ItemTypeID\n"
                 "WHERE D.ARInvoiceID = :id\n"
                 "ORDER BY D.Seq")
    {}

    Invoice read(const QVariant& key, const QDate& today)
    {
        Invoice inv;
        header_.bind(":id", key);
        // Claimed a moment ago in this transaction: the row is there.
        if (!header_.step()) {
            header_.reset();
            throw db::DbError(db::DbErrorKind::Deleted, "Faktur tidak ditemukan.");
        }
        inv.invoiceNo = header_.getText(0);
        inv.customerId = header_.isNull(1) ? 0 : header_.getInt64(1);
        inv.amount = header_.isNull(2) ? db::Money() : header_.getMoney(2);
        inv.glYear = header_.isNull(3) ? 0 : header_.getInt(3);
        inv.glPeriod = header_.isNull(4) ? 0 : header_.getInt(4);
        inv.warehouseId = header_.isNull(5) ? 0 : header_.getInt(5);
        inv.date = header_.isNull(6) ? QDate() : header_.getDate(6);
        inv.fromShipment = !header_.isNull(7) && header_.getBool(7);
        const db::Money shipping = header_.isNull(8) ? db::Money() : header_.getMoney(8);
        const QString tax1Code = header_.getText(9), tax2Code = header_.getText(11);
        const double tax1Rate = header_.isNull(10) ? 0.0 : header_.getDouble(10);
        const double tax2Rate = header_.isNull(12) ? 0.0 : header_.getDouble(12);
        TaxBuckets buckets;
        for (int b = 0; b < 3; ++b) {
            buckets.buckets[size_t(b)].letter = header_.getText(13 + 2 * b);
            buckets.buckets[size_t(b)].amount = header_.isNull(14 + 2 * b) ? db::Money() : header_.getMoney(14 + 2 * b);
        }
        const bool hasCurrency = !header_.isNull(19);
        inv.rate = header_.isNull(20) ? 0.0 : header_.getDouble(20);
        const std::optional<int64_t> receivable = core::optionalId(header_, 21);
        const std::optional<int64_t> exchange = core::optionalId(header_, 22);
        const std::optional<int64_t> tax1Account = core::optionalId(header_, 23);
        const std::optional<int64_t> tax2Account = core::optionalId(header_, 24);
        // The returns posted against the invoice (see sales::SalesReturnPosting).
        const db::Money returned = header_.isNull(25) ? db::Money() : header_.getMoney(25);
        header_.reset();

        const QString& no = inv.invoiceNo;
        if (inv.customerId == 0) throw core::DocumentRefused(no, reason(QStringLiteral("konsumennya tidak ada")));
        if (!hasCurrency) throw core::DocumentRefused(no, reason(QStringLiteral("mata uangnya tidak ada")));
        if (!receivable)
            throw core::DocumentRefused(no, reason(QStringLiteral("mata uangnya tidak mempunyai akun piutang")));

        const core::ExchangeConversion conversion(inv.rate);
        ledger::JVDocument& jv = inv.jv;
        jv.GLYear = inv.glYear;
        jv.GLPeriod = inv.glPeriod;
        jv.Source = QStringLiteral("AR");
        jv.TransType = QStringLiteral("Inv");
        jv.TransDate = today;
        jv.TransDescription = QStringLiteral("AR Invoice ") + no;
        jv.links.CustomerID = inv.customerId;
        jv.links.ARInvoiceID = key.toLongLong();

        db::Money diff;
        const auto add = [&](const inventory::ItemAccount& account, db::Money amount) {
            ledger::JVLine line;
            line.GLAccountID = account.GLAccountID;
            line.SubAccount1ID = account.SubAccount1ID;
            line.SubAccount2ID = account.SubAccount2ID;
            line.SubAccount3ID = account.SubAccount3ID;
            line.GLAmount = amount;
            jv.lines.push_back(line);
        };
        // A credit in the customer's currency, converted; what the rounding adds goes to the
        // exchange difference.
        const auto credit = [&](const inventory::ItemAccount& account, db::Money amount) {
            const db::Money converted = conversion.convert(amount);
            diff += converted - amount;
            add(account, -converted);
        };
        const auto accountOf = [&](int itemId, inventory::ItemAccountPurpose purpose) {
            try {
                return accounts_.of(itemId, purpose);
            } catch (const db::DbError&) {
                throw;
            } catch (const std::runtime_error& e) {
                lines_.reset();
                QString why = QString::fromStdString(e.what());
                if (why.endsWith(QLatin1Char('.'))) why.chop(1);
                throw core::DocumentRefused(no, reason(why));
            }
        };

        std::vector<inventory::StockChange> changes;
        try {
            lines_.bind(":id", key);
            while (lines_.step()) {
                const int seq = lines_.getInt(0);
                const int itemId = lines_.isNull(1) ? 0 : lines_.getInt(1);
                const std::optional<double> qty =
                    lines_.isNull(2) ? std::nullopt : std::optional<double>(lines_.getDouble(2));
                const std::optional<db::Money> price =
                    lines_.isNull(3) ? std::nullopt : std::optional<db::Money>(lines_.getMoney(3));
                const double weight = lines_.isNull(4) ? 0.0 : lines_.getDouble(4);
                const bool stocked = !lines_.isNull(7) && lines_.getBool(7);
                const int costing = lines_.isNull(8) ? 0 : lines_.getInt(8);
                const int costColumn = costing == 1 ? 5 : 6;
                const db::Money unitCost = lines_.isNull(costColumn) ? db::Money() : lines_.getMoney(costColumn);
                const db::Money amount = lineAmount(qty, price, weight).value_or(db::Money());
                // A returned line (negative, added by a return) is the return's to post: its voucher
                // and stock went or go in with the return. The invoice posts what was sold, so its
                // taxes are those of the buckets before the returns.
                if (!returned.isZero() && qty && *qty < 0) {
                    buckets.addLine(lines_.getText(9), -amount);
                    continue;
                }

                if (itemId == 0) {
                    // A line without an item (a note) carries no amount of its own.
                    if (amount.isZero()) continue;
                    const std::optional<int64_t> dflt =
                        inventory::companyDefaultAccount(db_, inventory::ItemAccountPurpose::Sales);
                    if (!dflt) {
                        lines_.reset();
                        throw core::DocumentRefused(
                            no, reason(QStringLiteral("ada rincian tanpa item dan perusahaan tidak memiliki akun "
                                                      "penjualan default")));
                    }
                    credit({*dflt, {}, {}, {}}, amount);
                    continue;
                }
                credit(accountOf(itemId, inventory::ItemAccountPurpose::Sales), amount);
                if (!stocked) continue;
                const db::Money cost = lineAmount(qty, unitCost, 0).value_or(db::Money());
                if (!cost.isZero()) {
                    add(accountOf(itemId, inventory::ItemAccountPurpose::CostOfGoods), cost);
                    add(accountOf(itemId, inventory::ItemAccountPurpose::Inventory), -cost);
                }
                inv.stocked.push_back({seq, itemId, qty, unitCost});
                changes.push_back({itemId, inv.warehouseId, qty ? inventory::Quantity(-*qty) : inventory::Quantity()});
            }
            lines_.reset();

            const auto taxLine = [&](const QString& code, double rate, const std::optional<int64_t>& account) {
                const db::Money tax = buckets.taxOn(code, rate);
                if (tax.isZero()) return;
                if (!account) throw core::DocumentRefused(no, reason(QStringLiteral("pajaknya tidak mempunyai akun")));
                credit({*account, {}, {}, {}}, tax);
            };
            taxLine(tax1Code, tax1Rate, tax1Account);
            taxLine(tax2Code, tax2Rate, tax2Account);
            if (!shipping.isZero()) {
                const std::optional<int64_t> dflt =
                    inventory::companyDefaultAccount(db_, inventory::ItemAccountPurpose::Sales);
                if (!dflt)
                    throw core::DocumentRefused(
                        no, reason(QStringLiteral("ada ongkos kirim dan perusahaan tidak memiliki akun penjualan "
                                                  "default")));
                credit({*dflt, {}, {}, {}}, shipping);
            }
            add({*receivable, {}, {}, {}}, inv.amount + returned);
            if (!diff.isZero()) {
                if (!exchange)
                    throw core::DocumentRefused(
                        no, reason(QStringLiteral("mata uangnya tidak mempunyai akun laba/rugi selisih kurs")));
                add({*exchange, {}, {}, {}}, diff);
            }
        } catch (const db::MoneyOverflow&) {
            lines_.reset();
            throw core::DocumentRefused(no, reason(QStringLiteral("jumlahnya melebihi batas yang dapat diposting")));
        } catch (const TooManyTaxes&) {
            lines_.reset();
            throw core::DocumentRefused(no, reason(QStringLiteral("totalnya tidak sama dengan rinciannya")));
        }

        db::Money sum;
        for (const ledger::JVLine& l : jv.lines) sum += l.GLAmount;
        // The invoice's stored total disagrees with its lines, taxes and shipping.
        if (!sum.isZero())
            throw core::DocumentRefused(no, reason(QStringLiteral("totalnya tidak sama dengan rinciannya")));
        if (ledger::JVWriter::refusal(jv))
            throw core::DocumentRefused(
                no, reason(QStringLiteral("jurnalnya tidak dapat ditulis (periode atau jumlahnya)")));
        if (!inv.stocked.empty() && inv.warehouseId == 0)
            throw core::DocumentRefused(no, reason(QStringLiteral("gudangnya tidak diisi")));
        if (!changes.empty() && !stock_.changesFit(changes))
            throw core::DocumentRefused(no, inventory::StockLedger::outOfRangeReason(QStringLiteral("Faktur")));
        return inv;
    }

private:
    db::Database& db_;
    inventory::ItemAccounts accounts_;
    inventory::StockLedger& stock_;
    db::Statement header_, lines_;
};

}  // namespace

QString ReceivablesInvoicePosting::skipMessage()
{
    return QStringLiteral(
        "Satu atau lebih faktur tidak dapat diposting karena data telah diubah atau dihapus sejak data terakhir "
        "ditampilkan.");
}

QString ReceivablesInvoicePosting::Result::message() const
{
    return core::postingRunMessage(skipped, skipMessage(), core::refusedMessage(refused));
}

ReceivablesInvoicePosting::ReceivablesInvoicePosting(db::Database& db)
    : db_(db), posting_(db, QStringLiteral("ARInv"), QStringLiteral("ARInvoiceID"), scope())
{}

ReceivablesInvoicePosting::Result ReceivablesInvoicePosting::post(const std::vector<core::CountedDocument>& counted,
                                                                  const std::function<void()>& step)
{
    Result result;
    try {
        // The claims' transaction nests in this one, so the balances commit or roll back with them.
        db::Transaction tx(db_);
        const QDate today = db::Clock::instance().today();
        inventory::StockLedger stock(db_);
        InvoiceReader reader(db_, stock);
        ledger::JVWriter writer(db_);
        CustomerBalance balances(db_);
        db::Statement rate(db_, "UPDATE ARInv SET ExchangeRate = :ExchangeRate WHERE ARInvoiceID = :id");
        db::Statement unitCost(db_, "UPDATE ARInvDet SET UnitCost = :UnitCost WHERE ARInvoiceID = :id AND Seq = :Seq");
        // The stock of every posted invoice goes in at the end, as one set (see inventory::StockStaged).
        stock.stageBegin();
        db::Statement stage(
            db_,
            "INSERT INTO temp.StockStaged (Doc, Pass, LineNo, LineTie, ItemID, WarehouseID, GLYear,"
            " GLPeriod, TransType, TransDate, Quantity, UnitCost, TransDescription, LinkID, Change)\n"
            "VALUES (:Doc, 0, :Seq, 0, :ItemID, :WarehouseID, :GLYear, :GLPeriod, :TransType, :TransDate,"
            " :Quantity, :UnitCost, :TransDescription, :LinkID, -:Quantity)");
        std::vector<QString> staged;  // the invoice numbers, by Doc
        std::vector<inventory::StockChange> shipped;

        const core::DocumentPosting::Result claimed = posting_.post(
            counted,
            [&](const core::CountedDocument& d) {
                const Invoice inv = reader.read(d.key, today);
                rate.bind(":ExchangeRate", inv.rate).bind(":id", d.key).exec();
                balances.add(inv.customerId, inv.amount);
                writer.write(inv.jv);
                if (inv.stocked.empty()) return;
                const QString description = (QStringLiteral("AR Invoice: ") + inv.invoiceNo).left(50);
                for (const StockedLine& l : inv.stocked) {
                    unitCost.bind(":UnitCost", l.unitCost).bind(":id", d.key).bind(":Seq", l.seq).exec();
                    stage.bind(":Doc", int64_t(staged.size())).bind(":Seq", l.seq).bind(":ItemID", l.itemId);
                    stage.bind(":WarehouseID", inv.warehouseId).bind(":GLYear", inv.glYear);
                    stage.bind(":GLPeriod", inv.glPeriod).bind(":TransType", int(inventory::StockMove::Sale));
                    if (inv.date.isValid())
                        stage.bind(":TransDate", inv.date);
                    else
                        stage.bind(":TransDate", nullptr);
                    if (l.quantity)
                        stage.bind(":Quantity", *l.quantity);
                    else
                        stage.bind(":Quantity", nullptr);
                    stage.bind(":UnitCost", l.unitCost).bind(":TransDescription", description);
                    stage.bind(":LinkID", d.key).exec();
                    if (inv.fromShipment)
                        shipped.push_back({l.itemId, inv.warehouseId,
                                           l.quantity ? inventory::Quantity(-*l.quantity) : inventory::Quantity()});
                }
                staged.push_back(inv.invoiceNo);
            },
            step);
        // Each invoice's stock was judged before it was written; what the run's invoices reach
        // together beyond the accepted range stops the run.
        const std::vector<int64_t> beyond = stock.postStaged(inventory::StockLink::ARInvoice);
        if (!beyond.empty()) {
            std::vector<core::RefusedDocument> named;
            for (int64_t doc : beyond)
                named.push_back(
                    {{}, staged[size_t(doc)], inventory::StockLedger::outOfRangeReason(QStringLiteral("Faktur"))});
            throw std::runtime_error(core::refusedMessage(named).toStdString());
        }
        // An invoice made from a shipment also takes its quantities off the shipped ones.
        for (const inventory::StockChange& c : shipped) stock.changeShipped(c.itemId, c.warehouseId, c.change);
        result.posted = claimed.posted;
        result.skipped = claimed.skipped;
        result.refused = claimed.refused;
        // Once per customer, however many invoices the run posted for it.
        balances.write();
        tx.commit();
    } catch (const core::DocumentPostingFailed&) {
        throw;
    } catch (const std::exception& e) {
        throw core::DocumentPostingFailed(e.what(), result.skipped);
    }
    return result;
}

}  // namespace receivables
