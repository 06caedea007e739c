#pragma once
// The print dialog of documents that carry a printed mark (receipts of goods, bills of
// materials): it shows how many documents it is about to print, refuses while the documents'
// entry window is open, asks the printer and copies (two collated copies proposed; a cancel
// keeps the dialog open), prints, and then, where the kind marks this print, asks whether the
// print came out and marks the documents in one transaction. Documents another user changed or
// deleted since the dialog read them are left unmarked and reported once; any other failure of
// the marking rolls it back. The dialog returns OK only when it marked.
//
// A kind derives from it, gives its texts and reads its documents in its constructor
// (setRecordCount), and fills in its printing and its marking.

#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace services {
struct PrintRequest;
}

namespace core {

struct MarkedPrintTexts {
    QString objectName;    // "frmInvReceiptsPrint"
    QString caption;       // "Cetak Penerimaan Pembelian"
    QString countText;     // after the count: " penerimaan pembelian yang akan dicetak."
    QString entryWindow;   // the entry window's instance name ("frmInvReceipt")
    QString entryCaption;  // its caption in the refusal ("Penerimaan Pembelian")
    QString documentName;  // the print job's name
    QString updatingText;  // after the count, before the question: " penerimaan akan diperbaharui"
    QString question;      // "Apakah dapat mencetak Penerimaan Pembelian?"
    QString markingText;   // while marking: "Perbaharuan penerimaan"
};

class MarkedPrintDialog : public QDialog {
    Q_OBJECT
public:
    explicit MarkedPrintDialog(MarkedPrintTexts texts, QWidget* parent = nullptr);

    // What an opener does: the default printer checked first (throws its message), then the
    // dialog made by `make`, captioned `caption` unless empty, shown modally; true on OK.
    static bool run(const std::function<MarkedPrintDialog*()>& make, const QString& caption);

    QLabel* lblRecordCount;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QProgressBar* ProgressBar1;

    int recordCount() const { return count_; }

public slots:
    void btnOKClick();

protected:
    void setRecordCount(int count);
    // Prints the documents as `chosen` asks (copies included); false when nothing printed.
    virtual bool print(const services::PrintRequest& chosen) = 0;
    // This print marks the documents (asked first); a reprint does not.
    virtual bool marksThisPrint() const = 0;
    // Marks every document read, in one transaction; `step` once per document. Returns how
    // many were skipped because another user changed or deleted them; a throw has changed
    // nothing.
    virtual int markPrinted(const std::function<void()>& step) = 0;

private:
    MarkedPrintTexts texts_;
    int count_ = 0;
};

}  // namespace core
