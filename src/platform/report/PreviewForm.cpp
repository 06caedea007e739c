/*
 * Builds the preview window: a toolbar, a scroll area holding a PageView that paints one page at
 * the zoom, and a status bar. The window owns the Report and its PageLayout; the view keeps only a
 * reference to that layout. Moving between pages, printing and export ask the layout for pages,
 * and the layout builds missing pages on demand. A zero-interval single-shot timer lays out the
 * remaining pages in short slices between user events and re-arms itself until the layout is
 * complete. A static list of guarded pointers tracks open windows so closeAll can reach them.
 */
#include "platform/report/PreviewForm.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QtMath>

#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/report/Export.h"
#include "platform/report/PagePainter.h"
#include "platform/report/PagePrinter.h"
#include "platform/services/PrinterService.h"
#include "platform/services/Prompter.h"
#include "platform/ui/Messages.h"

namespace report {

// The preview area: one page at the chosen zoom on a grey desk.
class PageView : public QWidget {
public:
    // layout_ refers to the PageLayout owned by the TfrmPreview that creates this view.
    explicit PageView(const PageLayout& layout) : layout_(layout) { setAutoFillBackground(false); }

    void showPage(int page, int zoom)
    {
        page_ = page;
        zoom_ = zoom;
        const QSizeF s = layout_.pagesSoFar().pageSize * scale();
        // The widget is the page at the current scale plus a 10-pixel desk on every side, and the
        // scroll area scrolls it. Example: a page of 800×1100 pixels at this scale gives a widget
        // of 820×1120.
        resize(qCeil(s.width()) + 2 * kDesk, qCeil(s.height()) + 2 * kDesk);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(128, 128, 128));
        // A page number outside the pages laid out so far shows only the grey desk.
        if (page_ < 1 || page_ > layout_.pagesLaidOut()) return;
        const Document& doc = layout_.pagesSoFar();
        const QSizeF s = doc.pageSize * scale();
        p.translate(kDesk, kDesk);
        p.fillRect(QRectF(QPointF(0, 0), s), Qt::white);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        const Page& page = doc.pages[static_cast<size_t>(page_ - 1)];
        if (layout_.complete()) return paintPage(p, page, scale());
        // The texts are rewritten on a copy through shownText, so the stored page keeps its own
        // texts for painting once the count is known.
        Page shown = page;   // the page count is not known yet
        for (PageItem& item : shown.items) item.text = layout_.shownText(item.text);
        paintPage(p, shown, scale());
    }

private:
    static constexpr int kDesk = 10;
    // Device pixels per report unit: the zoom percent times logicalDpiX/kUnitsPerInch. Sizing and
    // painting use the same factor.
    double scale() const { return zoom_ / 100.0 * logicalDpiX() / kUnitsPerInch; }

    const PageLayout& layout_;
    int page_ = 1;
    int zoom_ = 100;
};

}  // namespace report

namespace {

QList<QPointer<TfrmPreview>>& openPreviews()
{
    // A QPointer turns null when its window is deleted, so entries for windows already gone are
    // skipped.
    static QList<QPointer<TfrmPreview>> list;
    return list;
}

QToolButton* toolButton(QWidget* parent, QStyle::StandardPixmap icon, const QString& text, const QString& hint)
{
    auto* b = new QToolButton(parent);
    // Callers pass SP_CustomBase to mean no icon; such a button shows only its text.
    if (icon != QStyle::SP_CustomBase) b->setIcon(parent->style()->standardIcon(icon));
    b->setText(text);
    b->setToolTip(hint);
    b->setToolButtonStyle(icon != QStyle::SP_CustomBase ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    return b;
}

}  // namespace

TfrmPreview::TfrmPreview(std::unique_ptr<report::Report> report, std::unique_ptr<report::PageLayout> pages,
                         QWidget* parent)
    : QWidget(parent, Qt::Window), QuickReport(std::move(report)), layout_(std::move(pages))
{
    setObjectName(QStringLiteral("frmPreview"));
    // Closing deletes the window, and with it the report and layout it owns; the destructor takes
    // it off the open list.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QApplication::applicationName() + QStringLiteral(" Laporan"));

    auto* bar = new QWidget(this);
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 2, 4, 2);
    btnFirst = toolButton(bar, QStyle::SP_MediaSkipBackward, QStringLiteral("|<"), QStringLiteral("Halaman Pertama"));
    btnPrev = toolButton(bar, QStyle::SP_MediaSeekBackward, QStringLiteral("<"), QStringLiteral("Halaman Sebelumnya"));
    panelPageNumber = new QLabel(bar);
    panelPageNumber->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panelPageNumber->setAlignment(Qt::AlignCenter);
    panelPageNumber->setMinimumWidth(110);
    btnNext = toolButton(bar, QStyle::SP_MediaSeekForward, QStringLiteral(">"), QStringLiteral("Halaman Berikutnya"));
    btnLast = toolButton(bar, QStyle::SP_MediaSkipForward, QStringLiteral(">|"), QStringLiteral("Halaman Terakhir"));
    auto* zoomLabel = new QLabel(QStringLiteral("Zoom"), bar);
    SpinEdit1 = new QSpinBox(bar);
    SpinEdit1->setRange(20, 200);
    SpinEdit1->setSingleStep(10);
    SpinEdit1->setValue(100);
    btnPrint = toolButton(bar, QStyle::SP_CustomBase, QStringLiteral("Cetak"), QStringLiteral("Cetak"));
    btnExcel = toolButton(bar, QStyle::SP_CustomBase, QStringLiteral("Excel"), QStringLiteral("PDF Export"));
    btnPDF = toolButton(bar, QStyle::SP_CustomBase, QStringLiteral("PDF"), QStringLiteral("PDF Export"));
    for (QWidget* w : std::initializer_list<QWidget*>{btnFirst, btnPrev, panelPageNumber, btnNext, btnLast})
        barLayout->addWidget(w);
    barLayout->addSpacing(12);
    barLayout->addWidget(zoomLabel);
    barLayout->addWidget(SpinEdit1);
    barLayout->addSpacing(12);
    barLayout->addWidget(btnPrint);
    barLayout->addWidget(btnExcel);
    barLayout->addWidget(btnPDF);
    barLayout->addStretch();

    QRPreview1 = new QScrollArea(this);
    QRPreview1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QRPreview1->setBackgroundRole(QPalette::Dark);
    // layout_ is already set by the initializer list, so the view can bind its reference here.
    view_ = new report::PageView(*layout_);
    QRPreview1->setWidget(view_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(QRPreview1, 1);
    // Where an export tells where it went.
    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("statusLine"));
    status->setSizeGripEnabled(false);
    layout->addWidget(status);

    connect(btnFirst, &QToolButton::clicked, this, &TfrmPreview::btnFirstClick);
    connect(btnPrev, &QToolButton::clicked, this, &TfrmPreview::btnPrevClick);
    connect(btnNext, &QToolButton::clicked, this, &TfrmPreview::btnNextClick);
    connect(btnLast, &QToolButton::clicked, this, &TfrmPreview::btnLastClick);
    connect(btnPrint, &QToolButton::clicked, this, &TfrmPreview::btnPrintClick);
    connect(btnExcel, &QToolButton::clicked, this, &TfrmPreview::btnExcelClick);
    connect(btnPDF, &QToolButton::clicked, this, &TfrmPreview::btnPDFClick);
    connect(SpinEdit1, &QSpinBox::valueChanged, this, &TfrmPreview::SpinEdit1Change);

    // Size and place: 900 × 630 centred, or the whole work area on a small screen.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect work = screen->availableGeometry();
        // On a screen taller than 600 pixels the window is 900×630, centred on the work area.
        // Otherwise it spans the screen's width and the work area's height from the top left.
        if (screen->geometry().height() > 600) {
            resize(900, 630);
            move(work.center() - QPoint(450, 315));
        } else {
            move(0, 0);
            resize(screen->geometry().width(), work.height());
        }
    }
    // An interval of 0 fires once the event loop is free, so each layout slice runs between user
    // events. Each slice restarts the timer itself.
    background_ = new QTimer(this);
    background_->setSingleShot(true);
    background_->setInterval(0);
    connect(background_, &QTimer::timeout, this, &TfrmPreview::layOutInBackground);
    // The first page is shown from what preview() already laid out, before any background slice
    // runs.
    goToPage(1);
    if (!layout_->complete()) background_->start();
    openPreviews().append(this);
}

TfrmPreview::~TfrmPreview()
{
    openPreviews().removeAll(this);
}

TfrmPreview* TfrmPreview::preview(std::unique_ptr<report::Report> report)
{
    // A short report is laid out whole before it shows; a long one shows its first pages.
    constexpr int PagesBeforeShowing = 10;
    // layOut and page can throw ReportError, which leaves preview() before any window exists; the
    // unique_ptrs free the report and the layout.
    std::unique_ptr<report::PageLayout> layout = report->layOut();
    // The argument is a 0-based page index, so this lays out the first ten pages. A shorter report
    // completes here and opens with its page count known.
    layout->page(PagesBeforeShowing - 1);
    auto* w = new TfrmPreview(std::move(report), std::move(layout));
    w->show();
    return w;
}

void TfrmPreview::layOutInBackground()
{
    // A slice of the remaining pages at a time, so the window keeps answering the user.
    QElapsedTimer slice;
    slice.start();
    try {
        // The loop ends when layOutMore returns false or 40 ms have passed; complete() below
        // decides whether to run another slice.
        while (layout_->layOutMore() && slice.elapsed() < 40) {}
    } catch (const report::ReportError& e) {
        showError(e.message());
        // After an error the timer is not restarted, so background layout stops for this window.
        return;
    }
    showPageNumber();
    if (layout_->complete()) view_->update();   // the page count in the page's own texts
    else background_->start();
}

void TfrmPreview::closeAll()
{
    // The loop runs over a copy, because each destructor of a closed window removes its entry from
    // the shared list.
    const auto list = openPreviews();
    for (const QPointer<TfrmPreview>& p : list)
        if (p) p->close();
}

int TfrmPreview::zoom() const { return SpinEdit1->value(); }

void TfrmPreview::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TfrmPreview::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous()) return;   // the window system restoring it is no new showing
    // Resetting the zoom emits valueChanged when the value differs, which repaints through
    // SpinEdit1Change. goToPage then moves to page 1 at that zoom.
    SpinEdit1->setValue(100);
    goToPage(1);
    if (isMinimized()) showNormal();
}

void TfrmPreview::goToPage(int page)
{
    try {
        // After an error the method still clamps and shows what has been laid out.
        layout_->page(page - 1);   // the pages up to it
    } catch (const report::ReportError& e) {
        showError(e.message());
    }
    // Example: with 12 pages laid out, asking for 15 shows page 12. With no pages the page stays
    // 1.
    page_ = qBound(1, page, qMax(1, layout_->pagesLaidOut()));
    showPageNumber();
    view_->showPage(page_, zoom());
}

void TfrmPreview::showPageNumber()
{
    // Until layout completes, the label reads for example "Hal 3 dari ...".
    const QString count = layout_->complete() ? QString::number(layout_->pagesLaidOut()) : QStringLiteral("...");
    panelPageNumber->setText(QStringLiteral("Hal %1 dari %2").arg(page_).arg(count));
}

void TfrmPreview::btnFirstClick() { goToPage(1); }

void TfrmPreview::btnLastClick()
{
    try {
        // document() lays out every page. After an error, goToPage shows the last page that was
        // laid out.
        layout_->document();
    } catch (const report::ReportError& e) {
        showError(e.message());
    }
    goToPage(layout_->pagesLaidOut());
}

void TfrmPreview::btnPrevClick()
{
    if (page_ > 1) goToPage(page_ - 1);
}

// On the last page the request is clamped back to that page by goToPage.
void TfrmPreview::btnNextClick() { goToPage(page_ + 1); }

void TfrmPreview::SpinEdit1Change() { view_->showPage(page_, zoom()); }

void TfrmPreview::btnPrintClick()
{
    services::PrinterService& printers = services::PrinterService::instance();
    services::PrintDialogSetup setup;
    const report::Document* document = nullptr;
    try {
        // document() lays out all pages before the dialog opens, so the page range limits are
        // final. An error stops here, before any dialog.
        document = &this->document();
    } catch (const report::ReportError& e) {
        showError(e.message());
        return;
    }
    setup.documentName = document->title;
    setup.printerName = document->printerName;
    setup.minPage = 1;
    // maxPage is at least 1, even for a document with no pages.
    setup.maxPage = qMax(1, pageCount());
    setup.fromPage = 1;
    setup.toPage = setup.maxPage;
    setup.copies = 1;
    // Collation starts switched on only for documents of two or more pages.
    setup.collate = pageCount() >= 2;
    const auto request = printers.printDialog(setup, this);
    // An empty request means the dialog was cancelled.
    if (!request) return;
    // One job with the copy count asked for; the printer (or the job) makes the copies.
    ui::WaitCursor wait;
    try {
        // A false result from print means the user cancelled choosing the PDF file, which needs no
        // message, so it is not checked.
        report::PagePrinter::instance().print(*document, *request);
    } catch (const report::ReportError& e) {
        // The wait cursor is released before the error box, so the box does not show a busy
        // cursor.
        wait.release();
        showError(e.message());
    }
}

void TfrmPreview::btnExcelClick() { exportTo(true); }
void TfrmPreview::btnPDFClick() { exportTo(false); }

void TfrmPreview::exportTo(bool spreadsheet)
{
    const QString suffix = spreadsheet ? QStringLiteral("xlsx") : QStringLiteral("pdf");
    services::FileRequest fr;
    fr.title = QStringLiteral("Export Laporan");
    // The suggested file name is the document title plus the suffix, or empty for an untitled
    // document.
    fr.fileName = layout_->pagesSoFar().title.isEmpty() ? QString() : layout_->pagesSoFar().title + u'.' + suffix;
    fr.filters = {spreadsheet ? QStringLiteral("Excel Files (*.xlsx)") : QStringLiteral("PDF Files (*.pdf)")};
    fr.defaultSuffix = suffix;
    QString path = services::Prompter::instance().chooseSaveFile(fr, nullptr, this);
    if (path.isEmpty()) return;
    // Example: "x.xls" loses ".xls" and becomes "x.xlsx", while "x.txt" becomes "x.txt.pdf" for a
    // PDF.
    if (QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) != 0) {
        // An old ".xls" name gets the extension of what is written.
        if (spreadsheet && QFileInfo(path).suffix().compare(QStringLiteral("xls"), Qt::CaseInsensitive) == 0) path.chop(4);
        path += u'.' + suffix;
    }
    ui::WaitCursor wait;
    try {
        // document() lays out any remaining pages before the export writes them.
        if (spreadsheet) report::exportXlsx(document(), path);
        else report::exportPdf(document(), path);
    } catch (const report::ReportError& e) {
        wait.release();
        showError(e.message());
        return;
    }
    wait.release();
    ui::confirmDone(this, QStringLiteral("Laporan tersimpan di ") + QDir::toNativeSeparators(path));
}

void TfrmPreview::showError(const QString& text) { ui::showError(text, this); }
