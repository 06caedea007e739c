#pragma once
// The one source of "now" for everything that stamps or compares times, so tests can fix it.

#include <QDate>
#include <QDateTime>

namespace db {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }

    // The clock the program uses; a test may install its own.
    static Clock& instance();
    static void setInstance(Clock* clock);   // nullptr restores the system clock
};

class SystemClock : public Clock {
public:
    QDateTime now() const override;
};

}  // namespace db
