// Invoices the unposted shipments of a company file, as a second program would.
#include "sales/ShipmentInvoicing.h"
#include "support/PosterProgram.h"

int main(int argc, char** argv) { return testing_support::runPosterProgram<sales::ShipmentInvoicing>(argc, argv, 2); }
