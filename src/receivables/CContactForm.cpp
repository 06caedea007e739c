/*
 * Builds the editor of one customer contact: a tab widget in the header panel holds a General
 * page, with the first and last name edits above the shared person fields, and a Notes page. The
 * window title is rebuilt from the typed names and from the customer name, which the opener sets
 * after construction. Before a post, an empty full name is refused on the General page.
 */
#include "receivables/CContactForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/FelqUtils.h"
#include "core/LookUpsData.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenScale.h"
#include "platform/ui/WindowParts.h"
#include "receivables/CustomerForm.h"

TfrmCContact::TfrmCContact(db::Database& db)
    : CustomerChildEditor(db,
                          ui::tableEditorSettings(QStringLiteral("frmCContact"), QStringLiteral("CContact"),
                                                  QStringLiteral("ContactID")),
                          TfrmCustomer::Child::Contact)
{
    pageControl = ui::named(new QTabWidget(headerPanel()), "pageControl");
    (new QVBoxLayout(headerPanel()))->addWidget(pageControl);
    stretchHeader();
    tabGeneral = ui::named(new QWidget, "tabGeneral");
    auto* grid = new QGridLayout(tabGeneral);
    editFirstName = ui::named(new QLineEdit(tabGeneral), "editFirstName");
    bindEdit(editFirstName, QStringLiteral("FirstName"));
    editLastName = ui::named(new QLineEdit(tabGeneral), "editLastName");
    bindEdit(editLastName, QStringLiteral("LastName"));
    // Both name edits feed the title, so the caption follows each keystroke rather than the stored
    // values.
    for (QLineEdit* name : {editFirstName, editLastName})
        connect(name, &QLineEdit::textChanged, this, &TfrmCContact::showTitle);
    grid->addWidget(new QLabel(QStringLiteral("First Name:"), tabGeneral), 0, 0);
    grid->addWidget(editFirstName, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Last:"), tabGeneral), 1, 0);
    grid->addWidget(editLastName, 1, 1, 1, 3);
    // The shared fields start at grid row 2, below the two name rows, and take the labels in the
    // order given.
    person = receivables::addPersonFields(
        *this, tabGeneral, grid, 2,
        {"Job Title:", "Business 1:", "Business 2:", "Ext:", "Home:", "Fax:", "Cellular:", "Pager:", "E-Mail:"});
    grid->setRowStretch(grid->rowCount(), 1);
    pageControl->addTab(tabGeneral, QStringLiteral("General"));
    memoNotes = receivables::addNotesPage(*this, pageControl, QStringLiteral("Notes"), mnuWordWrap);

    // Enter moves focus like Tab in every focusable child except the notes memo, where Enter keeps
    // inserting line breaks.
    for (QWidget* w : findChildren<QWidget*>())
        if (!w->isWindow() && (w->focusPolicy() & Qt::TabFocus) && w != memoNotes) core::InstallEnterAsTab(w);
    // The title waits until the window is shown because strCustomerName is only set by the opener
    // after this constructor returns.
    whenShown([this] { showTitle(); }, pageControl, tabGeneral, editFirstName);
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
    resize(400, 360);
    ui::ScreenScale::instance().scaleClientSize(this);
}

void TfrmCContact::showTitle()
{
    const QString name = core::TdmLookUps::fullName(editFirstName->text(), editLastName->text());
    // A new record with no name yet reads "New Contact at" plus the customer. Otherwise the name
    // is used as it is, so an existing contact whose name fields are empty reads " at" plus the
    // customer.
    setWindowTitle(isNewDocument() && name.isEmpty() ? "New Contact at " + strCustomerName
                                                     : name + " at " + strCustomerName);
}

void TfrmCContact::headerBeforePost()
{
    // Tests the record's stored fields, not the edits, and trims the joined name so that a name of
    // only spaces is refused. The General page is brought forward first so the refused edit is
    // visible.
    const QString name = core::TdmLookUps::fullName(header().asString(QStringLiteral("FirstName")),
                                                    header().asString(QStringLiteral("LastName")));
    if (name.trimmed().isEmpty()) {
        pageControl->setCurrentWidget(tabGeneral);
        ui::refuseAt(editFirstName, QStringLiteral("Data 'Nama Kontak' harus diisi"));
    }
}
