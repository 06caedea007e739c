#pragma once
// The backup options: whether a backup is taken when the program closes (Company.BackupOnExit:
// 1 always, 2 never, 3 ask). "OK" stores the choice in the company record; "Batal" and
// closing the dialog drop it.

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class TfrmBS1;

class TfrmBackupOptions : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBackupOptions(TfrmBS1& main, QWidget* parent = nullptr);

    // The chosen value (0 when none).
    int choice() const;
    void setChoice(int value);

    QGroupBox* rgBackupOnExit;
    QButtonGroup* choices;
    QPushButton* btnOK;
    QPushButton* btnCancel;

public slots:
    void btnOKClick();

private:
    TfrmBS1& main_;
    int stored_ = 0;
};
