// Posts the unposted production receipts of a company file, as a second program would.
#include "manufacturing/ProductionReceiptPosting.h"
#include "support/PosterProgram.h"

int main(int argc, char** argv)
{
    return testing_support::runPosterProgram<manufacturing::ProductionReceiptPosting>(argc, argv, 2);
}
