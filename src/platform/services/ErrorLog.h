#pragma once
// Size-limited, self-pruning text logs. Each entry lists the folder, appends one line to the
// prefix's growing file and closes it again; nothing stays open between entries. A prefix
// keeps one growing file and a trail of full ones; full files untouched for longer than the
// age limit are deleted by the next entry of their prefix.

#include <QString>

#include <functional>
#include <stdexcept>

namespace services {

// The log file could not be opened; the entry is lost.
class LogError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ErrorLog {
public:
    // Appends `text` (after "DD/MM/YYYY HH:NN:SS - " when `withTimeStamp`) and CR LF to the
    // prefix's file in `folder`: of the files named prefix*.log (the listing matches on the
    // beginning of the name) below `sizeLimitKb` × 1024 bytes, the one written last; else a
    // new file prefix_ddmmhhnn.log stamped with the clock's time, or prefix_ddmmhhnn_2.log,
    // _3, … when that name is taken in the same minute. Full files last written more than
    // `ageLimitDays` ago are deleted on the way. Opening and writing are each tried three
    // times with a pause of 500 ms after every failure. A file that cannot be opened throws
    // LogError; a write that fails three times loses the entry and returns normally.
    // Times come from Clock; text is written as UTF-8; an existing file is only appended to.
    static void writeLogFile(bool enabled, const QString& folder, int sizeLimitKb, double ageLimitDays,
                             const QString& prefix, const QString& text, bool withTimeStamp);

    // Tests replace the pause between tries so they do not sleep; empty restores real sleeping.
    using Sleeper = std::function<void(int milliseconds)>;
    static void setSleeper(Sleeper sleeper);

    static constexpr int tries = 3;
    static constexpr int pauseMs = 500;
};

}  // namespace services
