/*
 * Holds the definition a report is built from: page setup, bands of items, data levels with groups
 * and sub-details, named data sources, sums and variables. Bands, groups and levels are held by
 * unique_ptr inside their parents. Builder methods return a reference to the newly made object, so
 * callers fill it in place. Items, sources and variables are found by a linear search in insertion
 * order.
 */
#include "platform/report/Report.h"

#include <QPageSize>

#include "platform/services/PrinterService.h"

namespace report {

QSizeF PageSetup::sizeMm() const
{
    QSizeF s;
    switch (paper) {
    // Standard sizes come from QPageSize in millimetres, in portrait.
    case Paper::A4: s = QPageSize(QPageSize::A4).size(QPageSize::Millimeter); break;
    case Paper::Letter: s = QPageSize(QPageSize::Letter).size(QPageSize::Millimeter); break;
    case Paper::A5: s = QPageSize(QPageSize::A5).size(QPageSize::Millimeter); break;
    case Paper::Custom: s = customMm; break;
    case Paper::PrinterDefault:
        // PrinterDefault asks the installed PrinterService on each call, so the size follows
        // whichever service is installed at that moment.
        s = services::PrinterService::instance().defaultPageSize().size(QPageSize::Millimeter);
        break;
    }
    // A custom size is used as given; the others swap for landscape, so A4's 210×297 becomes
    // 297×210.
    if (paper != Paper::Custom && landscape) s.transpose();
    return s;
}

Item& Item::alignRight()
{
    // Only the horizontal bits are replaced: AlignLeft|AlignVCenter becomes
    // AlignRight|AlignVCenter.
    align = (align & ~Qt::AlignHorizontal_Mask) | Qt::AlignRight;
    return *this;
}

Item& Item::alignCenter()
{
    align = (align & ~Qt::AlignHorizontal_Mask) | Qt::AlignHCenter;
    return *this;
}

Item& Band::add(Item item)
{
    items_.push_back(std::move(item));
    // The returned reference is to the stored item, so callers can chain setters on it.
    return items_.back();
}

Item& Band::make(ItemKind kind, const QRectF& rect, const QString& name)
{
    Item it;
    it.kind = kind;
    it.rect = rect;
    it.name = name;
    return add(std::move(it));
}

Item& Band::label(const QString& text, const QRectF& rect, const QString& name)
{
    Item& it = make(ItemKind::Label, rect, name);
    it.text = text;
    return it;
}

Item& Band::field(const QString& field, const QRectF& rect, const QString& format, const QString& name)
{
    // A plain field is fieldOf with an empty dataset.
    return fieldOf(QString(), field, rect, format, name);
}

Item& Band::fieldOf(const QString& dataset, const QString& field, const QRectF& rect, const QString& format,
                    const QString& name)
{
    // The name defaults to the field, so item(field) finds this item unless another name was
    // given.
    Item& it = make(ItemKind::Field, rect, name.isEmpty() ? field : name);
    it.dataset = dataset;
    it.field = field;
    it.format = format;
    return it;
}

Item& Band::computed(const QString& name, ValueFn fn, const QRectF& rect, const QString& format)
{
    Item& it = make(ItemKind::Computed, rect, name);
    it.compute = std::move(fn);
    it.format = format;
    return it;
}

Item& Band::memo(const QString& text, const QRectF& rect, const QString& name)
{
    Item& it = make(ItemKind::Memo, rect, name);
    it.text = text;
    return it;
}

Item& Band::pageNumber(const QString& pattern, const QRectF& rect, const QString& name)
{
    Item& it = make(ItemKind::PageNumber, rect, name);
    it.text = pattern;
    return it;
}

Item& Band::printTime(const QString& pattern, const QRectF& rect, const QString& format, const QString& name)
{
    Item& it = make(ItemKind::PrintTime, rect, name);
    it.text = pattern;
    it.format = format;
    return it;
}

Item& Band::line(const QPointF& from, const QPointF& to, double width, const QString& name)
{
    // QRectF(from, to) is not normalized, so its topLeft() and bottomRight() give back from and to
    // exactly, even when to lies left of or above from.
    Item& it = make(ItemKind::Line, QRectF(from, to), name);
    it.lineWidth = width;
    return it;
}

Item& Band::box(const QRectF& rect, double width, const QString& name)
{
    Item& it = make(ItemKind::Box, rect, name);
    it.lineWidth = width;
    return it;
}

Item& Band::image(const QRectF& rect, const QImage& image, const QString& name)
{
    Item& it = make(ItemKind::Image, rect, name);
    it.image = image;
    return it;
}

Item& Band::imageField(const QString& dataset, const QString& field, const QRectF& rect, const QString& name)
{
    // An image field takes the same name default; its image is left null here.
    Item& it = make(ItemKind::Image, rect, name.isEmpty() ? field : name);
    it.dataset = dataset;
    it.field = field;
    return it;
}

Band& Band::addChild(double height)
{
    children_.push_back(std::make_unique<Band>(BandKind::Child, height));
    return *children_.back();
}

Item* Band::item(const QString& name)
{
    // The first item with the name wins; nullptr when none matches.
    for (Item& it : items_)
        if (it.name == name) return &it;
    return nullptr;
}

Band& Group::setHeader(double height)
{
    // Calling again replaces the header and destroys the previous band, so references to that band
    // become invalid; the same holds for the other set methods.
    header_ = std::make_unique<Band>(BandKind::GroupHeader, height);
    return *header_;
}

Band& Group::setFooter(double height)
{
    footer_ = std::make_unique<Band>(BandKind::GroupFooter, height);
    return *footer_;
}

DataLevel::DataLevel(QString source, BandKind detailKind)
    : source(std::move(source)), detail_(std::make_unique<Band>(detailKind, 0))
{
}

Band& DataLevel::setHeader(double height)
{
    header_ = std::make_unique<Band>(BandKind::DetailHeader, height);
    return *header_;
}

Band& DataLevel::setFooter(double height)
{
    footer_ = std::make_unique<Band>(BandKind::DetailFooter, height);
    return *footer_;
}

Group& DataLevel::addGroup(const QString& field)
{
    groups_.push_back(std::make_unique<Group>());
    groups_.back()->field = field;
    return *groups_.back();
}

Group& DataLevel::addGroup(ValueFn key)
{
    groups_.push_back(std::make_unique<Group>());
    groups_.back()->key = std::move(key);
    return *groups_.back();
}

DataLevel& DataLevel::addSubDetail(const QString& source)
{
    subDetails_.push_back(std::make_unique<DataLevel>(source, BandKind::SubDetail));
    return *subDetails_.back();
}

// The master level has an empty source name and a Detail band; sub-details get SubDetail bands
// instead.
Report::Report() : master_(std::make_unique<DataLevel>(QString(), BandKind::Detail)) {}

Report::~Report() = default;

Band& Report::setBand(BandKind kind, double height)
{
    auto& slot = bands_[kind];
    // Setting a kind again destroys the earlier band of that kind.
    slot = std::make_unique<Band>(kind, height);
    return *slot;
}

Band* Report::band(BandKind kind) const
{
    auto it = bands_.find(kind);
    return it == bands_.end() ? nullptr : it->second.get();
}

void Report::setDataSource(const QString& name, DataSource* source)
{
    for (auto& s : sources_) {
        // Names match without regard to case; a replacement keeps the first spelling and stores
        // the new pointer, which the report does not own.
        if (s.first.compare(name, Qt::CaseInsensitive) == 0) { s.second = source; return; }
    }
    sources_.emplace_back(name, source);
}

void Report::addDataSource(const QString& name, std::unique_ptr<DataSource> source)
{
    setDataSource(name, source.get());
    // The pointer is registered before ownership moves into owned_, which keeps the source alive
    // for the report's life even if a later setDataSource replaces the name's pointer.
    owned_.push_back(std::move(source));
}

DataSource* Report::dataSource(const QString& name) const
{
    for (const auto& s : sources_)
        if (s.first.compare(name, Qt::CaseInsensitive) == 0) return s.second;
    return nullptr;
}

QStringList Report::dataSourceNames() const
{
    QStringList out;
    for (const auto& s : sources_) out << s.first;
    return out;
}

void Report::addSum(const QString& name, const QString& field, DataLevel& level, Band* resetAfter)
{
    // Summing by field leaves the value function empty; the key stays empty for a plain sum.
    sums_.push_back(Sum{name, field, {}, &level, resetAfter, {}});
}

void Report::addSum(const QString& name, ValueFn value, DataLevel& level, Band* resetAfter)
{
    sums_.push_back(Sum{name, {}, std::move(value), &level, resetAfter, {}});
}

void Report::addSumBy(const QString& name, const QString& key, const QString& field, DataLevel& level)
{
    // A keyed sum has no reset band.
    sums_.push_back(Sum{name, field, {}, &level, nullptr, key});
}

void Report::addSumBy(const QString& name, const QString& key, ValueFn value, DataLevel& level)
{
    sums_.push_back(Sum{name, {}, std::move(value), &level, nullptr, key});
}

void Report::declareVariable(const QString& name, const QVariant& defaultValue)
{
    for (auto& v : variables_) {
        // Variable names match with case, unlike data-source names; declaring a name again
        // overwrites its default.
        if (v.first == name) { v.second = defaultValue; return; }
    }
    variables_.emplace_back(name, defaultValue);
}

bool Report::hasVariable(const QString& name) const
{
    for (const auto& v : variables_)
        if (v.first == name) return true;
    return false;
}

QVariant Report::variableDefault(const QString& name) const
{
    for (const auto& v : variables_)
        if (v.first == name) return v.second;
    // An unknown name gives an invalid QVariant; hasVariable tells that apart from a declared
    // default.
    return {};
}

}  // namespace report
