#pragma once
// "Copy Harga": the dialog over the price copy. The source and target lists, an item or an
// item type (a type wins), the change in percent (-90 to 300) and the decimals (0 to 4) are
// chosen; "Copy" checks them, asks, and runs the copy with a progress bar. The dialog is
// created once and kept; "Batal" puts back the values it was shown with.

#include <QDialog>
#include <QVariantList>

#include "inventory/PriceCopy.h"

class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

class TfrmCopyPrices : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCopyPrices(db::Database& db, QWidget* parent = nullptr);

    // The dialog's properties: the four choices read from and written to their combos (0 when
    // empty); the percentage and the decimals as the edits last accepted them.
    int PriceListIDFrom() const;
    void setPriceListIDFrom(int id);
    int PriceListIDTo() const;
    void setPriceListIDTo(int id);
    int ItemID() const;
    void setItemID(int id);
    int ItemTypeID() const;
    void setItemTypeID(int id);
    double ChangePercent() const { return copy_.ChangePercent; }
    void setChangePercent(double percent) { copy_.ChangePercent = percent; }
    int DecimalPlaces() const { return copy_.DecimalPlaces; }
    void setDecimalPlaces(int decimals) { copy_.DecimalPlaces = decimals; }

    QComboBox* cboItem;
    QComboBox* cboItemType;
    QComboBox* cboPriceListFrom;
    QComboBox* cboPriceListTo;
    QLineEdit* editChange;
    QLineEdit* editDecimalPlaces;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QProgressBar* ProgressBar1;

public slots:
    void btnOKClick();
    void btnCancelClick();
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Leaving an edit: the typed value becomes the property, or the edit refuses (throws).
    void editChangeExit();
    void editDecimalPlacesExit();
    void fillCombos();
    QVariantList properties() const;
    void setProperties(const QVariantList& values);

    inventory::PriceCopy copy_;
    QVariantList remembered_;
    bool cancelling_ = false;  // "Batal" throws the typed values away: nothing is read
};
