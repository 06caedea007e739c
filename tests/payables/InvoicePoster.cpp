// Posts the unposted payables invoices of a company file, as a second program would.
#include "payables/InvoicePosting.h"
#include "support/PosterProgram.h"

int main(int argc, char** argv) { return testing_support::runPosterProgram<payables::InvoicePosting>(argc, argv, 2); }
