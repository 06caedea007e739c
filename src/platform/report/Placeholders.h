#pragma once
// The [placeholders] of report texts: [dataset."Field"] (or [dataset.Field]) and [Name] for
// a variable or one of the page values Page, PageCount and PrintTime.

#include <QString>

#include <vector>

namespace report {

struct Placeholder {
    int start = 0;     // position of '['
    int length = 0;    // up to and including ']'
    QString dataset;   // empty for a name
    QString field;
    QString name;
};

std::vector<Placeholder> placeholders(const QString& text);

// The page values a text may name.
bool isPageValueName(const QString& name);

// "{n}" stands for the line number in the texts of a repeating band.
QString withLineNumber(const QString& text, int line);

}  // namespace report
