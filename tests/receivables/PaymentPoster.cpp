// Posts the unposted customers' payments of a company file, as a second program would.
#include "receivables/PaymentPosting.h"
#include "support/PosterProgram.h"

int main(int argc, char** argv)
{
    return testing_support::runPosterProgram<receivables::PaymentPosting>(argc, argv, 2);
}
