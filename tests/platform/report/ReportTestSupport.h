#pragma once
// Helpers of the report tests: money values, fixed separators, and reading texts back from
// rendered pages.

#include <QStringList>
#include <QVariant>

#include "platform/db/Database.h"
#include "platform/report/PageModel.h"
#include "platform/ui/Formats.h"

namespace report_test {

inline QVariant money(int64_t tenThousandths) { return QVariant::fromValue(db::Money::fromRaw(tenThousandths)); }
inline QVariant units(int64_t whole) { return QVariant::fromValue(db::Money::fromUnits(whole)); }

// Sets the number separators for one test and puts the old ones back.
class SeparatorsGuard {
public:
    explicit SeparatorsGuard(ui::NumberSeparators s) : old_(ui::numberSeparators()) { ui::setNumberSeparators(s); }
    ~SeparatorsGuard() { ui::setNumberSeparators(old_); }

private:
    ui::NumberSeparators old_;
};

inline ui::NumberSeparators english() { return {QLatin1Char(','), QLatin1Char('.')}; }
inline ui::NumberSeparators indonesian() { return {QLatin1Char('.'), QLatin1Char(',')}; }

// Texts of the named items over the whole document, page by page, top to bottom.
inline QStringList textsInOrder(const report::Document& doc, const QStringList& names)
{
    QStringList out;
    for (const report::Page& p : doc.pages) {
        std::vector<const report::PageItem*> items;
        for (const report::PageItem& it : p.items)
            if (it.kind == report::PageItemKind::Text && names.contains(it.name)) items.push_back(&it);
        std::stable_sort(items.begin(), items.end(), [](auto* a, auto* b) { return a->rect.top() < b->rect.top(); });
        for (auto* it : items) out << it->text;
    }
    return out;
}

inline QStringList textsOf(const report::Document& doc, const QString& name)
{
    return textsInOrder(doc, {name});
}

}  // namespace report_test
