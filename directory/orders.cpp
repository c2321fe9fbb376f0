#include "directory/orders.h"

#include <cstring>

namespace quilan {
namespace {

// A byte's rank in the name order: a small letter ranks as its capital.
unsigned name_rank(char ch) {
  const auto byte = static_cast<unsigned char>(ch);
  return byte >= 'a' && byte <= 'z' ? byte - 'a' + 'A' : byte;
}

// A byte's rank in the login order: its unsigned value.
unsigned byte_rank(char ch) {
  return static_cast<unsigned char>(ch);
}

}  // namespace

void make_login_key(char (&key)[kLoginWidth + 1], const char* login, const char* spaces) {
  const std::size_t from_login = strnlen(login, kLoginWidth);
  std::memcpy(key, login, from_login);
  const std::size_t from_spaces = strnlen(spaces, kLoginWidth - from_login);
  std::memcpy(key + from_login, spaces, from_spaces);
  key[from_login + from_spaces] = '\0';
}

int compare_login(const char* user_name, const char* key) {
  for (std::size_t i = 0; i < kLoginWidth; ++i) {
    const auto row = static_cast<unsigned char>(user_name[i]);
    const auto wanted = static_cast<unsigned char>(key[i]);
    if (row != wanted) return row < wanted ? -1 : 1;
    if (wanted == 0) break;
  }
  return 0;
}

int compare_names(const char* a, const char* b, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    // The description merge compares mostly names that match: equal bytes need no rank.
    if (a[i] == b[i]) continue;
    const unsigned x = name_rank(a[i]), y = name_rank(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

int compare_padded(std::string_view a, std::string_view b, std::size_t width, NameOrder order) {
  const auto rank = order == NameOrder::queue ? name_rank : byte_rank;
  for (std::size_t i = 0; i < width; ++i) {
    const unsigned x = rank(i < a.size() ? a[i] : ' '), y = rank(i < b.size() ? b[i] : ' ');
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

}  // namespace quilan
