// Posts the unposted stock adjustments of a company file, as a second program would.
// Arguments: file, "forward", "backward" or "stall", batch size. It counts, prints the count,
// waits for a line on its input (so two of them can hold the same count), posts in batches and
// prints how many it posted. "stall" posts everything in one run and, two documents into it,
// prints "stalled" and waits to be killed.
#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "core/DatabaseStructure.h"
#include "inventory/AdjustmentPosting.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4) return 2;
    auto db = db::Database::open(argv[1]);
    db->setSchema(&core::schema());
    inventory::AdjustmentPosting posting(*db);
    auto counted = posting.unposted();
    std::printf("%zu\n", counted.size());
    std::fflush(stdout);
    char go[8];
    if (!std::fgets(go, sizeof go, stdin)) return 3;
    if (std::strcmp(argv[2], "stall") == 0) {
        int steps = 0;
        posting.post(counted, [&] {
            if (++steps < 2) return;
            std::printf("stalled\n");
            std::fflush(stdout);
            for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
        });
        return 4;
    }
    if (std::strcmp(argv[2], "backward") == 0) std::reverse(counted.begin(), counted.end());
    const size_t batch = static_cast<size_t>(std::max(1, std::atoi(argv[3])));
    int posted = 0;
    for (size_t from = 0; from < counted.size(); from += batch) {
        const std::vector<core::CountedDocument> part(counted.begin() + from,
                                                      counted.begin() + std::min(counted.size(), from + batch));
        posted += posting.post(part).posted;
    }
    std::printf("%d\n", posted);
    return 0;
}
