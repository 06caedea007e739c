// The general ledger: chart of accounts, journal vouchers and their posting, totals, history,
// financial statements and the year-end close.
