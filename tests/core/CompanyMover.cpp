// Moves a company as "Pindahkan..." does: copies the company at the first argument (a file or
// a server location) to the second. A test kills it in the middle of the copy.
#include <QCoreApplication>

#include <cstdio>

#include "core/CompanyFile.h"
#include "core/DatabaseStructure.h"
#include "platform/db/DbError.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) return 2;
    try {
        auto source = db::Database::open(argv[1]);
        source->setSchema(&core::schema());
        core::copyCompany(*source, QString::fromLocal8Bit(argv[2]));
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
