#pragma once
// The rows a person's editor shows below the name (staff, a customer's contacts): job title,
// two business numbers with their extensions, home, fax, cellular, pager where the editor
// shows it, and the e-mail address with its button, enabled only while an address is typed.

class QAction;
class QGridLayout;
class QPlainTextEdit;
class QTabWidget;
class QLineEdit;
class QPushButton;
class QWidget;

namespace ui {
class RecordEditor;
}

namespace receivables {

struct PersonCaptions {
    const char* jobTitle;
    const char* phone1;
    const char* phone2;
    const char* ext;
    const char* home;
    const char* fax;
    const char* cellular;
    const char* pager;  // nullptr: the pager is not shown
    const char* email;
};

struct PersonFields {
    QLineEdit* editJobTitle;
    QLineEdit* editBusinessPhone;
    QLineEdit* editBusinessPhoneExt;
    QLineEdit* editBusinessPhone2;
    QLineEdit* editBusinessPhone2Ext;
    QLineEdit* editHomePhone;
    QLineEdit* editFax;
    QLineEdit* editCellular;
    QLineEdit* editPager;  // nullptr when not shown
    QLineEdit* editEMail;
    QPushButton* btnEMail;  // opens the mail program on the typed address
};

// The controls, bound to the editor's header, in `grid` of `page` from row `firstRow` on
// (labels in column 0, edits in 1, extensions in 3).
PersonFields addPersonFields(ui::RecordEditor& editor, QWidget* page, QGridLayout* grid, int firstRow,
                             const PersonCaptions& captions);

// The page of a record's notes: a memo on `Notes` with its pop-up "Word Wrap" (set into
// `wordWrap`), added to `pages` under `caption` ("tabNotes", "memoNotes").
QPlainTextEdit* addNotesPage(ui::RecordEditor& editor, QTabWidget* pages, const QString& caption, QAction*& wordWrap);

}  // namespace receivables
