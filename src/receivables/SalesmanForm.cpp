/*
 * Gives the staff their windows. The list is a NamedMasterList driven by salesmenMaster(), with an
 * e-mail action. The editor is a NamedMasterEditor whose name edit is regrouped with a last name,
 * person fields and a notes page. The printed list is a report. One master description is shared
 * by the registration, the opener and the list window.
 */
#include "receivables/SalesmanForm.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/ContactActions.h"
#include "core/LookUpsData.h"
#include "core/Session.h"
#include "platform/db/Query.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"
#include "receivables/PersonFields.h"

namespace receivables {

const core::NamedMaster& salesmenMaster()
{
    // A function-local static, built on the first call, so every caller gets the same description.
    // It lists live staff by last name, then first name. Its factories make a new editor or report
    // on each call.
    static const core::NamedMaster m{
        .instanceName = QStringLiteral("frmSalesmen"),
        .caption = QStringLiteral("Staff"),
        .table = QStringLiteral("Salesman"),
        .keyField = QStringLiteral("SalesmanID"),
        .nameField = QStringLiteral("FirstName"),
        .lookup = QStringLiteral("tblSalesman"),
        .right = QStringLiteral("Salesmen"),
        .moreColumns = {{QStringLiteral("LastName"), QStringLiteral("Nama Belakang"), 100},
                        {QStringLiteral("JobTitle"), QStringLiteral("Jabatan"), 120},
                        {QStringLiteral("BusinessPhone"), QStringLiteral("Telepon"), 100}},
        .nameCaption = QStringLiteral("Nama Depan"),
        .sql = {QStringLiteral("SELECT *"), QStringLiteral("FROM Salesman"), QStringLiteral("WHERE DeletedAt IS NULL"),
                QStringLiteral("ORDER BY LastName, FirstName")},
        .editor = [](db::Database& db) { return std::make_unique<TfrmSalesman>(db); },
        .report = [](db::Database& db, bool a4) { return std::make_unique<TrptSalesmen>(db, a4); },
    };
    return m;
}

void registerSalesmanWindows()
{
    ui::WindowRegistry::instance().registerFactory(salesmenMaster().instanceName, core::companyWindow<TfrmSalesmen>());
}

// Opens the list through the shared master-list opener with the same description the registry
// uses.
QWidget* openSalesmenAt(std::optional<int> salesmanId) { return core::openMasterListAt(salesmenMaster(), salesmanId); }

}  // namespace receivables

namespace {

QString currentEMail(const db::Dataset& ds)
{
    // Empty when the dataset is inactive or has no current row, so no field is read then. Trimming
    // makes an address of only spaces count as none.
    return ds.isActive() && ds.currentRow() >= 0 ? ds.asString(QStringLiteral("EMail")).trimmed() : QString();
}

}  // namespace

TfrmSalesmen::TfrmSalesmen(db::Database& db, QWidget* parent)
    : core::NamedMasterList(db, receivables::salesmenMaster(), parent)
{
    mnuEMail = ui::namedAction(this, "mnuEMail", QStringLiteral("E-Mail"));
    popupGrid->addSeparator();
    popupGrid->addAction(mnuEMail);
    connect(mnuEMail, &QAction::triggered, this, &TfrmSalesmen::mnuEMailClick);
    // Recomputed each time the popup opens, because the current row can change between openings.
    connect(popupGrid, &QMenu::aboutToShow, this, [this] { mnuEMail->setEnabled(!currentEMail(query()).isEmpty()); });
}

void TfrmSalesmen::mnuEMailClick()
{
    const QString address = currentEMail(query());
    // Read again at the click instead of kept from when the menu opened.
    if (!address.isEmpty()) core::sendMailTo(address);
}

TfrmSalesman::TfrmSalesman(db::Database& db)
    : core::NamedMasterEditor(db, {
                                      .instanceName = QStringLiteral("frmSalesman"),
                                      .caption = QStringLiteral("Staff"),
                                      .newCaption = QStringLiteral("Staff Baru"),
                                      .table = QStringLiteral("Salesman"),
                                      .keyField = QStringLiteral("SalesmanID"),
                                      .nameField = QStringLiteral("FirstName"),
                                      .nameEdit = QStringLiteral("editFirstName"),
                                      .emptyName = QStringLiteral("Data 'Nama Staff' harus diisi."),
                                      .duplicateName = QStringLiteral("Nama Staff harus unik!"),
                                      .listWindow = QStringLiteral("frmSalesmen"),
                                      .lookup = QStringLiteral("tblSalesman"),
                                  })
{
    // Makes a named edit on the data tab and binds it to the given field.
    auto lineEdit = [this](const char* name, const QString& field) {
        auto* edit = ui::named(new QLineEdit(tabData), name);
        bindEdit(edit, field);
        return edit;
    };
    // The first name (the base's name edit) and the last name make the name.
    QGridLayout* grid = dataGrid();
    groupName = ui::named(new QGroupBox(QStringLiteral("Nama"), tabData), "groupName");
    auto* names = new QGridLayout(groupName);
    // The base's name label and edit are taken out of the data grid and moved into the name group,
    // relabeled as the first name.
    grid->removeWidget(labelName);
    grid->removeWidget(editName);
    labelName->setText(QStringLiteral("Nama Depan:"));
    names->addWidget(labelName, 0, 0);
    names->addWidget(editName, 0, 1);
    editLastName = lineEdit("editLastName", QStringLiteral("LastName"));
    names->addWidget(new QLabel(QStringLiteral("Nama Belakang:"), groupName), 1, 0);
    names->addWidget(editLastName, 1, 1);
    // The title follows the last name as it is typed, since typedName() joins both names.
    connect(editLastName, &QLineEdit::textChanged, this, &TfrmSalesman::showTitle);
    // The group takes row 0 across four columns, so the person fields start at row 1.
    grid->addWidget(groupName, 0, 0, 1, 4);

    person = receivables::addPersonFields(
        *this, tabData, grid, 1,
        {"Jabatan:", "Telepon 1:", "Telepon 2:", "Ext:", "Rumah:", "Fax:", "HP:", nullptr, "E-Mail:"});
    memoNotes = receivables::addNotesPage(*this, pageControl, QStringLiteral("Catatan"), mnuWordWrap);

    finishLayout(400, 330);
}

// The typed name joins the first and last name through the same fullName the report's name column
// uses.
QString TfrmSalesman::typedName() const { return core::TdmLookUps::fullName(editName->text(), editLastName->text()); }

namespace {

report::ListLayout salesmanList()
{
    report::ListLayout l;
    l.title = QStringLiteral("Salesmen");
    // FullName is computed per row from FirstName and LastName rather than read from the table;
    // the Notes column grows to the remaining width.
    l.columns = {report::ListColumn(QStringLiteral("FullName"), QStringLiteral("Nama"), 130)
                     .computedBy([](const report::Context& c) -> QVariant {
                         return core::TdmLookUps::fullName(c.value(QStringLiteral("FirstName")).toString(),
                                                           c.value(QStringLiteral("LastName")).toString());
                     }),
                 report::ListColumn(QStringLiteral("JobTitle"), QStringLiteral("Jabatan"), 110),
                 report::ListColumn(QStringLiteral("BusinessPhone"), QStringLiteral("Telepon"), 90),
                 report::ListColumn(QStringLiteral("BusinessPhoneExt"), QStringLiteral("Ext."), 40),
                 report::ListColumn(QStringLiteral("Notes"), QStringLiteral("Catatan"), 150).growing()};
    return l;
}

}  // namespace

// Every staff member, deleted ones included: the printed list is the table's.
TrptSalesmen::TrptSalesmen(db::Database& db, bool quickReportA4)
    : report::ListReport(salesmanList(),
                         sqlRows(db, QStringLiteral("SELECT *\nFROM Salesman\nORDER BY LastName, FirstName")),
                         quickReportA4)
{}
