/*
 * Builds the database errors the program throws: a kind, the text users see, the SQLite result
 * code, and the index or column a violation names. The static makers compose the user text from
 * the file's path and, for some kinds, a detail. The two disk texts are plain functions.
 * nativeCode() turns the kind back into the numbers windows compare against.
 */
#include "platform/db/DbError.h"
#include "platform/db/DiskErrors.h"

namespace db {

DbError::DbError(DbErrorKind kind, const std::string& message, int sqliteCode, std::string indexName,
                 std::string columnName)
    : std::runtime_error(message), kind_(kind), sqliteCode_(sqliteCode), index_(std::move(indexName)),
      column_(std::move(columnName))
{
}

DbError DbError::refusal(DbErrorKind kind, const std::string& path, const std::string& detail, int sqliteCode)
{
    const std::string file = "'" + path + "'";
    // The detail goes on its own line in parentheses, and only when one is given. Only
    // NotCompanyFile, Corrupt and the default case append it.
    const std::string more = detail.empty() ? std::string() : "\n(" + detail + ")";
    std::string text;
    switch (kind) {
    case DbErrorKind::NotFound: text = "File database " + file + " tidak ditemukan."; break;
    // NotDatabase and NotCompanyFile open with the same sentence; only NotCompanyFile carries the
    // detail (the missing table, say).
    case DbErrorKind::NotDatabase: text = "File " + file + " bukan database perusahaan yang sah."; break;
    case DbErrorKind::NotCompanyFile:
        text = "File " + file + " bukan database perusahaan yang sah." + more;
        break;
    case DbErrorKind::OtherVersion:
        text = "Database " + file + " dibuat oleh versi sebelumnya...\n\nSilahkan lihat panduan import data lama.";
        break;
    case DbErrorKind::ReadOnly:
        text = "Database " + file + " hanya dapat dibaca.\n"
               "File atau foldernya tidak boleh ditulis; periksa hak akses, atau salin file ke folder lain.";
        break;
    case DbErrorKind::Locked:
        text = "Database " + file + " sedang dikunci oleh program lain.\n"
               "Tutup program tersebut, lalu coba lagi.";
        break;
    case DbErrorKind::HardLinked:
        text = "Database " + file + " juga dapat dicapai dengan nama lain (hard link).\n"
               "Dua nama untuk satu database dapat merusaknya; salin file ke nama sendiri, lalu buka salinannya.";
        break;
    case DbErrorKind::Corrupt:
        text = "Database " + file + " rusak dan tidak dapat dipakai.\n"
               "Kerusakan biasanya terjadi karena mati listrik, atau kesalahan hardware.\n"
               "Pulihkan database dari backup terakhir." + more;
        break;
    // Every kind without a case of its own, Busy and Lost among them, gets this generic text with
    // the detail.
    default: text = "Database " + file + " tidak dapat dibuka." + more; break;
    }
    // Index and column names stay empty; the SQLite code is kept so that nativeCode() can report
    // it.
    return DbError(kind, text, sqliteCode);
}

// What the server's administrator grants is in the README, with the commands.
DbError DbError::withoutRights(const std::string& table, const std::string& path)
{
    // Kind ReadOnly with no SQLite code, so nativeCode() gives -1000 for it; withoutRight() below
    // does the same.
    return DbError(DbErrorKind::ReadOnly,
                   "Pengguna database ini tidak punya hak atas tabel '" + table + "' di " + path +
                       ".\nPengelola server perlu memberi hak baca dan tulis atas semua tabel dan sequence "
                       "perusahaan ini kepada pengguna tersebut (lihat README).");
}

DbError DbError::withoutRight(const std::string& serverMessage, const std::string& path)
{
    return DbError(DbErrorKind::ReadOnly, "Pengguna database ini tidak punya hak yang diperlukan di " + path +
                                              ".\nPengelola server perlu memberi pengguna tersebut hak yang tertulis "
                                              "di README.\n(" + serverMessage + ")");
}

std::string diskFullMessage()
{
    return "Disk penuh: perubahan tidak dapat disimpan dan dibatalkan seluruhnya.\n"
           "Kosongkan ruang pada disk tempat database berada, lalu coba lagi.";
}

std::string diskFailureMessage()
{
    return "Database tidak dapat dibaca atau ditulis karena kesalahan disk; perubahan dibatalkan.\n"
           "Periksa disk atau media penyimpanannya, lalu coba lagi. Bila terus terjadi, pulihkan database dari "
           "backup terakhir.";
}

int DbError::nativeCode() const
{
    // Only the three conflict kinds map to fixed codes. Every other kind, Required and Busy
    // included, gives -1000 minus the stored code: 5 gives -1005, and no code gives -1000.
    switch (kind_) {
    case DbErrorKind::Duplicate: return DuplicateKey;
    case DbErrorKind::Changed: return RowChanged;
    case DbErrorKind::Deleted: return RowDeleted;
    // Kept clear of -1 … -8, which some windows read as conflicts.
    default: return -1000 - sqliteCode_;
    }
}

}  // namespace db
