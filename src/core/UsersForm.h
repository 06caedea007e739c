#pragma once
// Users and their rights: the users window ("Hak Akses") lists the users of the company file;
// the user editor ("Pengguna") sets a user's name, password and rights. Every right is a
// boolean column of `Users`, granted only when true.

#include <vector>

#include "platform/ui/ListWindow.h"
#include "platform/ui/RecordEditor.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TfrmBS1;

namespace core {

// Plugs the login dialog, the change-password dialog and the users window into the main
// window. Called once at start.
void registerUserWindows(TfrmBS1& main);

// The rights the user editor offers: its tabs in order, each with its check boxes and the
// group its select-all buttons set.
struct RightBox {
    const char* caption;
    const char* right;
    bool shown;
};
struct RightsTab {
    const char* caption;
    bool shown;
    std::vector<RightBox> boxes;
};
const std::vector<RightsTab>& rightsTabs();
// The rights a new user starts with set to false; every other right stays empty.
const std::vector<const char*>& newUserRights();

}  // namespace core

class TfrmUsers : public ui::ListWindow {
    Q_OBJECT
public:
    explicit TfrmUsers(db::Database& db, QWidget* parent = nullptr);

protected:
    std::unique_ptr<ui::RecordEditor> createEditor() override;
    bool confirmDelete() override;
    // Closing waits until somebody keeps the right to manage users.
    void closeEvent(QCloseEvent* event) override;
};

class TfrmUser : public ui::RecordEditor {
    Q_OBJECT
public:
    explicit TfrmUser(db::Database& db);

    QTabWidget* pgcRights;
    QLineEdit* edtUserName;
    QLineEdit* edtPassword;
    QPushButton* btnReset;

    QCheckBox* checkBox(const QString& right) const;
    QPushButton* selectAllButton(int tab) const { return groupButtons_.at(static_cast<size_t>(tab)).first; }
    QPushButton* selectNoneButton(int tab) const { return groupButtons_.at(static_cast<size_t>(tab)).second; }

public slots:
    void btnResetClick();

protected:
    void headerBeforePost() override;
    void afterSave(bool inserted) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildRightsTabs();
    void setGroup(const std::vector<const char*>& rights, bool value);
    void showTitle();

    std::vector<std::pair<QString, QCheckBox*>> boxes_;
    std::vector<std::pair<QPushButton*, QPushButton*>> groupButtons_;
};
