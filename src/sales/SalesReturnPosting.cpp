#include "sales/SalesReturnPosting.h"

#include <optional>

#include "core/ReturnedInvoice.h"
#include "inventory/ItemAccounts.h"
#include "inventory/StockLedger.h"
#include "ledger/JVWriter.h"
#include "platform/db/DbError.h"
#include "receivables/CustomerBalance.h"
#include "receivables/LineAmount.h"

namespace sales {

namespace {

QString reason(const QString& why)
{
    return QStringLiteral("Retur berikut tidak diposting karena ") + why + QStringLiteral(": ");
}

// The invoice made from a shipment that reached the ledger first: posting an invoice writes its
// voucher, so a posted one is one with a voucher of its own.
const core::ReturnedInvoice::Kind ShipmentInvoice{
    "ARInv", "ARInvoiceID", "ShipmentID", "I.Posted", "I.Posted DESC, I.ARInvoiceID", QStringLiteral(" - SO Retur "),
    60};

struct ReturnLine {
    int itemId = 0;
    int warehouseId = 0;
    inventory::Quantity quantity;
    std::optional<db::Money> unitPrice;
    bool stocked = false;
    db::Money amount;  // moved from cost of sales back into inventory
    inventory::ItemAccount costOfGoods, inventory;
};

struct Return {
    QString returnNo;
    int glYear = 0, glPeriod = 0;
    QDate date;
    int64_t shipmentId = 0, customerId = 0;
    db::Money amount;
    QString description;
    std::vector<ReturnLine> lines;
    ledger::JVDocument jv;
};

// Reads a claimed return and works out everything it writes; refuses it before anything is written.
class ReturnReader {
public:
    ReturnReader(db::Database& db, int64_t returnAccount)
        : returnAccount_(returnAccount),
          accounts_(db),
          header_(db,
                  "SELECT S.ReturnNo, S.GLYear, S.GLPeriod, S.ReturnDate, S.ShipmentID, S.CustomerID,"
                  " S.WarehouseID, S.ReturnAmount, O.OrderNo, GA.GLAccountID, C.CustomerID\n"
                  "FROM SOReturn S\n"
                  "LEFT JOIN Customer C ON C.CustomerID = S.CustomerID\n"
                  "LEFT JOIN Shipment O ON O.ShipmentID = S.ShipmentID\n"
                  "LEFT JOIN Currency CC ON CC.CurrencyID = C.CurrencyID\n"
                  "LEFT JOIN GLAccnt GA ON GA.GLAccountID = CC.ARGLAccountID AND GA.DeletedAt IS NULL\n"
                  "WHERE S.SOReturnID = :id"),
          lines_(db,
                 "SELECT D.ItemID, D.QtyReturn, D.UnitPrice, I.ItemID, I.UnitWgtGross, IT.Inventory,\n"
                 "  (SELECT MIN(B.WarehouseID) FROM IBalance B WHERE B.ItemID = D.ItemID)\n"
                 "FROM SORetDet D\n"
                 "LEFT JOIN Item I ON I.ItemID = D.ItemID\n"
                 "LEFT JOIN ItemType IT ON IT.ItemTypeID = I.ItemTypeID\n"
                 "WHERE D.SOReturnID = :id\n"
                 "ORDER BY D.Seq")
    {}

    Return read(const QVariant& key)
    {
        Return r;
        header_.bind(":id", key);
        if (!header_.step()) {
            header_.reset();
            throw db::DbError(db::DbErrorKind::Deleted, "Retur tidak ditemukan.");
        }
        r.returnNo = header_.getText(0);
        r.glYear = header_.isNull(1) ? 0 : header_.getInt(1);
        r.glPeriod = header_.isNull(2) ? 0 : header_.getInt(2);
        r.date = header_.isNull(3) ? QDate() : header_.getDate(3);
        r.shipmentId = header_.isNull(4) ? 0 : header_.getInt64(4);
        r.customerId = header_.isNull(5) ? 0 : header_.getInt64(5);
        const int returnWarehouse = header_.isNull(6) ? 0 : header_.getInt(6);
        r.amount = header_.isNull(7) ? db::Money() : header_.getMoney(7);
        const QString orderNo = header_.getText(8);
        const std::optional<int64_t> receivablesAccount = core::optionalId(header_, 9);
        const bool customerFound = !header_.isNull(10);
        header_.reset();
        if (!customerFound)
            throw core::DocumentRefused(r.returnNo, reason(QStringLiteral("pelanggannya tidak ditemukan")));
        if (!receivablesAccount)
            throw core::DocumentRefused(r.returnNo,
                                        reason(QStringLiteral("mata uang pelanggannya tidak mempunyai akun piutang")));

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
        r.jv.lines.push_back(inventory::voucherLine({returnAccount_, {}, {}, {}}, r.amount, 1));
        r.jv.lines.push_back(inventory::voucherLine({*receivablesAccount, {}, {}, {}}, -r.amount, 2));
        int seq = 2;
        try {
            lines_.bind(":id", key);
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
                l.warehouseId = lines_.isNull(6) ? returnWarehouse : lines_.getInt(6);
                if (l.stocked) {
                    l.amount =
                        receivables::lineAmount(l.quantity, l.unitPrice, lines_.isNull(4) ? 0.0 : lines_.getDouble(4))
                            .value_or(db::Money());
                    if (!l.amount.isZero()) {
                        try {
                            l.costOfGoods = accounts_.of(l.itemId, inventory::ItemAccountPurpose::CostOfGoods);
                            l.inventory = accounts_.of(l.itemId, inventory::ItemAccountPurpose::Inventory);
                        } catch (const db::DbError&) {
                            throw;
                        } catch (const std::runtime_error& e) {
                            lines_.reset();
                            throw core::DocumentRefused(r.returnNo, reason(QString::fromStdString(e.what())));
                        }
                        r.jv.lines.push_back(inventory::voucherLine(l.costOfGoods, -l.amount, ++seq));
                        r.jv.lines.push_back(inventory::voucherLine(l.inventory, l.amount, ++seq));
                    }
                }
                r.lines.push_back(l);
            }
            lines_.reset();
        } catch (const db::MoneyOverflow&) {
            lines_.reset();
            throw core::DocumentRefused(r.returnNo,
                                        reason(QStringLiteral("jumlahnya melebihi batas yang dapat diposting")));
        }
        if (ledger::JVWriter::refusal(r.jv))
            throw core::DocumentRefused(r.returnNo, reason(QStringLiteral("jurnalnya tidak dapat ditulis (periode atau "
                                                                          "jumlahnya)")));
        return r;
    }

private:
    int64_t returnAccount_;
    inventory::ItemAccounts accounts_;
    db::Statement header_, lines_;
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

QString SalesReturnPosting::message(const Result& result)
{
    return core::postingRunMessage(result.skipped, skipMessage(), core::refusedMessage(result.refused));
}

SalesReturnPosting::SalesReturnPosting(db::Database& db)
    : db_(db), posting_(db, QStringLiteral("SOReturn"), QStringLiteral("SOReturnID"), {}, QStringLiteral("SOReturnID"))
{}

SalesReturnPosting::Result SalesReturnPosting::post(const std::vector<core::CountedDocument>& counted,
                                                    const std::function<void()>& step)
{
    Result result;
    try {
        // The claims' transaction nests in this one, so the balances commit or roll back with them.
        db::Transaction tx(db_);
        ReturnReader reader(db_, salesReturnAccount(db_));
        core::ReturnedInvoice invoices(db_, ShipmentInvoice);
        inventory::StockLedger stock(db_);
        ledger::JVWriter writer(db_);
        receivables::CustomerBalance balances(db_);

        result = posting_.post(
            counted,
            [&](const core::CountedDocument& d) {
                const Return r = reader.read(d.key);
                writer.write(r.jv);
                for (const ReturnLine& l : r.lines) {
                    inventory::StockHistoryRow row;
                    row.itemId = l.itemId;
                    row.warehouseId = l.warehouseId;
                    row.glYear = r.glYear;
                    row.glPeriod = r.glPeriod;
                    row.type = inventory::StockMove::Return;
                    row.date = r.date;
                    row.quantity = l.quantity;
                    row.unitCost = l.unitPrice;
                    row.description = r.description;
                    row.link = inventory::StockLink::SOReturn;
                    row.linkId = d.key.toLongLong();
                    stock.addHistory(row);
                    if (l.stocked) stock.changeOnHand(l.itemId, l.warehouseId, l.quantity);
                }
                const std::optional<core::ReturnedInvoice::Invoice> invoice = invoices.of(r.shipmentId);
                if (!invoice) return;
                if (invoice->posted) balances.add(r.customerId, -r.amount);
                if (invoice->lowersBy(r.amount)) invoices.reduce(*invoice, r.amount, r.returnNo);
            },
            step);
        balances.write();
        tx.commit();
    } catch (const core::DocumentPostingFailed&) {
        throw;
    } catch (const std::exception& e) {
        throw core::DocumentPostingFailed(e.what(), result.skipped);
    }
    return result;
}

}  // namespace sales
