/*
 * A print-and-mark dialog over a fixed list of document ids. setDocuments() stores the ids and,
 * through the virtual rememberDocuments(), each one's UpdateNo as read, which becomes the guard
 * for the later marking. btnOKClick() drives the run: it stops if the document's editor is open,
 * prints through printDocuments(), and returns early for a reprint. Otherwise it asks whether the
 * print came out, then marks every id in one transaction through markDocuments(), counting on the
 * progress bar. A failed guard leaves that document unmarked and is reported once, after the
 * dialog has closed.
 */
#include "core/DocumentPrintDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/BS1Form.h"
#include "platform/db/Database.h"
#include "platform/report/PagePrinter.h"
#include "platform/report/Report.h"
#include "platform/services/PrinterService.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"

namespace core {

DocumentPrintDialog::DocumentPrintDialog(db::Database& db, DocumentPrintSetup setup, QWidget* parent)
    : QDialog(parent), db_(db), setup_(std::move(setup))
{
    setObjectName(QString::fromLatin1(setup_.objectName));
    setWindowTitle(setup_.title);
    lblRecordCount = ui::named(new QLabel(this), "lblRecordCount");
    ProgressBar1 = ui::named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setValue(0);
    btnOK = ui::named(new QPushButton(QStringLiteral("Cetak"), this), "btnOK");
    btnOK->setDefault(true);
    btnCancel = ui::named(new QPushButton(QStringLiteral("Batal"), this), "btnCancel");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblRecordCount);
    layout->addWidget(ProgressBar1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &DocumentPrintDialog::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(360, 120);
}

DocumentPrintDialog::~DocumentPrintDialog() = default;

void DocumentPrintDialog::setDocuments(const QList<qint64>& ids)
{
    // What is printed and marked is what the dialog read: the documents and their state now.
    ids_ = ids;
    // The label's count is set only after the reading, so the count and the remembered state come
    // from the same call; a second call replaces both.
    rememberDocuments();
    lblRecordCount->setText(QString::number(recordCount()) + setup_.countText);
}

void DocumentPrintDialog::rememberDocuments()
{
    // Cleared first so that ids from an earlier list cannot keep stale guards.
    seen_.clear();
    const std::string sql =
        std::string("SELECT UpdateNo FROM ") + setup_.table + " WHERE " + setup_.keyField + " = :id";
    for (qint64 id : ids_) {
        db::Statement st(db_, sql);
        st.bind(":id", int64_t(id));
        // A missing row or a NULL UpdateNo is remembered as 0, matching the COALESCE(UpdateNo, 0)
        // of the marking. For example, a row read with NULL is still marked while its UpdateNo
        // stays NULL or 0, but not once another save has raised it to 1.
        seen_.insert(id, st.step() && !st.isNull(0) ? st.getInt64(0) : 0);
    }
}

bool DocumentPrintDialog::runModal(const std::function<std::unique_ptr<DocumentPrintDialog>()>& make)
{
    // The printer is checked before make() runs, so without one no dialog is built and no
    // documents are read.
    if (!TfrmBS1::PrinterDefined())
        throw std::runtime_error(services::PrinterService::missingPrinterMessage().toStdString());
    std::unique_ptr<DocumentPrintDialog> dialog;
    {
        // The hourglass covers only the construction, which reads every document; its scope ends
        // before exec(), so the modal dialog shows the normal cursor.
        ui::WaitCursor wait;
        dialog = make();
    }
    return dialog->exec() == QDialog::Accepted;
}

void DocumentPrintDialog::setDocumentCaption(const QString& reprintTitle, const QString& number, bool printed)
{
    // For example, printed with number "1001" gives the reprint title followed by " 1001".
    // marksWhenPrinted() later reads only this caption, so the chosen title decides whether the
    // run marks anything.
    setWindowTitle((printed ? reprintTitle : setup_.title) + QLatin1Char(' ') + number);
}

bool DocumentPrintDialog::marksWhenPrinted() const { return !windowTitle().startsWith(QStringLiteral("Cetak ulang")); }

void DocumentPrintDialog::btnOKClick()
{
    ui::reportFailures(this, [&] {
        if (ids_.isEmpty()) {
            reject();
            return;
        }
        // An open editor for the document stops the run before anything is printed: either the
        // conflict text is thrown, or the editor is raised and this dialog is rejected.
        QWidget* editor = setup_.editorInstance ? ui::WindowRegistry::instance().findInstance(
                                                      QString::fromLatin1(setup_.editorInstance))
                                                : nullptr;
        if (editor) {
            if (!setup_.editorConflict.isEmpty()) throw std::runtime_error(setup_.editorConflict.toStdString());
            editor->raise();
            editor->activateWindow();
            reject();
            return;
        }
        // The maximum equals the document count because markDocuments() calls the step once per
        // id.
        ProgressBar1->setMaximum(recordCount());
        // False means the print dialog was cancelled; the dialog stays open and can be tried
        // again.
        if (!printDocuments()) return;
        if (!marksWhenPrinted()) {
            reject();
            return;
        }
        lblRecordCount->setText(QString::number(recordCount()) + setup_.markingCount);
        if (!ui::askYesNo(setup_.question, this)) {
            reject();
            return;
        }
        lblRecordCount->setText(setup_.marking);
        bool all = true;
        try {
            all = markDocuments([this] { ProgressBar1->setValue(ProgressBar1->value() + 1); });
        } catch (...) {
            // The bar is reset before rethrowing so it does not show a partial count for a marking
            // that was not committed.
            ProgressBar1->setValue(0);
            throw;
        }
        // The dialog is accepted first, so the skip notice appears over the parent window after
        // this dialog has closed.
        accept();
        if (!all) ui::showInformation(setup_.skipped, parentWidget());
    });
}

bool DocumentPrintDialog::printDocuments()
{
    std::unique_ptr<report::Report> report = createReport();
    services::PrintDialogSetup dialog;
    // The job, and the file a print to PDF proposes, bear the title the document prints.
    dialog.documentName = report->title.isEmpty() ? setup_.jobName : report->title;
    dialog.copies = setup_.copies;
    dialog.collate = setup_.collate;
    const std::optional<services::PrintRequest> chosen = services::PrinterService::instance().printDialog(dialog, this);
    if (!chosen) return false;

    {
        ui::WaitCursor wait;
        report::Document document;
        // Each copy is a separate render appended to one document. For example, 2 copies of a
        // 3-page report give one 6-page job.
        const int copies = std::max(1, chosen->copies);
        for (int copy = 0; copy < copies; ++copy) {
            report::Document one = report->render();
            if (copy == 0) {
                document = std::move(one);
            } else {
                for (report::Page& p : one.pages) document.pages.push_back(std::move(p));
            }
        }
        services::PrintRequest request = *chosen;
        // Copies and collation are turned off in the request because the copies already exist as
        // pages; the page range is replaced so that every rendered page is sent.
        request.copies = 1;
        request.collate = false;
        request.fromPage = 1;
        request.toPage = 0;
        return report::PagePrinter::instance().print(document, request);
    }
}

bool DocumentPrintDialog::markDocuments(const std::function<void()>& step)
{
    bool all = true;
    // The raised UpdateNo keeps an editor that read the document before from saving over the mark.
    const std::string sql = std::string("UPDATE ") + setup_.table +
                            " SET " + setup_.flagField +
                            " = 1, UpdateNo = COALESCE(UpdateNo, 0) + 1" + " WHERE " + setup_.keyField +
                            " = :id AND DeletedAt IS NULL AND COALESCE(UpdateNo, 0) = :seen";
    // The transaction is committed only after the loop, so a throw from any statement leaves every
    // document unmarked.
    db::Transaction tx(db_);
    for (qint64 id : ids_) {
        db::Statement mark(db_, sql);
        mark.bind(":id", int64_t(id)).bind(":seen", int64_t(seen_.value(id)));
        // The WHERE clause fails for a document that was deleted or saved by someone else. For
        // example, remembered 4 but now 5 gives 0 rows; the loop then goes on with the rest.
        if (mark.exec() == 0) all = false;  // changed or deleted since it was read
        step();
    }
    tx.commit();
    return all;
}

}  // namespace core
