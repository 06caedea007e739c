/*
 * Edits the company's invoice printing settings: the message, the number of copies and the logo
 * picture, with the print style shown but not changeable. The constructor reads the first Company
 * row and the first Logo row. The logo bytes are held in logo_ and change only through
 * btnFindClick, which reads and checks a bitmap file, and btnClearClick. btnOKClick writes the
 * message, the copy count and the logo in one transaction, reloads the session's company settings
 * and accepts; until then nothing is stored.
 */
#include "receivables/ARInvoiceSetupForm.h"

#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "core/Session.h"
#include "platform/db/Database.h"
#include "platform/services/Prompter.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowParts.h"

TfrmARInvoiceSetup::TfrmARInvoiceSetup(db::Database& db, QWidget* parent) : QDialog(parent), db_(db)
{
    setObjectName(QStringLiteral("frmARInvoiceSetup"));
    setWindowTitle(QStringLiteral("Seting Cetak Faktur"));

    editMessage = ui::named(new QLineEdit(this), "editMessage");
    editMessage->setMaxLength(200);
    editMessage->setMinimumWidth(320);
    auto* style = new QGroupBox(QStringLiteral("Style"), this);
    rbClassic = ui::named(new QRadioButton(QStringLiteral("Classic"), style), "rbClassic");
    rbProfessional = ui::named(new QRadioButton(QStringLiteral("Professional"), style), "rbProfessional");
    // The style is shown, not chosen here: the buttons take neither clicks nor the focus.
    for (QRadioButton* b : {rbClassic, rbProfessional}) {
        b->setAttribute(Qt::WA_TransparentForMouseEvents);
        b->setFocusPolicy(Qt::NoFocus);
    }
    auto* styleRows = new QVBoxLayout(style);
    styleRows->addWidget(rbClassic);
    styleRows->addWidget(rbProfessional);
    editCopies = ui::named(new QLineEdit(this), "editCopies");
    editCopies->setMaxLength(2);
    // The validator accepts zero to two digits, so the field can still be left empty; OK then
    // reads it as 0 copies and refuses it.
    editCopies->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), editCopies));
    editCopies->setFixedWidth(40);

    auto* logoBox = new QGroupBox(QStringLiteral("Logo"), this);
    imgLogo = ui::named(new QLabel(logoBox), "imgLogo");
    imgLogo->setFixedSize(160, 100);
    imgLogo->setFrameShape(QFrame::StyledPanel);
    imgLogo->setAlignment(Qt::AlignCenter);
    btnFind = ui::named(new QPushButton(QStringLiteral("Cari..."), logoBox), "btnFind");
    btnClear = ui::named(new QPushButton(QStringLiteral("Hapus"), logoBox), "btnClear");
    auto* logoRows = new QGridLayout(logoBox);
    // The picture spans three grid rows beside the two buttons; row 2 takes the stretch, so the
    // buttons stay at the top.
    logoRows->addWidget(imgLogo, 0, 0, 3, 1);
    logoRows->addWidget(btnFind, 0, 1);
    logoRows->addWidget(btnClear, 1, 1);
    logoRows->setRowStretch(2, 1);

    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("Pesan:"), this), 0, 0);
    form->addWidget(editMessage, 0, 1);
    form->addWidget(style, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("Jumlah cetak:"), this), 2, 0);
    form->addWidget(editCopies, 2, 1, Qt::AlignLeft);
    form->addWidget(logoBox, 3, 0, 1, 2);
    ui::ButtonRow buttons = ui::okCancelRow(this, QStringLiteral("OK"));
    btnOK = buttons.ok;
    btnCancel = buttons.cancel;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons.layout);

    connect(btnFind, &QPushButton::clicked, this, &TfrmARInvoiceSetup::btnFindClick);
    connect(btnClear, &QPushButton::clicked, this, &TfrmARInvoiceSetup::btnClearClick);
    connect(btnOK, &QPushButton::clicked, this, &TfrmARInvoiceSetup::btnOKClick);

    // Read afresh: another user may have changed them since the company was opened.
    db::Statement company(db_,
                          "SELECT CompanyNo, ARInvoiceMessage, ARInvoiceStyle, ARInvoiceCopies FROM Company"
                          " ORDER BY CompanyNo LIMIT 1");
    // Only the first company by CompanyNo is read; with no company row companyNo_ stays invalid
    // and OK refuses to save.
    if (company.step()) {
        companyNo_ = company.getValue(0);
        editMessage->setText(company.getText(1));
        // Any stored style other than 1, null included, shows as Classic; for example, a stored 2
        // shows Classic.
        style_ = !company.isNull(2) && company.getInt(2) == 1 ? 1 : 0;
        editCopies->setText(company.isNull(3) ? QString() : QString::number(company.getInt(3)));
    }
    db::Statement logo(db_, "SELECT LogoID, Logo FROM Logo ORDER BY LogoID LIMIT 1");
    // With no Logo row logoId_ stays invalid, so OK inserts a new row rather than updating one,
    // and does so only when a logo was picked.
    if (logo.step()) {
        logoId_ = logo.getValue(0);
        if (!logo.isNull(1)) logo_ = logo.getBlob(1);
    }
    showStyle();
    // Read-only: a click on either button puts the stored style back.
    for (QRadioButton* b : {rbClassic, rbProfessional})
        connect(b, &QRadioButton::clicked, this, &TfrmARInvoiceSetup::showStyle);
    showLogo();
}

// Checks the button that matches style_; the two radio buttons share a parent, so checking one
// unchecks the other.
void TfrmARInvoiceSetup::showStyle() { (style_ == 1 ? rbProfessional : rbClassic)->setChecked(true); }

void TfrmARInvoiceSetup::showLogo()
{
    QImage image;
    // Bytes that cannot be decoded leave the image null, and the label is then cleared, so a
    // stored logo in an unreadable format shows as blank.
    if (!logo_.isEmpty()) image.loadFromData(logo_);
    imgLogo->setPixmap(image.isNull() ? QPixmap()
                                      : QPixmap::fromImage(image.scaled(imgLogo->size(), Qt::IgnoreAspectRatio,
                                                                        Qt::SmoothTransformation)));
}

void TfrmARInvoiceSetup::btnFindClick()
{
    ui::reportFailures(this, [&] {
        services::FileRequest request;
        request.title = QStringLiteral("Select logo");
        request.filters = {QStringLiteral("Bitmaps (*.bmp)")};
        const QString path = services::Prompter::instance().openFileName(request, this);
        // An empty path means the file dialog was cancelled; the current logo is kept.
        if (path.isEmpty()) return;
        QFile file(path);
        QByteArray bytes;
        // A file that fails to open leaves bytes empty and ends in the error below.
        if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
        // Only a picture is kept: a file that is none would print as nothing.
        if (bytes.isEmpty() || QImage::fromData(bytes, "BMP").isNull())
            throw std::runtime_error(
                (QStringLiteral("File '") + path + QStringLiteral("' bukan gambar bitmap yang dapat dibaca."))
                    .toStdString());
        // Held in memory only; nothing is written until OK.
        logo_ = bytes;
        showLogo();
    });
}

void TfrmARInvoiceSetup::btnClearClick()
{
    // Also held in memory only; on OK an existing Logo row gets a null picture, and when there is
    // no row nothing is inserted.
    logo_.clear();
    showLogo();
}

void TfrmARInvoiceSetup::btnOKClick()
{
    ui::reportFailures(this, [&] {
        if (!companyNo_.isValid()) throw std::runtime_error("Data perusahaan tidak ditemukan.");
        // toInt gives 0 for empty or non-numeric text, so an empty field fails the 1 to 10 range
        // check: "12" is refused and "10" is accepted.
        const int copies = editCopies->text().toInt();
        if (copies < 1 || copies > 10) ui::refuseAt(editCopies, QStringLiteral("Jumlah cetak harus antara 1 dan 10."));
        // The company update and the logo write share this transaction, which is committed only
        // after both have run.
        db::Transaction tx(db_);
        db::Statement company(db_,
                              "UPDATE Company SET ARInvoiceMessage = :msg, ARInvoiceCopies = :copies"
                              " WHERE CompanyNo = :no");
        // The message is stored without leading or trailing spaces.
        company.bind(":msg", editMessage->text().trimmed());
        company.bind(":copies", copies);
        company.bind(":no", companyNo_);
        company.exec();
        // An empty logo is written as SQL null, not as an empty blob.
        const QVariant picture = logo_.isEmpty() ? QVariant() : QVariant(logo_);
        if (logoId_.isValid()) {
            db::Statement st(db_, "UPDATE Logo SET Logo = :logo WHERE LogoID = :id");
            st.bind(":logo", picture).bind(":id", logoId_);
            st.exec();
        } else if (!logo_.isEmpty()) {
            db::Statement st(db_, "INSERT INTO Logo (Logo) VALUES (:logo)");
            st.bind(":logo", picture);
            st.exec();
        }
        tx.commit();
        // Reloaded after the commit, so that the session's company settings match what was just
        // written.
        core::Session::current().company().load(db_);
        // Reached only when every step before it succeeded; a thrown error goes to reportFailures
        // and skips accept, so the dialog stays open.
        accept();
    });
}
