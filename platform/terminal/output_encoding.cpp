#include "platform/terminal/output_encoding.h"

#include <langinfo.h>
#include <linux/kd.h>
#include <locale.h>
#include <sys/ioctl.h>

#include <cstring>

namespace quilan {
namespace {

// The character set of the user's LC_CTYPE, read without changing the program's own
// locale (whose classification of bytes the console model relies on).
bool locale_is_utf8() {
  const locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
  if (user == static_cast<locale_t>(nullptr)) return false;
  const bool utf8 = std::strcmp(nl_langinfo_l(CODESET, user), "UTF-8") == 0;
  freelocale(user);
  return utf8;
}

// A Linux console in its eight-bit mode; false where fd is no console.
bool console_outside_utf8(const std::string& term, int fd) {
  int mode = 0;
  return term.rfind("linux", 0) == 0 && ioctl(fd, KDGKBMODE, &mode) == 0 && mode != K_UNICODE;
}

}  // namespace

TextEncoding output_encoding(const std::string& term, int fd) {
  return locale_is_utf8() && !console_outside_utf8(term, fd) ? TextEncoding::utf8
                                                             : TextEncoding::seven_bit;
}

}  // namespace quilan
