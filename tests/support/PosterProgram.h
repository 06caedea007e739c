#pragma once
// The body of a second program that posts the unposted documents of a company file, as
// another user's copy would. Arguments: file, "forward", "backward" or "stall", batch size. It
// counts, prints the count, waits for a line on its input (so two of them can hold the same
// count), posts in batches and prints how many it posted. "stall" posts everything in one run
// and, `stallAfterSteps` progress steps into it, prints "stalled" and waits to be killed.

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "core/DatabaseStructure.h"
#include "platform/db/Database.h"
#include "support/CompanyLocation.h"

namespace testing_support {

template <typename Posting>
int runPosterProgram(int argc, char** argv, int stallAfterSteps)
{
    QCoreApplication app(argc, argv);
    if (argc < 4) return 2;
    auto db = db::Database::open(testing_support::companyLocation(std::string(argv[1])));
    db->setSchema(&core::schema());
    Posting posting(*db);
    auto counted = posting.unposted();
    std::printf("%zu\n", counted.size());
    std::fflush(stdout);
    char go[8];
    if (!std::fgets(go, sizeof go, stdin)) return 3;
    if (std::strcmp(argv[2], "stall") == 0) {
        int steps = 0;
        posting.post(counted, [&] {
            if (++steps < stallAfterSteps) return;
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
        const std::vector<typename decltype(counted)::value_type> part(
            counted.begin() + from, counted.begin() + std::min(counted.size(), from + batch));
        posted += posting.post(part).posted;
    }
    std::printf("%d\n", posted);
    return 0;
}

}  // namespace testing_support
