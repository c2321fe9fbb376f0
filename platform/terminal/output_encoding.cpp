#include "platform/terminal/output_encoding.h"

#include <linux/kd.h>
#include <sys/ioctl.h>

#include "platform/locale_text.h"

namespace quilan {
namespace {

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
