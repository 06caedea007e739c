// Posts the unposted bank receipts of a company file into journal vouchers, as a second
// program would; "stall" stops two vouchers into its run.
#include "bank/VoucherJournalPosting.h"
#include "support/PosterProgram.h"

namespace {

struct ReceiptPosting : bank::VoucherJournalPosting {
    explicit ReceiptPosting(db::Database& db) : bank::VoucherJournalPosting(db, bank::receiptKind()) {}
};

}  // namespace

int main(int argc, char** argv) { return testing_support::runPosterProgram<ReceiptPosting>(argc, argv, 2); }
