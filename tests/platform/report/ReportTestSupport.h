#pragma once
// Helpers of the report tests: money values, a fixed locale, and reading texts back from
// rendered pages.

#include <QLocale>
#include <QStringList>
#include <QVariant>

#include "platform/db/Database.h"
#include "platform/report/PageModel.h"

namespace report_test {

inline QVariant money(int64_t tenThousandths) { return QVariant::fromValue(db::Money::fromRaw(tenThousandths)); }
inline QVariant units(int64_t whole) { return QVariant::fromValue(db::Money::fromUnits(whole)); }

// Sets the program's locale for one test and puts the old one back.
class LocaleGuard {
public:
    explicit LocaleGuard(const QLocale& locale) : old_(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleGuard() { QLocale::setDefault(old_); }

private:
    QLocale old_;
};

inline QLocale english() { return QLocale(QLocale::English, QLocale::UnitedStates); }
inline QLocale indonesian() { return QLocale(QLocale::Indonesian, QLocale::Indonesia); }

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
