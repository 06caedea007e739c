#pragma once
// Draws pages of the page model. The preview, the printer and the PDF export all use it, so
// what the preview shows is what prints.

#include <QFont>

#include "platform/report/PageModel.h"

class QPainter;

namespace report {

// The Qt font of a report font for a device of `dpi` dots per inch whose painter is scaled
// so that one report unit is dpi/96 device pixels.
QFont qtFont(const Font& font, double dpi = kUnitsPerInch);

// Paints one page with the painter's origin at the page's top left; `scale` is device pixels
// per report unit. The painter's state is restored afterwards.
void paintPage(QPainter& painter, const Page& page, double scale);

// Every page of `document` as one print job or PDF: the pages of [fromPage, toPage] (1-based,
// inclusive), `copies` times over, collated (1 2 3, 1 2 3) or not (1 1, 2 2, 3 3). Returns
// false when the device cannot be painted on.
bool paintDocument(QPainter& painter, class QPagedPaintDevice& device, const Document& document, int fromPage,
                   int toPage, int copies, bool collate);

}  // namespace report
