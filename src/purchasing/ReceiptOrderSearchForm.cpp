#include "purchasing/ReceiptOrderSearchForm.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QShowEvent>
#include <QTableView>

#include <stdexcept>

#include "core/Session.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"

namespace {

const QString PickerName = QString::fromLatin1(TfrmReceiptOrderSearch::InstanceName);

bool posted(const db::Record& r) { return !r.isNull(QStringLiteral("Posted")) && r.asBool(QStringLiteral("Posted")); }

}  // namespace

TfrmReceiptOrderSearch::TfrmReceiptOrderSearch(db::Database& db, QWidget* parent)
    : ui::PickDialog(parent, SearchBoxes::Own),
      tblIReceipt(db, QStringLiteral("IReceipt")),
      qryVendor(db, {QStringLiteral("SELECT DISTINCT V.VendorID, V.VendorName"), QStringLiteral("FROM IReceipt I"),
                     QStringLiteral("INNER JOIN Vendor V ON V.VendorID = I.VendorID"),
                     QStringLiteral("WHERE I.Posted = 1"), QStringLiteral("ORDER BY V.VendorName")}),
      vendors_(db, {QStringLiteral("SELECT VendorID, VendorName"), QStringLiteral("FROM Vendor")})
{
    setObjectName(PickerName);
    setWindowTitle(QStringLiteral("Penerimaan Order"));
    setWindowFlag(Qt::Tool);
    tblIReceipt.setReadOnly(true);
    vendors_.open();
    tblIReceipt.addLookupField(QStringLiteral("VendorName"), db::ColType::String, QStringLiteral("VendorID"), vendors_,
                               QStringLiteral("VendorID"), QStringLiteral("VendorName"), 50);

    editFindReceiptNo = addSearchBox(QStringLiteral("editFindReceiptNo"), QStringLiteral("ReceiptNo"), false,
                                     QStringLiteral("ReceiptNo"));
    cboVendor = addFilterCombo(QStringLiteral("cboVendor"), 218, [this] { setVendorFilter(0); });
    cboVendor->setToolTip(QStringLiteral("Filter Supplier"));
    connect(cboVendor, &QComboBox::activated, this,
            [this](int index) { setVendorFilter(cboVendor->itemData(index).toLongLong()); });

    setSource(tblIReceipt, QStringLiteral("ReceiptID"), QStringLiteral("ReceiptNo"), QStringLiteral("ReceiptNo"));
    addColumn(QStringLiteral("ReceiptNo"), QStringLiteral("Order no."), 64);
    addColumn(QStringLiteral("VendorName"), QStringLiteral("Supplier"), 220);
    grid->horizontalHeader()->hide();
    // A click on a row chooses it.
    connect(grid, &QTableView::clicked, this, [this] { btnOKClick(); });
    btnOK->setText(QStringLiteral("&OK"));
    btnCancel->setText(QStringLiteral("&Cancel"));
    fitToColumns(10);
    sortByCode();
    tblIReceipt.setFilter(posted);
    tblIReceipt.open();
}

qint64 TfrmReceiptOrderSearch::ReceiptID() const { return currentKey().toLongLong(); }

void TfrmReceiptOrderSearch::setReceiptID(qint64 id) { setKey(id == 0 ? QVariant() : QVariant(id)); }

qint64 TfrmReceiptOrderSearch::OrderID() const
{
    if (!tblIReceipt.isActive() || tblIReceipt.currentRow() < 0) return 0;
    return tblIReceipt.asInt(QStringLiteral("OrderID"));
}

void TfrmReceiptOrderSearch::setVendorFilter(qint64 vendorId)
{
    if (vendorId > 0)
        tblIReceipt.setFilter(
            [vendorId](const db::Record& r) { return posted(r) && r.asInt(QStringLiteral("VendorID")) == vendorId; });
    else
        tblIReceipt.setFilter(posted);
    if (!tblIReceipt.isEmpty()) tblIReceipt.first();
    if (vendorId <= 0) cboVendor->setCurrentIndex(-1);
}

void TfrmReceiptOrderSearch::reset()
{
    setVendorFilter(0);
    vendors_.refresh();
    tblIReceipt.refresh();
}

void TfrmReceiptOrderSearch::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        ui::reportFailures(this, [&] {
            ui::WaitCursor wait;
            qryVendor.close();
            qryVendor.open();
            ui::fillCombo(cboVendor, qryVendor, QStringLiteral("VendorID"), QStringLiteral("VendorName"));
        });
        cboVendor->setCurrentIndex(-1);
        editFindReceiptNo->clear();
    }
    ui::PickDialog::showEvent(event);
    if (!event->spontaneous()) editFindReceiptNo->setFocus(Qt::OtherFocusReason);
}

void TfrmReceiptOrderSearch::done(int result)
{
    cboVendor->hidePopup();
    ui::PickDialog::done(result);
}

namespace purchasing {

void registerReceiptOrderSearchWindow()
{
    ui::WindowRegistry::instance().registerFactory(PickerName, core::companyWindow<TfrmReceiptOrderSearch>());
}

std::optional<PostedReceipt> pickPostedReceipt(QWidget* edit, qint64 currentReceiptId, QChar typed)
{
    TfrmReceiptOrderSearch* picker;
    {
        ui::WaitCursor wait;
        auto& registry = ui::WindowRegistry::instance();
        if (!registry.hasFactory(PickerName)) registerReceiptOrderSearchWindow();
        const bool existed = registry.find(PickerName) != nullptr;
        picker = registry.findOrCreate<TfrmReceiptOrderSearch>(PickerName);
        if (!picker) throw std::runtime_error("Tidak ada database perusahaan yang terbuka.");
        if (existed) picker->reset();
        picker->setReceiptID(currentReceiptId);
        picker->PassedKey = typed;
        if (edit) picker->placeUnder(edit);
    }
    if (picker->exec() != QDialog::Accepted) return std::nullopt;
    return PostedReceipt{picker->ReceiptID(), picker->OrderID()};
}

}  // namespace purchasing
