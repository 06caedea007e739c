/*
 * Builds the delivery-address editor on the customer child-editor base: one tab of line edits and
 * a check box bound to ShipTo fields. The title names the customer and follows the consignee's
 * name as it is typed. A check before posting refuses an empty name. New rows start as non-default
 * and get their key at write time.
 */
#include "receivables/ShiptoForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/FelqUtils.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenScale.h"
#include "platform/ui/WindowParts.h"
#include "receivables/CustomerForm.h"

TfrmShipto::TfrmShipto(db::Database& db)
    : CustomerChildEditor(
          db,
          ui::tableEditorSettings(QStringLiteral("frmShipto"), QStringLiteral("ShipTo"), QStringLiteral("ShiptoID")),
          TfrmCustomer::Child::Shipto)
{
    // Taken inside the write's transaction, so two users adding addresses at once both succeed.
    header().setKeyGivenAtWrite(QStringLiteral("ShiptoID"));
    // A new address is not a default until its box is ticked.
    header().onNewRecord += [](db::Dataset& ds) { ds.setValue(QStringLiteral("DefaultShipto"), false); };

    pageControl = ui::named(new QTabWidget(headerPanel()), "pageControl");
    (new QVBoxLayout(headerPanel()))->addWidget(pageControl);
    stretchHeader();
    tabData = ui::named(new QWidget, "tabData");
    // Each edit is named "edit" plus its field and bound to that field, so "ShipToCity" gives
    // editShipToCity.
    auto edit = [this](const char* field, const QString& hint = {}) {
        auto* e = new QLineEdit(tabData);
        e->setObjectName(QStringLiteral("edit") + QString::fromLatin1(field));
        e->setToolTip(hint);
        bindEdit(e, QString::fromLatin1(field));
        return e;
    };
    editShipToName = edit("ShipToName");
    setDuplicateFocus(editShipToName);
    // Typing the name retitles the window at once, so a new address loses "Baru" from its title as
    // soon as a name appears.
    connect(editShipToName, &QLineEdit::textChanged, this, &TfrmShipto::showTitle);
    editShipToAddressLine1 = edit("ShipToAddressLine1");
    editShipToAddressLine2 = edit("ShipToAddressLine2");
    editShipToCity = edit("ShipToCity", QStringLiteral("Kota"));
    editShipToStateProv = edit("ShipToStateProv", QStringLiteral("Provinsi"));
    editShipToZipCode = edit("ShipToZipCode", QStringLiteral("Kode POS"));
    ui::typeInUpperCase(editShipToZipCode);
    editShipToCountry = edit("ShipToCountry", QStringLiteral("Negara"));
    chkDefaultShipto = ui::named(new QCheckBox(QStringLiteral("Default"), tabData), "chkDefaultShipto");
    bindCheck(chkDefaultShipto, QStringLiteral("DefaultShipto"));

    auto* grid = new QGridLayout(tabData);
    grid->addWidget(new QLabel(QStringLiteral("Nama:"), tabData), 0, 0);
    grid->addWidget(editShipToName, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Alamat:"), tabData), 1, 0);
    grid->addWidget(editShipToAddressLine1, 1, 1);
    grid->addWidget(editShipToAddressLine2, 2, 1);
    // City and province each take twice the zip code's width.
    auto* town = new QHBoxLayout;
    town->addWidget(editShipToCity, 2);
    town->addWidget(editShipToStateProv, 2);
    town->addWidget(editShipToZipCode, 1);
    grid->addLayout(town, 3, 1);
    grid->addWidget(editShipToCountry, 4, 1);
    grid->addWidget(chkDefaultShipto, 5, 1);
    grid->setColumnStretch(1, 1);
    // The empty row below the check box takes the spare height, which keeps the fields at the top.
    grid->setRowStretch(6, 1);
    pageControl->addTab(tabData, QStringLiteral("Data"));

    core::InstallEnterAsTab(this);
    // Enter moves focus here, so no button may treat it as a press of the default button.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
    resize(400, 240);
    ui::ScreenScale::instance().scaleClientSize(this);
}

void TfrmShipto::showTitle()
{
    // Only a new address with no name typed yet is titled as new; an existing address, or a new
    // one with a name entered, shows the plain title.
    setWindowTitle(isNewDocument() && editShipToName->text().isEmpty()
                       ? "Tujuan Pengiriman Baru untuk " + strCustomerName
                       : "Tujuan Pengiriman untuk " + strCustomerName);
}

void TfrmShipto::showEvent(QShowEvent* event)
{
    ui::RecordEditor::showEvent(event);
    // A spontaneous show, such as restoring from minimized, keeps the user's tab and focus; only a
    // show made by the program resets them.
    if (event->spontaneous()) return;
    showTitle();
    pageControl->setCurrentWidget(tabData);
    editShipToName->setFocus(Qt::OtherFocusReason);
}

void TfrmShipto::headerBeforePost()
{
    // The name is trimmed first, so a name of only blanks is refused like an empty one.
    if (header().asString(QStringLiteral("ShipToName")).trimmed().isEmpty())
        ui::refuseAt(editShipToName, QStringLiteral("Data 'Nama' harus diisi."));
}
