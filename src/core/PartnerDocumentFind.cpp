/*
 * Builds a find dialog for partner documents: a partner number field paired with a partner name
 * combo, kept in step by PartnerFindFields, and a document number field. The combo's choices come
 * from the data module lookup named by the partner kind and are refilled each time the dialog is
 * shown. find resolves the partner first, then locates by partner and number together, by number
 * alone, or by partner alone; with both empty it locates nothing.
 */
#include "core/PartnerDocumentFind.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>

#include "core/LookUpsData.h"
#include "platform/ui/Formats.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowParts.h"

namespace core {

PartnerFindFields::PartnerFindFields(PartnerKind kind, QLineEdit* number, QComboBox* name)
    : kind_(std::move(kind)), number_(number), name_(name)
{
    // textEdited fires only on user edits, so the setText in the combo handler does not loop back
    // into numberTyped.
    QObject::connect(number_, &QLineEdit::textEdited, number_, [this] { numberTyped(); });
    // Copies the chosen partner's number into the field, scanning the whole lookup for the row
    // whose key matches the item's data.
    QObject::connect(name_, qOverload<int>(&QComboBox::activated), name_, [this](int index) {
        const db::Query& partners = dmLookUps().lookup(kind_.lookup);
        const QVariant id = name_->itemData(index);
        for (int row = 0; row < partners.recordCount(); ++row)
            if (partners.record(row).value(kind_.keyField) == id)
                number_->setText(partners.record(row).asString(kind_.numberField));
    });
}

void PartnerFindFields::fill()
{
    ui::refillKeepingChoice(name_, dmLookUps().lookup(kind_.lookup), kind_.keyField, kind_.nameField);
}

void PartnerFindFields::numberTyped()
{
    const db::Query& partners = dmLookUps().lookup(kind_.lookup);
    const QString number = number_->text();
    for (int row = 0; row < partners.recordCount(); ++row)
        if (partners.record(row).asString(kind_.numberField) == number) {
            ui::chooseKey(name_, int(partners.record(row).asInt(kind_.keyField)));
            return;
        }
    // When no partner has the typed number, the combo is cleared, so a partly typed number leaves
    // no partner chosen.
    name_->setCurrentIndex(-1);
}

int PartnerFindFields::resolve()
{
    const QString number = number_->text().trimmed();
    // A typed number with no matching partner is refused at the number field; an empty number
    // returns whatever key the combo holds.
    if (!number.isEmpty() && ui::chosenKey(name_) <= 0) {
        name_->setCurrentIndex(-1);
        ui::refuseAt(number_, kind_.unknownNumber + QStringLiteral(" '") + number + QStringLiteral("'") +
                                  QStringLiteral(" tidak ditemukan"));
    }
    return ui::chosenKey(name_);
}

QString PartnerFindFields::name() const { return name_->currentText(); }

PartnerDocumentFind::PartnerDocumentFind(PartnerDocumentFindSetup setup, QWidget* parent)
    : ui::FindDialog(parent), setup_(std::move(setup))
{
    setObjectName(setup_.objectName);
    setWindowTitle(setup_.title);
    partnerEdit_ = ui::named(new QLineEdit(choices), setup_.partnerEdit);
    if (setup_.partnerMaxLength > 0) partnerEdit_->setMaxLength(setup_.partnerMaxLength);
    partnerCombo_ = ui::named(new QComboBox(choices), setup_.partner.combo);
    numberEdit_ = ui::named(new QLineEdit(choices), setup_.numberEdit);
    numberEdit_->setMaxLength(setup_.numberMaxLength);
    auto* partner = new QHBoxLayout;
    partner->addWidget(partnerEdit_);
    partner->addWidget(partnerCombo_, 1);
    auto* form = new QFormLayout(choices);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(setup_.partner.caption, partner);
    form->addRow(setup_.numberCaption, numberEdit_);
    partnerFields_ = std::make_unique<PartnerFindFields>(setup_.partner, partnerEdit_, partnerCombo_);
    resize(340, 120);
}

PartnerDocumentFind::~PartnerDocumentFind() = default;

void PartnerDocumentFind::showEvent(QShowEvent* event)
{
    // Refilled on every show, keeping the current choice, so partners added since the last show
    // appear; a failure goes to reportFailures.
    ui::reportFailures(this, [&] { partnerFields_->fill(); });
    ui::FindDialog::showEvent(event);
}

void PartnerDocumentFind::find()
{
    const int partner = partnerFields_->resolve();
    const QString partnerName = partnerFields_->name();
    const QString number = numberEdit_->text();
    const QString missed = setup_.document + QStringLiteral(" '") + number + QStringLiteral("' tidak ditemukan");
    const QString& key = setup_.partner.keyField;
    // For the two-field locate, the field names are joined with ';' and the values follow in the
    // same order.
    if (!number.isEmpty() && partner > 0)
        locate(key + QStringLiteral(";") + setup_.numberField, {partner, number}, numberEdit_,
               missed + QStringLiteral(" untuk '") + partnerName + QStringLiteral("'"));
    else if (!number.isEmpty())
        locate(setup_.numberField, {number}, numberEdit_, missed);
    else if (partner > 0)
        locate(key, {partner}, partnerEdit_, setup_.noneForPartner + partnerName + QStringLiteral("'"));
}

}  // namespace core
