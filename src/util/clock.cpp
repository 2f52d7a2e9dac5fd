/*
 * Answers the machine's local time, to the second, through one shared clock object.
 */
#include "util/clock.hpp"

#include <algorithm>
#include <ctime>

namespace wexo {
namespace {

class SystemClock : public Clock {
  public:
    DateTime Now() const override {
        const std::time_t t = std::time(nullptr);
        std::tm local{};
#ifdef _WIN32
        localtime_s(&local, &t);
#else
        localtime_r(&t, &local);
#endif
        const Date date = Date::FromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
        // A leap second reads as 60; capped, 23:59:60 gives 86399 and stays within the day.
        const int seconds = local.tm_hour * 3600 + local.tm_min * 60 + std::min(local.tm_sec, 59);
        return DateTime(date, seconds);
    }
};

}  // namespace

const Clock& Clock::System() {
    static const SystemClock clock;
    return clock;
}

}  // namespace wexo
