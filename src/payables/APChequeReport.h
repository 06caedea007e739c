#pragma once
// The cheque: one pre-printed Letter form per payment of a numbered run, its face (number,
// date, amount in figures and in words, payee and address) and below it the stub of the
// invoices it pays. A stub too long for its form continues on the next form, whose face is
// printed void: that form is used up.

#include "payables/ChequeNumbering.h"
#include "platform/report/Report.h"

class TrptAPCheque : public report::Report {
public:
    // `run` is numbered (ChequeNumbering::number) and outlives the report.
    explicit TrptAPCheque(const payables::ChequeNumbering& run);

    // How many stub lines fit under the face on one form, from the form's length.
    int stubLinesPerPage() const;
    // The form length of the layout; changing it changes the stub lines per page.
    void setFormLengthMm(double mm);

    static constexpr double FaceHeight = 367;
    static constexpr double StubLineHeight = 17;
    static constexpr double LineHeight = 17;
    // The amount in words: from its left edge to just short of the form's right edge.
    static constexpr double WordsWidth = 650;

private:
    void fillPayments();

    const payables::ChequeNumbering& run_;
    report::MemoryDataSource payments_, lines_;
    int stubLines_ = 0;  // stub lines printed since the current payment's face
};
