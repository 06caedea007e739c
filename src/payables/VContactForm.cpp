#include "payables/VContactForm.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/ContactActions.h"
#include "core/FelqUtils.h"
#include "core/LookUpsData.h"
#include "payables/VendorForm.h"
#include "platform/db/Diagnostics.h"
#include "platform/ui/MemoBinder.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenScale.h"
#include "platform/ui/WindowParts.h"

TfrmVContact::TfrmVContact(db::Database& db)
    : ui::RecordEditor(db, ui::tableEditorSettings(QStringLiteral("frmVContact"), QStringLiteral("VContact"),
                                                   QStringLiteral("ContactID")))
{
    pageControl = ui::named(new QTabWidget(headerPanel()), "pageControl");
    (new QVBoxLayout(headerPanel()))->addWidget(pageControl);
    stretchHeader();

    tabData = ui::named(new QWidget, "tabData");
    pageControl->addTab(tabData, QStringLiteral("Data"));
    const auto edit = [this](QWidget* parent, const char* name, const char* field) {
        auto* e = ui::named(new QLineEdit(parent), name);
        bindEdit(e, QString::fromLatin1(field));
        return e;
    };
    auto* names = ui::named(new QGroupBox(QStringLiteral(" Nama "), tabData), "grpName");
    editFirstName = edit(names, "editFirstName", "FirstName");
    editLastName = edit(names, "editLastName", "LastName");
    auto* namesGrid = new QGridLayout(names);
    namesGrid->addWidget(new QLabel(QStringLiteral("Nama Depan:"), names), 0, 0);
    namesGrid->addWidget(editFirstName, 0, 1);
    namesGrid->addWidget(new QLabel(QStringLiteral("Nama Belakang:"), names), 1, 0);
    namesGrid->addWidget(editLastName, 1, 1);
    for (QLineEdit* e : {editFirstName, editLastName})
        connect(e, &QLineEdit::textChanged, this, &TfrmVContact::showTitle);

    editJobTitle = edit(tabData, "editJobTitle", "JobTitle");
    editBusinessPhone = edit(tabData, "editBusinessPhone", "BusinessPhone");
    editBusinessPhoneExt = edit(tabData, "editBusinessPhoneExt", "BusinessPhoneExt");
    editBusinessPhone2 = edit(tabData, "editBusinessPhone2", "BusinessPhone2");
    editBusinessPhone2Ext = edit(tabData, "editBusinessPhone2Ext", "BusinessPhone2Ext");
    editCellular = edit(tabData, "editCellular", "Cellular");
    editFax = edit(tabData, "editFax", "Fax");
    editHomePhone = edit(tabData, "editHomePhone", "HomePhone");
    editEMail = edit(tabData, "editEMail", "EMail");
    btnEMail = ui::named(new QToolButton(tabData), "btnEMail");
    btnEMail->setText(QStringLiteral("@"));
    btnEMail->setFocusPolicy(Qt::NoFocus);
    connect(btnEMail, &QToolButton::clicked, this,
            [this] { ui::reportFailures(this, [&] { core::sendMailTo(editEMail->text()); }); });

    auto* grid = new QGridLayout(tabData);
    grid->addWidget(names, 0, 0, 1, 5);
    int row = 1;
    grid->addWidget(new QLabel(QStringLiteral("Jabatan:"), tabData), row, 0);
    grid->addWidget(editJobTitle, row++, 1, 1, 4);
    // Each phone has a dial button, hidden in the delivered window.
    const auto phoneRow = [&](const char* caption, QLineEdit* phone, QLineEdit* ext, const char* dialName) {
        auto* dial = ui::named(new QToolButton(tabData), dialName);
        dial->setText(QStringLiteral("Tlp"));
        dial->setFocusPolicy(Qt::NoFocus);
        dial->hide();
        connect(dial, &QToolButton::clicked, this,
                [this, phone] { ui::reportFailures(this, [&] { core::dialNumber(fullName(), phone->text()); }); });
        connect(phone, &QLineEdit::textChanged, this, &TfrmVContact::showButtons);
        dialButtons_.emplace_back(dial, phone);
        grid->addWidget(new QLabel(QString::fromLatin1(caption), tabData), row, 0);
        grid->addWidget(phone, row, 1);
        grid->addWidget(dial, row, 2);
        if (ext) {
            grid->addWidget(new QLabel(QStringLiteral("Ext:"), tabData), row, 3);
            grid->addWidget(ext, row, 4);
        }
        ++row;
    };
    phoneRow("Telepon 1:", editBusinessPhone, editBusinessPhoneExt, "btnDialBusinessPhone");
    phoneRow("Telepon 2:", editBusinessPhone2, editBusinessPhone2Ext, "btnDialBusinessPhone2");
    phoneRow("HP:", editCellular, nullptr, "btnDialCellular");
    phoneRow("Fax:", editFax, nullptr, "btnDialFax");
    phoneRow("Rumah:", editHomePhone, nullptr, "btnDialHomePhone");
    grid->addWidget(new QLabel(QStringLiteral("E-Mail:"), tabData), row, 0);
    grid->addWidget(editEMail, row, 1, 1, 3);
    grid->addWidget(btnEMail, row++, 4);
    connect(editEMail, &QLineEdit::textChanged, this, &TfrmVContact::showButtons);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(row, 1);

    tabNotes = ui::named(new QWidget, "tabNotes");
    memoNotes = ui::named(new QPlainTextEdit(tabNotes), "memoNotes");
    new ui::MemoBinder(memoNotes, header(), QStringLiteral("Notes"));
    setFieldControl(QStringLiteral("Notes"), memoNotes);
    ui::addWordWrapEntry(memoNotes);
    (new QVBoxLayout(tabNotes))->addWidget(memoNotes);
    pageControl->addTab(tabNotes, QStringLiteral("Catatan"));

    header().onNewRecord += [this](db::Dataset& ds) { ds.setValue(QStringLiteral("VendorID"), intVendorID); };

    // Enter moves on, except in the notes.
    core::InstallEnterAsTab(this);
    whenShown(
        [this] {
            showTitle();
            showButtons();
        },
        pageControl, tabData, editFirstName);
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
    resize(420, 330);
    ui::ScreenScale::instance().scaleClientSize(this);
}

QString TfrmVContact::fullName() const
{
    return core::TdmLookUps::fullName(editFirstName->text(), editLastName->text());
}

void TfrmVContact::showTitle()
{
    const QString name = fullName();
    setWindowTitle(isNewDocument() && name.isEmpty() ? QStringLiteral("Kontak baru supplier ") + strVendorName
                                                     : name + QStringLiteral(" at ") + strVendorName);
}

void TfrmVContact::showButtons()
{
    for (const auto& [dial, phone] : dialButtons_) dial->setEnabled(!phone->text().isEmpty());
    btnEMail->setEnabled(!editEMail->text().isEmpty());
}

void TfrmVContact::headerBeforePost()
{
    const db::Dataset& h = header();
    if (core::TdmLookUps::fullName(h.asString(QStringLiteral("FirstName")), h.asString(QStringLiteral("LastName")))
            .isEmpty()) {
        pageControl->setCurrentWidget(tabData);
        ui::refuseAt(editFirstName, QStringLiteral("Data 'Nama kontak' harus diisi!"));
    }
}

void TfrmVContact::afterSave(bool inserted)
{
    ui::RecordEditor::afterSave(inserted);
    // Every open editor of the contact's vendor shows the saved contact.
    const QVariant vendor = header().value(QStringLiteral("VendorID"));
    const QVariant contact = header().value(QStringLiteral("ContactID"));
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* editor = qobject_cast<TfrmVendor*>(w);
        if (!editor || editor->vendorId() != vendor) continue;
        try {
            editor->refreshContacts(contact);
        } catch (...) {
            ZUVO_LOG_SWALLOWED("showing a saved contact in its vendor's editor");
        }
    }
}
