#pragma once
// The company database dialog: creates a new company database and registers it (New),
// changes a register entry (Edit), creates the sample database (Sample), or moves a copy of a
// company from its file to a server or back and registers the copy (Move). A company lives in
// a file in a folder, or on a PostgreSQL server ("Simpan di server PostgreSQL"). An entry is
// registered only once its database was created and opened; a failure leaves the dialog
// open with nothing registered.

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TfrmBS1;

namespace core { class ServerLocationFields; }

class TfrmCompanyDatabase : public QDialog {
    Q_OBJECT
public:
    enum class Mode { New, Edit, Sample, Move };

    TfrmCompanyDatabase(TfrmBS1& main, Mode mode, QWidget* parent = nullptr);

    Mode mode() const { return mode_; }
    // Edit: the entry to change; the fields show its name and the folder of its file or its
    // server. The sample entry's name is locked. Move: the entry to move; its name is locked
    // and the fields ask where the copy goes (a server for a file, a folder for a server).
    void setEntry(const QString& name);
    // The folder field's preset.
    void setFolder(const QString& folder);
    // The name the dialog registered (after OK).
    const QString& registeredName() const { return registered_; }
    bool nameLocked() const { return nameLocked_; }

    QLineEdit* editCompanyName;
    QLineEdit* editDatabase;
    QLabel* lblDatabase;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnBrowse;
    QCheckBox* chkServer;
    core::ServerLocationFields* serverFields;

public slots:
    void btnOKClick();
    void btnBrowseClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void lockName();
    void refuse(QLineEdit* field, const QString& message);
    // The folder as typed made whole (relative to the program's data folder) and created.
    bool prepareFolder(QString& folder);
    void changeEntry(const QString& name, const QString& folder);
    void changeServerEntry(const QString& name, const QString& location);
    void moveEntry(const QString& target);
    void showServerFields(bool server);
    // The company's database as typed: a file in the folder field's folder (made when missing)
    // or a server location; empty when refused (the reason has been shown).
    QString typedDatabase(const QString& name);
    // New and Sample: create the database when missing, open it, register it, log in.
    void openDatabase(const QString& name, const QString& path);
    bool createAndConnect(const QString& name, const QString& path);
    bool isSampleEntry() const;

    TfrmBS1& main_;
    Mode mode_;
    QString editedName_;
    QString registered_;
    bool nameLocked_ = false;
};
