/*
 * Builds the filter and find dialogs of one kind of party's document lists. The filter dialog lays
 * out a party combo, a currency combo and Ya/Tidak/Semua groups, fills both combos when it is
 * built and again on every show, and turns the current choices into bound SQL conditions through
 * partyDocumentConditions. The find dialog pairs a party number edit with a names combo through
 * PartyFindFields, which keeps the two in step by signal connections. On "Cari", find() resolves
 * the party first (a typed number that names no party is refused at the edit), then locates by
 * party and number, by number alone, or by party alone.
 */
#include "core/PartyDocumentDialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>

#include "core/LookUpsData.h"
#include "platform/db/Query.h"
#include "platform/ui/Formats.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowParts.h"

namespace core {

// Each condition is added only for a value that was chosen: an id of 0 or below, or a choice of
// -1, adds nothing, and the printed choice is read only when the setup names a printed column.
// Example: alias "I", keyField "VendorID", partyId 5 gives "(I.VendorID = :fVendorID)" with
// fVendorID bound to 5; posted 0 adds "(Posted <> 1)".
ui::FilterConditions partyDocumentConditions(const PartyKind& kind, int partyId, int currencyId, int posted,
                                             const PartyDocumentFilterSetup& setup, int printed)
{
    ui::FilterConditions c;
    if (partyId > 0)
        c.add(QStringLiteral("(%1.%2 = :f%2)").arg(setup.alias, kind.keyField),
              {{QStringLiteral("f") + kind.keyField, partyId}});
    if (currencyId > 0)
        c.add(QStringLiteral("(%1 = :fCurrencyID)").arg(setup.currencyColumn),
              {{QStringLiteral("fCurrencyID"), currencyId}});
    if (!setup.printedColumn.isEmpty() && printed == 1)
        c.add(QStringLiteral("(%1 IS NOT NULL)").arg(setup.printedColumn));
    if (!setup.printedColumn.isEmpty() && printed == 0) c.add(QStringLiteral("(%1 IS NULL)").arg(setup.printedColumn));
    if (posted == 1) c.add(QStringLiteral("(Posted = 1)"));
    if (posted == 0) c.add(QStringLiteral("(Posted <> 1)"));
    return c;
}

namespace {

// A "Ya / Tidak / Semua" choice named `name` ("radioPosted": radioPostedYes, …), "Semua" chosen.
QGroupBox* yesNoAll(QWidget* parent, const char* name, const QString& caption, QRadioButton*& yes, QRadioButton*& no,
                    QRadioButton*& all)
{
    auto* box = ui::named(new QGroupBox(caption, parent), name);
    const QString base = QString::fromLatin1(name);
    yes = new QRadioButton(QStringLiteral("Ya"), box);
    no = new QRadioButton(QStringLiteral("Tidak"), box);
    all = new QRadioButton(QStringLiteral("Semua"), box);
    yes->setObjectName(base + QStringLiteral("Yes"));
    no->setObjectName(base + QStringLiteral("No"));
    all->setObjectName(base + QStringLiteral("All"));
    all->setChecked(true);
    auto* radios = new QHBoxLayout(box);
    for (QRadioButton* r : {yes, no, all}) radios->addWidget(r);
    return box;
}

// Maps a Ya/Tidak/Semua group to 1, 0 or -1. A null `yes` means the group was never built (no
// printed column), so it reads as -1 and adds no condition.
int choiceOf(const QRadioButton* yes, const QRadioButton* no)
{
    return !yes ? -1 : yes->isChecked() ? 1 : no->isChecked() ? 0 : -1;
}

}  // namespace

PartyDocumentFilter::PartyDocumentFilter(PartyKind kind, QWidget* parent)
    : PartyDocumentFilter(std::move(kind), PartyDocumentFilterSetup{}, parent)
{}

PartyDocumentFilter::PartyDocumentFilter(PartyKind kind, PartyDocumentFilterSetup setup, QWidget* parent)
    : ui::FilterDialog(parent), kind_(std::move(kind)), setup_(std::move(setup))
{
    // The boxes are made in the order the form shows them, which is also their tab order.
    const auto makeParty = [&] { partyCombo_ = ui::named(new QComboBox(choices), kind_.comboName); };
    const auto makeCurrency = [&] { cboCurrency = ui::named(new QComboBox(choices), "cboCurrency"); };
    // With currencyFirst the currency combo is created first, so it also comes first in tab order.
    if (setup_.currencyFirst) {
        makeCurrency();
        makeParty();
    } else {
        makeParty();
        makeCurrency();
    }
    // Without a printed column radioPrinted and its three buttons stay null; the form row below
    // and choiceOf both test for that.
    if (!setup_.printedColumn.isEmpty())
        radioPrinted = yesNoAll(choices, "radioPrinted", QStringLiteral("Tercetak"), radioPrintedYes, radioPrintedNo,
                                radioPrintedAll);
    radioPosted =
        yesNoAll(choices, "radioPosted", QStringLiteral("Posting"), radioPostedYes, radioPostedNo, radioPostedAll);
    auto* form = new QFormLayout(choices);
    form->setContentsMargins(0, 0, 0, 0);
    // The rows are added in the same order the combos were created, so the order on screen and the
    // tab order agree.
    if (!setup_.currencyFirst) form->addRow(kind_.caption, partyCombo_);
    form->addRow(QStringLiteral("Mata Uang:"), cboCurrency);
    if (setup_.currencyFirst) form->addRow(kind_.caption, partyCombo_);
    if (radioPrinted) form->addRow(radioPrinted);
    form->addRow(radioPosted);
    // Filled once here so the combos already hold their rows before the first show; showEvent
    // fills them again.
    ui::reportFailures(this, [&] { fill(); });
    resize(320, setup_.height);
}

void PartyDocumentFilter::showPartyOnly()
{
    // Relies on `choices` still having the QFormLayout set in the constructor. The hidden rows
    // keep their widgets, so conditions() still reads them at their untouched values.
    auto* form = static_cast<QFormLayout*>(choices->layout());
    form->setRowVisible(cboCurrency, false);
    form->setRowVisible(radioPosted, false);
    resize(320, 110);
}

void PartyDocumentFilter::fill()
{
    // kind_.rows() is called on every fill, so each refill reads the lookup as it is at that
    // moment.
    ui::refillKeepingChoice(partyCombo_, kind_.rows(), kind_.keyField, kind_.nameField);
    ui::refillKeepingChoice(cboCurrency, dmLookUps().tblCurrency(), QStringLiteral("CurrencyID"),
                            QStringLiteral("CurrencyName"));
}

void PartyDocumentFilter::showEvent(QShowEvent* event)
{
    ui::reportFailures(this, [&] { fill(); });
    ui::FilterDialog::showEvent(event);
}

int PartyDocumentFilter::partyId() const { return ui::chosenKey(partyCombo_); }
void PartyDocumentFilter::setPartyId(int id) { ui::chooseKey(partyCombo_, id); }
int PartyDocumentFilter::CurrencyID() const { return ui::chosenKey(cboCurrency); }
void PartyDocumentFilter::setCurrencyID(int id) { ui::chooseKey(cboCurrency, id); }

ui::FilterConditions PartyDocumentFilter::conditions() const
{
    // The printed buttons are null without a printed column, so choiceOf gives -1 there and no
    // printed condition is added.
    return partyDocumentConditions(kind_, partyId(), CurrencyID(), choiceOf(radioPostedYes, radioPostedNo), setup_,
                                   choiceOf(radioPrintedYes, radioPrintedNo));
}

PartyFindFields::PartyFindFields(PartyKind kind, QLineEdit* number, QComboBox* name)
    : kind_(std::move(kind)), number_(number), name_(name)
{
    // textEdited fires only on user edits, not on setText, so the number written by the activated
    // handler below does not run numberTyped again.
    QObject::connect(number_, &QLineEdit::textEdited, number_, [this] { numberTyped(); });
    // activated fires only when the user picks a name. The loop finds the row whose key equals the
    // item's data and copies that row's number into the edit; it does not stop at a match, so with
    // duplicate keys the last matching row wins.
    QObject::connect(name_, qOverload<int>(&QComboBox::activated), name_, [this](int index) {
        const db::Query& parties = kind_.rows();
        const QVariant id = name_->itemData(index);
        for (int row = 0; row < parties.recordCount(); ++row)
            if (parties.record(row).value(kind_.keyField) == id)
                number_->setText(parties.record(row).asString(kind_.numberField));
    });
    // Delete in the names empties the choice, and the number goes with it.
    QObject::connect(name_, qOverload<int>(&QComboBox::currentIndexChanged), name_, [this](int index) {
        // typing_ tells apart a choice emptied by a typed unknown number, which must keep the
        // typed text, from one emptied by the user, which clears the number too.
        if (index < 0 && !typing_) number_->clear();
    });
}

void PartyFindFields::fill() { ui::refillKeepingChoice(name_, kind_.rows(), kind_.keyField, kind_.nameField); }

void PartyFindFields::numberTyped()
{
    const db::Query& parties = kind_.rows();
    const QString number = number_->text();
    // The typed text is compared exactly, untrimmed, and the first matching row chooses its key; a
    // number with a trailing space therefore matches no party and empties the names.
    for (int row = 0; row < parties.recordCount(); ++row)
        if (parties.record(row).asString(kind_.numberField) == number) {
            ui::chooseKey(name_, int(parties.record(row).asInt(kind_.keyField)));
            return;
        }
    typing_ = true;  // an unknown number keeps what was typed
    name_->setCurrentIndex(-1);
    typing_ = false;
}

int PartyFindFields::resolve()
{
    // Trimmed here, so a number of only spaces counts as no number and nothing is refused.
    const QString number = number_->text().trimmed();
    // A refusal happens only when a number is typed and no name is chosen; a chosen name with an
    // empty number resolves to that name's key. The choice is cleared under typing_, so the typed
    // number stays in the edit to be refused.
    if (!number.isEmpty() && ui::chosenKey(name_) <= 0) {
        typing_ = true;
        name_->setCurrentIndex(-1);
        typing_ = false;
        ui::refuseAt(number_, kind_.numberNoun + QStringLiteral(" '") + number + QStringLiteral("'") +
                                  QStringLiteral(" tidak ditemukan"));
    }
    // Read again after any refusal, so with no choice this gives the key of none (0 or below) and
    // find() falls back to the number alone.
    return ui::chosenKey(name_);
}

QString PartyFindFields::name() const { return name_->currentText(); }

// keyField_ is copied out of `kind` here because `kind` is moved into PartyFindFields at the end
// of the constructor, and find() still needs the key field.
PartyDocumentFind::PartyDocumentFind(PartyKind kind, PartyDocumentFindSetup setup, QWidget* parent)
    : ui::FindDialog(parent), keyField_(kind.keyField), setup_(std::move(setup))
{
    setObjectName(setup_.objectName);
    setWindowTitle(setup_.title);
    partyEdit_ = ui::named(new QLineEdit(choices), setup_.partyEdit);
    if (setup_.partyMaxLength > 0) partyEdit_->setMaxLength(setup_.partyMaxLength);
    // Side by side, the party's number (ten characters) and its name both read whole.
    ui::fitTextWidth(partyEdit_, QStringLiteral("0000000000"));
    partyCombo_ = ui::named(new QComboBox(choices), kind.comboName);
    partyCombo_->setMinimumContentsLength(24);
    numberEdit_ = ui::named(new QLineEdit(choices), setup_.numberEdit);
    numberEdit_->setMaxLength(setup_.numberMaxLength);
    auto* party = new QHBoxLayout;
    party->addWidget(partyEdit_);
    party->addWidget(partyCombo_, 1);
    auto* form = new QFormLayout(choices);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(kind.caption, party);
    form->addRow(setup_.numberCaption, numberEdit_);
    // Made only after both widgets exist, since PartyFindFields connects to their signals in its
    // constructor.
    partyFields_ = std::make_unique<PartyFindFields>(std::move(kind), partyEdit_, partyCombo_);
    resize(340, 120);
}

PartyDocumentFind::~PartyDocumentFind() = default;

void PartyDocumentFind::showEvent(QShowEvent* event)
{
    // The names are refilled on every show, keeping the current choice.
    ui::reportFailures(this, [&] { partyFields_->fill(); });
    ui::FindDialog::showEvent(event);
}

void PartyDocumentFind::find()
{
    const int party = partyFields_->resolve();
    const QString partyName = partyFields_->name();
    const QString number = numberEdit_->text();
    // Example: document "Invoice", number "123" gives "Invoice '123' tidak ditemukan", to which "
    // untuk 'Abadi'" is added when a party is chosen as well.
    const QString missed = setup_.document + QStringLiteral(" '") + number + QStringLiteral("' tidak ditemukan");
    // The most specific search is tried first: party and number (fields joined with ";", values in
    // the same order), then the number alone, then the party alone; with neither, nothing is
    // located. A miss is shown at the number edit, except for the party-only search, where it is
    // shown at the party edit.
    if (!number.isEmpty() && party > 0)
        locate(keyField_ + QStringLiteral(";") + setup_.numberField, {party, number}, numberEdit_,
               missed + QStringLiteral(" untuk '") + partyName + QStringLiteral("'"));
    else if (!number.isEmpty())
        locate(setup_.numberField, {number}, numberEdit_, missed);
    else if (party > 0)
        locate(keyField_, {party}, partyEdit_, setup_.noneForParty + partyName + QStringLiteral("'"));
}

}  // namespace core
