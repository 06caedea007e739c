#pragma once
// The register manager "Manajemen Data Perusahaan": adds, changes and removes register
// entries, moves a company between its file and a server, and chooses the company the next
// start opens. Its result is mrYes when the
// register changed while it was open, else mrNo.

#include <QDialog>

#include <functional>

class QLineEdit;
class QListWidget;
class QPushButton;
class TfrmBS1;

namespace core { class CompanyListSearch; }

class TfrmOrganizeCompanies : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOrganizeCompanies(TfrmBS1& main, QWidget* parent = nullptr);

    bool boolChangesMade = false;
    // Ends the program after "&Pilih" (tests replace it).
    std::function<void()> terminateApplication;

    QLineEdit* editCompany;
    QListWidget* lstCompanies;
    QPushButton* btnAdd;
    QPushButton* btnEdit;
    QPushButton* btnDelete;
    QPushButton* btnMove;
    QPushButton* btnSelect;
    QPushButton* btnClose;
    core::CompanyListSearch* search;

public slots:
    void btnAddClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnMoveClick();
    void btnSelectClick();
    void reject() override;

private:
    void followSelection();
    void reload(const QString& selected);

    TfrmBS1& main_;
};
