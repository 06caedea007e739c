/*
 * Defines the resources master list, the editor for one resource and the printed list.
 * resourcesMaster builds the NamedMaster description once and ties it to the TfrmResource editor
 * and the TrptResources report. registerResourceWindows registers the list window under the
 * master's instance name. The editor adds an hourly cost field and a ledger account picker to the
 * shared named-master editor. It fills a new record's account from the company record and checks
 * the account before each post.
 */
#include "manufacturing/ResourcesForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/AccountNumberField.h"
#include "core/BS1Form.h"
#include "core/Session.h"
#include "ledger/AccountPickers.h"
#include "ledger/GLAccountsForm.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowRegistry.h"

namespace {

// Shared by the list, the editor and the printed list: negatives show in parentheses, with two or
// three decimals.
const QString CostFormat = QStringLiteral("#,###,##0.00#;(#,###,##0.00#)");

// The editor's window names, captions, table and key fields, and its messages for a missing or
// duplicate name, in NamedMasterTexts field order.
core::NamedMasterTexts resourceTexts()
{
    return {QStringLiteral("frmResource"),
            QStringLiteral("Sumber Daya"),
            QStringLiteral("Sumber Daya Baru"),
            QStringLiteral("Resource"),
            QStringLiteral("ResourceID"),
            QStringLiteral("ResourceName"),
            QStringLiteral("editResourceName"),
            QStringLiteral("Data 'Nama Sumber Daya' harus diisi!"),
            QStringLiteral("Nama sumber daya harus unik."),
            QStringLiteral("frmResources"),
            QStringLiteral("tblResource")};
}

}  // namespace

namespace manufacturing {

const core::NamedMaster& resourcesMaster()
{
    // Built on the first call only; every later call returns the same object, which the registry
    // and the editor share.
    static const core::NamedMaster m = [] {
        // The final argument adds the StandardCostHr column to the list, captioned "Biaya/Jam", 90
        // wide.
        core::NamedMaster n{QStringLiteral("frmResources"),
                            QStringLiteral("Sumber Daya (Alat & Pekerja)"),
                            QStringLiteral("Resource"),
                            QStringLiteral("ResourceID"),
                            QStringLiteral("ResourceName"),
                            QStringLiteral("tblResource"),
                            QStringLiteral("Resources"),
                            QString(),
                            true,
                            {{QStringLiteral("StandardCostHr"), QStringLiteral("Biaya/Jam"), 90}}};
        n.editor = ui::madeWith<TfrmResource>();
        n.report = core::masterReport<TrptResources>();
        return n;
    }();
    return m;
}

void registerResourceWindows()
{
    // Opening the window by the master's instance name creates a company-bound TfrmResources.
    ui::WindowRegistry::instance().registerFactory(resourcesMaster().instanceName,
                                                   core::companyWindow<TfrmResources>());
}

}  // namespace manufacturing

TfrmResources::TfrmResources(db::Database& db, QWidget* parent)
    : core::NamedMasterList(db, manufacturing::resourcesMaster(), parent)
{
    // The list shows the hourly cost in the same format as the editor and the report.
    query().declareField(QStringLiteral("StandardCostHr")).setDisplayFormat(CostFormat);
}

TfrmResource::TfrmResource(db::Database& db) : core::NamedMasterEditor(db, resourceTexts())
{
    // The display format adds separators and parentheses; while editing, the value shows plainly
    // as 0.00#.
    header()
        .declareField(QStringLiteral("StandardCostHr"))
        .setDisplayFormat(CostFormat)
        .setEditFormat(QStringLiteral("0.00#"));
    editStandardCostHr = new QLineEdit(tabData);
    editStandardCostHr->setObjectName(QStringLiteral("editStandardCostHr"));
    // Binds the edit to the header field, so typed text becomes StandardCostHr.
    bindEdit(editStandardCostHr, QStringLiteral("StandardCostHr"));

    // Ties GLAccountID in the header to the account number edit, the lookup box and the chart
    // button.
    account = new core::AccountNumberField(*this, QStringLiteral("GLAccountID"), QStringLiteral("GLAccount"), tabData);
    account->edit->setObjectName(QStringLiteral("editGLAccount"));
    account->lookup->setObjectName(QStringLiteral("cboTaxGLAccount"));
    account->button->setObjectName(QStringLiteral("btnGLAccounts"));
    // pick opens the account chooser from the edit with the current account. openChart opens the
    // chart of accounts at the given account.
    account->pick = [](QWidget* edit, int current) { return ledger::pickAccountForEdit(edit, current, 0); };
    account->openChart = [](std::optional<qint64> id) { ledger::openAccountsAt(id); };
    // Just wide enough for "..." plus 20 pixels of padding.
    account->button->setFixedWidth(account->button->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 20);

    // The cost goes on row 1 and the account on row 2 of the shared data grid, with labels in
    // column 0.
    dataGrid()->addWidget(new QLabel(QStringLiteral("Biaya per Jam:"), tabData), 1, 0);
    dataGrid()->addWidget(editStandardCostHr, 1, 1, Qt::AlignLeft);
    dataGrid()->addWidget(new QLabel(QStringLiteral("Kode Akun:"), tabData), 2, 0);
    auto* line = new QHBoxLayout;
    line->addWidget(account->edit);
    line->addWidget(account->lookup, 1);
    line->addWidget(account->button);
    dataGrid()->addLayout(line, 2, 1);

    // A new resource starts on the company's default resource account, when there is one.
    header().onNewRecord += [](db::Dataset& ds) {
        core::CompanyRecord company;
        company.load(ds.database());
        // An account number of 0 leaves GLAccountID null.
        const int account = company.number(QStringLiteral("DfltResourceGLAccntID"));
        if (account == 0) return;
        try {
            ds.setValue(QStringLiteral("GLAccountID"), qint64(account));
        } catch (const ui::InputError&) {
            // A default that is no longer a live account is not offered.
        }
    };
    // Lays out the shared editor at the given width and height.
    finishLayout(420, 200);
}

void TfrmResource::headerBeforePost()
{
    // The base editor's checks run first, then the account's; a refusal from either stops the
    // post.
    core::NamedMasterEditor::headerBeforePost();
    account->checkBeforeSave();
}

namespace {

// Two columns, name and hourly cost; the cost is right-aligned in the shared cost format.
report::ListLayout resourceList()
{
    report::ListLayout l;
    l.title = QStringLiteral("Sumber Daya");
    l.columns = {report::ListColumn(QStringLiteral("ResourceName"), QStringLiteral("Nama"), 250),
                 report::ListColumn(QStringLiteral("StandardCostHr"), QStringLiteral("Biaya/Jam"), 100, Qt::AlignRight,
                                    CostFormat)};
    return l;
}

}  // namespace

// Every resource, deleted ones included: the printed list is the table's, by name as its
// case-blind index orders it.
TrptResources::TrptResources(db::Database& db, bool quickReportA4)
    : report::ListReport(resourceList(),
                         sqlRows(db, QStringLiteral("SELECT ResourceName, StandardCostHr\nFROM Resource\n"
                                                    "ORDER BY ResourceName COLLATE NOCASE")),
                         quickReportA4)
{
    // The report's title, separate from the "Sumber Daya" heading printed on the list.
    title = QStringLiteral("Resources");
}
