#pragma once
// What the payables postings share about the documents they leave unposted: the one message
// naming them (one paragraph per reason, in the order the reasons first came), the run's
// message after the skip message, and the reading of an account column where 0 means none.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/db/Database.h"

namespace payables {

class PostingRefusals {
public:
    // `reason`: the paragraph's lead ("… tidak diposting karena …: "); `name`: the document's number.
    void add(const QString& reason, const QString& name);
    QString message() const;

private:
    std::vector<std::pair<QString, QStringList>> byReason_;
};

// The skip message when documents were skipped, then the refusals; empty when neither.
QString postingRunMessage(int skipped, const QString& skipMessage, const QString& refusals);

// A key column read as an account or other identifier: NULL and 0 are none.
std::optional<int64_t> optionalId(const db::Statement& st, int column);

}  // namespace payables
