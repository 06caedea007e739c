// Posts the unposted receipts of goods of a company file, as a second program would.
#include "purchasing/ReceiptPosting.h"
#include "support/PosterProgram.h"

int main(int argc, char** argv) { return testing_support::runPosterProgram<purchasing::ReceiptPosting>(argc, argv, 2); }
