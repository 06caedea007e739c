// Posts the unposted sales returns of a company file, as a second program would.
#include "sales/SalesReturnPosting.h"
#include "support/PosterProgram.h"

int main(int argc, char** argv) { return testing_support::runPosterProgram<sales::SalesReturnPosting>(argc, argv, 2); }
