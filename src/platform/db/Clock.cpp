#include "platform/db/Clock.h"

namespace db {

static SystemClock systemClock;
static Clock* current = &systemClock;

QDateTime SystemClock::now() const
{
    // The file keeps times to the second.
    QDateTime t = QDateTime::currentDateTime();
    t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return t;
}

Clock& Clock::instance() { return *current; }
void Clock::setInstance(Clock* clock) { current = clock ? clock : &systemClock; }

}  // namespace db
