#pragma once
// The backup dialog: copies the open company database into a chosen folder under a name
// that carries the date and time. Module windows must be closed first; hidden ones are
// released, and the company record is read again afterwards.

#include <QDialog>

class QLineEdit;
class QPushButton;
class TfrmBS1;

class TfrmBackup : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBackup(TfrmBS1& main, QWidget* parent = nullptr);

    QLineEdit* editFolder;
    QPushButton* btnBrowse;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // The file the last successful backup wrote.
    const QString& backupPath() const { return backupPath_; }

public slots:
    void btnBrowseClick();
    void btnOKClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refuse(const QString& message);
    bool releaseModuleWindows();

    TfrmBS1& main_;
    QString backupPath_;
};
