/*
 * Reads an XML report layout file into a Report and rejects anything outside a fixed grammar with
 * a message that gives a line number. loadReportFile reads the whole file, and a Loader walks it
 * with one QXmlStreamReader: a <report> root, then <page>, <dataset>, <variable> and <band>
 * children in any order, with bands recursing into their items and nested child or lines bands. As
 * it reads, the Loader collects the declared dataset names and the line of each band. Text
 * placeholders are checked only after the whole file has been read, so a text may name datasets
 * and variables declared later in the file. Every fault becomes a FileFault, which loadReportFile
 * turns into a ReportError. growLineBands is a separate step that raises the repeat counts of
 * numbered bands and declares the per-line variables they need.
 */
#include "platform/report/ReportFile.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <cmath>

#include "platform/report/Placeholders.h"

namespace report {
namespace {

// Bounds of what a file may ask for: no page or item is larger than this (5 m), no font or
// line thicker, and bands nest no deeper. A file beyond them is damaged, not a layout.
constexpr double kMaxMm = 5000;
constexpr double kMaxPoints = 500;
constexpr int kMaxBandDepth = 8;

// A fault in the file at a line of it.
struct FileFault {
    // Line as reported by QXmlStreamReader::lineNumber. For placeholder faults it is the recorded
    // line of the band instead, and for an empty file it is 1.
    qint64 line;
    QString text;
};

// Used for one load() only. It holds a reference to the caller's reader, which must outlive it,
// together with state that builds up while the file is read.
class Loader {
public:
    explicit Loader(QXmlStreamReader& xml) : xml_(xml) {}
    std::unique_ptr<Report> load();

private:
    // Uses the reader's current line. Because it is [[noreturn]], flag() can end on this call
    // without a return statement.
    [[noreturn]] void fail(const QString& text) const { throw FileFault{xml_.lineNumber(), text}; }
    // A missing attribute gives an empty string, so callers treat an absent attribute and an empty
    // one alike.
    QString attr(const char* name) const { return xml_.attributes().value(QLatin1String(name)).toString(); }
    bool has(const char* name) const { return xml_.attributes().hasAttribute(QLatin1String(name)); }
    // A finite number from 0 to `max`.
    double number(const char* name, double fallback, bool required = false, double max = kMaxMm) const;
    bool flag(const char* name, bool fallback) const;
    void checkAttributes(std::initializer_list<const char*> allowed) const;
    void readPage(Report& r);
    void readBand(Report& r, Band* parent, int depth);
    void readItem(Band& band);
    void readText(Band& band);
    void checkTexts(const Report& r, const Band& band) const;
    void skipRest();

    QXmlStreamReader& xml_;
    // Filled only at the <dataset> branch of load(), after empty names are rejected, so it never
    // holds an empty name.
    QStringList datasets_;
    // Set by the first top-level detail band, so that a second one is rejected.
    bool haveDetail_ = false;
    // The band and the reader line at its start tag. checkTexts runs after the whole file is read,
    // so it looks up band lines here.
    std::vector<std::pair<const Band*, qint64>> bandLines_;
};

// An absent attribute returns the fallback, or fails if it is required. The value is trimmed
// before parsing. For example, " 7 " gives 7, "-1" fails the range test, "1e9" fails against
// kMaxMm, and "nan" fails the finiteness test.
double Loader::number(const char* name, double fallback, bool required, double max) const
{
    if (!has(name)) {
        if (required) fail(QStringLiteral("atribut \"%1\" pada <%2> harus diisi").arg(QLatin1String(name), xml_.name()));
        return fallback;
    }
    bool ok = false;
    const double v = attr(name).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        fail(QStringLiteral("nilai \"%1\" pada atribut \"%2\" bukan angka yang sah").arg(attr(name), QLatin1String(name)));
    if (v < 0 || v > max)
        fail(QStringLiteral("nilai \"%1\" pada atribut \"%2\" di luar batas 0 sampai %3")
                 .arg(attr(name), QLatin1String(name), QString::number(max)));
    return v;
}

// Matching ignores case and surrounding spaces, so "Yes" gives true. An attribute that is present
// but empty fails instead of taking the fallback.
bool Loader::flag(const char* name, bool fallback) const
{
    if (!has(name)) return fallback;
    const QString v = attr(name).trimmed().toLower();
    if (v == u"true" || v == u"1" || v == u"yes") return true;
    if (v == u"false" || v == u"0" || v == u"no") return false;
    fail(QStringLiteral("nilai \"%1\" pada atribut \"%2\" harus true atau false").arg(attr(name), QLatin1String(name)));
}

// Any attribute missing from the list fails. A misspelled name is therefore reported instead of
// being silently ignored while the value falls back to its default.
void Loader::checkAttributes(std::initializer_list<const char*> allowed) const
{
    for (const QXmlStreamAttribute& a : xml_.attributes()) {
        bool known = false;
        for (const char* n : allowed) known = known || a.name() == QLatin1String(n);
        if (!known) fail(QStringLiteral("atribut \"%1\" tidak dikenal pada <%2>").arg(a.name(), xml_.name()));
    }
}

// Precondition: the reader is on a start element whose attributes have already been read. Only
// whitespace, comments and similar non-element tokens may appear before the matching end tag, and
// reading that end tag leaves the reader after the element.
void Loader::skipRest()
{
    while (xml_.readNext() != QXmlStreamReader::EndElement) {
        // On a reader error readNext never returns EndElement, so without this check the loop
        // would never end. The error is thrown later by load() once readNextStartElement returns
        // false.
        if (xml_.hasError()) return;
        if (xml_.isStartElement()) fail(QStringLiteral("elemen <%1> tidak boleh berada di sini").arg(xml_.name()));
        if (xml_.isCharacters() && !xml_.isWhitespace()) fail(QStringLiteral("teks di luar elemen tidak diharapkan"));
    }
}

void Loader::readPage(Report& r)
{
    checkAttributes({"paper", "width", "height", "orientation", "left", "top", "right", "bottom", "printer", "copies"});
    PageSetup& p = r.page;
    const QString paper = attr("paper").toLower();
    // A missing or empty paper attribute means the printer's default paper.
    if (paper.isEmpty() || paper == u"default") p.paper = Paper::PrinterDefault;
    else if (paper == u"a4") p.paper = Paper::A4;
    else if (paper == u"letter") p.paper = Paper::Letter;
    else if (paper == u"a5") p.paper = Paper::A5;
    else if (paper == u"custom") {
        p.paper = Paper::Custom;
        // Both sizes are required for custom paper. The number() bounds allow 0 to 5000 mm, and
        // the next line raises the minimum to 10 mm.
        p.customMm = QSizeF(number("width", 0, true), number("height", 0, true));
        if (p.customMm.width() < 10 || p.customMm.height() < 10) fail(QStringLiteral("ukuran kertas terlalu kecil"));
    } else {
        fail(QStringLiteral("jenis kertas \"%1\" tidak dikenal").arg(attr("paper")));
    }
    const QString orientation = attr("orientation").toLower();
    // Only "landscape" changes p.landscape. "portrait" or an empty value leaves whatever value
    // PageSetup already holds.
    if (orientation == u"landscape") p.landscape = true;
    else if (!orientation.isEmpty() && orientation != u"portrait")
        fail(QStringLiteral("orientasi \"%1\" tidak dikenal").arg(attr("orientation")));
    // Each margin falls back to the value PageSetup already holds.
    p.leftMm = number("left", p.leftMm);
    p.topMm = number("top", p.topMm);
    p.rightMm = number("right", p.rightMm);
    p.bottomMm = number("bottom", p.bottomMm);
    p.printerName = attr("printer");
    // number() allows fractions, and the cast truncates them. For example, "1.9" gives 1 copy,
    // while "0" or "0.5" gives 0, which the next line rejects.
    p.copies = static_cast<int>(number("copies", 1, false, 99));
    if (p.copies < 1 || p.copies > 99) fail(QStringLiteral("jumlah cetak harus 1 sampai 99"));
    skipRest();
}

void Loader::readText(Band& band)
{
    checkAttributes({"name", "left", "top", "width", "height", "font", "size", "bold", "italic", "underline", "align",
                     "valign", "format", "wrap", "stretch", "frame", "frameWidth"});
    // A text becomes a Memo item. Its rectangle is required and is converted from mm to layout
    // units.
    Item it;
    it.kind = ItemKind::Memo;
    it.name = attr("name");
    it.rect = QRectF(mmToUnits(number("left", 0, true)), mmToUnits(number("top", 0, true)),
                     mmToUnits(number("width", 0, true)), mmToUnits(number("height", 0, true)));
    if (has("font")) it.font.family = attr("font");
    // number() allows 0, so the next line is needed to reject a zero size.
    it.font.size = number("size", it.font.size, false, kMaxPoints);
    if (it.font.size <= 0) fail(QStringLiteral("ukuran huruf harus lebih dari 0"));
    it.font.bold = flag("bold", false);
    it.font.italic = flag("italic", false);
    it.font.underline = flag("underline", false);
    // Both alignments default to left and top when their attributes are absent.
    int h = Qt::AlignLeft, v = Qt::AlignTop;
    const QString align = attr("align").toLower();
    if (align == u"right") h = Qt::AlignRight;
    else if (align == u"center") h = Qt::AlignHCenter;
    else if (!align.isEmpty() && align != u"left") fail(QStringLiteral("perataan \"%1\" tidak dikenal").arg(attr("align")));
    const QString valign = attr("valign").toLower();
    if (valign == u"bottom") v = Qt::AlignBottom;
    else if (valign == u"center") v = Qt::AlignVCenter;
    else if (!valign.isEmpty() && valign != u"top") fail(QStringLiteral("perataan \"%1\" tidak dikenal").arg(attr("valign")));
    it.align = h | v;
    it.format = attr("format");
    it.wordWrap = flag("wrap", false);
    it.stretch = flag("stretch", false);
    // A band that stretches with its text must also wrap it, so stretch forces word wrap on.
    if (it.stretch) it.wordWrap = true;
    const QString frame = attr("frame").toLower();
    // The value is a comma-separated list, and the sides it names add up. "left, bottom" sets two
    // sides, "all" replaces the whole frame, and "none" adds nothing.
    for (const QString& side : frame.split(u',', Qt::SkipEmptyParts)) {
        const QString s = side.trimmed();
        if (s == u"all") it.frame = Frame::all();
        else if (s == u"left") it.frame.left = true;
        else if (s == u"top") it.frame.top = true;
        else if (s == u"right") it.frame.right = true;
        else if (s == u"bottom") it.frame.bottom = true;
        else if (s != u"none") fail(QStringLiteral("sisi bingkai \"%1\" tidak dikenal").arg(s));
    }
    // Given in points with a 0.75 default, then converted to layout units.
    it.frame.width = number("frameWidth", 0.75, false, kMaxPoints) * kUnitsPerPoint;
    // Reads the element through its end tag, which is why readItem returns before skipRest for
    // texts. Any child element inside <text> raises a reader error here.
    it.text = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    if (xml_.hasError())
        fail(xml_.error() == QXmlStreamReader::UnexpectedElementError ? QStringLiteral("<text> hanya boleh berisi teks")
                                                                       : QStringLiteral("XML tidak sah: ") + xml_.errorString());
    band.add(std::move(it));
}

void Loader::readItem(Band& band)
{
    const QString name = xml_.name().toString();
    // A lambda, so the four required attributes are read only for the rect and image items that
    // call it.
    const auto rect = [this] {
        return QRectF(mmToUnits(number("left", 0, true)), mmToUnits(number("top", 0, true)),
                      mmToUnits(number("width", 0, true)), mmToUnits(number("height", 0, true)));
    };
    if (name == u"text") {
        readText(band);
        return;
    }
    if (name == u"line") {
        checkAttributes({"name", "x1", "y1", "x2", "y2", "thickness"});
        band.line(QPointF(mmToUnits(number("x1", 0, true)), mmToUnits(number("y1", 0, true))),
                  QPointF(mmToUnits(number("x2", 0, true)), mmToUnits(number("y2", 0, true))),
                  number("thickness", 0.75, false, kMaxPoints) * kUnitsPerPoint, attr("name"));
    } else if (name == u"rect") {
        checkAttributes({"name", "left", "top", "width", "height", "thickness"});
        band.box(rect(), number("thickness", 0.75, false, kMaxPoints) * kUnitsPerPoint, attr("name"));
    } else if (name == u"image") {
        checkAttributes({"name", "left", "top", "width", "height", "dataset", "field"});
        const QString ds = attr("dataset");
        // datasets_ never holds an empty name, so a missing dataset attribute always fails. The
        // dataset must also be declared earlier in the file than this image.
        if (!datasets_.contains(ds)) fail(QStringLiteral("data \"%1\" tidak dideklarasikan").arg(ds));
        if (attr("field").isEmpty()) fail(QStringLiteral("atribut \"field\" pada <image> harus diisi"));
        band.imageField(ds, attr("field"), rect(), attr("name"));
    } else {
        fail(QStringLiteral("elemen <%1> tidak dikenal di dalam band").arg(name));
    }
    // Lines, rectangles and images must be empty elements.
    skipRest();
}

void Loader::readBand(Report& r, Band* parent, int depth)
{
    // Top-level bands have depth 0. Up to kMaxBandDepth nested levels are allowed, so a band at
    // depth 9 fails.
    const bool nested = depth > 0;
    if (depth > kMaxBandDepth) fail(QStringLiteral("band bersarang lebih dari %1 tingkat").arg(kMaxBandDepth));
    checkAttributes({"type", "name", "height", "dataset", "newPage", "restartPageNumber", "onFirstPage", "onLastPage",
                     "onlyWithRows", "count", "alignBottom"});
    const QString type = attr("type");
    const double height = mmToUnits(number("height", 0, true));
    Band* band = nullptr;
    if (nested) {
        if (type != u"child" && type != u"lines")
            fail(QStringLiteral("di dalam band hanya boleh band \"child\" atau \"lines\", bukan \"%1\"").arg(type));
        band = &parent->addChild(height);
        if (type == u"lines") {
            // The count is required. number() allows 0, and the cast truncates fractions, so the
            // next line rejects 0 and values such as "0.5".
            band->repeat = static_cast<int>(number("count", 1, true, 200));
            if (band->repeat < 1 || band->repeat > 200) fail(QStringLiteral("jumlah baris harus 1 sampai 200"));
        }
    } else if (type == u"detail") {
        if (haveDetail_) fail(QStringLiteral("laporan hanya boleh punya satu band \"detail\""));
        haveDetail_ = true;
        const QString ds = attr("dataset");
        // The dataset is optional. If it is given, it must be declared before this band, and the
        // master source is set even when it is empty.
        if (!ds.isEmpty() && !datasets_.contains(ds)) fail(QStringLiteral("data \"%1\" tidak dideklarasikan").arg(ds));
        r.master().source = ds;
        band = &r.master().detail();
        band->height = height;
    } else {
        static const std::pair<const char16_t*, BandKind> kinds[] = {
            {u"title", BandKind::Title}, {u"pageHeader", BandKind::PageHeader},
            {u"columnHeader", BandKind::ColumnHeader}, {u"summary", BandKind::Summary},
            {u"pageFooter", BandKind::PageFooter}};
        for (const auto& [n, k] : kinds) {
            if (type == QStringView(n)) {
                // Each of these band kinds may appear at most once in a report.
                if (r.band(k)) fail(QStringLiteral("band \"%1\" ada lebih dari satu").arg(type));
                band = &r.setBand(k, height);
            }
        }
        if (!band) fail(QStringLiteral("jenis band \"%1\" tidak dikenal").arg(type));
    }
    band->name = attr("name");
    band->newPageBefore = flag("newPage", false);
    band->restartPageNumber = flag("restartPageNumber", false);
    // Both default to true, so a band prints on the first and last pages unless the file says
    // otherwise.
    band->onFirstPage = flag("onFirstPage", true);
    band->onLastPage = flag("onLastPage", true);
    band->onlyWithRows = flag("onlyWithRows", false);
    band->alignBottom = flag("alignBottom", false);
    // Recorded after the attributes are read, while the reader is still on this band's start tag.
    bandLines_.emplace_back(band, xml_.lineNumber());

    // Items first, then the nested bands that follow this one.
    bool nestedSeen = false;
    // Returns false at this band's end tag or on a reader error. Once one nested band has been
    // seen, any item that follows it fails.
    while (xml_.readNextStartElement()) {
        if (xml_.name() == u"band") {
            nestedSeen = true;
            readBand(r, band, depth + 1);
        } else if (nestedSeen) {
            fail(QStringLiteral("isi band harus berada sebelum band bersarang"));
        } else {
            readItem(*band);
        }
    }
}

// Walks the band and its children. Each placeholder, taken with the line number set to 1, must
// name a declared dataset, a page value or a declared variable.
void Loader::checkTexts(const Report& r, const Band& band) const
{
    // Stays 0 if the band has no recorded start tag. If a band appears more than once in the list,
    // the last match wins.
    qint64 line = 0;
    for (const auto& [b, l] : bandLines_)
        if (b == &band) line = l;
    for (const Item& it : band.items()) {
        if (it.kind != ItemKind::Memo) continue;
        for (const Placeholder& p : placeholders(withLineNumber(it.text, 1))) {
            if (!p.dataset.isEmpty()) {
                if (!datasets_.contains(p.dataset))
                    throw FileFault{line, QStringLiteral("data \"%1\" pada teks \"%2\" tidak dideklarasikan").arg(p.dataset, it.text)};
            } else if (!isPageValueName(p.name) && !r.hasVariable(p.name)) {
                throw FileFault{line, QStringLiteral("variabel [%1] pada teks \"%2\" tidak dideklarasikan").arg(p.name, it.text)};
            }
        }
    }
    for (const auto& child : band.children()) checkTexts(r, *child);
}

std::unique_ptr<Report> Loader::load()
{
    // Fails on an empty or malformed document before any root element is found.
    if (!xml_.readNextStartElement())
        fail(QStringLiteral("XML tidak sah: ") + xml_.errorString());
    if (xml_.name() != u"report") fail(QStringLiteral("elemen utama harus <report>, bukan <%1>").arg(xml_.name()));
    // The version attribute is accepted but never read.
    checkAttributes({"title", "version"});
    auto r = std::make_unique<Report>();
    r->title = attr("title");
    bool seenPage = false;
    while (xml_.readNextStartElement()) {
        const auto name = xml_.name();
        if (name == u"page") {
            if (seenPage) fail(QStringLiteral("<page> ada lebih dari satu"));
            seenPage = true;
            readPage(*r);
        } else if (name == u"dataset") {
            checkAttributes({"name"});
            const QString ds = attr("name").trimmed();
            if (ds.isEmpty()) fail(QStringLiteral("nama data harus diisi"));
            // A name that appears twice is simply appended again, which has no effect on the
            // contains() checks.
            datasets_ << ds;
            skipRest();
        } else if (name == u"variable") {
            checkAttributes({"name", "default"});
            const QString v = attr("name").trimmed();
            if (v.isEmpty()) fail(QStringLiteral("nama variabel harus diisi"));
            r->declareVariable(v, attr("default"));
            skipRest();
        } else if (name == u"band") {
            readBand(*r, nullptr, 0);
        } else {
            fail(QStringLiteral("elemen <%1> tidak dikenal").arg(name));
        }
    }
    // Covers errors that ended the loop early, such as a premature end of the document or bad XML
    // between elements.
    if (xml_.hasError()) throw FileFault{xml_.lineNumber(), QStringLiteral("XML tidak sah: ") + xml_.errorString()};
    // Texts are checked in a fixed order: the top-level bands first, then the detail band.
    for (BandKind k : {BandKind::Title, BandKind::PageHeader, BandKind::ColumnHeader, BandKind::Summary,
                       BandKind::PageFooter})
        if (const Band* b = r->band(k)) checkTexts(*r, *b);
    checkTexts(*r, r->master().detail());
    return r;
}

// Only a band with a Memo containing "{n}" is affected, and only when lines exceeds band.repeat.
// Otherwise the band is left unchanged, and it never shrinks. Children are visited either way.
void growBand(Report& r, Band& band, int lines)
{
    bool numbered = false;
    for (const Item& it : band.items()) numbered = numbered || (it.kind == ItemKind::Memo && it.text.contains(u"{n}"));
    if (numbered && lines > band.repeat) {
        for (const Item& it : band.items()) {
            if (it.kind != ItemKind::Memo) continue;
            const std::vector<Placeholder> first = placeholders(withLineNumber(it.text, 1));
            for (int k = band.repeat + 1; k <= lines; ++k) {
                const std::vector<Placeholder> later = placeholders(withLineNumber(it.text, k));
                for (size_t i = 0; i < later.size() && i < first.size(); ++i) {
                    const QString& name = later[i].name;
                    if (!later[i].dataset.isEmpty() || isPageValueName(name) || r.hasVariable(name)) continue;
                    r.declareVariable(name, r.variableDefault(first[i].name));
                }
            }
        }
        band.repeat = lines;
    }
    for (const auto& child : band.children()) growBand(r, *child, lines);
}

}  // namespace

// Expects a Report that has already been loaded. It grows every top-level band that is present,
// then the detail band.
void growLineBands(Report& report, int lines)
{
    for (BandKind k :
         {BandKind::Title, BandKind::PageHeader, BandKind::ColumnHeader, BandKind::Summary, BandKind::PageFooter})
        if (Band* b = report.band(k)) growBand(report, *b, lines);
    growBand(report, report.master().detail(), lines);
}

std::unique_ptr<Report> loadReportFile(const QString& path)
{
    QFile file(path);
    const QString shown = QFileInfo(path).absoluteFilePath();
    // Existence is checked separately from opening so that a missing file gets its own message.
    // Both messages show the absolute path.
    if (!QFileInfo::exists(path))
        throw ReportError(QStringLiteral("File laporan tidak ditemukan:\n%1").arg(shown));
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("File laporan tidak dapat dibuka:\n%1\n%2").arg(shown, file.errorString()));
    const QByteArray content = file.readAll();
    QXmlStreamReader xml(content);
    try {
        if (content.trimmed().isEmpty()) throw FileFault{1, QStringLiteral("file kosong")};
        Loader loader(xml);
        return loader.load();
    } catch (const FileFault& f) {
        throw ReportError(QStringLiteral("File laporan rusak:\n%1\nBaris %2: %3").arg(shown).arg(f.line).arg(f.text));
    }
}

}  // namespace report
