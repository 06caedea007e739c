#pragma once
// The filter and find dialogs of a list window. Each is created once by its instance name
// (the module registers its factory with the WindowRegistry, Lifetime::Program) and shown
// modally over the list, centred and kept inside the screen. A module derives from one, puts
// its controls into `choices` (with a layout of its own) and fills in conditions() or find().

#include <QDialog>
#include <QPointer>
#include <QVariantList>

#include "platform/ui/ListWindow.h"

#include <functional>

class QComboBox;
class QGroupBox;
class QRadioButton;
class QLineEdit;
class QPushButton;

namespace ui {

class ListDialog : public QDialog {
    Q_OBJECT
public:
    explicit ListDialog(QWidget* parent = nullptr);

    // Shows the dialog modally over `list`; the dialog result.
    int showOver(ListWindow* list);
    ListWindow* list() const { return list_; }

    QWidget* choices;        // the module's controls
    QWidget* panelButtons;
    QPushButton* btnOK;
    QPushButton* btnCancel;

protected:
    // The controls whose values the dialog keeps: line edits, combo boxes, check boxes and
    // radio buttons inside `choices`, in focus order.
    QList<QWidget*> inputs() const;
    QVariantList saveInputs() const;
    void restoreInputs(const QVariantList& values);
    // Back to how the controls stood when the dialog was first shown (empty choices).
    void resetInputs();
    // Records that first state once; also makes Delete empty a combo box.
    void captureDesignState();

    void setVisible(bool visible) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Tab goes through the choices first, then the buttons.
    void orderButtonsLast();

    QPointer<ListWindow> list_;
    QVariantList design_;
    bool captured_ = false;
    bool ordered_ = false;
};

class FilterDialog : public ListDialog {
    Q_OBJECT
public:
    explicit FilterDialog(QWidget* parent = nullptr);

    QPushButton* btnReset;

public slots:
    // Empties every choice and focuses the first one when the dialog is visible. The main
    // menu runs it by name when it reopens the list.
    void btnResetClick();
    void btnOKClick();
    void reject() override;   // "Batal": the values as they were when the dialog was shown

protected:
    // The module's conditions from the choices made; none = no filter.
    virtual FilterConditions conditions() const = 0;
    // The list "Filter" applies to: the one that showed the dialog. A dialog the main menu
    // shows before its list finds or creates the list here.
    virtual ListWindow* filteredList() { return list(); }
    // After "Filter" applied the conditions to the list (such a dialog shows its list here).
    virtual void listFiltered(ListWindow&) {}
    void showEvent(QShowEvent* event) override;

private:
    QVariantList remembered_;
};

// The " Ditangguhkan " radio group of the master lists' filters: "Ya", "Tidak" and "Semua"
// (checked at start). Object names radioSuspended, radioSuspendedYes, …No, …All.
struct SuspendedChoice {
    explicit SuspendedChoice(QWidget* parent);
    // "(Suspended = 1)" for "Ya", "(Suspended <> 1)" for "Tidak", nothing for "Semua"; a
    // list over joined tables names its table's alias ("VI" gives "(VI.Suspended = 1)").
    void addTo(FilterConditions& conditions, const QString& alias = {}) const;

    QGroupBox* group;
    QRadioButton* yes;
    QRadioButton* no;
    QRadioButton* all;
};

// The filter dialog of a master list (vendors, customers, items): a box of each lookup chosen
// from, and the " Ditangguhkan " choice. A chosen row gives "(<keyField> = :f<keyField>)"; the
// boxes are refilled whenever the dialog shows, the choices kept.
struct LookupChoice {
    QString caption;                     // "Mata Uang:"
    const char* comboName;               // "cboCurrency"
    std::function<db::Dataset&()> rows;  // core::dmLookUps().tblCurrency(), …
    QString keyField, nameField;         // "CurrencyID", "CurrencyName"
    bool shown = true;
};

struct LookupFilter {
    QString objectName, title;
    // In the order of the conditions; `formOrder` lists them as the form shows them (empty =
    // the same order).
    std::vector<LookupChoice> choices;
    std::vector<int> formOrder{};
    QSize size{};
};

class LookupFilterDialog : public FilterDialog {
    Q_OBJECT
public:
    explicit LookupFilterDialog(LookupFilter setup, QWidget* parent = nullptr);

    // The row chosen in box `i` (0 when none); writing chooses it.
    int chosen(int i) const;
    void choose(int i, int id);
    QComboBox* box(int i) const { return boxes_.at(size_t(i)); }

    QRadioButton* radioSuspendedYes;
    QRadioButton* radioSuspendedNo;
    QRadioButton* radioSuspendedAll;

protected:
    FilterConditions conditions() const override;
    void showEvent(QShowEvent* event) override;

private:
    void fill();

    LookupFilter setup_;
    SuspendedChoice suspended_;
    std::vector<QComboBox*> boxes_;
};

class FindDialog : public ListDialog {
    Q_OBJECT
public:
    explicit FindDialog(QWidget* parent = nullptr);

public slots:
    void btnOKClick();

protected:
    // Locates the row the fields ask for (see locate); returning closes the dialog.
    virtual void find() = 0;
    // Moves the list to the first row whose fields hold the values, matching exactly; when
    // none does, focuses `control` and refuses with `missMessage` (the dialog stays open).
    void locate(const QString& fields, const QVariantList& values, QWidget* control, const QString& missMessage);
    // The dialog opens with the focus in its first box; closing clears the fields.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
};

// The find dialog of a document list that finds by one number, matched exactly: a caption and
// its box. Enter in the box finds the row; an empty box finds nothing and closes the dialog.
struct NumberFind {
    QString objectName, title;
    QString caption;         // "No. Order:"
    const char* numberEdit;  // the box's object name
    int maxLength = 10;
    QString field;        // "MfgOrderNo"
    QString missMessage;  // the refusal, %1 the number typed
    QSize size{};         // the dialog's size; empty = as its layout makes it
};

class NumberFindDialog : public FindDialog {
    Q_OBJECT
public:
    explicit NumberFindDialog(NumberFind setup, QWidget* parent = nullptr);

protected:
    void find() override;

    QLineEdit* numberEdit_;

private:
    NumberFind setup_;
};

// The find dialog of the master lists (accounts, items, …): a code box and a combo of the
// names over a lookup dataset. Typing a code shows its record in the combo at once; choosing a
// name writes its code; Delete in the combo empties both. Leaving the code box with an unknown
// code refuses it; "Cari" moves the list that opened the dialog to the chosen record.
struct CodeNameFind {
    QString objectName, title;
    QString codeCaption, nameCaption;
    QString codeEdit, nameCombo;  // object names of the two controls
    int codeMaxLength = 0;        // 0: as the field allows
    bool codeIgnoresCase = false;  // a typed code matches whatever its case
    QString keyField, codeField, nameField;
    std::function<db::Dataset&()> rows;                  // the records offered (read when shown)
    // The message for a code not found; empty = "<codeCaption> '<code>' tidak ditemukan".
    std::function<QString(const QString&)> unknownCode;
};

class CodeNameFindDialog : public FindDialog {
    Q_OBJECT
public:
    explicit CodeNameFindDialog(CodeNameFind setup, QWidget* parent = nullptr);

    // The instance name of the list that opened the dialog; its list query is searched for
    // the record's key.
    QString strFormCalledBy;

    QLineEdit* codeEdit() const { return code_; }
    QComboBox* nameCombo() const { return name_; }

    // Leaving the code box: an unknown code is refused (throws), a known one chosen.
    void codeExit();

protected:
    void find() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void fillNames();
    void chooseByCode(const QString& code);

    CodeNameFind setup_;
    QLineEdit* code_;
    QComboBox* name_;
    bool closing_ = false;  // the focus leaves the code box because the dialog closes
};

}  // namespace ui
