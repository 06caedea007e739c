#include "core/DocumentPosting.h"

#include "core/DocumentDeletion.h"
#include "platform/db/Clock.h"
#include "platform/db/JoinedWrites.h"
#include "platform/db/Schema.h"
#include "platform/db/StagedRows.h"

#include <QSet>
#include <QStringList>

#include <optional>
#include <unordered_set>

namespace core {

static const db::TableDef& tableOf(db::Database& db, const QString& table)
{
    const db::TableDef* t = db.schema() ? db.schema()->table(table.toStdString()) : nullptr;
    if (!t) throw db::DbError(db::DbErrorKind::Other, "Tabel '" + table.toStdString() + "' tidak dikenal.");
    for (const char* column : {"Posted", "DeletedAt"})
        if (!t->column(column))
            throw db::DbError(db::DbErrorKind::Other, "Tabel '" + t->name + "' tidak mempunyai kolom " + column + ".");
    return *t;
}

QString refusedMessage(const std::vector<RefusedDocument>& refused)
{
    QStringList reasons;
    std::vector<QStringList> names;
    for (const RefusedDocument& r : refused) {
        qsizetype i = reasons.indexOf(r.reason);
        if (i < 0) {
            i = reasons.size();
            reasons << r.reason;
            names.emplace_back();
        }
        names[size_t(i)] << QLatin1Char('\'') + r.name + QLatin1Char('\'');
    }
    QStringList parts;
    for (qsizetype i = 0; i < reasons.size(); ++i)
        parts << reasons[i] + names[size_t(i)].join(QStringLiteral(", ")) + QLatin1Char('.');
    return parts.join(QStringLiteral("\r\r"));
}

QString postingRunMessage(int skipped, const QString& skipMessage, const QString& refusals)
{
    QStringList parts;
    if (skipped > 0) parts << skipMessage;
    if (!refusals.isEmpty()) parts << refusals;
    return parts.join(QStringLiteral("\r\r"));
}

QString DocumentPosting::Result::message(const QString& skipMessage) const
{
    return postingRunMessage(skipped, skipMessage, refusedMessage(refused));
}

void stepClaimedRow(db::Statement& header, const char* missing)
{
    if (header.step()) return;
    header.reset();
    throw db::DbError(db::DbErrorKind::Deleted, missing);
}

std::optional<int64_t> optionalId(const db::Statement& st, int column)
{
    if (st.isNull(column) || st.getInt64(column) == 0) return std::nullopt;
    return st.getInt64(column);
}

db::Money moneyAt(const db::Statement& st, int column)
{
    return st.isNull(column) ? db::Money() : st.getMoney(column);
}

std::optional<db::Money> optionalMoney(const db::Statement& st, int column)
{
    return st.isNull(column) ? std::nullopt : std::optional<db::Money>(st.getMoney(column));
}

std::optional<int64_t> optionalInteger(const db::Statement& st, int column)
{
    return st.isNull(column) ? std::nullopt : std::optional<int64_t>(st.getInt64(column));
}

std::optional<double> optionalReal(const db::Statement& st, int column)
{
    return st.isNull(column) ? std::nullopt : std::optional<double>(st.getDouble(column));
}

static std::string sqlName(const std::string& name) { return "\"" + name + "\""; }

DocumentPosting::DocumentPosting(db::Database& db, const QString& table, const QString& keyColumn, const QString& scope,
                                 const QString& order)
    : db_(db), scope_(scope.toStdString()), order_(order.toStdString())
{
    const db::TableDef& t = tableOf(db, table);
    table_ = t.name;
    const db::ColumnDef* key = t.column(keyColumn.toStdString());
    if (!key) throw db::DbError(db::DbErrorKind::Other, "Kolom '" + keyColumn.toStdString() + "' tidak dikenal.");
    key_ = key->name;
    if (t.column("UpdateNo"))
        guardColumns_.push_back("UpdateNo");
    else
        for (const db::ColumnDef& c : t.columns)
            if (c.name != key_) guardColumns_.push_back(c.name);
}

db::StagedRows stagedDocuments(const std::vector<CountedDocument>& counted)
{
    db::StagedRows documents(2);
    documents.reserve(counted.size());
    for (const CountedDocument& d : counted)
        documents.add(d.key).add(d.guard.empty() ? QVariant() : d.guard.front().second);
    return documents;
}

std::vector<CountedDocument> DocumentPosting::unposted() const { return unposted({}, db::StagedRows(1)); }

std::vector<CountedDocument> DocumentPosting::unposted(const std::string& among, const db::StagedRows& documents) const
{
    // Among given keys: with no unposted live document of the kind at all (one look into the
    // Posted index), the keys need not be read.
    if (!among.empty()) {
        std::string any = "SELECT 1 FROM " + sqlName(table_) + " WHERE Posted = 0 AND DeletedAt IS NULL";
        if (!scope_.empty()) any += " AND (" + scope_ + ")";
        if (!db::Statement(db_, any + " LIMIT 1").step()) return {};
    }
    std::string columns = sqlName(key_);
    for (const std::string& c : guardColumns_) columns += ", " + sqlName(c);
    // Among given keys, those drive the read (by the key), not the Posted index (unary +). The
    // server weighs the bare conditions by its statistics, as it does the claims' (below).
    const std::string off = among.empty() || db_.isServer() ? "" : "+";
    std::string sql = "SELECT " + columns + " FROM " + sqlName(table_) + "\nWHERE " + off + "Posted = 0 AND " + off +
                      "DeletedAt IS NULL";
    if (!scope_.empty()) sql += " AND (" + scope_ + ")";
    if (!among.empty()) sql += " AND " + sqlName(key_) + " IN (" + among + ")";
    sql += "\nORDER BY " + (order_.empty() ? sqlName(key_) : order_);
    db::Statement st(db_, sql);
    if (!among.empty()) documents.bindTo(st, ":documents");
    std::vector<CountedDocument> out;
    while (st.step()) {
        CountedDocument d;
        d.key = st.getValue(0);
        for (size_t i = 0; i < guardColumns_.size(); ++i)
            d.guard.emplace_back(guardColumns_[i], st.getValue(int(i) + 1));
        out.push_back(std::move(d));
    }
    return out;
}

// Claiming a document (or taking it back) is one guarded update: only as it was counted or
// read, never deleted; it raises UpdateNo in the same statement, which is what keeps an editor
// that read it before from saving over it.
std::string DocumentPosting::claimSql(bool posting) const
{
    std::string sql = "UPDATE " + sqlName(table_) + " SET Posted = " + (posting ? "1" : "0") +
                      (raisesUpdateNo() ? ", UpdateNo = COALESCE(UpdateNo,0)+1" : "") + "\nWHERE " + sqlName(key_) +
                      " = :key AND Posted = " + (posting ? "0" : "1") + " AND DeletedAt IS NULL";
    for (size_t i = 0; i < guardColumns_.size(); ++i)
        sql += " AND " + sqlName(guardColumns_[i]) + " IS :g" + std::to_string(i);
    return sql;
}

// The claim of every counted document in one statement, where the guard is `UpdateNo`: the
// same guarded update as claimSql(), joined with the counted documents staged in memory.
// Which ones it took, by their place in `counted`; a document counted twice is taken by its
// first place, as claiming them one after the other would.
std::optional<std::vector<bool>> DocumentPosting::claimAll(const std::vector<CountedDocument>& counted,
                                                           Claim how) const
{
    std::optional<db::StagedRows> guarded;
    if (!raisesUpdateNo()) {
        guarded = stagedGuards(counted);
        if (!guarded) return std::nullopt;
    }
    const db::StagedRows documents = guarded ? std::move(*guarded) : stagedDocuments(counted);
    db::Statement claim(db_, guarded ? claimAllByEveryColumnSql(counted)
                                     : how == Claim::Written ? claimAllSql() : checkAllSql());
    documents.bindTo(claim, ":documents");
    // Keys are numbers but for a few tables: those are kept as numbers, not as texts made for
    // each of them.
    std::unordered_set<int64_t> takenIds;
    QSet<QString> takenTexts;
    while (claim.step()) {
        const QVariant key = claim.getValue(0);
        if (key.typeId() == QMetaType::LongLong)
            takenIds.insert(key.toLongLong());
        else
            takenTexts.insert(key.toString());
    }
    std::vector<bool> claimed(counted.size(), false);
    for (size_t i = 0; i < counted.size(); ++i) {
        const QVariant& key = counted[i].key;
        bool isNumber = false;
        const int64_t id = key.toLongLong(&isNumber);
        claimed[i] = (isNumber && takenIds.erase(id) > 0) || takenTexts.remove(key.toString());
    }
    return claimed;
}

// The counted documents drive the claim, each finding its row by the key. The file engine's
// planner is kept off the other conditions' indexes (unary +), or it would scan the table's
// unposted rows and read every counted document again for each of them. The server's is given
// them bare: it weighs them by the table's statistics, where an expression it cannot weigh made
// it expect one unposted row and read every counted document again for each row of the table.
std::string DocumentPosting::claimAllSql() const
{
    const std::string t = sqlName(table_), off = db_.isServer() ? "" : "+";
    return "UPDATE " + t + " SET Posted = 1, UpdateNo = COALESCE(UpdateNo,0)+1\nFROM staged_rows(:documents) c\nWHERE " +
           t + "." + sqlName(key_) + " = c.c0 AND " + off + t + ".Posted = 0 AND " + off + t + ".DeletedAt IS NULL AND " +
           off + t + ".UpdateNo IS c.c1\nRETURNING " + sqlName(key_);
}

// The counted documents of a table without `UpdateNo`, each with every column it was counted
// with (c1, c2, … in the guard's order); none when they do not fit one statement's rows (too
// many columns, or a value the rows cannot hold).
std::optional<db::StagedRows> DocumentPosting::stagedGuards(const std::vector<CountedDocument>& counted) const
{
    // A server company only, where each claim is a round trip. The file engine claims such
    // documents one by one as before: there one statement comparing twenty-odd columns with the
    // staged rows missed a document that each comparison alone found.
    if (!db_.isServer() || guardColumns_.size() + 1 > size_t(db::StagedRows::MaxColumns)) return std::nullopt;
    db::StagedRows rows(int(guardColumns_.size()) + 1);
    rows.reserve(counted.size());
    for (const CountedDocument& d : counted) {
        if (d.guard.size() != guardColumns_.size()) return std::nullopt;
        rows.add(d.key);
        for (const auto& [column, value] : d.guard) {
            if (value.typeId() == QMetaType::QByteArray) return std::nullopt;
            rows.add(value);
        }
    }
    return rows;
}

// claimSql() for every counted document at once, by every column as counted; a server's only
// (see stagedGuards), so the conditions are bare. A column empty in every counted document is
// asked to be empty: a staged column of nothing has no type to compare on the server.
std::string DocumentPosting::claimAllByEveryColumnSql(const std::vector<CountedDocument>& counted) const
{
    const std::string t = sqlName(table_);
    std::string sql = "UPDATE " + t + " SET Posted = 1\nFROM staged_rows(:documents) c\nWHERE " + t + "." +
                      sqlName(key_) + " = c.c0 AND " + t + ".Posted = 0 AND " + t + ".DeletedAt IS NULL";
    for (size_t i = 0; i < guardColumns_.size(); ++i) {
        bool empty = true;
        for (const CountedDocument& d : counted) empty = empty && d.guard[i].second.isNull();
        sql += " AND " + t + "." + sqlName(guardColumns_[i]) +
               (empty ? std::string(" IS NULL") : " IS c.c" + std::to_string(i + 1));
    }
    return sql + "\nRETURNING " + sqlName(key_);
}

// The same documents as claimAllSql() claims, read.
std::string DocumentPosting::checkAllSql() const
{
    const std::string t = sqlName(table_), off = db_.isServer() ? "" : "+";
    return "SELECT c.c0 FROM staged_rows(:documents) c\nJOIN " + t + " ON " + t + "." + sqlName(key_) +
           " = c.c0\nWHERE " + off + t + ".Posted = 0 AND " + off + t + ".DeletedAt IS NULL AND " + off + t +
           ".UpdateNo IS c.c1";
}

void DocumentPosting::markPosted(const db::StagedRows& rows, const std::string& sets)
{
    if (!inRun_ || int64_t(rows.rows()) > unmarked_)
        throw db::DbError(db::DbErrorKind::Other, "Dokumen yang ditandai terposting tidak sesuai dengan yang diposting.");
    const std::string t = sqlName(table_);
    rows.writeWith(db_, "UPDATE " + t + " SET Posted = 1, UpdateNo = COALESCE(UpdateNo,0)+1" +
                            (sets.empty() ? "" : ", " + sets) + "\nFROM staged_rows(:rows) s\nWHERE " + t + "." +
                            sqlName(key_) + " = s.c0");
    unmarked_ -= int64_t(rows.rows());
}

bool DocumentPosting::raisesUpdateNo() const { return !guardColumns_.empty() && guardColumns_.front() == "UpdateNo"; }

// A refused document goes back to what it was when counted: nothing else of it changed since
// the claim, which is in the same transaction.
std::string DocumentPosting::giveBackSql() const
{
    return "UPDATE " + sqlName(table_) + " SET Posted = 0" + (raisesUpdateNo() ? ", UpdateNo = :g0" : "") + "\nWHERE " +
           sqlName(key_) + " = :key";
}

void DocumentPosting::bindGuard(db::Statement& st, const CountedDocument& d) const
{
    st.bind(":key", d.key);
    for (size_t i = 0; i < guardColumns_.size(); ++i) {
        const std::string name = ":g" + std::to_string(i);
        st.bind(name.c_str(), i < d.guard.size() ? d.guard[i].second : QVariant());
    }
}

DocumentPosting::Result DocumentPosting::post(const std::vector<CountedDocument>& counted,
                                              const std::function<void(const CountedDocument&)>& work,
                                              const std::function<void()>& step, Claim how)
{
    // Claiming a document is what keeps two users from posting it twice.
    Result result;
    try {
        // The run and the kind's writers join the caller's transaction, if any: an open
        // savepoint made every statement of a long run dearer than the one before, and a
        // document is refused before it writes.
        db::JoinedWrites joined(db_);
        db::Transaction tx(db_);
        std::optional<db::Statement> claim, giveBack;
        if (how == Claim::MarkedAtEnd && (!inRun_ || !raisesUpdateNo()))
            throw db::DbError(db::DbErrorKind::Other, "Dokumen hanya dapat ditandai di akhir dalam satu proses posting.");
        const std::optional<std::vector<bool>> claimed = claimAll(counted, how);
        if (!claimed) claim.emplace(db_, claimSql(true));
        for (size_t i = 0; i < counted.size(); ++i) {
            const CountedDocument& d = counted[i];
            if (claimed ? !(*claimed)[i] : (bindGuard(*claim, d), claim->exec() == 0)) {
                ++result.skipped;
            } else {
                // Counted before the work, which may mark it itself.
                if (how == Claim::MarkedAtEnd) ++unmarked_;
                try {
                    if (work) work(d);
                    ++result.posted;
                } catch (const DocumentRefused& refused) {
                    result.refused.push_back({d.key, refused.name(), refused.reason()});
                    if (how == Claim::MarkedAtEnd) {
                        --unmarked_;  // nothing of it was written
                    } else {
                        if (!giveBack) giveBack.emplace(db_, giveBackSql());
                        giveBack->bind(":key", d.key);
                        if (raisesUpdateNo())
                            giveBack->bind(":g0", d.guard.empty() ? QVariant() : d.guard.front().second);
                        giveBack->exec();
                    }
                }
            }
            if (step) step();
        }
        tx.commit();
    } catch (const std::exception& e) {
        skipped_ = result.skipped;
        throw DocumentPostingFailed(e.what(), result.skipped);
    }
    skipped_ = result.skipped;
    return result;
}

void DocumentPosting::runInOneTransaction(const std::function<void()>& run)
{
    skipped_ = 0;
    unmarked_ = 0;
    struct InRun {
        bool& flag;
        const bool before;
        explicit InRun(bool& f) : flag(f), before(f) { flag = true; }
        ~InRun() { flag = before; }
    } inRun(inRun_);
    try {
        // The commit only syncs the log; a passive checkpoint follows the run.
        db::CheckpointAfterRun checkpoint(db_);
        db::Transaction tx(db_);
        run();
        if (unmarked_ != 0)
            throw db::DbError(db::DbErrorKind::Other, "Ada dokumen terposting yang belum ditandai terposting.");
        tx.commit();
    } catch (const DocumentPostingFailed&) {
        throw;
    } catch (const RunRefused& e) {
        throw DocumentPostingFailed(e.what(), skipped_, e.reason());
    } catch (const std::exception& e) {
        throw DocumentPostingFailed(e.what(), skipped_);
    }
}

CountedDocument DocumentPosting::read(const QVariant& key) const
{
    std::string columns;
    for (const std::string& c : guardColumns_) columns += (columns.empty() ? "" : ", ") + sqlName(c);
    db::Statement st(db_, "SELECT " + columns + " FROM " + sqlName(table_) + " WHERE " + sqlName(key_) + " = :key");
    st.bind(":key", key);
    CountedDocument d;
    d.key = key;
    if (st.step())
        for (size_t i = 0; i < guardColumns_.size(); ++i) d.guard.emplace_back(guardColumns_[i], st.getValue(int(i)));
    return d;
}

std::vector<RefusedDocument> DocumentPosting::refuseAll(const std::vector<CountedDocument>& counted,
                                                        const std::string& nameColumn, const QString& reason) const
{
    const db::StagedRows keys = stagedDocuments(counted);
    db::Statement names(db_, "SELECT D." + sqlName(key_) + ", D." + sqlName(nameColumn) + " FROM staged_rows(:documents) s JOIN " +
                                 sqlName(table_) + " D ON D." + sqlName(key_) + " = s.c0 ORDER BY s.rowid");
    keys.bindTo(names, ":documents");
    std::vector<RefusedDocument> refused;
    while (names.step()) refused.push_back({names.getValue(0), names.getText(1), reason});
    return refused;
}

void DocumentPosting::unpost(const CountedDocument& read, const std::function<void(const CountedDocument&)>& work)
{
    db::Transaction tx(db_);
    db::Statement release(db_, claimSql(false));
    bindGuard(release, read);
    if (release.exec() == 0) db::raiseConflict(db_, table_, {{key_, read.key}});
    if (work) work(read);
    tx.commit();
}

// ---------------------------------------------------------------------------------------

PostedFirst::PostedFirst(const std::vector<CountedDocument>& counted, std::string among, std::string nameColumn)
    : among_(std::move(among)), nameColumn_(std::move(nameColumn)), documents_(stagedDocuments(counted))
{}

// The kind's run joins the caller's transaction as a savepoint, rolled back when it fails; its
// failure is the caller's, which counts its own skipped documents, unless it refused all it had.
DocumentPosting::Result PostedFirst::inCallersRun(
    const std::function<DocumentPosting::Result()>& post,
    const std::function<std::vector<RefusedDocument>(const QString&)>& refuseAll)
{
    try {
        return post();
    } catch (const DocumentPostingFailed& e) {
        if (!e.refusal()) throw std::runtime_error(e.what());
        DocumentPosting::Result refused;
        refused.refused = refuseAll(*e.refusal());
        return refused;
    }
}

void PostedFirst::add(const DocumentPosting::Result& r)
{
    refused_.insert(refused_.end(), r.refused.begin(), r.refused.end());
}

void PostedFirst::nameRefused(DocumentPosting::Result& result) const
{
    result.refused.insert(result.refused.begin(), refused_.begin(), refused_.end());
}

// ---------------------------------------------------------------------------------------

DocumentPostingDialog::DocumentPostingDialog(db::Database& db, const QString& table, const QString& keyColumn,
                                             const QString& scope, const QString& order, QWidget* parent)
    : ui::PostingDialog(parent), db_(db), posting_(db, table, keyColumn, scope, order)
{}

int DocumentPostingDialog::countUnposted()
{
    counted_ = posting_.unposted();
    return static_cast<int>(counted_.size());
}

ui::PostingOutcome DocumentPostingDialog::outcomeOf(const DocumentPosting::Result& r) const
{
    return {r.posted, r.message(skipMessage)};
}

ui::PostingOutcome DocumentPostingDialog::runOwnPosting(const std::function<ui::PostingOutcome()>& run) const
{
    try {
        return run();
    } catch (const DocumentPostingFailed& e) {
        throw ui::PostingFailure(e.what(), e.skipped() > 0 ? skipMessage : QString());
    }
}

ui::PostingOutcome DocumentPostingDialog::post(const std::function<void()>& step)
{
    return runOwnPosting([&] {
        return outcomeOf(posting_.post(
            counted_, [this](const CountedDocument& d) { postDocument(d); }, step));
    });
}

void softDeleteUnpostedInvoice(db::Database& db, const std::string& table, const std::string& keyField,
                               const QVariant& key, const QString& invoiceNo)
{
    softDeleteUnposted(
        db, table, keyField, key,
        QStringLiteral("Tidak dapat menghapus faktur '") + invoiceNo + QStringLiteral("'...\rData telah diposting"));
}

}  // namespace core
