#pragma once
// The welcome dialog, shown at the first start when no company database is known: the
// sample company or the user's own. OK means a company database was opened or created;
// Cancel ends the program.

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;
class TfrmBS1;

class TfrmWelcome : public QDialog {
    Q_OBJECT
public:
    explicit TfrmWelcome(TfrmBS1& main, QWidget* parent = nullptr);

    QLabel* lblMaker;
    QLabel* lblProduct;
    QLabel* lblVersion;
    QRadioButton* rbSample;
    QRadioButton* rbOwnCompany;
    QPushButton* btnOK;
    QPushButton* btnCancel;

public slots:
    void btnOKClick();

private:
    void openSample();

    TfrmBS1& main_;
};
