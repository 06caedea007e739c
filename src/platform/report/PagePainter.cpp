/*
 * Turns a laid-out page model into QPainter calls. paintPage walks a page's items and draws text,
 * lines, boxes and images, with report units scaled to device pixels. paintDocument builds the
 * order of pages and copies for one job and calls paintPage once per entry, starting a new device
 * page between entries. qtFont converts report font sizes against the device's dpi, and the frame
 * helper draws only the sides a frame asks for.
 */
#include "platform/report/PagePainter.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

namespace report {

QFont qtFont(const Font& font, double dpi)
{
    QFont f(font.family);
    // Dividing by dpi/kUnitsPerInch cancels the painter's scale of the same factor. At a dpi equal
    // to kUnitsPerInch the size passes unchanged; at twice that dpi the point size halves.
    f.setPointSizeF(font.size * kUnitsPerInch / dpi);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    return f;
}

namespace {

QPen pen(const QColor& color, double width)
{
    QPen p(color);
    p.setWidthF(width);
    // Flat caps end each rule exactly at its end points, so frame sides do not run past the
    // corners of the rect.
    p.setCapStyle(Qt::FlatCap);
    return p;
}

void paintFrame(QPainter& painter, const QRectF& r, const Frame& frame, const QColor& color)
{
    // The pen is changed only when at least one side will be drawn.
    if (!frame.any()) return;
    painter.setPen(pen(color, frame.width));
    if (frame.top) painter.drawLine(r.topLeft(), r.topRight());
    if (frame.bottom) painter.drawLine(r.bottomLeft(), r.bottomRight());
    if (frame.left) painter.drawLine(r.topLeft(), r.bottomLeft());
    if (frame.right) painter.drawLine(r.topRight(), r.bottomRight());
}

}  // namespace

void paintPage(QPainter& painter, const Page& page, double scale)
{
    // save/restore around the scale keeps the caller's transform, pen, brush and font for whatever
    // it paints after this page.
    painter.save();
    painter.scale(scale, scale);
    // The device's vertical logical dpi feeds qtFont for every text item on the page.
    const double dpi = painter.device()->logicalDpiY();
    for (const PageItem& it : page.items) {
        switch (it.kind) {
        case PageItemKind::Text: {
            painter.setFont(qtFont(it.font, dpi));
            painter.setPen(it.color);
            int flags = it.align;
            if (it.wordWrap) flags |= Qt::TextWordWrap;
            // A framed text keeps a small gap from its rules.
            const double gap = it.frame.any() ? 2 : 0;
            // The gap only narrows the text on the left and right. The frame is still drawn on the
            // full rect, after the text, so its rules lie on top.
            painter.drawText(it.rect.adjusted(gap, 0, -gap, 0), flags, it.text);
            paintFrame(painter, it.rect, it.frame, it.color);
            break;
        }
        case PageItemKind::Line:
            painter.setPen(pen(it.color, it.lineWidth));
            // The rect's top left and bottom right are the two ends of the line.
            painter.drawLine(it.rect.topLeft(), it.rect.bottomRight());
            break;
        case PageItemKind::Box:
            painter.setPen(pen(it.color, it.lineWidth));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(it.rect);
            break;
        case PageItemKind::Image:
            if (!it.image.isNull()) {
                // Keep the picture's proportions inside its box.
                QSizeF s = it.image.size();
                s.scale(it.rect.size(), Qt::KeepAspectRatio);
                // Example: a 200×100 image in a 100×100 box scales to 100×50 and is centred, 25
                // units down from the box's top.
                const QRectF target(it.rect.topLeft() + QPointF((it.rect.width() - s.width()) / 2, (it.rect.height() - s.height()) / 2), s);
                painter.drawImage(target, it.image);
            }
            // The frame is drawn even when the image is null, so an empty picture box still shows
            // its rules.
            paintFrame(painter, it.rect, it.frame, it.color);
            break;
        }
    }
    painter.restore();
}

bool paintDocument(QPainter& painter, QPagedPaintDevice& device, const Document& document, int fromPage, int toPage,
                   int copies, bool collate)
{
    if (!painter.isActive()) return false;
    // A toPage of zero or less means through the last page; a larger one is clamped to the page
    // count.
    const int last = toPage <= 0 ? document.pageCount() : qMin(toPage, document.pageCount());
    const int first = qMax(1, fromPage);
    const double scale = device.logicalDpiX() / kUnitsPerInch;
    std::vector<int> order;
    // Example with 3 pages and 2 copies: collated gives 1 2 3 1 2 3, uncollated 1 1 2 2 3 3. If
    // first > last or copies < 1, the order is empty, nothing is painted and the result is still
    // true.
    if (collate) {
        for (int c = 0; c < copies; ++c)
            for (int p = first; p <= last; ++p) order.push_back(p);
    } else {
        for (int p = first; p <= last; ++p)
            for (int c = 0; c < copies; ++c) order.push_back(p);
    }
    for (size_t i = 0; i < order.size(); ++i) {
        // The active painter already stands on the first device page, so newPage is called only
        // before each later entry; a failed newPage ends the job with false.
        if (i > 0 && !device.newPage()) return false;
        // order holds 1-based page numbers, so 1 is subtracted to index pages.
        paintPage(painter, document.pages[order[i] - 1], scale);
    }
    return true;
}

}  // namespace report
