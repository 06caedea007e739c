// Posts the unposted bank transfers of a company file, as a second program would.
#include "bank/BankTransfer.h"
#include "support/PosterProgram.h"

int main(int argc, char** argv) { return testing_support::runPosterProgram<bank::TransferPosting>(argc, argv, 2); }
