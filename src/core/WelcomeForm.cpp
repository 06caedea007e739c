/*
 * Runs the first-start choice between the sample company and the user's own company. The
 * constructor builds an icon-and-title header, two radio buttons with the sample preselected, and
 * an OK/Cancel row, and connects only OK, to btnOKClick. The own-company choice runs the company
 * database dialog in New mode. The sample choice goes to openSample, which opens an existing
 * sample file directly or otherwise creates one through the same dialog in Sample mode. The
 * welcome dialog accepts only after a company was opened or created; a cancelled or failed inner
 * step leaves it open for another choice.
 */
#include "core/WelcomeForm.h"

#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "core/BS1Form.h"
#include "platform/ui/WindowParts.h"
#include "core/CompanyDatabaseForm.h"
#include "core/CompanyRegister.h"
#include "platform/services/AppPaths.h"

TfrmWelcome::TfrmWelcome(TfrmBS1& main, QWidget* parent) : QDialog(parent), main_(main)
{
    setObjectName(QStringLiteral("frmWelcome"));
    setFont(QApplication::font());
    setWindowTitle("Selamat Menggunakan " + QApplication::applicationName());

    auto* icon = new QLabel(this);
    QIcon programIcon = main_.windowIcon();
    // When the main window has no icon, a standard desktop icon is used so the header never shows
    // an empty pixmap.
    if (programIcon.isNull()) programIcon = style()->standardIcon(QStyle::SP_DesktopIcon);
    icon->setPixmap(programIcon.pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);

    lblMaker = new QLabel(QStringLiteral("Akuntansi dan manajemen usaha untuk perusahaan dagang dan manufaktur"), this);
    lblMaker->setWordWrap(true);
    lblProduct = new QLabel(QApplication::applicationName(), this);
    QFont f = lblProduct->font();
    // The product name is drawn at 1.8 times the dialog font's size, so a 9 pt font gives 16.2 pt.
    f.setPointSizeF(f.pointSizeF() * 1.8);
    f.setBold(true);
    lblProduct->setFont(f);
    lblVersion = new QLabel(QStringLiteral("Versi 2020.1"), this);

    rbSample = new QRadioButton(QStringLiteral("Mencoba contoh data perusahaan yang ada"), this);
    rbSample->setObjectName(QStringLiteral("rbSample"));
    rbOwnCompany = new QRadioButton(QStringLiteral("Buat data perusahaan sendiri"), this);
    rbOwnCompany->setObjectName(QStringLiteral("rbOwnCompany"));
    // The sample is preselected, so OK without a change opens the sample company.
    rbSample->setChecked(true);

    const ui::ButtonRow buttons = ui::okCancelRow(this, QStringLiteral("OK"));
    btnOK = buttons.ok;
    btnCancel = buttons.cancel;
    connect(btnOK, &QPushButton::clicked, this, &TfrmWelcome::btnOKClick);

    auto* titles = new QVBoxLayout;
    titles->addWidget(lblMaker);
    titles->addWidget(lblProduct);
    titles->addWidget(lblVersion);
    auto* header = new QHBoxLayout;
    header->addWidget(icon);
    header->addSpacing(8);
    header->addLayout(titles, 1);

    auto* choices = new QGroupBox(this);
    auto* choiceLayout = new QVBoxLayout(choices);
    choiceLayout->addWidget(rbSample);
    choiceLayout->addWidget(rbOwnCompany);


    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addSpacing(8);
    layout->addWidget(choices);
    layout->addLayout(buttons.layout);
    setMinimumWidth(420);
}

void TfrmWelcome::btnOKClick()
{
    if (rbOwnCompany->isChecked()) {
        TfrmCompanyDatabase dlg(main_, TfrmCompanyDatabase::Mode::New, this);
        // A cancelled company dialog returns without accept(), keeping the welcome dialog up.
        if (dlg.exec() != QDialog::Accepted) return;
        // The main window's company menu is reloaded so the new company is listed before this
        // dialog closes.
        main_.LoadCompaniesToMenu();
        accept();
        return;
    }
    openSample();
}

void TfrmWelcome::openSample()
{
    // Asks the company register in the main window's settings for the sample's path, passing
    // SampleData.abs in the data folder as the fallback.
    const QString stored = core::CompanyRegister(main_.settings())
                               .path(core::SampleDataName, services::AppPaths::dataFolder() + QStringLiteral("/SampleData.abs"));
    if (QFileInfo(stored).isFile()) {
        // When opening the existing file fails, the dialog stays open.
        if (main_.openCompany(core::SampleDataName, stored)) accept();
        return;
    }
    TfrmCompanyDatabase dlg(main_, TfrmCompanyDatabase::Mode::Sample, this);
    dlg.setWindowTitle(QStringLiteral("Buat Data Sampel"));
    // Without a file at that path, the sample is created in the folder of that path.
    dlg.setFolder(core::CompanyRegister::folderOf(stored));
    if (dlg.exec() != QDialog::Accepted) return;
    main_.LoadCompaniesToMenu();
    accept();
}
