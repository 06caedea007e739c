#pragma once
// What the payables postings share about the documents they leave unposted: the one message
// naming them (one paragraph per reason, in the order the reasons first came), the run's
// message after the skip message, and the reading of an account column where 0 means none.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/DocumentPosting.h"

namespace payables {

class PostingRefusals {
public:
    // `reason`: the paragraph's lead ("… tidak diposting karena …: "); `name`: the document's number.
    void add(const QString& reason, const QString& name);
    QString message() const;

private:
    std::vector<std::pair<QString, QStringList>> byReason_;
};

using core::optionalId;
using core::postingRunMessage;

}  // namespace payables
