/*
 * Implements the rights gate. SecurityCheck() lets the caller go on when checking is off, the
 * session is not connected or Users is empty; otherwise it reads the right's boolean column for
 * the current user. SecurityAccessible() tells whether some user can still reach user management.
 * Both functions show an error on refusal.
 */
#include "core/Security.h"

#include <QApplication>

#include "core/DatabaseStructure.h"
#include "core/Session.h"
#include "platform/services/Prompter.h"
#include "platform/ui/Messages.h"

namespace core {

static void showError(const QString& caption, const QString& text) { ui::showError(text, nullptr, caption); }

bool SecurityCheck(Session& session, const QString& right, const QString& title)
{
    if (!session.boolSecurityOn || !session.connected()) return true;
    if (!session.hasUsers()) return true;
    // The right names a column: only a column of Users may reach the statement.
    const db::ColumnDef* column = schema().table("Users")->column(right.toStdString());
    bool allowed = false;
    if (column && column->type == db::ColType::Boolean && !session.strUserName.isEmpty()) {
        auto st = session.database()->prepare("SELECT \"" + column->name + "\" FROM Users WHERE UserName = :user");
        st.bind(":user", session.strUserName);
        // A user name with no row in Users is refused as well.
        allowed = st.step() && st.getBool(0);
    }
    if (allowed) return true;
    showError(QApplication::applicationName() + " Hak Akses",
              session.strUserName + " tidak memiliki akses ke " + (title.isEmpty() ? right : title) + ".");
    return false;
}

bool SecurityAccessible(Session& session)
{
    if (!session.connected() || !session.hasUsers()) return true;
    // One user holding the Security right is enough.
    auto st = session.database()->prepare("SELECT 1 FROM Users WHERE Security = 1 LIMIT 1");
    if (st.step()) return true;
    showError(QApplication::applicationName(),
              "Keluar dari aplikasi tidak diperbolehkan untuk saat ini...\n\nJika Hak Akses diaktifkan, maka salah satu "
              "pengguna harus dapat mengakses menu Manajemen Pengguna.");
    return false;
}

}  // namespace core
