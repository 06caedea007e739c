/*
 * Fills the settings of the shared code-and-name find dialog for the chart of accounts. It looks
 * accounts up by GLAccount, names them by AccountName and keys them by GLAccountID, and it limits
 * the number box to 10 characters.
 */
#include "ledger/GLAccountsFindForm.h"

#include "core/LookUpsData.h"

namespace {

ui::CodeNameFind accountFind()
{
    ui::CodeNameFind f;
    f.objectName = QStringLiteral("frmGLAccountsFind");
    f.title = QStringLiteral("Cari Akun");
    f.codeCaption = QStringLiteral("Kode Akun");
    f.nameCaption = QStringLiteral("Nama");
    f.codeEdit = QStringLiteral("editAccount");
    f.nameCombo = QStringLiteral("cboAccount");
    f.codeMaxLength = 10;
    f.keyField = QStringLiteral("GLAccountID");
    f.codeField = QStringLiteral("GLAccount");
    f.nameField = QStringLiteral("AccountName");
    // The accounts are fetched from the data module each time the dialog asks for them.
    f.rows = []() -> db::Dataset& { return core::dmLookUps().tblGLAccnt(); };
    // For example, the number "9999" gives the message "No Akun '9999' tidak ditemukan".
    f.unknownCode = [](const QString& number) {
        return QStringLiteral("No Akun '") + number + QStringLiteral("'") + QStringLiteral(" tidak ditemukan");
    };
    return f;
}

}  // namespace

TfrmGLAccountsFind::TfrmGLAccountsFind(QWidget* parent)
    : ui::CodeNameFindDialog(accountFind(), parent), editAccount(codeEdit()), cboAccount(nameCombo())
{}
