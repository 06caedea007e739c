#pragma once
// The letterhead of the printed documents (orders, quotations, picking slips): the company's
// name, address and phone at the top, moved right of the logo when the company has one, with
// the document's title below them; and the two company lines of the page footer (the name with
// the tax number, the address with the phone). Read once per layout.

#include <QImage>
#include <QString>

namespace db {
class Database;
}
namespace report {
class Band;
class Report;
}  // namespace report

namespace core {

struct DocumentLetterhead {
    // The company record of the session and the logo of `db`.
    explicit DocumentLetterhead(db::Database& db);

    // The logo, the company texts and `title` (at `titleTop`) in `band`, `width` wide.
    void addTo(report::Band& band, double width, const QString& title, double titleTop) const;
    // The page footer of `report`: a rule and the two company lines, centred.
    void addPageFooter(report::Report& report, double width) const;

    QString name, address, phone;  // phone as printed: "Tel: 022-1", empty without one
    QString footer1, footer2;
    QImage logo;
};

}  // namespace core
