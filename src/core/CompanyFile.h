#pragma once
// Company database files: making a new one and telling whether a file is one.

#include <QString>

#include "platform/db/Database.h"

namespace core {

// Creates a new company database with every table and no rows: a file, or a database on a
// server when `path` is a server location (db::ServerLocation). Refused when one is there
// already. A failure throws db::DbError and leaves nothing behind.
void createCompanyDatabase(const QString& path);

// Whether `path` names a database on a server (db::ServerLocation) rather than a file.
bool isServerLocation(const QString& path);

// Whether a company database is at `path`: a file, or a database on the server it names.
bool companyDatabaseExists(const QString& path);

// Copies every row of the open company `source` into a new company database at `path` (a file
// or a server location, made as createCompanyDatabase makes it): a company moved between a
// file and a server, or the file backup of a server company. `source` is left as it was; a
// failure leaves nothing at `path`.
void copyCompany(db::Database& source, const QString& path);

// Whether the company database at `path` holds its company record: one whose making was
// never finished has none and is not offered as a company.
bool hasCompanyRecord(const QString& path);

// Refuses an open file that is no company file of this version: its company record names
// another version (db::DbErrorKind::OtherVersion), or a table or column of the schema is
// missing (db::DbErrorKind::NotCompanyFile, naming it). An empty company table is accepted,
// and so is a company made before the program added a column (openCompany adds it).
void checkCompanyFile(db::Database& db);

// Opens the company database at `path` (a file or a server location) as the program uses it:
// checked by companyFileCheck, then given the columns and indexes the program added after
// companies were first made (empty, as a new company's rows would have them), so that an
// update of the program never leaves a company's books unopenable.
std::unique_ptr<db::Database> openCompany(const QString& path);

// The check db::Database::open runs before it writes anything: a file that is no company
// file of this version is refused untouched (never switched to the write-ahead log).
db::Database::Check companyFileCheck();

// Why the file cannot be opened as a company database (the refusal's message); empty when
// it can.
QString companyFileProblem(const QString& path);

}  // namespace core
