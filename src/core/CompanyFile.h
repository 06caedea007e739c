#pragma once
// Company database files: making a new one and telling whether a file is one.

#include <QString>

#include "platform/db/Database.h"

namespace core {

// Creates a new file (refused when one exists at the path) with every table of a company and no rows. A failure throws db::DbError
// and leaves no file behind.
void createCompanyDatabase(const QString& path);

// Refuses an open file that is no company file of this version: its company record names
// another version (db::DbErrorKind::OtherVersion), or a table or column of the schema is
// missing (db::DbErrorKind::NotCompanyFile, naming it). An empty company table is accepted.
void checkCompanyFile(db::Database& db);

// The check db::Database::open runs before it writes anything: a file that is no company
// file of this version is refused untouched (never switched to the write-ahead log).
db::Database::Check companyFileCheck();

// Why the file cannot be opened as a company database (the refusal's message); empty when
// it can.
QString companyFileProblem(const QString& path);

}  // namespace core
