// Posts the numbered unposted payments to vendors of a company file, as a second program would.
#include "payables/PaymentPosting.h"
#include "support/PosterProgram.h"

int main(int argc, char** argv) { return testing_support::runPosterProgram<payables::PaymentPosting>(argc, argv, 2); }
