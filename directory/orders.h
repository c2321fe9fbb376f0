// The two orders the directory is sorted in: login names by byte value, case mattering;
// queue names by the name order, small letters taken as capitals.
#pragma once

#include <cstddef>
#include <string_view>

#include "directory/records.h"

namespace quilan {

// The lookup key of a login: its first 12 characters with the blanks of `spaces` after
// them, cut to 12. A login of 1 or 2 characters leaves a key shorter than 12.
void make_login_key(char (&key)[kLoginWidth + 1], const char* login, const char* spaces);

// A row's 12-byte user_name against a key, byte by byte by unsigned value; a key shorter
// than 12 takes part with its terminating zero, and the comparison stops there. Negative
// when the row sorts before the key, 0 when equal, positive after.
int compare_login(const char* user_name, const char* key);

// The name order over `length` bytes: a small letter a to z counts as its capital, every
// other byte by its unsigned value. Negative, 0 or positive as for compare_login.
int compare_names(const char* a, const char* b, std::size_t length);

// Either order for names held shorter than their fields: as over the fields padded with
// blanks to `width`, without padding them.
enum class NameOrder { login, queue };
int compare_padded(std::string_view a, std::string_view b, std::size_t width, NameOrder order);

}  // namespace quilan
