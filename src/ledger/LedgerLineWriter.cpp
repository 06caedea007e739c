/*
 * Writes one ledger line straight into the `GLHist` history. The constructor prepares a single
 * insert statement, and write() reuses it for each line. The journal number comes from `counter_`
 * inside the same transaction as the insert.
 */
#include "ledger/LedgerLineWriter.h"

#include "ledger/PeriodTest.h"

namespace ledger {

LedgerLineWriter::LedgerLineWriter(db::Database& db)
    : db_(db),
      counter_(db),
      insert_(db,
              "INSERT INTO GLHist\n"
              "(GLAccountID, SubAccount1ID, SubAccount2ID, SubAccount3ID, GLYear, GLPeriod, Source, TransType, "
              "JVNumber, TransDate, Amount, TransDescription, JVID, Reconciled, Reconciling, VendorID, APInvoiceID, "
              "ChequeID, CustomerID, ARInvoiceID, PaymentID)\n"
              "VALUES(:GLAccountID, NULL, NULL, NULL, :GLYear1, :GLPeriod1, :Source, :TransType1, :JVNumber, "
              ":TransDate, :GLAmount,:TransDescription, :JVID, :Reconciled, :Reconciling, :VendorID, :APInvoiceID, "
              ":ChequeID, :CustomerID, :ARInvoiceID, :PaymentID)")
{}

WrittenJV LedgerLineWriter::write(const LedgerLine& line)
{
    // A period outside the ledger's range is refused before any transaction is opened or number
    // taken.
    if (!isLedgerPeriod(line.GLPeriod)) throw db::DbError(db::DbErrorKind::Other, periodRangeMessage().toStdString());

    db::Transaction tx(db_);
    // The counter is read inside the transaction, so the number taken and the line that uses it
    // are committed together.
    const WrittenJV taken = counter_.next();
    // Binds an unset optional identifier as SQL NULL.
    const auto optional = [this](const char* name, const std::optional<int64_t>& v) {
        if (v)
            insert_.bind(name, *v);
        else
            insert_.bind(name, nullptr);
    };
    insert_.bind(":GLAccountID", line.GLAccountID)
        .bind(":GLYear1", line.GLYear)
        .bind(":GLPeriod1", line.GLPeriod)
        .bind(":Source", line.Source)
        .bind(":TransType1", line.TransType)
        .bind(":JVNumber", taken.JVNumber)
        .bind(":TransDate", line.TransDate)
        .bind(":GLAmount", line.Amount)
        .bind(":TransDescription", line.TransDescription)
        .bind(":Reconciled", false)
        .bind(":Reconciling", false)
        .bind(":JVID", line.JVID.value_or(taken.JVID));
    optional(":VendorID", line.VendorID);
    optional(":APInvoiceID", line.APInvoiceID);
    optional(":ChequeID", line.ChequeID);
    optional(":CustomerID", line.CustomerID);
    optional(":ARInvoiceID", line.ARInvoiceID);
    optional(":PaymentID", line.PaymentID);
    insert_.exec();
    // The counter is advanced only after the insert has run, and the commit follows, so a failed
    // insert uses up no number.
    counter_.advancePast(taken);
    tx.commit();
    return taken;
}

}  // namespace ledger
