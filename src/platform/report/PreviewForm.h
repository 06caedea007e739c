#pragma once
// The preview window every report is shown in: page by page with zoom, printing through the
// print dialog, and export to a spreadsheet or a PDF file. One window per preview, not modal;
// it owns the report and frees it when it closes. It shows the first page as soon as that is
// laid out; the other pages are laid out while the window waits for the user, or at once when
// asked for (the last page, printing, export).

#include <QWidget>

#include <memory>

#include "platform/report/Report.h"

class QLabel;
class QTimer;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace report { class PageView; }

class TfrmPreview : public QWidget {
    Q_OBJECT
public:
    TfrmPreview(std::unique_ptr<report::Report> report, std::unique_ptr<report::PageLayout> pages,
                QWidget* parent = nullptr);
    ~TfrmPreview() override;

    // The previewing protocol of every report layout: render it, hand it to a new preview
    // window and show that. Throws ReportError when the report cannot be rendered.
    static TfrmPreview* preview(std::unique_ptr<report::Report> report);
    // Closes every open preview (the company file is being closed).
    static void closeAll();

    std::unique_ptr<report::Report> QuickReport;

    QToolButton* btnFirst;
    QToolButton* btnPrev;
    QLabel* panelPageNumber;
    QToolButton* btnNext;
    QToolButton* btnLast;
    QSpinBox* SpinEdit1;   // zoom in percent
    QToolButton* btnPrint;
    QToolButton* btnExcel;
    QToolButton* btnPDF;
    QScrollArea* QRPreview1;

    // Every page (laying out those not laid out yet).
    const report::Document& document() const { return layout_->document(); }
    int pageCount() const { return document().pageCount(); }
    bool allPagesLaidOut() const { return layout_->complete(); }
    int currentPage() const { return page_; }   // 1-based
    int zoom() const;

    void btnFirstClick();
    void btnPrevClick();
    void btnNextClick();
    void btnLastClick();
    void btnPrintClick();
    void btnExcelClick();
    void btnPDFClick();
    void SpinEdit1Change();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void goToPage(int page);
    void showPageNumber();
    void layOutInBackground();
    void exportTo(bool spreadsheet);
    void showError(const QString& text);

    std::unique_ptr<report::PageLayout> layout_;
    report::PageView* view_;
    QTimer* background_;
    int page_ = 1;
};
