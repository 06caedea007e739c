/*
 * Finds the bracketed placeholders of report texts by scanning left to right for each '[' and the
 * next ']'. The inside is split at its first dot into dataset and field, or kept whole as a name.
 * The file also tests page-value names and fills line numbers into "{n}".
 */
#include "platform/report/Placeholders.h"

namespace report {

std::vector<Placeholder> placeholders(const QString& text)
{
    std::vector<Placeholder> out;
    int from = 0;
    while (true) {
        const int open = text.indexOf(u'[', from);
        if (open < 0) break;
        const int close = text.indexOf(u']', open + 1);
        // A '[' with no later ']' ends the scan, so the rest of the text yields no placeholders.
        if (close < 0) break;
        Placeholder p;
        p.start = open;
        p.length = close - open + 1;
        const QString inner = text.mid(open + 1, close - open - 1).trimmed();
        const int dot = inner.indexOf(u'.');
        // A dot at position 0 counts as part of a name. Example: [ sales."Total" ] gives dataset
        // sales and field Total, while start and length still cover the brackets and spaces.
        if (dot > 0) {
            p.dataset = inner.left(dot).trimmed();
            QString f = inner.mid(dot + 1).trimmed();
            if (f.size() >= 2 && f.startsWith(u'"') && f.endsWith(u'"')) f = f.mid(1, f.size() - 2);
            p.field = f;
        } else {
            p.name = inner;
        }
        out.push_back(p);
        from = close + 1;
    }
    return out;
}

bool isPageValueName(const QString& name)
{
    return name == u"Page" || name == u"PageCount" || name == u"PrintTime";
}

QString withLineNumber(const QString& text, int line)
{
    if (!text.contains(u"{n}")) return text;
    QString out = text;
    return out.replace(QStringLiteral("{n}"), QString::number(line));
}

}  // namespace report
