// The one source of "now". The system clock by default; tests and the command line fix it so
// that every record and file name is reproducible.
#pragma once

#include "util/date.hpp"

namespace wexo {

class Clock {
  public:
    virtual ~Clock() = default;
    virtual DateTime Now() const = 0;

    // The local wall clock of the machine. Lives for the whole program.
    static const Clock& System();
};

// A clock that always answers the same moment.
class FixedClock : public Clock {
  public:
    explicit FixedClock(DateTime now) : now_(now) {}
    DateTime Now() const override { return now_; }

  private:
    DateTime now_;
};

}  // namespace wexo
