// Posts the unposted journal vouchers of a company file, as a second program would; "stall"
// stops two progress steps into its run.
#include "ledger/JournalPosting.h"
#include "support/PosterProgram.h"

int main(int argc, char** argv)
{
    return testing_support::runPosterProgram<ledger::JournalPosting>(argc, argv, 2 * ledger::JournalPosting::StepSize);
}
