/*
 * Builds the new-company wizard as a stack of four pages (company, bank, tax, finish) beside a
 * picture, with Back, Next and Cancel buttons beneath. Next checks the page shown before it moves
 * on. On the finish page it gathers every field into a NewCompany, writes it with writeFirstRows
 * to the session's open database, and asks the main window to read its company record again before
 * accepting. Back moves pages without any check. Each showing starts again at the company page,
 * but the fields keep what they held.
 */
#include "core/GettingStartedForm.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

#include "core/BS1Form.h"
#include "core/DialogParts.h"
#include "core/CompanySetup.h"
#include "core/Session.h"
#include "platform/db/Clock.h"
#include "platform/ui/Formats.h"
#include "platform/ui/Messages.h"

namespace {

// Next shows this caption on the first three pages and FinishCaption on the finish page; only
// showPage switches between them.
const QString NextCaption = QStringLiteral("&Berikutnya >");
const QString FinishCaption = QStringLiteral("&Selesai");

// The default fiscal year and the upper bound of the year check both come from this one db::Clock
// reading.
int thisYear() { return db::Clock::instance().now().date().year(); }

// The object name lets the field be found by name, the hint becomes its tooltip, and the length
// cap limits typing; the caller still places the field in a form row.
QLineEdit* field(QWidget* parent, const char* name, const QString& hint, int maxLength)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setToolTip(hint);
    e->setMaxLength(maxLength);
    return e;
}

// Returns a new parentless page with a bold, wrapped heading and passes back through `form` the
// QFormLayout the caller fills. The page gets a parent when it is added to pages_, and the
// trailing stretch keeps the rows at the top.
QWidget* page(const QString& heading, QFormLayout*& form)
{
    auto* w = new QWidget;
    auto* layout = new QVBoxLayout(w);
    auto* title = new QLabel(heading, w);
    title->setWordWrap(true);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    layout->addWidget(title);
    layout->addSpacing(8);
    form = new QFormLayout;
    layout->addLayout(form);
    layout->addStretch();
    return w;
}

}  // namespace

TfrmGettingStarted::TfrmGettingStarted(TfrmBS1* main, QWidget* parent) : QDialog(parent), main_(main)
{
    setObjectName(QStringLiteral("frmGettingStarted"));
    // Set to false so closing the dialog does not destroy it; its fields can be read afterwards or
    // shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QStringLiteral("Setup Perusahaan Baru"));
    setFont(QApplication::font());

    // Pages must be added in the order of the Page enum, because showPage and currentPage use the
    // enum values as stack indexes.
    pages_ = new QStackedWidget(this);
    QFormLayout* form = nullptr;

    // Company. The name is the register's and stays locked; the address is the user's.
    QWidget* company = page(QStringLiteral("Silahkan masukkan informasi perusahaan"), form);
    edCompanyName = field(company, "edCompanyName", QStringLiteral("Nama Perusahaan"), 40);
    // Because the field is locked, focusFirstField skips it and refuse does not try to focus it.
    edCompanyName->setEnabled(false);
    edFiscalYear = field(company, "edFiscalYear",
                         QStringLiteral("Tahun Pembukuan Saat ini adalah tahun kalender dari periode keuangan terakhir "
                                        "perusahaan Anda"),
                         4);
    // The validator only limits typing to 0–9999. The real range, 1990 to next year, is checked by
    // checkCompanyPage when Next is pressed.
    edFiscalYear->setValidator(new QIntValidator(0, 9999, edFiscalYear));
    edFiscalYear->setText(QString::number(thisYear()));
    edAddressLine1 = field(company, "edAddressLine1", QStringLiteral("Alamat perusahaan"), 50);
    edAddressLine2 = field(company, "edAddressLine2", QStringLiteral("Kota/Kecamatan/Kabupaten"), 50);
    edAddressLine3 = field(company, "edAddressLine3", QStringLiteral("Provinsi/Negara"), 35);
    form->addRow(QStringLiteral("Nama Perusahaan:"), edCompanyName);
    form->addRow(QStringLiteral("Tahun Keuangan:"), edFiscalYear);
    form->addRow(QStringLiteral("Alamat:"), edAddressLine1);
    form->addRow(QString(), edAddressLine2);
    form->addRow(QString(), edAddressLine3);
    pages_->addWidget(company);

    QWidget* bank = page(QStringLiteral("Akun Bank utama perusahaan"), form);
    edBankName = field(bank, "edBankName", QStringLiteral("Nama akun bank utama"), 40);
    edCurrencyName = field(bank, "edCurrencyName", QStringLiteral("Mata uang pada bank utama"), 20);
    edCurrencyName->setText(QStringLiteral("IDR"));
    form->addRow(QStringLiteral("Nama Bank:"), edBankName);
    form->addRow(QStringLiteral("Mata Uang:"), edCurrencyName);
    pages_->addWidget(bank);

    QWidget* tax = page(QStringLiteral("Pajak penjualan yang Anda kumpulkan (jika berlaku) ..."), form);
    edTaxName = field(tax, "edTaxName", QStringLiteral("Nama Pajak  (contoh: GST or VAT)"), 20);
    // Free text up to 12 characters; readRate decides whether it is a valid percentage.
    edRate = field(tax, "edRate", QStringLiteral("Nilai %  (contoh: 7)"), 12);
    form->addRow(QStringLiteral("Nama Pajak:"), edTaxName);
    form->addRow(QStringLiteral("Nilai %:"), edRate);
    pages_->addWidget(tax);

    auto* finish = new QWidget;
    auto* finishLayout = new QVBoxLayout(finish);
    auto* done = new QLabel("Anda sekarang telah memasukkan semua informasi dasar untuk mulai menggunakan\n\n" +
                                QApplication::applicationName() + ".",
                            finish);
    QFont bold = done->font();
    bold.setBold(true);
    done->setFont(bold);
    // Each of the three closing labels wraps and gets 6 px of space below it, so the long texts
    // fit the page width.
    for (QLabel* l : {done,
                      new QLabel(QStringLiteral("Contoh akun akan ditambahkan. Anda dapat menambah, mengubah, atau "
                                                "menghapus akun Buku Besar agar sesuai dengan kebutuhan perusahaan Anda."),
                                 finish),
                      new QLabel(QStringLiteral("Anda juga dapat menambahkan lebih banyak rekening bank, mata uang, dan "
                                                "pajak. Lihat Panduan"),
                                 finish)}) {
        l->setWordWrap(true);
        finishLayout->addWidget(l);
        finishLayout->addSpacing(6);
    }
    finishLayout->addStretch();
    pages_->addWidget(finish);

    // Only the clicks of the shared wizard buttons are wired here. Cancel rejects the dialog
    // without writing anything.
    const core::WizardButtons steps = core::wizardButtons(this);
    btnBack = steps.back;
    btnNext = steps.next;
    btnCancel = steps.cancel;
    connect(btnBack, &QPushButton::clicked, this, &TfrmGettingStarted::btnBackClick);
    connect(btnNext, &QPushButton::clicked, this, &TfrmGettingStarted::btnNextClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_FileDialogNewFolder).pixmap(64, 64));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    picture->setFixedWidth(96);

    auto* body = new QHBoxLayout;
    body->addWidget(picture);
    body->addWidget(pages_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnBack);
    buttons->addWidget(btnNext);
    buttons->addSpacing(12);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    resize(520, 300);
    // Sets Back to disabled and Next to its normal caption before the first showing.
    showPage(PageCompany);
}

// The name is cut to the field's 40-character limit before it is set.
void TfrmGettingStarted::setCompanyName(const QString& name) { edCompanyName->setText(name.left(edCompanyName->maxLength())); }

int TfrmGettingStarted::currentPage() const { return pages_->currentIndex(); }

// The base handling runs first; then each showing goes back to the company page and focuses the
// first editable field, leaving earlier entries in place.
void TfrmGettingStarted::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    showPage(PageCompany);
    focusFirstField();
}

// Keeps the buttons in step with the page: Back is disabled only on the company page, and Next
// reads "&Selesai" only on the finish page.
void TfrmGettingStarted::showPage(int p)
{
    pages_->setCurrentIndex(p);
    btnBack->setEnabled(p != PageCompany);
    btnNext->setText(p == PageFinish ? FinishCaption : NextCaption);
}

// While the company name is locked, focus lands on the fiscal year; if the name field is ever
// enabled, it gets the focus instead.
void TfrmGettingStarted::focusFirstField()
{
    (edCompanyName->isEnabled() ? edCompanyName : edFiscalYear)->setFocus();
}

// Shows the message, focuses the field if it can take focus, and returns false, so each check can
// end with `return refuse(...)`.
bool TfrmGettingStarted::refuse(QLineEdit* f, const QString& message)
{
    ui::showInformation(message, this);
    if (f->isEnabled()) f->setFocus();
    return false;
}

bool TfrmGettingStarted::checkCompanyPage()
{
    // The name is trimmed first, so a name of only spaces counts as empty.
    if (edCompanyName->text().trimmed().isEmpty())
        return refuse(edCompanyName, QStringLiteral("Data 'Nama Perusahaan' harus diisi"));
    // The allowed range is 1990 to one year past the clock year: with clock year Y, Y+1 passes and
    // Y+2 is refused.
    const int last = thisYear() + 1;
    bool ok = false;
    // toInt fails on empty text, so an empty year gets the range message.
    const int year = edFiscalYear->text().toInt(&ok);
    if (!ok || year < 1990 || year > last)
        return refuse(edFiscalYear, "Tahunkeuangan harus berada di antara 1990 dan " + QString::number(last));
    return true;
}

bool TfrmGettingStarted::checkBankPage()
{
    // The trimmed name is used both for the empty check and for bankNameTaken.
    const QString bank = edBankName->text().trimmed();
    if (bank.isEmpty()) return refuse(edBankName, QStringLiteral("Data 'Nama Bank' harus diisi"));
    if (edCurrencyName->text().trimmed().isEmpty())
        return refuse(edCurrencyName, QStringLiteral("Data 'Mata Uang' harus diisi"));
    // The bank's name is also its ledger account's name, and "Kas" is the cash bank's.
    if (core::bankNameTaken(bank))
        return refuse(edBankName, "Nama bank '" + bank + "' sudah dipakai oleh akun Buku Besar atau kas.\n" +
                                      "Masukkan nama bank yang lain.");
    return true;
}

// Sets rate to 0 first, so a refused entry leaves nothing behind. Empty text passes as 0, "7"
// gives 7, and "150" or text that is not a number is refused with the field focused.
bool TfrmGettingStarted::readRate(double& rate)
{
    const QString text = edRate->text().trimmed();
    rate = 0;
    if (text.isEmpty()) return true;
    const auto value = ui::parseNumber(text);
    if (!value || *value < 0 || *value > 100)
        return refuse(edRate, "'" + text + "' bukan nilai % yang sah (0 sampai 100).");
    rate = *value;
    return true;
}

// Tax data must be given together or not at all: a name with a non-zero rate, or neither. A rate
// of 7 with no name is refused on the name; a name with an empty or 0 rate is refused on the rate;
// both empty passes as no tax.
bool TfrmGettingStarted::checkTaxPage()
{
    double rate = 0;
    if (!readRate(rate)) return false;
    const bool named = !edTaxName->text().trimmed().isEmpty();
    if (rate != 0 && !named)
        return refuse(edTaxName, QStringLiteral("Data 'Pajak' harus diisi (jika nominal potongan pajak diisi)"));
    if (named && rate == 0)
        return refuse(edRate, QStringLiteral("Data 'Potongan Pajak' harus diisi (jika nama pajak diisi)"));
    return true;
}

void TfrmGettingStarted::btnNextClick()
{
    // Focus leaves the field being edited before the checks run; a failed check then puts focus
    // back on the field at fault.
    btnNext->setFocus();
    switch (currentPage()) {
    case PageCompany:
        if (!checkCompanyPage()) return;
        showPage(PageBank);
        edBankName->setFocus();
        break;
    case PageBank:
        if (!checkBankPage()) return;
        showPage(PageTax);
        edTaxName->setFocus();
        break;
    case PageTax:
        if (!checkTaxPage()) return;
        showPage(PageFinish);
        break;
    // Anything past PageTax, that is the finish page, writes the company.
    default:
        finish();
        break;
    }
}

// Goes one page back with no checks and focuses that page's first field; on the company page
// nothing happens, and Back is disabled there anyway.
void TfrmGettingStarted::btnBackClick()
{
    switch (currentPage()) {
    case PageFinish:
        showPage(PageTax);
        edTaxName->setFocus();
        break;
    case PageTax:
        showPage(PageBank);
        edBankName->setFocus();
        break;
    case PageBank:
        showPage(PageCompany);
        focusFirstField();
        break;
    default:
        break;
    }
}

// Names are trimmed and address lines are stored as typed. The rate is parsed again here; it has
// already passed checkTaxPage on the way to this page.
void TfrmGettingStarted::finish()
{
    core::NewCompany c;
    c.companyName = edCompanyName->text().trimmed();
    c.fiscalYear = edFiscalYear->text().toInt();
    c.addressLine1 = edAddressLine1->text();
    c.addressLine2 = edAddressLine2->text();
    c.addressLine3 = edAddressLine3->text();
    c.bankName = edBankName->text().trimmed();
    c.currencyName = edCurrencyName->text().trimmed();
    c.taxName = edTaxName->text().trimmed();
    readRate(c.taxRate);

    // Without an open company database the error is shown and the dialog stays open with
    // everything entered.
    db::Database* db = core::Session::current().database();
    if (!db) {
        ui::showError(QStringLiteral("Tidak ada database perusahaan yang terbuka."), this);
        return;
    }
    try {
        // A std::exception from the write is shown as its message and the dialog stays open, so
        // the user can retry. The dialog accepts only after a write that did not throw.
        core::writeFirstRows(*db, c);
    } catch (const std::exception& e) {
        ui::showError(QString::fromUtf8(e.what()), this);
        return;
    }
    // main_ may be null; then the dialog simply accepts.
    if (main_) main_->refreshCompanyRecord();
    accept();
}
