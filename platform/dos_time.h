// Time of day and date, member for member as the DOS records lay them out.
#pragma once

#include <cstdint>

namespace quilan {

struct time {
  std::uint8_t ti_min, ti_hour, ti_hund, ti_sec;
};
struct date {
  std::int16_t da_year;
  std::int8_t da_day;
  std::int8_t da_mon;
};

}  // namespace quilan
