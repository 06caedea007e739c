#pragma once
// The company picker of the company menu's "&Lainnya...": opens any registered company.

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;
class TfrmBS1;

namespace core { class CompanyListSearch; }

class TfrmSelectCompany : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelectCompany(TfrmBS1& main, QWidget* parent = nullptr);

    QLineEdit* editCompany;
    QListWidget* lstCompanies;
    QPushButton* btnSelect;
    core::CompanyListSearch* search;

public slots:
    void btnSelectClick();

private:
    TfrmBS1& main_;
};
