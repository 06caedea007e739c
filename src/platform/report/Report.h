#pragma once
// The banded report: a layout of bands holding positioned items, rendered over data sources
// into the page model. Bands: title, page header, column header, group header and footer
// (breaking on a value), detail, sub-detail levels re-opened per master row with their own
// header and footer, child bands, summary and page footer. Items: label, data field with a
// display format, computed value, text with [placeholders], page number and page count,
// print time, line, box and image. Before-print hooks may hide a band or change its items
// and height. Sizes are report units (1/96 inch), see PageModel.h.

#include <QDateTime>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <QtCore/qnamespace.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/report/DataSource.h"
#include "platform/report/PageModel.h"

namespace report {

enum class Paper { PrinterDefault, A4, Letter, A5, Custom };

struct PageSetup {
    Paper paper = Paper::PrinterDefault;
    QSizeF customMm;   // width and height of a Custom page, as printed
    bool landscape = false;
    double leftMm = 10, topMm = 10, rightMm = 10, bottomMm = 10;
    QString printerName;   // "" = the default printer
    int copies = 1;

    // Every layout switches to A4 when it is created while the default printer uses A4.
    void switchToA4(bool quickReportA4) { if (quickReportA4) paper = Paper::A4; }
    // The printed size; the printer's default paper is asked of the printer service.
    QSizeF sizeMm() const;
};

class Band;
class Context;
using ValueFn = std::function<QVariant(const Context&)>;
using Hook = std::function<void(Context&)>;

enum class ItemKind { Label, Field, Computed, Memo, PageNumber, PrintTime, Line, Box, Image };

struct Item {
    ItemKind kind = ItemKind::Label;
    QString name;
    QRectF rect;       // within the band; a line runs from rect.topLeft() to rect.bottomRight()
    // Label: the text. Memo: text with [dataset."Field"], [Variable], [Page], [PageCount] and
    // [PrintTime] placeholders ({n} is the line number of a repeating band). PageNumber: a
    // pattern with %1 for the page number and %2 for the page count ("Hal %1 dari %2").
    // PrintTime: a pattern with %1 for the time ("Printed at %1").
    QString text;
    QString dataset;   // Field, Image: the named data source; "" = the rows of the band's level
    QString field;     // Field, Image (a picture kept in a blob field)
    QString format;    // display format of values (ui/Formats.h)
    ValueFn compute;   // Computed
    Font font;
    int align = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false;
    bool stretch = false;     // grows downward to hold its text; the band grows with it
    bool visible = true;
    Frame frame;
    double lineWidth = 1;     // Line, Box
    QImage image;             // Image without a field

    Item& alignRight();
    Item& alignCenter();
    Item& setBold(bool on = true) { font.bold = on; return *this; }
    Item& setSize(double points) { font.size = points; return *this; }
    Item& setFormat(const QString& f) { format = f; return *this; }
    Item& setFrame(const Frame& f) { frame = f; return *this; }
    Item& setStretch() { stretch = wordWrap = true; return *this; }
};

class Band {
public:
    Band(BandKind kind, double height) : kind(kind), height(height) {}
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    BandKind kind;
    QString name;
    double height;
    bool visible = true;            // false leaves the band out; its row still counts
    bool onFirstPage = true;        // false: a page header only on continuation pages
    bool onLastPage = true;         // false: a page footer not on the last page
    bool newPageBefore = false;     // starts a new page unless the page body is still empty
    bool restartPageNumber = false; // the page it prints on is numbered 1 again
    bool alignBottom = false;       // prints at the bottom of the page body
    bool onlyWithRows = false;      // summary: only when master rows printed; level header
                                    // or footer: only when the level has rows
    int repeat = 1;                 // a repeating line band prints this many times
    Hook beforePrint;               // may set Context::print to false or change the band
    Hook afterPrint;

    Item& label(const QString& text, const QRectF& rect, const QString& name = {});
    Item& field(const QString& field, const QRectF& rect, const QString& format = {}, const QString& name = {});
    Item& fieldOf(const QString& dataset, const QString& field, const QRectF& rect, const QString& format = {},
                  const QString& name = {});
    Item& computed(const QString& name, ValueFn fn, const QRectF& rect, const QString& format = {});
    Item& memo(const QString& text, const QRectF& rect, const QString& name = {});
    Item& pageNumber(const QString& pattern, const QRectF& rect, const QString& name = {});
    Item& printTime(const QString& pattern, const QRectF& rect, const QString& format = {}, const QString& name = {});
    Item& line(const QPointF& from, const QPointF& to, double width = 1, const QString& name = {});
    Item& box(const QRectF& rect, double width = 1, const QString& name = {});
    Item& image(const QRectF& rect, const QImage& image, const QString& name = {});
    Item& imageField(const QString& dataset, const QString& field, const QRectF& rect, const QString& name = {});
    Item& add(Item item);

    // A band printed right after this one, each time this one prints.
    Band& addChild(double height);

    Item* item(const QString& name);
    std::deque<Item>& items() { return items_; }
    const std::deque<Item>& items() const { return items_; }
    const std::vector<std::unique_ptr<Band>>& children() const { return children_; }

private:
    Item& make(ItemKind kind, const QRectF& rect, const QString& name);

    std::deque<Item> items_;
    std::vector<std::unique_ptr<Band>> children_;
};

// Groups break when the value of a field (or of a key function) changes from one row to the
// next; the footer prints while the last row of the group is still current.
class Group {
public:
    QString field;
    ValueFn key;
    Band& setHeader(double height);
    Band& setFooter(double height);
    Band* header() const { return header_.get(); }
    Band* footer() const { return footer_.get(); }

private:
    std::unique_ptr<Band> header_, footer_;
};

// One level of rows: the master rows of the report, or a sub-detail whose source is opened
// again for every master row (by `beforeOpen`).
class DataLevel {
public:
    DataLevel(QString source, BandKind detailKind);
    DataLevel(const DataLevel&) = delete;
    DataLevel& operator=(const DataLevel&) = delete;

    QString source;    // name of a data source of the report; "" = one row without data
    Hook beforeOpen;   // runs before the rows are read (a sub-detail sets its parameters here)

    Band& detail() { return *detail_; }
    Band& setHeader(double height);
    Band& setFooter(double height);
    Band* header() const { return header_.get(); }
    Band* footer() const { return footer_.get(); }
    Group& addGroup(const QString& field);
    Group& addGroup(ValueFn key);
    DataLevel& addSubDetail(const QString& source);

    const std::vector<std::unique_ptr<Group>>& groups() const { return groups_; }
    const std::vector<std::unique_ptr<DataLevel>>& subDetails() const { return subDetails_; }

private:
    std::unique_ptr<Band> detail_, header_, footer_;
    std::vector<std::unique_ptr<Group>> groups_;
    std::vector<std::unique_ptr<DataLevel>> subDetails_;
};

// What hooks and computed items see while a band prints.
class Context {
public:
    virtual ~Context() = default;
    // A field of the current row, looked up from the innermost level outwards.
    virtual QVariant value(const QString& field) const = 0;
    virtual QVariant value(const QString& dataset, const QString& field) const = 0;
    virtual QVariant sum(const QString& name) const = 0;
    // A sum kept per key (Report::addSumBy): each key met so far, in the order met, with its sum.
    virtual std::vector<std::pair<QVariant, QVariant>> sumsBy(const QString& name) const = 0;
    virtual QVariant variable(const QString& name) const = 0;
    virtual int pageNumber() const = 0;
    virtual int line() const = 0;               // 1.. within a repeating band
    virtual int masterRowsPrinted() const = 0;
    virtual QDateTime printTime() const = 0;
    virtual Band& band() const = 0;             // the band about to print

    bool print = true;   // a before-print hook sets it to false to leave the band out
};

class Report;

// A report's pages laid out as they are asked for: the first page is ready while the rest are
// not laid out yet, and asking for a later page (or the whole document) lays out the pages up
// to it. A text naming the page count is complete once every page is laid out. The report and
// its data sources must outlive the layout and stay as they are while it lasts.
class PageLayout {
public:
    ~PageLayout();
    PageLayout(const PageLayout&) = delete;
    PageLayout& operator=(const PageLayout&) = delete;

    // The page of this index (from 0), laid out when it is not yet; null past the last page.
    // Throws ReportError.
    const Page* page(int index);
    // Lays out one more page; false once every page is laid out. Throws ReportError.
    bool layOutMore();
    bool complete() const;
    int pagesLaidOut() const;
    // Every page, laying out those not yet laid out. Throws ReportError.
    const Document& document();
    // The pages laid out so far (the last one may still be growing while incomplete).
    const Document& pagesSoFar() const;
    // A page's text as it shows before the page count is known.
    QString shownText(const QString& text) const;

private:
    friend class Report;
    explicit PageLayout(Report& report);
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// What reports print in place of the values they format: called with the value of every field,
// computed item and placeholder and its display format before it is formatted; an invalid
// result keeps the value. Tests use it to print every amount at its extremes through every
// layout; the program sets none. Empty removes it.
using PrintedValueHook = std::function<QVariant(const QVariant& value, const QString& format)>;
void setPrintedValueHook(PrintedValueHook hook);
// What the engine prints for `value` shown in `format`: `value` itself unless a printed-value
// hook gives another. Data that hands a report amounts it formatted itself (a report file's
// variables) formats this, so the hook reaches those amounts too.
QVariant printedValue(const QVariant& value, const QString& format);

class Report {
public:
    Report();
    virtual ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    QString title;
    PageSetup page;
    bool printIfEmpty = true;   // false: without master rows nothing is printed at all

    // The single bands: Title, PageHeader, ColumnHeader, Summary, PageFooter.
    Band& setBand(BandKind kind, double height);
    Band* band(BandKind kind) const;
    DataLevel& master() { return *master_; }

    void setDataSource(const QString& name, DataSource* source);                  // not owned
    void addDataSource(const QString& name, std::unique_ptr<DataSource> source);  // owned
    DataSource* dataSource(const QString& name) const;
    QStringList dataSourceNames() const;

    // A running sum over the rows of `level` that print; reset after `resetAfter` has had its
    // turn (printed or not), never when it is null. Money sums stay exact.
    void addSum(const QString& name, const QString& field, DataLevel& level, Band* resetAfter = nullptr);
    void addSum(const QString& name, ValueFn value, DataLevel& level, Band* resetAfter = nullptr);
    // The same sum kept apart per value of the field `key` as well (amounts of two currencies
    // are never added): Context::sumsBy gives each.
    void addSumBy(const QString& name, const QString& key, const QString& field, DataLevel& level);
    void addSumBy(const QString& name, const QString& key, ValueFn value, DataLevel& level);

    // Variables of [Name] placeholders: the declared default, then the value callback, which
    // may change it (a name it does not answer keeps its default).
    void declareVariable(const QString& name, const QVariant& defaultValue = QString());
    bool hasVariable(const QString& name) const;
    QVariant variableDefault(const QString& name) const;
    std::function<void(const QString& name, QVariant& value)> onGetValue;

    // Runs the report over its data sources into pages. Throws ReportError.
    Document render();
    // The same pages, laid out as they are asked for (a preview's first page shows at once).
    std::unique_ptr<PageLayout> layOut();

    struct Sum {
        QString name;
        QString field;
        ValueFn value;
        DataLevel* level;
        Band* resetAfter;
        QString key;   // "" = one sum over every row
    };
    const std::vector<Sum>& sums() const { return sums_; }

private:
    std::map<BandKind, std::unique_ptr<Band>> bands_;
    std::unique_ptr<DataLevel> master_;
    std::vector<std::pair<QString, DataSource*>> sources_;
    std::vector<std::unique_ptr<DataSource>> owned_;
    std::vector<Sum> sums_;
    std::vector<std::pair<QString, QVariant>> variables_;
};

}  // namespace report
