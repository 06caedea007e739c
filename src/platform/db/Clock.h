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

// A clock that stands still until moved.
class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime t) : t_(std::move(t)) {}
    QDateTime now() const override { return t_; }
    void set(const QDateTime& t) { t_ = t; }
    void advanceSecs(qint64 s) { t_ = t_.addSecs(s); }

private:
    QDateTime t_;
};

}  // namespace db
