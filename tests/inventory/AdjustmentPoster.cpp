// Posts the unposted stock adjustments of a company file, as a second program would; "stall"
// stops two documents into its run.
#include "inventory/AdjustmentPosting.h"
#include "support/PosterProgram.h"

int main(int argc, char** argv) { return testing_support::runPosterProgram<inventory::AdjustmentPosting>(argc, argv, 2); }
