// Posts the printed receivables invoices of a company file, as a second program would.
#include "receivables/ReceivablesInvoicePosting.h"
#include "support/PosterProgram.h"

int main(int argc, char** argv)
{
    return testing_support::runPosterProgram<receivables::ReceivablesInvoicePosting>(argc, argv, 2);
}
