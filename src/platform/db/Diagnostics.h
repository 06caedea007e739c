#pragma once
// A programmer's mistake, as opposed to a user's refusal (ui::InputError) or a storage failure
// (db::DbError): an English text with the file and line, written to the error log and thrown
// as ProgramError. It lives in the lowest layer so that every layer can check itself.
//
//   ZUVO_ASSERT(f.type() == ColType::Currency, "Money is stored only in currency fields");
//
// A catch (...) that swallows what it caught writes it to the log first:
//
//   } catch (...) {
//       ZUVO_LOG_SWALLOWED("repositioning the list");
//   }
//
// The program sends the lines to its error log (setLogWriter); until then, and in tests, they
// go to Qt's warning output.

#include <QString>

#include <functional>
#include <stdexcept>
#include <string>

namespace diag {

class ProgramError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Receives each line (without time stamp); an empty writer restores Qt's warning output.
using LogWriter = std::function<void(const QString& line)>;
void setLogWriter(LogWriter writer);
// Writes one line through the writer; a writer that throws is answered by Qt's warning output.
void writeLog(const QString& line);

// Writes "file:line: text" to the log and throws ProgramError with the same text.
[[noreturn]] void programError(const char* file, int line, const std::string& text);
// Inside a catch block: writes "file:line: <what> swallowed (<where>)" for the exception
// being handled.
void logSwallowed(const char* file, int line, const char* where);

}  // namespace diag

#define ZUVO_ASSERT(condition, text)                                                   \
    do {                                                                               \
        if (!(condition)) ::diag::programError(__FILE__, __LINE__, std::string(text)); \
    } while (false)

#define ZUVO_LOG_SWALLOWED(where) ::diag::logSwallowed(__FILE__, __LINE__, where)
