#pragma once
// Plugs the company database windows into the main window: the welcome dialog, the
// new-company wizard, the company picker, the company database dialog, the register
// manager, the backup and its options, and the company settings window (frmCompany).

class TfrmBS1;
class QString;

namespace core {

void registerCompanyWindows(TfrmBS1& main);

// Shows the new-company wizard for the open company. Without a name from the caller it takes
// the register's name of the open file, else the file's own name.
void runNewCompanyWizard(TfrmBS1& main, const QString& companyName);

}  // namespace core
