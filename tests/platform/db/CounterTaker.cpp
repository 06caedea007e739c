// Takes `n` journal numbers from the counter of a company file and prints one per line.
#include <QCoreApplication>

#include <cstdio>

#include "core/DatabaseStructure.h"
#include "platform/db/RowWriter.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) return 2;
    auto db = db::Database::open(argv[1]);
    db->setSchema(&core::schema());
    const int n = std::atoi(argv[2]);
    for (int i = 0; i < n; ++i)
        std::printf("%lld\n", static_cast<long long>(db::takeCounter(*db, "JVCtl", "NextJVNumber",
                                                                        db::restartOutside(1001, 10000000))));
    return 0;
}
