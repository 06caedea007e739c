// The renderer behind Report::render and Report::layOut: walks the bands over the data
// sources and lays the items out into pages. The walk is written as steps that can stop at
// the end of a page and go on later from there, so a preview shows its first page while the
// rest are not laid out yet; rendering at once is the same walk without a stop.

#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <coroutine>
#include <exception>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/db/DatasetField.h"
#include "platform/report/PagePainter.h"
#include "platform/report/Placeholders.h"
#include "platform/report/Report.h"
#include "platform/db/Clock.h"
#include "platform/ui/Formats.h"

namespace report {
namespace {

// Stands for the page count in a text until every page is known.
const QChar kPageCountMark(0x1);

// Whole-number types, bool among them, whose sums addValues keeps whole; every other type, such as
// double, string or date, gives false.
bool isIntegral(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Short: case QMetaType::Long:
    case QMetaType::UInt: case QMetaType::ULongLong: case QMetaType::UShort: case QMetaType::ULong:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Running sums: money stays exact, whole numbers stay whole, anything else adds as double.
QVariant addValues(const QVariant& acc, const QVariant& v)
{
    // A null or invalid value leaves the sum unchanged, so a row with no amount adds nothing. An
    // invalid accumulator takes the first value as it is: int 2 then int 3 sums to 5 as long long,
    // while int 2 then 1.5 falls through to double 3.5.
    if (!v.isValid() || v.isNull()) return acc;
    if (!acc.isValid()) return v;
    // Once either side is money, both sides convert to money, so an int added to a money sum stays
    // exact.
    if (db::isMoney(acc) || db::isMoney(v)) return db::moneyValue(db::variantToMoney(acc) + db::variantToMoney(v));
    if (isIntegral(acc) && isIntegral(v)) return QVariant(acc.toLongLong() + v.toLongLong());
    return QVariant(acc.toDouble() + v.toDouble());
}

// A 96-dpi device for measuring text in report units.
const QPaintDevice& measuringDevice()
{
    // Built once, on first use. Dots per meter are units per inch over 0.0254 meters per inch, so
    // one pixel measured on it is one report unit.
    static const QImage device = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        img.setDotsPerMeterX(qRound(kUnitsPerInch / 0.0254));
        img.setDotsPerMeterY(qRound(kUnitsPerInch / 0.0254));
        return img;
    }();
    return device;
}

// A font's metrics and the widest advance among the characters numbers and dates are written
// with, built once per font of a run: a report has a handful of fonts and a text of only those
// characters (most columns) is known to fit without being measured.
struct Measure {
    Font font;
    QFontMetricsF metrics;
    double widestNumeric = 0;
};

const Measure& measureOf(const Font& font)
{
    // A per-thread cache that is searched linearly by Font equality. It is emptied whole at 64
    // entries so it cannot grow without bound.
    static thread_local std::vector<std::unique_ptr<Measure>> measures;
    for (const auto& m : measures)
        if (m->font == font) return *m;
    if (measures.size() >= 64) measures.clear();
    // QFontMetricsF takes a non-const device, and only the device's resolution is read.
    QPaintDevice* dev = const_cast<QPaintDevice*>(&measuringDevice());
    auto m = std::unique_ptr<Measure>(new Measure{font, QFontMetricsF(qtFont(font), dev)});
    // Takes the widest advance over the same characters that numericText accepts, so the bound in
    // textWidth covers every character of such a text.
    for (QChar c : QStringLiteral("0123456789.,:;/-+()% "))
        m->widestNumeric = qMax(m->widestNumeric, m->metrics.horizontalAdvance(c));
    measures.push_back(std::move(m));
    return *measures.back();
}

// True for an empty text as well, because the loop never runs.
bool numericText(const QString& text)
{
    for (QChar c : text)
        if (!c.isDigit() && !QStringView(u".,:;/-+()% ").contains(c)) return false;
    return true;
}

double textHeight(const QString& text, const Font& font, double width, bool wrap)
{
    const int flags = wrap ? Qt::TextWordWrap : 0;
    // The box is 1e6 high so the measure is never clipped; with wrap the text breaks at `width`.
    return measureOf(font).metrics.boundingRect(QRectF(0, 0, width, 1e6), flags, text).height();
}

// The text's width, or a bound above it when that already fits in `room`.
double textWidth(const QString& text, const Font& font, double room)
{
    const Measure& m = measureOf(font);
    // An upper bound: with a widest advance of 7 and the 8 characters of "1,234.50", the bound is
    // 56, and with room 60 that is returned unmeasured. Callers only compare the result with room,
    // so an overestimate that still fits is enough.
    const double bound = m.widestNumeric * text.size();
    if (bound <= room && numericText(text)) return bound;
    return m.metrics.horizontalAdvance(text);
}

// Whether the text, on one line or wrapped at words, stays within `room` wide and `height` high.
bool fitsBox(const QString& text, const Font& font, double room, double height, bool wrap)
{
    // Without wrap only the width counts and `height` is ignored.
    const QRectF r = measureOf(font).metrics.boundingRect(QRectF(0, 0, room, 1e6), wrap ? Qt::TextWordWrap : 0, text);
    return r.width() <= room && (!wrap || r.height() <= height);
}

// The longest beginning of the text that fits with "…" after it: cut after a whole word, or
// inside the first word when not even that fits.
QString cutWithEllipsis(const QString& text, const Font& font, double room, double height, bool wrap)
{
    const QChar ellipsis(0x2026);
    const auto fits = [&](qsizetype n) { return fitsBox(text.left(n).trimmed() + ellipsis, font, room, height, wrap); };
    // Each entry is the exclusive end of a word, taken where a space follows a non-space: for "ab
    // cd ef" the entries are {2, 5}. The whole text is never a candidate, because callers only
    // come here when it does not fit.
    std::vector<qsizetype> wordEnds;
    for (qsizetype i = 1; i < text.size(); ++i)
        if (text[i].isSpace() && !text[i - 1].isSpace()) wordEnds.push_back(i);
    // Binary search for the last cut that fits: a longer beginning never fits where a shorter did not.
    const auto lastFitting = [&](auto begin, auto end, auto cutAt) -> qsizetype {
        qsizetype found = -1;
        while (begin < end) {
            const auto mid = begin + (end - begin) / 2;
            if (fits(cutAt(mid))) { found = cutAt(mid); begin = mid + 1; }
            else end = mid;
        }
        return found;
    };
    qsizetype n = lastFitting(qsizetype(0), qsizetype(wordEnds.size()), [&](qsizetype i) { return wordEnds[i]; });
    // Not even the first whole word fits, so the search moves to lengths 1 up to just before that
    // word's end; with no spaces, that is any proper prefix of the text.
    if (n < 0) {
        const qsizetype firstWord = wordEnds.empty() ? text.size() : wordEnds.front();
        n = lastFitting(qsizetype(1), firstWord, [](qsizetype i) { return i; });
    }
    // When nothing fits, the ellipsis alone is printed.
    return n < 0 ? QString(ellipsis) : text.left(n).trimmed() + ellipsis;
}

// The room a text has in its box: a framed box keeps a little off its rules.
double textRoom(const PageItem& pi) { return pi.rect.width() - (pi.frame.any() ? 4 : 0); }

// A function-local static, so it exists on first use; every Renderer shares it.
PrintedValueHook& printedValueHook()
{
    static PrintedValueHook hook;
    return hook;
}

}  // namespace

QVariant printedValue(const QVariant& value, const QString& format)
{
    // An empty hook tests false and is skipped. An invalid result from the hook keeps the original
    // value.
    if (const PrintedValueHook& hook = printedValueHook()) {
        QVariant instead = hook(value, format);
        if (instead.isValid()) return instead;
    }
    return value;
}

namespace {

// A one-line text wider than its box prints smaller until it fits, but never below a readable
// size: a heading or name that needs more room then wraps over the lines its box is high, or,
// in a box one line high, is cut after a word with "…" so the reader sees that more was there.
void fitText(PageItem& pi)
{
    // Only one-line text is touched: wrapped, empty or multi-line text keeps its font and its box.
    if (pi.kind != PageItemKind::Text || pi.wordWrap || pi.text.isEmpty() || pi.text.contains(QLatin1Char('\n')))
        return;
    const double room = textRoom(pi);
    if (room <= 0) return;
    const double width = textWidth(pi.text, pi.font, room);
    if (width <= room) return;
    // A little to spare for the rounding of the printer's font sizes.
    const double fitted = pi.font.size * room / width * 0.97;
    // The floor is never above the item's own size. A font already below kMinReadablePoints
    // therefore is not enlarged; it always fails the test below and goes on to wrapping at its own
    // size.
    const double floor = qMin(pi.font.size, kMinReadablePoints);
    if (fitted >= floor) {
        pi.font.size = fitted;
        return;
    }
    pi.font.size = floor;
    // At the floor size the text is first tried wrapped within 97% of the room and the box's
    // height. If it fits, only wordWrap changes and the text stays whole.
    const double spare = room * 0.97;
    if (fitsBox(pi.text, pi.font, spare, pi.rect.height(), true)) {
        pi.wordWrap = true;
        return;
    }
    // A box at least two lines high gets the ellipsis cut wrapped over its lines; a lower box gets
    // it on one line.
    const bool wrap = pi.rect.height() >= 2 * measureOf(pi.font).metrics.height();
    pi.text = cutWithEllipsis(pi.text, pi.font, spare, pi.rect.height(), wrap);
    pi.wordWrap = wrap;
}

// Collects the lower-cased source names of every sub-detail at any depth. begin() compares source
// names against this set without regard to case.
void collectSubSources(const DataLevel& level, QSet<QString>& out)
{
    for (const auto& sub : level.subDetails()) {
        out.insert(sub->source.toLower());
        collectSubSources(*sub, out);
    }
}

// One step of the walk, awaited by the step that called it. A step that reaches the end of a
// page it was not asked to go past stops there; the whole chain of steps above it stops with it
// and resumes from the same point when more pages are asked for.
struct StepPromiseBase {
    // The step awaiting this one. It stays null for the outermost step, run(), which only
    // layOutUntil resumes.
    std::coroutine_handle<> caller;
    std::exception_ptr error;
    // Every step starts suspended. It runs only when it is awaited, because Step::await_suspend
    // transfers into it, or when layOutUntil resumes it.
    std::suspend_always initial_suspend() noexcept { return {}; }
    // At the end of a step, control transfers straight to its caller, which continues after its
    // co_await. The outermost step transfers to noop, which returns control from the resume() call
    // in layOutUntil. The frame stays alive so the caller can read its value or error, and the
    // owning Step destroys it.
    struct Return {
        bool await_ready() noexcept { return false; }
        template <typename P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> done) noexcept
        {
            std::coroutine_handle<> caller = done.promise().caller;
            return caller ? caller : std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    Return final_suspend() noexcept { return {}; }
    // The error is kept and rethrown in the caller's await_resume. From there it is caught by the
    // caller's own promise, so a failure climbs step by step up to run().
    void unhandled_exception() { error = std::current_exception(); }
};

template <typename T>
struct StepPromise : StepPromiseBase {
    // T must be default-constructible; the value is replaced by co_return.
    T value{};
    void return_value(T v) { value = std::move(v); }
};

template <>
struct StepPromise<void> : StepPromiseBase {
    void return_void() {}
};

// A move-only owner of one coroutine frame. Moving leaves the source empty, so only one owner
// destroys the frame.
template <typename T = void>
class [[nodiscard]] Step {
public:
    struct promise_type : StepPromise<T> {
        Step get_return_object() { return Step(std::coroutine_handle<promise_type>::from_promise(*this)); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    explicit Step(Handle h) : h_(h) {}
    Step(Step&& other) noexcept : h_(std::exchange(other.h_, {})) {}
    Step& operator=(Step&& other) noexcept
    {
        if (this != &other) {
            if (h_) h_.destroy();
            h_ = std::exchange(other.h_, {});
        }
        return *this;
    }
    ~Step()
    {
        if (h_) h_.destroy();
    }

    // The awaiting coroutine always suspends. It is recorded as the caller, and control transfers
    // into this step's frame, which begins running.
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> caller) noexcept
    {
        h_.promise().caller = caller;
        return h_;
    }
    // Runs when the caller resumes after this step has finished. It rethrows the step's error or
    // moves its result out.
    T await_resume()
    {
        if (h_.promise().error) std::rethrow_exception(h_.promise().error);
        if constexpr (!std::is_void_v<T>) return std::move(h_.promise().value);
    }
    Handle handle() const { return h_; }

private:
    Handle h_;
};

// The Context that hooks and computed items receive. It also holds the whole state of one walk,
// and each Report::render or PageLayout uses its own instance.
class Renderer final : public Context {
public:
    explicit Renderer(Report& r) : r_(r) {}

    // Lays out pages until `pages` of them are complete or the report ends; throws ReportError.
    void layOutUntil(int pages);
    bool complete() const { return complete_; }
    // Pages that will not change any more (save the page count of their texts until complete).
    int pagesLaidOut() const { return complete_ ? doc_.pageCount() : completePages_; }
    const Document& document() const { return doc_; }
    Document take() { return std::move(doc_); }

    QVariant value(const QString& field) const override { return value(QString(), field); }
    QVariant value(const QString& dataset, const QString& field) const override;
    QVariant sum(const QString& name) const override;
    std::vector<std::pair<QVariant, QVariant>> sumsBy(const QString& name) const override;
    QVariant variable(const QString& name) const override;
    int pageNumber() const override { return pageNo_; }
    int line() const override { return line_; }
    int masterRowsPrinted() const override { return masterRows_; }
    QDateTime printTime() const override { return printTime_; }
    Band& band() const override { return *band_; }

private:
    // Pushed by printLevel for each open level, with the innermost last. value() searches it from
    // the back.
    struct LevelState {
        DataLevel* level = nullptr;
        DataSource* source = nullptr;
        QVariantList snapshot;   // the last row, while footers print after the source moved on
        bool useSnapshot = false;
        // Past the end of the snapshot, value(i) gives an invalid QVariant.
        QVariant at(int i) const { return useSnapshot ? snapshot.value(i) : source->value(i); }
    };
    // A band's items at positions relative to the band, and the height the band takes. place moves
    // them onto the page.
    struct Laid {
        std::vector<PageItem> items;
        double height = 0;
    };

    // Stops the walk at the end of a page once the pages asked for are complete.
    struct PageEnd {
        Renderer& r;
        // When the page is not wanted yet, the walk goes on without stopping. Otherwise the handle
        // of the innermost step is kept, and control returns from layOutUntil's resume() call
        // while every outer step stays suspended in its co_await. Resuming `at` later continues
        // right after this page end.
        bool await_ready() const noexcept { return r.completePages_ < r.wanted_; }
        void await_suspend(std::coroutine_handle<> at) noexcept { r.resumeAt_ = at; }
        void await_resume() const noexcept {}
    };

    DataSource* sourceNamed(const QString& name) const;
    Step<> run();
    void begin();
    void settlePageCounts();
    Step<> startPage();
    Step<> finishPage(bool last);
    Step<> newPage();
    Step<bool> printBand(Band& b, const std::function<void()>& accepted = {});
    Laid layout(const Band& b);
    QString expand(const Item& item);
    void place(Laid& laid);
    Step<> printLevel(DataLevel& level, bool root);
    Step<> printRow(DataLevel& level, bool root, size_t headersFrom);
    void accumulate(const DataLevel& level);
    void resetSums(const Band& b);
    // Uses the key function when one is set, and otherwise the field, looked up from the innermost
    // level outwards.
    QVariant groupKey(const Group& g) const { return g.key ? g.key(*this) : value(g.field); }

    Report& r_;
    Document doc_;
    // Page geometry in report units, set by begin(). bodyBottom_ is where the page footer band
    // starts, and y_ is the next free position on the page.
    double pageHeight_ = 0, left_ = 0, top_ = 0, bottomMargin_ = 0, bodyBottom_ = 0;
    double y_ = 0;
    // Stays true until a body band lands on the page. It keeps newPageBefore and overflow from
    // leaving an empty page behind.
    bool bodyEmpty_ = true;
    bool furniture_ = false;   // printing page header, title, column header or page footer
    int pageNo_ = 0;
    int section_ = 0;          // page numbering restarts open a new section
    bool restartPending_ = false;
    // The section of each page by page index, so that the page count in a text settles to the
    // pages of its own section.
    std::vector<int> sectionOfPage_;
    std::vector<std::pair<int, int>> deferred_;   // (page, item) texts waiting for the page count
    std::vector<LevelState> stack_;
    std::vector<QVariant> sums_;
    std::vector<std::vector<std::pair<QVariant, QVariant>>> keyedSums_;   // per sum, by key
    Band* band_ = nullptr;
    int line_ = 1;
    int masterRows_ = 0;
    QDateTime printTime_;

    // Where the walk stands between calls of layOutUntil.
    Step<> walk_{Step<>::Handle()};
    // At first this is the not yet started outermost frame. Later it is the innermost step stopped
    // at a PageEnd.
    std::coroutine_handle<> resumeAt_;
    int wanted_ = 0;
    int completePages_ = 0;
    bool started_ = false;
    bool complete_ = false;
};

DataSource* Renderer::sourceNamed(const QString& name) const
{
    DataSource* s = r_.dataSource(name);
    if (!s) throw ReportError(QStringLiteral("Data \"%1\" tidak tersedia untuk laporan \"%2\".").arg(name, r_.title));
    return s;
}

// The walk runs only while completePages_ < wanted_; a failure is remembered in run()'s promise.
void Renderer::layOutUntil(int pages)
{
    // A walk that failed stays failed: its pages are not the report.
    if (std::exception_ptr error = walk_.handle() ? walk_.handle().promise().error : nullptr) std::rethrow_exception(error);
    if (complete_) return;
    wanted_ = pages;
    if (!started_) {
        started_ = true;
        // This only creates the frame; begin() runs on the first resume below.
        walk_ = run();
        resumeAt_ = walk_.handle();
    }
    // Enough pages are already complete, for example page(0) asked again after the first page was
    // finished.
    if (completePages_ >= wanted_) return;
    // The handle is cleared before resuming, so a stale handle is never resumed twice. PageEnd
    // stores a fresh one if the walk stops again.
    std::exchange(resumeAt_, {}).resume();
    // The walk stopped at a page end rather than finishing.
    if (!walk_.handle().done()) return;
    complete_ = true;
    if (std::exception_ptr error = walk_.handle().promise().error) std::rethrow_exception(error);
}

void Renderer::begin()
{
    printTime_ = db::Clock::instance().now();
    // Every sum starts invalid, which sum() reports as 0.
    sums_.assign(r_.sums().size(), QVariant());
    keyedSums_.assign(r_.sums().size(), {});
    const QSizeF sizeMm = r_.page.sizeMm();
    doc_.title = r_.title;
    doc_.pageSize = QSizeF(mmToUnits(sizeMm.width()), mmToUnits(sizeMm.height()));
    // Orientation comes from the measured size, not from the landscape flag.
    doc_.landscape = sizeMm.width() > sizeMm.height();
    doc_.printerName = r_.page.printerName;
    doc_.copies = qMax(1, r_.page.copies);
    pageHeight_ = doc_.pageSize.height();
    left_ = mmToUnits(r_.page.leftMm);
    top_ = mmToUnits(r_.page.topMm);
    bottomMargin_ = mmToUnits(r_.page.bottomMm);
    const Band* footer = r_.band(BandKind::PageFooter);
    // The body always ends above the page footer's height, even on pages where the footer is left
    // out.
    bodyBottom_ = pageHeight_ - bottomMargin_ - (footer ? footer->height : 0);

    // Every source the bands may name is on its first row before anything prints; sub-detail
    // sources are read per master row.
    QSet<QString> perMaster;
    collectSubSources(r_.master(), perMaster);
    for (const QString& name : r_.dataSourceNames()) {
        DataSource* s = r_.dataSource(name);
        // Sources that no band level names are positioned as well.
        if (s && !perMaster.contains(name.toLower())) s->first();
    }
}

Step<> Renderer::run()
{
    begin();
    // With printIfEmpty false and no master rows, the walk ends with no pages at all.
    if (!r_.printIfEmpty && !r_.master().source.isEmpty() && sourceNamed(r_.master().source)->eof()) co_return;

    co_await startPage();
    co_await printLevel(r_.master(), true);   // ends with the last page
    // Runs only after the whole walk, when every page and section is known.
    settlePageCounts();
}

// Example: pages in sections [1,1,1,2,2], with a restart on the fourth page. A page-count mark on
// page index 0 becomes "3", and one on page index 4 becomes "2".
void Renderer::settlePageCounts()
{
    std::map<int, int> pagesInSection;
    for (int s : sectionOfPage_) ++pagesInSection[s];
    for (const auto& [p, i] : deferred_) {
        QString& text = doc_.pages[p].items[i].text;
        text.replace(kPageCountMark, QString::number(pagesInSection[sectionOfPage_[p]]));
    }
}

Step<> Renderer::startPage()
{
    doc_.pages.emplace_back();
    // The first page always opens section 1 as page 1.
    if (restartPending_ || doc_.pages.size() == 1) {
        pageNo_ = 1;
        ++section_;
        restartPending_ = false;
    } else {
        ++pageNo_;
    }
    doc_.pages.back().number = pageNo_;
    sectionOfPage_.push_back(section_);
    y_ = top_;
    bodyEmpty_ = true;
    // While this is set, the page header, title and column header neither break pages nor mark the
    // body as non-empty.
    furniture_ = true;
    // The check is on the page number, not the page index, so onFirstPage false also skips the
    // header on a page renumbered 1 by a restart.
    if (Band* b = r_.band(BandKind::PageHeader); b && (b->onFirstPage || pageNo_ > 1)) co_await printBand(*b);
    if (Band* b = r_.band(BandKind::Title); b && doc_.pages.size() == 1) co_await printBand(*b);
    if (Band* b = r_.band(BandKind::ColumnHeader)) co_await printBand(*b);
    furniture_ = false;
}

Step<> Renderer::finishPage(bool last)
{
    Band* b = r_.band(BandKind::PageFooter);
    // The last page gets no footer when onLastPage is false.
    if (!b || (last && !b->onLastPage)) co_return;
    furniture_ = true;
    // The footer sits at a fixed place above the bottom margin, wherever the body ended.
    y_ = pageHeight_ - bottomMargin_ - b->height;
    co_await printBand(*b);
    furniture_ = false;
}

// The order matters: the footer prints, then the page counts as complete, then the walk may stop,
// then the next page starts. A stopped walk thus never leaves a half-finished page.
Step<> Renderer::newPage()
{
    co_await finishPage(false);
    completePages_ = doc_.pageCount();
    co_await PageEnd{*this};
    co_await startPage();
}

Step<bool> Renderer::printBand(Band& b, const std::function<void()>& accepted)
{
    // A hidden band still runs `accepted`, so its row counts and adds to sums, and its sums still
    // reset. Hooks and children are skipped.
    if (!b.visible) {
        if (accepted) accepted();
        resetSums(b);
        co_return false;
    }
    // The current band is saved because printBand nests (children, and page bands printed by
    // newPage) and is restored further down.
    Band* const outer = band_;
    band_ = &b;
    line_ = 1;
    // print is reset before each hook, so a false from an earlier band does not carry over.
    print = true;
    if (b.beforePrint) b.beforePrint(*this);
    const bool printed = print;
    if (printed) {
        if (accepted) accepted();
        if (!furniture_) {
            if (b.newPageBefore && !bodyEmpty_) {
                // A restart on a band that forces a new page applies to that new page through
                // restartPending_.
                if (b.restartPageNumber) restartPending_ = true;
                co_await newPage();
            } else if (b.restartPageNumber && pageNo_ != 1) {
                if (bodyEmpty_) {
                    // The page has nothing of the body yet: it becomes page 1 itself.
                    pageNo_ = 1;
                    ++section_;
                    doc_.pages.back().number = 1;
                    sectionOfPage_.back() = section_;
                } else {
                    restartPending_ = true;
                }
            }
        }
        // A repeat of 0 or less still prints once. Each repetition is laid out on its own with
        // line_ = rep, so {n} runs from 1 to repeat.
        for (int rep = 1; rep <= qMax(1, b.repeat); ++rep) {
            band_ = &b;
            line_ = rep;
            Laid laid = layout(b);
            if (!furniture_) {
                // The 0.01 tolerance absorbs rounding. A page whose body is empty takes the band
                // even if it is too tall, which keeps the walk from opening new pages endlessly.
                if (y_ + laid.height > bodyBottom_ + 0.01 && !bodyEmpty_) {
                    co_await newPage();
                    // newPage printed page bands, which changed band_ and line_, so both are set
                    // again before the new layout.
                    band_ = &b;
                    line_ = rep;
                    laid = layout(b);   // page values belong to the new page
                }
                // The band is only pushed down, to bodyBottom_ minus its height, and never moved
                // up.
                if (b.alignBottom && bodyBottom_ - laid.height > y_) y_ = bodyBottom_ - laid.height;
            }
            place(laid);
            if (!furniture_) bodyEmpty_ = false;
        }
        band_ = &b;
        line_ = 1;
        if (b.afterPrint) b.afterPrint(*this);
    }
    band_ = outer;
    // Sums reset after the band's turn, before its children print, so the children already see the
    // reset sums.
    resetSums(b);
    if (printed)
        for (const auto& child : b.children()) co_await printBand(*child);
    co_return printed;
}

Renderer::Laid Renderer::layout(const Band& b)
{
    Laid laid;
    // Starts at the band's height and grows with stretched items.
    laid.height = b.height;
    laid.items.reserve(b.items().size());
    for (const Item& item : b.items()) {
        if (!item.visible) continue;
        PageItem pi;
        pi.name = item.name;
        pi.band = b.kind;
        pi.rect = item.rect;
        pi.font = item.font;
        pi.align = item.align;
        pi.wordWrap = item.wordWrap;
        pi.frame = item.frame;
        pi.lineWidth = item.lineWidth;
        switch (item.kind) {
        case ItemKind::Label:
            pi.text = withLineNumber(item.text, line_);
            break;
        case ItemKind::Field:
            // The field name may carry {n}, which becomes the line number of a repeating band.
            pi.value = printedValue(value(item.dataset, withLineNumber(item.field, line_)), item.format);
            pi.format = item.format;
            pi.text = ui::formatValue(pi.value, item.format);
            break;
        case ItemKind::Computed:
            pi.value = printedValue(item.compute ? item.compute(*this) : QVariant(), item.format);
            pi.format = item.format;
            pi.text = ui::formatValue(pi.value, item.format);
            break;
        case ItemKind::Memo:
            pi.text = expand(item);
            break;
        case ItemKind::PageNumber:
            pi.text = item.text;
            pi.text.replace(QStringLiteral("%1"), QString::number(pageNo_));
            // The mark is replaced by settlePageCounts, and place records where it went.
            pi.text.replace(QStringLiteral("%2"), QString(kPageCountMark));
            break;
        case ItemKind::PrintTime:
            pi.text = item.text;
            pi.text.replace(QStringLiteral("%1"), ui::formatValue(printTime_, item.format));
            break;
        case ItemKind::Line:
            pi.kind = PageItemKind::Line;
            break;
        case ItemKind::Box:
            pi.kind = PageItemKind::Box;
            break;
        case ItemKind::Image:
            pi.kind = PageItemKind::Image;
            // An image is decoded from a blob field through QImage::fromData; data that does not
            // decode gives a null image.
            pi.image = item.field.isEmpty() ? item.image
                                            : QImage::fromData(value(item.dataset, item.field).toByteArray());
            break;
        }
        // The text is measured at the item's own font and width, before fitText runs. Example: an
        // item at y 10 and 20 high whose text needs 45 grows to a bottom of 55, so a 30-high band
        // becomes 55 high.
        if (item.stretch && pi.kind == PageItemKind::Text && !pi.text.isEmpty()) {
            const double h = textHeight(pi.text, item.font, item.rect.width(), item.wordWrap);
            if (h > pi.rect.height()) pi.rect.setHeight(h);
            laid.height = qMax(laid.height, pi.rect.bottom());
        }
        // Wrapped items come out of fitText unchanged, so stretched text keeps its font size.
        fitText(pi);
        laid.items.push_back(std::move(pi));
    }
    return laid;
}

QString Renderer::expand(const Item& item)
{
    // {n} is substituted before placeholders are scanned, so [dataset."Field{n}"] names the field
    // of the current line.
    const QString text = withLineNumber(item.text, line_);
    const auto found = placeholders(text);
    if (found.empty()) return text;
    QString out;
    int pos = 0;
    for (const Placeholder& p : found) {
        out += QStringView(text).mid(pos, p.start - pos);
        // Data placeholders and variables use the item's format, while PrintTime uses the default
        // format. An undeclared name throws from variable().
        if (!p.dataset.isEmpty()) out += ui::formatValue(printedValue(value(p.dataset, p.field), item.format), item.format);
        else if (p.name == u"Page") out += QString::number(pageNo_);
        else if (p.name == u"PageCount") out += kPageCountMark;
        else if (p.name == u"PrintTime") out += ui::formatValue(printTime_, QString());
        else out += ui::formatValue(printedValue(variable(p.name), item.format), item.format);
        pos = p.start + p.length;
    }
    out += QStringView(text).mid(pos);
    return out;
}

void Renderer::place(Laid& laid)
{
    // The deferred index is taken before the push, so it is the item's position on the page.
    const int pageIndex = static_cast<int>(doc_.pages.size()) - 1;
    std::vector<PageItem>& items = doc_.pages.back().items;
    for (PageItem& pi : laid.items) {
        pi.rect.translate(left_, y_);
        if (pi.kind == PageItemKind::Text && pi.text.contains(kPageCountMark))
            deferred_.emplace_back(pageIndex, static_cast<int>(items.size()));
        items.push_back(std::move(pi));
    }
    y_ += laid.height;
}

Step<> Renderer::printLevel(DataLevel& level, bool root)
{
    LevelState state;
    state.level = &level;
    // The source is resolved before beforeOpen runs. first() comes after the hook, so parameters
    // set in it take effect for this level's rows.
    state.source = level.source.isEmpty() ? nullptr : sourceNamed(level.source);
    stack_.push_back(state);
    if (level.beforeOpen) level.beforeOpen(*this);
    DataSource* src = stack_.back().source;
    if (src) src->first();
    // A level without a source counts as one row.
    const bool hasRows = !src || !src->eof();
    const auto& groups = level.groups();
    const size_t nGroups = groups.size();
    // The last row is kept only where something prints after the source has moved on: group
    // footers, the level footer, or, for the root, the summary and the last page footer.
    const bool keepLastRow = src && (nGroups > 0 || level.footer() || root);
    const int fieldCount = src ? static_cast<int>(src->fields().size()) : 0;

    if (Band* h = level.header(); h && (hasRows || !h->onlyWithRows)) co_await printBand(*h);

    if (!src) {
        co_await printRow(level, root, 0);
    } else {
        size_t headersFrom = 0;
        std::vector<QVariant> keys(nGroups);
        while (!src->eof()) {
            // The keys are read before printRow, on the row about to print. Rows read after next()
            // are compared against them.
            for (size_t g = 0; g < nGroups; ++g) keys[g] = groupKey(*groups[g]);
            co_await printRow(level, root, headersFrom);
            // The snapshot is taken after sub-details have run and before next() leaves the row.
            if (keepLastRow) {
                LevelState& st = stack_.back();
                st.snapshot.clear();
                st.snapshot.reserve(fieldCount);
                for (int i = 0; i < fieldCount; ++i) st.snapshot.append(src->value(i));
            }
            src->next();
            // breakAt is the outermost group whose key changed; nGroups means no break, and end of
            // data closes every group. Example: with groups [region, city], a next row in the same
            // region but another city gives 1. The city footer prints, and the next row prints
            // only the city header.
            size_t breakAt = nGroups;
            if (src->eof()) {
                breakAt = 0;
            } else {
                for (size_t g = 0; g < nGroups; ++g) {
                    if (groupKey(*groups[g]) != keys[g]) { breakAt = g; break; }
                }
            }
            if (breakAt < nGroups) {
                stack_.back().useSnapshot = true;
                // Footers print from the innermost group outwards, each seeing the group's last
                // row through the snapshot.
                for (size_t g = nGroups; g-- > breakAt;)
                    if (Band* f = groups[g]->footer()) co_await printBand(*f);
                stack_.back().useSnapshot = false;
            }
            // The first row starts with 0, so every group header prints.
            headersFrom = breakAt;
        }
    }

    // When the level had no rows, nothing is snapshotted and lookups read the source directly.
    stack_.back().useSnapshot = keepLastRow && hasRows && src;
    if (Band* f = level.footer(); f && (hasRows || !f->onlyWithRows)) co_await printBand(*f);
    if (root) {
        if (Band* s = r_.band(BandKind::Summary); s && (masterRows_ > 0 || !s->onlyWithRows)) co_await printBand(*s);
        // This runs inside the level so that the stack still holds the master. complete_ then
        // marks this page done once the walk returns.
        co_await finishPage(true);   // the last page footer still sees the last master row
    }
    stack_.pop_back();
}

Step<> Renderer::printRow(DataLevel& level, bool root, size_t headersFrom)
{
    const auto& groups = level.groups();
    for (size_t g = headersFrom; g < groups.size(); ++g)
        if (Band* h = groups[g]->header()) co_await printBand(*h);
    // The lambda runs only when the detail is accepted, either hidden or kept by its hook. It
    // counts master rows and adds sums before the band lays out, so computed items in the detail
    // already include this row.
    const bool printed = co_await printBand(level.detail(), [&] {
        if (root) ++masterRows_;
        accumulate(level);
    });
    // A hook that hides the detail also skips its sub-details; an invisible detail band does not.
    if (printed || !level.detail().visible)
        for (const auto& sub : level.subDetails()) co_await printLevel(*sub, false);
}

// Only sums defined on this level add. Keys are matched linearly with QVariant equality, and new
// keys are appended in the order met. Example: IDR 100, USD 5, IDR 50 give [(IDR, 150), (USD, 5)].
void Renderer::accumulate(const DataLevel& level)
{
    const auto& defs = r_.sums();
    for (size_t i = 0; i < defs.size(); ++i) {
        if (defs[i].level != &level) continue;
        const QVariant v = defs[i].field.isEmpty() ? (defs[i].value ? defs[i].value(*this) : QVariant())
                                                   : value(defs[i].field);
        sums_[i] = addValues(sums_[i], v);
        // An unkeyed sum never fills its keyed list, so sumsBy gives it empty.
        if (defs[i].key.isEmpty()) continue;
        const QVariant key = value(defs[i].key);
        auto& byKey = keyedSums_[i];
        auto at = std::find_if(byKey.begin(), byKey.end(), [&](const auto& entry) { return entry.first == key; });
        if (at == byKey.end()) at = byKey.insert(byKey.end(), {key, QVariant()});
        at->second = addValues(at->second, v);
    }
}

void Renderer::resetSums(const Band& b)
{
    const auto& defs = r_.sums();
    for (size_t i = 0; i < defs.size(); ++i)
        if (defs[i].resetAfter == &b) {
            sums_[i] = QVariant();
            keyedSums_[i].clear();
        }
}

QVariant Renderer::value(const QString& dataset, const QString& field) const
{
    if (dataset.isEmpty()) {
        // Searches the innermost level first; a level without a source, or without the field, is
        // passed over.
        for (auto it = stack_.rbegin(); it != stack_.rend(); ++it) {
            if (!it->source) continue;
            const int i = it->source->fieldIndex(field);
            if (i >= 0) return it->at(i);
        }
        // Bands printed before the master rows begin (the first page header, the title) see
        // the first master row.
        if (stack_.empty() && !r_.master().source.isEmpty()) {
            DataSource* m = sourceNamed(r_.master().source);
            const int i = m->fieldIndex(field);
            if (i >= 0) return m->value(i);
        }
        // The error names the field and the report title.
        throw ReportError(QStringLiteral("Field \"%1\" tidak ada pada data laporan \"%2\".").arg(field, r_.title));
    }
    DataSource* s = sourceNamed(dataset);
    const int i = s->fieldIndex(field);
    if (i < 0)
        throw ReportError(QStringLiteral("Field \"%1\" tidak ada pada data \"%2\" laporan \"%3\".").arg(field, dataset, r_.title));
    // A named dataset that is also an open level is read through that level's state, so its
    // snapshot applies. Otherwise the source's current row is read.
    for (auto it = stack_.rbegin(); it != stack_.rend(); ++it)
        if (it->source == s) return it->at(i);
    return s->value(i);
}

QVariant Renderer::sum(const QString& name) const
{
    const auto& defs = r_.sums();
    for (size_t i = 0; i < defs.size(); ++i) {
        // A sum no row has added to yet reads as qlonglong 0.
        if (defs[i].name == name) return sums_[i].isValid() ? sums_[i] : QVariant(qlonglong(0));
    }
    throw ReportError(QStringLiteral("Jumlah \"%1\" tidak dikenal pada laporan \"%2\".").arg(name, r_.title));
}

std::vector<std::pair<QVariant, QVariant>> Renderer::sumsBy(const QString& name) const
{
    const auto& defs = r_.sums();
    for (size_t i = 0; i < defs.size(); ++i)
        if (defs[i].name == name) return keyedSums_[i];
    throw ReportError(QStringLiteral("Jumlah \"%1\" tidak dikenal pada laporan \"%2\".").arg(name, r_.title));
}

QVariant Renderer::variable(const QString& name) const
{
    if (!r_.hasVariable(name))
        throw ReportError(QStringLiteral("Variabel \"%1\" tidak dikenal pada laporan \"%2\".").arg(name, r_.title));
    // Each call starts from the declared default, so a callback's change never carries over to the
    // next lookup.
    QVariant v = r_.variableDefault(name);
    if (r_.onGetValue) r_.onGetValue(name, v);
    return v;
}

}  // namespace

// An empty function removes the hook, because printedValue skips an empty hook.
void setPrintedValueHook(PrintedValueHook hook) { printedValueHook() = std::move(hook); }

// Measured with the same room as fitText, with half a unit of height tolerance. Non-text and empty
// items always fit.
bool textFitsBox(const PageItem& item)
{
    if (item.kind != PageItemKind::Text || item.text.isEmpty()) return true;
    const double room = textRoom(item);
    const bool wrap = item.wordWrap || item.text.contains(QLatin1Char('\n'));
    return fitsBox(item.text, item.font, room, item.rect.height() + 0.5, wrap);
}

// Reads only the positive section before ';', with quoted literals removed. The result counts the
// '0's right after the point: "#,##0.00" gives 2, "#,##0.0#" gives 1, and "#,##0" has no point and
// gives -1.
int amountFormatDecimals(const QString& format)
{
    QString positive = format.section(QLatin1Char(';'), 0, 0);
    static const QRegularExpression quoted(QStringLiteral("\"[^\"]*\"|'[^']*'"));
    positive.remove(quoted);
    static const QRegularExpression number(QStringLiteral("^[^#0]*[#0,]*0\\.([0#]+)[^#0]*$"));
    const QRegularExpressionMatch m = number.match(positive);
    if (!m.hasMatch()) return -1;
    const QString decimals = m.captured(1);
    int fixed = 0;
    while (fixed < decimals.size() && decimals[fixed] == QLatin1Char('0')) ++fixed;
    return fixed;
}

// The width at the readable floor size of the widest of the bound and its negation, formatted in
// `format`.
double wholeAmountWidth(const QString& format, const Font& font)
{
    Font floor = font;
    floor.size = qMin(font.size, kMinReadablePoints);
    const db::Money bound = db::Money::fromRaw(db::Money::LimitRaw - 100);   // 99,999,999,999,999.99
    const QFontMetricsF& m = measureOf(floor).metrics;
    const double widest = qMax(m.horizontalAdvance(ui::formatMoney(bound, format)),
                               m.horizontalAdvance(ui::formatMoney(-bound, format)));
    // What the fitting leaves spare for the printer's rounding of font sizes, and a little more.
    return widest / 0.97 + 1;
}

// Keeps the renderer, and with it the suspended walk, alive as long as the layout.
struct PageLayout::Impl {
    explicit Impl(Report& r) : renderer(r) {}
    Renderer renderer;
};

PageLayout::PageLayout(Report& report) : d_(std::make_unique<Impl>(report)) {}

PageLayout::~PageLayout() = default;

// Asks for index + 1 complete pages, so the page returned no longer changes except for its page
// count. It is null past the end once the walk has finished.
const Page* PageLayout::page(int index)
{
    if (index < 0) return nullptr;
    d_->renderer.layOutUntil(index + 1);
    const Document& doc = d_->renderer.document();
    return index < doc.pageCount() ? &doc.pages[static_cast<size_t>(index)] : nullptr;
}

bool PageLayout::layOutMore()
{
    // Asks for one page beyond those complete; false once the walk has ended.
    d_->renderer.layOutUntil(d_->renderer.pagesLaidOut() + 1);
    return !d_->renderer.complete();
}

bool PageLayout::complete() const { return d_->renderer.complete(); }

int PageLayout::pagesLaidOut() const { return d_->renderer.pagesLaidOut(); }

// The maximum int is never reached, so the walk never stops at a page end.
const Document& PageLayout::document()
{
    d_->renderer.layOutUntil(std::numeric_limits<int>::max());
    return d_->renderer.document();
}

const Document& PageLayout::pagesSoFar() const { return d_->renderer.document(); }

// The page-count mark shows as "..." until every page is laid out.
QString PageLayout::shownText(const QString& text) const
{
    if (complete() || !text.contains(kPageCountMark)) return text;
    return QString(text).replace(kPageCountMark, QStringLiteral("..."));
}

// new is used because PageLayout's constructor is private to its friend Report.
std::unique_ptr<PageLayout> Report::layOut() { return std::unique_ptr<PageLayout>(new PageLayout(*this)); }

// The same walk without a stop, after which the document is moved out of the renderer.
Document Report::render()
{
    Renderer renderer(*this);
    renderer.layOutUntil(std::numeric_limits<int>::max());
    return renderer.take();
}

}  // namespace report
