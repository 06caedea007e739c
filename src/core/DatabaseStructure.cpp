#include "core/DatabaseStructure.h"

#include "platform/ui/WaitCursor.h"

namespace core {

const db::Schema& schema()
{
    static const db::Schema s = companySchema();
    return s;
}

void TDatabaseStructure::CreateDatabase()
{
    ui::WaitCursor wait;

    const db::Schema& s = schema();
    db_.setSchema(&s);
    // All or nothing: a failure part way leaves the file as it was, not half a schema.
    db::Transaction tx(db_);
    // One batch: a server company then takes the whole schema in one exchange.
    std::string ddl;
    for (const db::TableDef& t : s.tables()) {
        if (db_.tableExists(t.name)) continue;
        for (const std::string& stmt : db_.isServer() ? s.serverDdl(t) : s.ddl(t)) ddl += stmt + ";\n";
    }
    if (!ddl.empty()) db_.exec(ddl);
    tx.commit();
}

}  // namespace core
