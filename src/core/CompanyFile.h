#pragma once
// Company database files: making a new one and telling whether a file is one.

#include <QString>

namespace core {

// Creates a new file (refused when one exists at the path) with every table of a company and no rows. A failure throws db::DbError
// and leaves no file behind.
void createCompanyDatabase(const QString& path);

// Why the file cannot be opened as a company database (the engine's message, or that it
// holds no company tables); empty when it can.
QString companyFileProblem(const QString& path);

}  // namespace core
