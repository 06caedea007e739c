#pragma once
// Helpers of the report tests: money values, fixed separators, and reading texts back from
// rendered pages.

#include <gtest/gtest.h>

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

// Every item of both documents, compared field by field.
inline void expectSameDocument(const report::Document& a, const report::Document& b)
{
    EXPECT_EQ(a.title, b.title);
    EXPECT_EQ(a.pageSize, b.pageSize);
    ASSERT_EQ(a.pageCount(), b.pageCount());
    for (int p = 0; p < a.pageCount(); ++p) {
        SCOPED_TRACE(p + 1);
        const report::Page& pa = a.pages[p];
        const report::Page& pb = b.pages[p];
        EXPECT_EQ(pa.number, pb.number);
        ASSERT_EQ(pa.items.size(), pb.items.size());
        for (size_t i = 0; i < pa.items.size(); ++i) {
            const report::PageItem& x = pa.items[i];
            const report::PageItem& y = pb.items[i];
            EXPECT_TRUE(x.kind == y.kind && x.name == y.name && x.band == y.band && x.rect == y.rect &&
                        x.text == y.text && x.value == y.value && x.format == y.format && x.font == y.font &&
                        x.align == y.align)
                << x.name.toStdString() << " " << x.text.toStdString() << " / " << y.text.toStdString();
        }
    }
}

}  // namespace report_test
