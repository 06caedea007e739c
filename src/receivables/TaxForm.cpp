/*
 * Defines the tax master. The list's description covers table Tax named by TaxName, rate, code and
 * description columns, and factories for the editor and the printed list. The editor adds rate,
 * code, description and a ledger account to the base's name field. Before each post it checks
 * these after the base's own checks. Its account button opens the chart of accounts positioned on
 * the chosen account.
 */
#include "receivables/TaxForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>

#include "core/AccountNumberField.h"
#include "core/Session.h"
#include "ledger/GLAccountsForm.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowRegistry.h"

namespace receivables {

const core::NamedMaster& taxesMaster()
{
    // Built once on the first call and shared by every caller, so the list window, its
    // registration and openTaxesAt all read the same description.
    static const core::NamedMaster m{
        .instanceName = QStringLiteral("frmTaxes"),
        .caption = QStringLiteral("Pajak"),
        .table = QStringLiteral("Tax"),
        .keyField = QStringLiteral("TaxID"),
        .nameField = QStringLiteral("TaxName"),
        .lookup = QStringLiteral("tblTax"),
        .right = QStringLiteral("Taxes"),
        .hasPrint = true,
        .moreColumns = {{QStringLiteral("Rate"), QStringLiteral("Nilai %"), 50},
                        {QStringLiteral("TaxCode"), QStringLiteral("Kode"), 40, Qt::AlignCenter},
                        {QStringLiteral("TaxDescription"), QStringLiteral("Deskripsi"), 200}},
        .editor = [](db::Database& db) { return std::make_unique<TfrmTax>(db); },
        .report = [](db::Database& db, bool a4) { return std::make_unique<TrptTaxes>(db, a4); },
    };
    return m;
}

void registerTaxWindows()
{
    // The list's window is registered under the description's instance name, so that name and the
    // list share one source.
    ui::WindowRegistry::instance().registerFactory(taxesMaster().instanceName, core::companyWindow<TfrmTaxes>());
}

QWidget* openTaxesAt(std::optional<int> taxId) { return core::openMasterListAt(taxesMaster(), taxId); }

}  // namespace receivables

// All of the list's behaviour comes from the shared description; the class adds nothing to it.
TfrmTaxes::TfrmTaxes(db::Database& db, QWidget* parent) : core::NamedMasterList(db, receivables::taxesMaster(), parent)
{}

// The editor's description names the same table, key and name fields as the list's, so both work
// on the same Tax rows.
TfrmTax::TfrmTax(db::Database& db)
    : core::NamedMasterEditor(db, {
                                      .instanceName = QStringLiteral("frmTax"),
                                      .caption = QStringLiteral("Pajak"),
                                      .newCaption = QStringLiteral("Pajak Baru"),
                                      .table = QStringLiteral("Tax"),
                                      .keyField = QStringLiteral("TaxID"),
                                      .nameField = QStringLiteral("TaxName"),
                                      .nameEdit = QStringLiteral("editTaxName"),
                                      .emptyName = QStringLiteral("Data 'Nama Pajak' harus diisi!"),
                                      .duplicateName = QStringLiteral("Nama pajak harus unik."),
                                      .listWindow = QStringLiteral("frmTaxes"),
                                      .lookup = QStringLiteral("tblTax"),
                                  })
{
    // Letters only, at most three, in upper case.
    header().declareField(QStringLiteral("TaxCode")).setEditMask(QStringLiteral(">lll;0;_"));

    // Each edit gets its object name, a hint and a binding to its field, and lives on the data
    // tab.
    auto lineEdit = [this](const char* name, const QString& field, const QString& hint) {
        auto* edit = new QLineEdit(tabData);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setToolTip(hint);
        bindEdit(edit, field);
        return edit;
    };
    editName->setToolTip(QStringLiteral("Tax Name  (example: PST - Ontario)"));
    editRate = lineEdit("editRate", QStringLiteral("Rate"), QStringLiteral("Tax Rate %  (example: 7)"));
    editTaxCode =
        lineEdit("editTaxCode", QStringLiteral("TaxCode"), QStringLiteral("Tax Code prints on invoice detail lines"));
    editTaxDescription = lineEdit("editTaxDescription", QStringLiteral("TaxDescription"),
                                  QStringLiteral("Tax Description prints on invoice footer  (example: PST)"));
    // The account's ID is kept in TaxGLAccountID; the field's edit, lookup and button are placed
    // on row 4 below.
    account =
        new core::AccountNumberField(*this, QStringLiteral("TaxGLAccountID"), QStringLiteral("TaxGLAccount"), tabData);
    // The button opens the chart of accounts positioned on the account's ID when one is set.
    account->openChart = [](std::optional<qint64> id) { ledger::openAccountsAt(id); };

    QGridLayout* grid = dataGrid();
    grid->addWidget(new QLabel(QStringLiteral("Persentase:"), tabData), 1, 0);
    grid->addWidget(editRate, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Kode:"), tabData), 2, 0);
    grid->addWidget(editTaxCode, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Deskripsi:"), tabData), 3, 0);
    // The description spans columns 1 to 3, reaching under the account's lookup and button.
    grid->addWidget(editTaxDescription, 3, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Kode Akun:"), tabData), 4, 0);
    grid->addWidget(account->edit, 4, 1);
    grid->addWidget(account->lookup, 4, 2);
    grid->addWidget(account->button, 4, 3);
    // Column 2, which holds the account lookup, takes the spare width.
    grid->setColumnStretch(2, 1);
    finishLayout(420, 210);
}

void TfrmTax::showEvent(QShowEvent* event)
{
    core::NamedMasterEditor::showEvent(event);
    // When the program shows the editor, focus goes to the code rather than the name; a
    // spontaneous show keeps the user's focus.
    if (!event->spontaneous()) editTaxCode->setFocus(Qt::OtherFocusReason);
}

void TfrmTax::headerBeforePost()
{
    // The base's own checks run first, then the fields this editor adds, in the order they appear
    // on the form.
    core::NamedMasterEditor::headerBeforePost();
    const db::Query& h = header();
    if (h.asString(QStringLiteral("TaxCode")).isEmpty())
        ui::refuseAt(editTaxCode, QStringLiteral("Data 'Kode' harus diisi!"));
    if (h.asString(QStringLiteral("TaxDescription")).isEmpty())
        ui::refuseAt(editTaxDescription, QStringLiteral("Data 'Deskripsi' harus diisi!"));
    // A negative rate passes: only an empty one is refused.
    if (h.asDouble(QStringLiteral("Rate")) == 0)
        ui::refuseAt(editRate, QStringLiteral("Data 'Persentase pajak' harus diisi!"));
    // An account ID of 0 counts as no account chosen.
    if (h.asInt(QStringLiteral("TaxGLAccountID")) == 0)
        ui::refuseAt(account->edit, QStringLiteral("Data 'Kode Akun' harus diisi!"));
}

namespace {

report::ListLayout taxList()
{
    // The rate is right-aligned and the code, a single letter in print, is centred.
    report::ListLayout l;
    l.title = QStringLiteral("Pajak");
    l.columns = {report::ListColumn(QStringLiteral("TaxName"), QStringLiteral("Nama"), 150),
                 report::ListColumn(QStringLiteral("Rate"), QStringLiteral("%"), 50, Qt::AlignRight),
                 report::ListColumn(QStringLiteral("TaxCode"), QStringLiteral("Kode"), 40, Qt::AlignHCenter),
                 report::ListColumn(QStringLiteral("TaxDescription"), QStringLiteral("Deskripsi"), 250)};
    return l;
}

}  // namespace

// Every tax, deleted ones included: the printed list is the table's. Only the code's first
// letter takes part in a document's tax buckets, so only that letter is printed.
TrptTaxes::TrptTaxes(db::Database& db, bool quickReportA4)
    : report::ListReport(taxList(),
                         sqlRows(db, QStringLiteral("SELECT TaxName, Rate, substr(TaxCode, 1, 1) AS TaxCode, "
                                                    "TaxDescription\nFROM Tax\nORDER BY TaxName")),
                         quickReportA4)
{}
