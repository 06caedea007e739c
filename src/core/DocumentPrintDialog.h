#pragma once
// The print dialog of counted documents (receipts, purchase orders, invoices): it reads which documents
// to print and their UpdateNo when it opens, prints them on the printer and copies the print
// dialog asks for, then, on a first print, asks whether the print came out and marks them
// `Printed` in one transaction, raising their UpdateNo. A document another user changed or
// deleted since the dialog read it is left unmarked and reported once; any other failure marks
// none.
//
// A module derives from it, names its texts and tables in DocumentPrintSetup, lists the
// documents with setDocuments() at the end of its constructor and makes the layout in
// createReport(). Each copy is a rendering of its own, sent as one job printed once, so the
// printer's own copy count never multiplies them and a collated set comes out whole each time;
// a layout that marks its later copies sees them as later renderings of the same report.
// A document printed on a form whose report file names its printer and copies prints its own
// way (printDocuments).

#include <QDialog>
#include <QHash>
#include <QList>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace db {
class Database;
}
namespace report {
class Report;
}

namespace core {

struct DocumentPrintSetup {
    const char* objectName;      // "frmInvReceiptsPrint"
    QString title;               // the caption of a first print ("Cetak Penerimaan Pembelian")
    QString countText;           // after the count: " penerimaan pembelian yang akan dicetak."
    QString markingCount;        // after the count, before the question: " penerimaan akan diperbaharui"
    QString question;            // "Apakah dapat mencetak Penerimaan Pembelian?"
    QString marking;             // while marking: "Perbaharuan penerimaan"
    const char* editorInstance;  // the document's editor, which must be closed to print (or null)
    QString editorConflict;      // the refusal while it is open; empty: the editor is brought
                                 // to the front and the dialog closes
    QString jobName;             // the printer dialog's document name when the report has no title
    const char* table;           // "IReceipt"
    const char* keyField;        // "ReceiptID"
    const char* flagField = "Printed";  // the flag the marking sets
    int copies = 2;                     // the printer dialog's preset
    bool collate = true;
    // Said once when another user changed or deleted some of the documents meanwhile.
    QString skipped = QStringLiteral(
        "Satu atau lebih data order tidak dapat diubahsebagai data telah dicetak "
        "karena terjadi perubahan atau dihapus sejak terakhir data ditampilkan.");
};

class DocumentPrintDialog : public QDialog {
    Q_OBJECT
public:
    DocumentPrintDialog(db::Database& db, DocumentPrintSetup setup, QWidget* parent = nullptr);
    ~DocumentPrintDialog() override;

    QLabel* lblRecordCount;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QProgressBar* ProgressBar1;

    int recordCount() const { return int(ids_.size()); }

    // The caption of the single-document openers: "Cetak ulang ..." when `printed` (a reprint
    // marks nothing), else the first-print caption, each followed by the document's number.
    void setDocumentCaption(const QString& reprintTitle, const QString& number, bool printed);

    // Checks the default printer (refusing without one), makes the dialog with the hourglass
    // showing while it reads its documents, and runs it; true when it printed and marked.
    static bool runModal(const std::function<std::unique_ptr<DocumentPrintDialog>()>& make);

public slots:
    void btnOKClick();

protected:
    // The documents the dialog prints and marks, in their printed order.
    void setDocuments(const QList<qint64>& ids);
    // A fresh layout over the same documents.
    virtual std::unique_ptr<report::Report> createReport() = 0;
    // Prints the documents: by default on the printer and copies the print dialog asks for.
    // False when the user cancelled (the dialog stays open, nothing is marked); a throw marks
    // nothing either.
    virtual bool printDocuments();
    // False when this print marks nothing: a reprint (the caption begins "Cetak ulang").
    virtual bool marksWhenPrinted() const;
    // Remembers the state of the documents just listed, which the marking compares against:
    // by default each one's UpdateNo. A table without UpdateNo keeps its own reading.
    virtual void rememberDocuments();
    // Marks the documents printed in one transaction, calling `step` once per document; false
    // when one or more were skipped because another user changed or deleted them. A throw
    // has changed nothing.
    virtual bool markDocuments(const std::function<void()>& step);

    db::Database& db_;

private:
    DocumentPrintSetup setup_;
    QList<qint64> ids_;
    QHash<qint64, qint64> seen_;  // document -> UpdateNo as read
};

}  // namespace core
