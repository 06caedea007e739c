#pragma once
// Posting documents of one kind (invoices, receipts, adjustments, …) in one transaction: each
// counted document is claimed by setting its posted flag through a guarded update (still
// unposted, not deleted, and as it was counted: `UpdateNo` as read, or every column where the
// table has no `UpdateNo`) that also raises `UpdateNo`, so an editor holding the document
// as read before cannot save over it; a document another user changed, deleted or posted meanwhile is
// skipped; then the kind's own work runs for it. Any other failure rolls the whole run back.
//
// DocumentPostingDialog is the posting dialog for such a kind: the module gives its texts and
// its per-document work.

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/db/Database.h"
#include "platform/db/RowWriter.h"
#include "platform/db/StagedRows.h"
#include "platform/ui/PostingDialog.h"

namespace core {

// A document as it was counted: its key and what the claim compares.
struct CountedDocument {
    QVariant key;
    db::Row guard;
};

// Thrown by a kind's work for a document it cannot post, before the work writes anything: the
// run gives the document back as it was counted (unposted, its `UpdateNo` as read), names it in
// its one message and goes on with the others. `reason` leads the message's paragraph
// ("Penerimaan berikut tidak diposting karena …: "), `name` is how the document is named there.
class DocumentRefused : public std::runtime_error {
public:
    DocumentRefused(QString name, QString reason)
        : std::runtime_error(reason.toStdString()), name_(std::move(name)), reason_(std::move(reason))
    {}
    const QString& name() const { return name_; }
    const QString& reason() const { return reason_; }

private:
    QString name_, reason_;
};

struct RefusedDocument {
    QVariant key;
    QString name;
    QString reason;
};
// One paragraph per reason, in the order the reasons first came: the reason, then the names
// quoted ('1001', '1002') and a full stop. Empty when nothing was refused.
QString refusedMessage(const std::vector<RefusedDocument>& refused);

// The skip message when documents were skipped, then the refusals; empty when neither.
QString postingRunMessage(int skipped, const QString& skipMessage, const QString& refusals);

// Steps `header`, bound to a document the run has just claimed, onto its row. The claim saw the
// row in this transaction, so none means it is gone: the statement is reset and
// db::DbError(Deleted, `missing`) stops the run.
void stepClaimedRow(db::Statement& header, const char* missing);

// A key column read as an account or other identifier: NULL and 0 are none.
std::optional<int64_t> optionalId(const db::Statement& st, int column);
// An amount column as read by a posting: NULL is 0, or none.
db::Money moneyAt(const db::Statement& st, int column);
std::optional<db::Money> optionalMoney(const db::Statement& st, int column);
// A column as read, NULL as none (an identifier 0 stays 0).
std::optional<int64_t> optionalInteger(const db::Statement& st, int column);
std::optional<double> optionalReal(const db::Statement& st, int column);

// The counted documents staged for one statement: the key in c0, the guard's first column
// (`UpdateNo` where the table has one) in c1.
db::StagedRows stagedDocuments(const std::vector<CountedDocument>& counted);

// Thrown by a kind's run before it writes anything when none of its documents can post (the
// company lacks an account the kind needs): the run stops with the message, and a run that posts
// them first (PostedFirst) names each one it needed after `reason`, as DocumentRefused does.
class RunRefused : public std::runtime_error {
public:
    RunRefused(const QString& message, QString reason)
        : std::runtime_error(message.toStdString()), reason_(std::move(reason))
    {}
    const QString& reason() const { return reason_; }

private:
    QString reason_;
};

// A run that failed and was rolled back; `skipped` documents were skipped before the failure.
// `refusal`: the reason of a RunRefused that stopped it.
class DocumentPostingFailed : public std::runtime_error {
public:
    DocumentPostingFailed(const std::string& what, int skipped, std::optional<QString> refusal = std::nullopt)
        : std::runtime_error(what), skipped_(skipped), refusal_(std::move(refusal))
    {}
    int skipped() const { return skipped_; }
    const std::optional<QString>& refusal() const { return refusal_; }

private:
    int skipped_;
    std::optional<QString> refusal_;
};

class DocumentPosting {
public:
    // `scope`: a further fixed condition of the kind ("IsBalance = 1"); `order`: the posting
    // order (the key when empty).
    DocumentPosting(db::Database& db, const QString& table, const QString& keyColumn, const QString& scope = {},
                    const QString& order = {});

    // The unposted documents that are not deleted, in posting order.
    std::vector<CountedDocument> unposted() const;
    // The same among the keys `among` gives: a query over staged_rows(:documents), bound to
    // `documents`.
    std::vector<CountedDocument> unposted(const std::string& among, const db::StagedRows& documents) const;

    struct Result {
        int posted = 0;
        int skipped = 0;                       // changed, deleted or posted meanwhile
        std::vector<RefusedDocument> refused;  // the work refused them (DocumentRefused)
        // The run's one message: the kind's skip message, then the refusals; empty when neither.
        QString message(const QString& skipMessage) const;
    };
    // Claims and works each counted document in one transaction; `step` once per document.
    // A document the work refuses is given back and reported. Throws DocumentPostingFailed
    // after rolling everything back.
    //
    // With `MarkedAtEnd`, for a kind that writes each posted document's own row again (its rate,
    // its invoice number), inside runInOneTransaction() only: the documents are claimed by
    // reading them, which the run's write lock, held from its start, keeps true; a refused one
    // needs nothing given back; and the kind's markPosted() sets the posted flags in the row
    // write it makes anyway.
    enum class Claim { Written, MarkedAtEnd };
    Result post(const std::vector<CountedDocument>& counted, const std::function<void(const CountedDocument&)>& work,
                const std::function<void()>& step = {}, Claim claim = Claim::Written);
    // Marks documents a MarkedAtEnd post() posted: sets the posted flag, raises `UpdateNo` and
    // makes the kind's `sets` ("ExchangeRate = s.c1") from `rows`, each posted document's key in
    // c0 and its values after it, in one statement. A run that leaves a posted document unmarked
    // is rolled back.
    void markPosted(const db::StagedRows& rows, const std::string& sets);

    // A run with writes of its own around the claims (balances written once per party at the
    // end, stock posted as a set, documents given back): `run` sets them up, calls post() and
    // closes them, all in one transaction, committed when `run` returns. Any failure rolls
    // everything back and leaves as DocumentPostingFailed, counting the documents post()
    // skipped before it.
    void runInOneTransaction(const std::function<void()>& run);

    // Takes one posted document back out, in one transaction: the guarded update clears its
    // posted flag (still posted, not deleted, as `read`) and raises `UpdateNo`, so an editor
    // that read it before cannot save over it either; then `work` undoes the kind's effects.
    // A document another user changed, unposted or deleted meanwhile gives -4 or -6 and
    // nothing changes; any failure rolls everything back.
    void unpost(const CountedDocument& read, const std::function<void(const CountedDocument&)>& work);

    // The document as it stands now (key and guard), for unpost().
    CountedDocument read(const QVariant& key) const;
    // The counted documents refused for `reason`, each named by its `nameColumn`.
    std::vector<RefusedDocument> refuseAll(const std::vector<CountedDocument>& counted, const std::string& nameColumn,
                                           const QString& reason) const;

    // The one statement that claims every counted document of a table with `UpdateNo`.
    std::string claimAllSql() const;
    // The same documents read, not written: a MarkedAtEnd run's claim.
    std::string checkAllSql() const;

private:
    std::string claimSql(bool posting) const;
    std::optional<db::StagedRows> stagedGuards(const std::vector<CountedDocument>& counted) const;
    std::string claimAllByEveryColumnSql(const std::vector<CountedDocument>& counted) const;
    std::optional<std::vector<bool>> claimAll(const std::vector<CountedDocument>& counted, Claim claim) const;
    std::string giveBackSql() const;
    bool raisesUpdateNo() const;
    void bindGuard(db::Statement& st, const CountedDocument& d) const;

    db::Database& db_;
    std::string table_, key_, scope_, order_;
    std::vector<std::string> guardColumns_;
    int skipped_ = 0;  // by the last post(), for a failure after it
    bool inRun_ = false;
    int64_t unmarked_ = 0;  // posted by a MarkedAtEnd post(), not yet marked
};

// A kind's run result: post()'s counts and refusals, with the run's one message led by the
// kind's skip message.
template <QString (*SkipMessage)()> struct PostingResult : DocumentPosting::Result {
    QString message() const { return DocumentPosting::Result::message(SkipMessage()); }
};

// What a kind's posting keeps for its runs: its connection and its claims.
class PostingKind {
public:
    // The unposted live documents of the kind, in posting order.
    std::vector<CountedDocument> unposted() const { return posting_.unposted(); }
    // Those among the keys `among` gives from the staged `documents` (DocumentPosting::unposted).
    std::vector<CountedDocument> unposted(const std::string& among, const db::StagedRows& documents) const
    {
        return posting_.unposted(among, documents);
    }
    // The counted documents refused for `reason`, named by `nameColumn` (DocumentPosting::refuseAll).
    std::vector<RefusedDocument> refuseAll(const std::vector<CountedDocument>& counted, const std::string& nameColumn,
                                           const QString& reason) const
    {
        return posting_.refuseAll(counted, nameColumn, reason);
    }

protected:
    PostingKind(db::Database& db, const QString& table, const QString& keyColumn, const QString& scope = {},
                const QString& order = {})
        : db_(db), posting_(db, table, keyColumn, scope, order)
    {}

    db::Database& db_;
    DocumentPosting posting_;
};

// What a run posts first, in its own transaction, because its documents need it in the books
// before them (the invoices a payment pays, opening ones included): the unposted live documents
// of each kind that the run's counted documents name, each kind through its own one posting,
// before the run claims its own. A document its posting refuses stays unposted and is named
// ahead of the run's own refusals; the run's work then refuses what needs it. A kind's run that
// refuses all its documents (RunRefused) refuses those needed here, not the caller's whole run.
class PostedFirst {
public:
    // `among`: a query over staged_rows(:documents) (the counted documents, key in c0 and
    // `UpdateNo` in c1) giving the keys of what those still as counted need; `nameColumn` names
    // them in a refusal.
    PostedFirst(const std::vector<CountedDocument>& counted, std::string among, std::string nameColumn);

    // Posts what one kind has of them: `Kind` offers unposted(among, documents), post(counted)
    // and refuseAll(). Any other failure of the kind's run fails the caller's run with its reason.
    template <class Kind> void post(Kind& kind)
    {
        if (documents_.empty()) return;
        const std::vector<CountedDocument> needed = kind.unposted(among_, documents_);
        if (needed.empty()) return;
        add(inCallersRun([&]() -> DocumentPosting::Result { return kind.post(needed); },
                         [&](const QString& reason) { return kind.refuseAll(needed, nameColumn_, reason); }));
    }

    // The caller's run result with what was refused here named first.
    void nameRefused(DocumentPosting::Result& result) const;

private:
    static DocumentPosting::Result inCallersRun(
        const std::function<DocumentPosting::Result()>& post,
        const std::function<std::vector<RefusedDocument>(const QString&)>& refuseAll);
    void add(const DocumentPosting::Result& r);

    std::string among_, nameColumn_;
    db::StagedRows documents_;
    std::vector<RefusedDocument> refused_;
};

class DocumentPostingDialog : public ui::PostingDialog {
    Q_OBJECT
public:
    DocumentPostingDialog(db::Database& db, const QString& table, const QString& keyColumn, const QString& scope = {},
                          const QString& order = {}, QWidget* parent = nullptr);

    // The one message shown when documents were skipped; the documents the work refused are
    // named after it (refusedMessage()).
    QString skipMessage;

protected:
    // The kind's work for one claimed document, inside the run's transaction.
    virtual void postDocument(const CountedDocument& document) = 0;

    int countUnposted() override;
    ui::PostingOutcome post(const std::function<void()>& step) override;

    db::Database& database() const { return db_; }
    // What countUnposted() counted, and a run's result as the dialog reports it: for a kind
    // that runs its own posting in place of postDocument().
    const std::vector<CountedDocument>& counted() const { return counted_; }
    ui::PostingOutcome outcomeOf(const DocumentPosting::Result& r) const;
    // Runs a kind's own posting in place of postDocument(): a run that failed and was rolled
    // back becomes the dialog's failure, with the skip message when documents were skipped.
    ui::PostingOutcome runOwnPosting(const std::function<ui::PostingOutcome()>& run) const;

private:
    db::Database& db_;
    DocumentPosting posting_;
    std::vector<CountedDocument> counted_;
};

// Marks the invoice `key` of `table` (keyed by `keyField`) deleted unless it is posted: a
// posted invoice keeps its voucher and its party's balance, so its delete is refused, naming
// `invoiceNo`. The test and the mark are one statement, so another user's posting in between
// cannot slip through; UpdateNo rises so an editor that read the invoice cannot save it back.
void softDeleteUnpostedInvoice(db::Database& db, const std::string& table, const std::string& keyField,
                               const QVariant& key, const QString& invoiceNo);

}  // namespace core
