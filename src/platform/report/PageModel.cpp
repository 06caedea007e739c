/*
 * Reads rendered pages back as text for callers such as tests. Page::texts and allTexts collect
 * text items only, sorted by textsInReadingOrder into rows top to bottom and left to right within
 * a row. Document::texts joins each page's texts in page order, so a name repeated on every page
 * yields one entry per page.
 */
#include "platform/report/PageModel.h"

#include <algorithm>

namespace report {

ReportError::ReportError(const QString& message) : std::runtime_error(message.toStdString()) {}

namespace {

std::vector<const PageItem*> textsInReadingOrder(const Page& page)
{
    std::vector<const PageItem*> out;
    for (const PageItem& it : page.items)
        if (it.kind == PageItemKind::Text) out.push_back(&it);
    std::stable_sort(out.begin(), out.end(), [](const PageItem* a, const PageItem* b) {
        // Tops within half a unit count as one row: at 10.0 and 10.4 the left edges decide, while
        // at 10.0 and 10.6 the higher item comes first.
        if (qAbs(a->rect.top() - b->rect.top()) > 0.5) return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    return out;
}

}  // namespace

QStringList Page::texts(const QString& itemName) const
{
    QStringList out;
    for (const PageItem* it : textsInReadingOrder(*this))
        if (it->name == itemName) out << it->text;
    return out;
}

QStringList Document::texts(const QString& itemName) const
{
    QStringList out;
    for (const Page& p : pages) out += p.texts(itemName);
    return out;
}

QStringList Page::allTexts() const
{
    QStringList out;
    for (const PageItem* it : textsInReadingOrder(*this)) out << it->text;
    return out;
}

bool Page::hasText(const QString& text) const
{
    // Matches a whole text exactly, not a part of one; order does not matter here, so no sort.
    return std::any_of(items.begin(), items.end(),
                       [&](const PageItem& it) { return it.kind == PageItemKind::Text && it.text == text; });
}

}  // namespace report
