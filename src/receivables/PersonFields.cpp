/*
 * Builds a person's contact rows into a caller's grid, plus a notes tab, binding every control to
 * the record editor's field of the same name. Rows are laid down in a fixed order from firstRow,
 * each one advancing a shared row counter. Extensions and the e-mail button share the row of the
 * number or address they belong to. The e-mail button follows the address text: it is enabled
 * while the text is non-blank and opens mail only then.
 */
#include "receivables/PersonFields.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/ContactActions.h"
#include "platform/ui/MemoBinder.h"
#include "platform/ui/RecordEditor.h"

namespace receivables {

PersonFields addPersonFields(ui::RecordEditor& editor, QWidget* page, QGridLayout* grid, int firstRow,
                             const PersonCaptions& captions)
{
    // Each edit is named "edit" plus the field and bound to that field, so the object name and the
    // bound column always agree.
    auto edit = [&](const char* field) {
        auto* e = new QLineEdit(page);
        e->setObjectName(QStringLiteral("edit") + QString::fromLatin1(field));
        editor.bindEdit(e, QString::fromLatin1(field));
        return e;
    };
    int row = firstRow;
    // Places caption and control on the current row, the control spanning `span` columns from
    // column 1. It returns that row before moving on, so a caller can add more to it.
    auto line = [&](const char* caption, QWidget* control, int span = 1) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption), page), row, 0);
        grid->addWidget(control, row, 1, 1, span);
        return row++;
    };
    // The extension's label and edit go in columns 2 and 3 of the number's row, narrowed to 60
    // pixels.
    auto extension = [&](int at, QLineEdit* ext) {
        grid->addWidget(new QLabel(QString::fromUtf8(captions.ext), page), at, 2);
        grid->addWidget(ext, at, 3);
        ext->setMaximumWidth(60);
    };

    // Value-initialised, so editPager stays null when the captions have no pager.
    PersonFields f{};
    f.editJobTitle = edit("JobTitle");
    // Spanning three columns takes the job title across the extension columns.
    line(captions.jobTitle, f.editJobTitle, 3);
    f.editBusinessPhone = edit("BusinessPhone");
    f.editBusinessPhoneExt = edit("BusinessPhoneExt");
    extension(line(captions.phone1, f.editBusinessPhone), f.editBusinessPhoneExt);
    f.editBusinessPhone2 = edit("BusinessPhone2");
    f.editBusinessPhone2Ext = edit("BusinessPhone2Ext");
    extension(line(captions.phone2, f.editBusinessPhone2), f.editBusinessPhone2Ext);
    f.editHomePhone = edit("HomePhone");
    line(captions.home, f.editHomePhone);
    f.editFax = edit("Fax");
    line(captions.fax, f.editFax);
    f.editCellular = edit("Cellular");
    line(captions.cellular, f.editCellular);
    if (captions.pager) {
        f.editPager = edit("Pager");
        line(captions.pager, f.editPager);
    }
    f.editEMail = edit("EMail");
    // The address spans columns 1 and 2, leaving column 3 of its row for the button.
    const int emailRow = line(captions.email, f.editEMail, 2);
    f.btnEMail = new QPushButton(QStringLiteral("..."), page);
    f.btnEMail->setObjectName(QStringLiteral("btnEMail"));
    f.btnEMail->setMaximumWidth(60);
    // Disabled at first; the textChanged connection below enables it whenever the address has
    // non-blank text.
    f.btnEMail->setEnabled(false);
    grid->addWidget(f.btnEMail, emailRow, 3, Qt::AlignLeft);
    // Copied into locals so the lambdas capture the pointers themselves, not the struct that is
    // returned by value.
    QLineEdit* email = f.editEMail;
    QPushButton* button = f.btnEMail;
    QObject::connect(email, &QLineEdit::textChanged, button,
                     [button](const QString& text) { button->setEnabled(!text.trimmed().isEmpty()); });
    QObject::connect(button, &QPushButton::clicked, email, [email] {
        // Checks again at click time, so blank text never reaches core::sendMailTo.
        if (!email->text().trimmed().isEmpty()) core::sendMailTo(email->text());
    });
    // Only the edit column takes extra width.
    grid->setColumnStretch(1, 1);
    return f;
}

QPlainTextEdit* addNotesPage(ui::RecordEditor& editor, QTabWidget* pages, const QString& caption, QAction*& wordWrap)
{
    // Created without a parent; addTab below gives it to the tab widget.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tabNotes"));
    auto* memo = new QPlainTextEdit(page);
    memo->setObjectName(QStringLiteral("memoNotes"));
    // Binds the memo to the Notes field of the editor's header, and the next line hands the memo
    // to the editor as the Notes control.
    new ui::MemoBinder(memo, editor.header(), QStringLiteral("Notes"));
    editor.setFieldControl(QStringLiteral("Notes"), memo);
    wordWrap = ui::addWordWrapEntry(memo);
    (new QVBoxLayout(page))->addWidget(memo);
    pages->addTab(page, caption);
    return memo;
}

}  // namespace receivables
