#pragma once
// Run-time report files: a report laid out in a file beside the program (our own XML), so a
// firm can fit its pre-printed forms without a new program. The caller binds the named data
// sets and answers the variables through the report's value callback.
//
//   <report title="...">
//     <page paper="A4|Letter|A5|Custom" width="mm" height="mm" orientation="portrait|landscape"
//           left="mm" top="mm" right="mm" bottom="mm" printer="name" copies="n"/>
//     <dataset name="fdbInvoice"/>
//     <variable name="Phone" default="text"/>
//     <band type="title|pageHeader|columnHeader|detail|summary|pageFooter" height="mm"
//           dataset="(detail: its rows)" newPage="true" restartPageNumber="true"
//           onFirstPage="false" onLastPage="false" onlyWithRows="true">
//       <text left top width height (mm) font="Courier New" size="10" bold italic underline
//             align="left|center|right" valign="top|center|bottom" format="#,##0" wrap stretch
//             frame="all|left,top,right,bottom" frameWidth="pt">Text with [fdbInvoice."InvoiceNo"] and [Phone]</text>
//       <line x1 y1 x2 y2 (mm) thickness="pt"/>
//       <rect left top width height (mm) thickness="pt"/>
//       <image left top width height (mm) dataset field/>
//       <band type="child|lines" height="mm" count="7 (lines)" alignBottom="true"> ... </band>
//     </band>
//   </report>
//
// A "lines" band repeats `count` times (more after growLineBands); "{n}" in its texts is the
// line number, so [Item{n}] reads Item1, Item2, ... Texts may also name [Page], [PageCount] and [PrintTime].

#include <QString>

#include <memory>

#include "platform/report/Report.h"

namespace report {

// Throws ReportError with a clear message when the file is missing or malformed.
std::unique_ptr<Report> loadReportFile(const QString& path);

// A document with more lines than a file's line band has slots would lose the rest: every
// band whose texts name "{n}" prints at least `lines` times (never fewer than its count), and
// the variables of the added lines are declared with the defaults of the band's first line.
void growLineBands(Report& report, int lines);

}  // namespace report
