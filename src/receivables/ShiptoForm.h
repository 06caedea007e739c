#pragma once
// A customer's delivery address ("Data": the consignee's name, the address and whether it is
// a default), written at once, independently of the customer's own save. Opened from the
// customer editor's page "Pengiriman", which sets the customer first. A new address takes as
// identifier the largest over all addresses + 1, inside its write's transaction.

#include "receivables/CustomerChildEditor.h"

class QCheckBox;
class QLineEdit;
class QTabWidget;

class TfrmShipto : public CustomerChildEditor {
    Q_OBJECT
public:
    explicit TfrmShipto(db::Database& db);

    QTabWidget* pageControl;
    QWidget* tabData;
    QLineEdit* editShipToName;
    QLineEdit* editShipToAddressLine1;
    QLineEdit* editShipToAddressLine2;
    QLineEdit* editShipToCity;
    QLineEdit* editShipToStateProv;
    QLineEdit* editShipToZipCode;  // typed in upper case
    QLineEdit* editShipToCountry;
    QCheckBox* chkDefaultShipto;

protected:
    void headerBeforePost() override;
    void showEvent(QShowEvent* event) override;

private:
    void showTitle();
};
