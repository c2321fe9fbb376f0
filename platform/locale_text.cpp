#include "platform/locale_text.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace quilan {
namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// From UTF-8 to the locale's encoding, a character at a time.
class ToLocale {
 public:
  explicit ToLocale(const std::string& codeset)
      : iconv_(codeset == "UTF-8" ? kNoConverter : iconv_open(codeset.c_str(), "UTF-8")),
        utf8_(codeset == "UTF-8") {}
  ~ToLocale() {
    if (iconv_ != kNoConverter) iconv_close(iconv_);
  }
  ToLocale(const ToLocale&) = delete;
  ToLocale& operator=(const ToLocale&) = delete;

  // The character in the locale's encoding; empty when the encoding has no such character.
  std::string operator()(std::string utf8) {
    if (utf8_) return utf8;
    if (iconv_ == kNoConverter) return {};
    char out[16];
    char* in_at = utf8.data();
    char* out_at = out;
    std::size_t in_left = utf8.size(), out_left = sizeof out;
    iconv(iconv_, nullptr, nullptr, nullptr, nullptr);
    const auto failed = static_cast<std::size_t>(-1);
    if (iconv(iconv_, &in_at, &in_left, &out_at, &out_left) == failed ||
        iconv(iconv_, nullptr, nullptr, &out_at, &out_left) == failed)
      return {};
    return std::string(out, out_at);
  }

 private:
  iconv_t iconv_;
  bool utf8_;
};

// The sign of a character that cannot be shown, which the Linux console shows as its
// code page 437 glyph 0xFE.
constexpr char32_t kUnknownCharacter = U'\uFFFD';

// Text of the locale's encoding in UTF-8; a byte that begins no character of that
// encoding becomes the unknown character.
std::string locale_to_utf8(std::string text, const std::string& codeset) {
  if (codeset == "UTF-8") return text;
  const iconv_t from_locale = iconv_open("UTF-8", codeset.c_str());
  std::string out;
  char* in_at = text.data();
  std::size_t in_left = text.size();
  while (in_left > 0) {
    char buffer[64];
    char* out_at = buffer;
    std::size_t out_left = sizeof buffer;
    const bool failed =
        from_locale == kNoConverter ||
        iconv(from_locale, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1);
    out.append(buffer, out_at);
    if (failed && (from_locale == kNoConverter || errno != E2BIG)) {
      append_utf8(out, kUnknownCharacter);
      ++in_at;
      --in_left;
    }
  }
  if (from_locale != kNoConverter) iconv_close(from_locale);
  return out;
}

bool is_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char ch) { return static_cast<std::uint8_t>(ch) < 0x80; });
}

}  // namespace

Cp437Text locale_to_cp437(std::string_view text) {
  if (is_ascii(text)) return {std::string(text), true};
  Cp437Text out{{}, true};
  const std::string utf8 = locale_to_utf8(std::string(text), locale_codeset());
  for (std::string_view rest = utf8; !rest.empty();) {
    const Utf8Character c = decode_utf8(rest);
    rest.remove_prefix(c.length);
    std::optional<std::uint8_t> byte;
    if (c.point && *c.point < 0x80)
      byte = static_cast<std::uint8_t>(*c.point);
    else if (c.point && *c.point != kUnknownCharacter)
      byte = cp437_byte(*c.point);
    // Each byte of no character is one unknown character, as the console shows it.
    out.text.append(c.point ? 1 : c.length,
                    static_cast<char>(byte.value_or(*cp437_byte(kUnknownCharacter))));
    out.complete = out.complete && byte.has_value();
  }
  return out;
}

const std::string& locale_codeset() {
  // What newlocale reads the user's LC_CTYPE from; an empty value counts as none.
  static constexpr const char* kNamingVariables[] = {"LC_ALL", "LC_CTYPE", "LANG", "LOCPATH"};
  static std::string read_for, codeset;
  static bool read = false;
  std::string naming;
  for (const char* variable : kNamingVariables) {
    if (const char* value = std::getenv(variable)) naming += value;
    naming += '\0';
  }
  if (read && naming == read_for) return codeset;
  const locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0));
  codeset = user == static_cast<locale_t>(0) ? "ANSI_X3.4-1968" : nl_langinfo_l(CODESET, user);
  if (user != static_cast<locale_t>(0)) freelocale(user);
  read_for = std::move(naming);
  read = true;
  return codeset;
}

bool locale_is_utf8() {
  return locale_codeset() == "UTF-8";
}

std::string cp437_to_locale(std::string_view cp437) {
  // Most words are ASCII (the utilities' options, queue names): no locale to read.
  if (is_ascii(cp437)) return std::string(cp437);
  ToLocale to_locale(locale_codeset());
  std::string out;
  for (const char ch : cp437) {
    const auto byte = static_cast<std::uint8_t>(ch);
    if (byte < 0x80) {
      out += ch;
      continue;
    }
    std::string glyph;
    append_utf8(glyph, cp437_glyph(byte));
    const std::string local = to_locale(glyph);
    out += local.empty() ? "?" : local;
  }
  return out;
}

}  // namespace quilan
