/*
 * Builds a whole dBASE III table in memory as one string, and works out the date that goes into
 * its header. The string is sized up front for header, fixed-width rows and end marker, so each
 * value is copied to an offset computed from the field widths. The callback form of dbf_table does
 * the work and asks for one row at a time, so a caller need not hold the table as strings; the
 * vector form only wraps it.
 */
#include "tools/quilan3_dir/dbf_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "tools/quilan3_dir/text.h"

namespace quilan::dirtool {
namespace {

constexpr std::size_t kPrefix = 32, kDescriptor = 32;
constexpr char kVersion = 0x03, kHeaderEnd = 0x0D, kEndMarker = 0x1A;
// 2155-12-31 23:59:59 UTC: a table's date counts its year from 1900 in one byte.
constexpr long long kLastTableSecond = 5869583999;

// Stores `value` in `bytes` bytes at `at`, least significant first, as the format has it.
void put(std::string& out, std::size_t at, std::uint32_t value, int bytes) {
  // The cast keeps the low byte of each shift: 97 in two bytes becomes 0x61 0x00. Bits above
  // `bytes` bytes are dropped without notice.
  for (int b = 0; b < bytes; ++b) out[at + b] = static_cast<char>(value >> (8 * b));
}

}  // namespace

std::optional<TableDate> table_date(std::string& error) {
  std::tm day{};
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (!epoch) {
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &day);
    return TableDate{day.tm_year + 1900, day.tm_mon + 1, day.tm_mday};
  }
  const std::string text = epoch;
  // The length is checked before std::stoll runs, so the number cannot overflow it. Eleven digits
  // can still exceed kLastTableSecond, which the next test catches.
  const bool digits = !text.empty() && text.size() <= 11 &&
                      text.find_first_not_of("0123456789") == std::string::npos;
  const long long seconds = digits ? std::stoll(text) : -1;
  if (!digits || seconds > kLastTableSecond) {
    error = "SOURCE_DATE_EPOCH=\"" + shown(text) +
            "\" is not a number of seconds from 1970 "
            "to the last day a table's date holds (" +
            std::to_string(kLastTableSecond) + ", 2155-12-31)";
    return std::nullopt;
  }
  const auto fixed = static_cast<std::time_t>(seconds);
  // UTC here, local time above: a fixed second must give the same day in whatever time zone the
  // build runs.
  gmtime_r(&fixed, &day);
  return TableDate{day.tm_year + 1900, day.tm_mon + 1, day.tm_mday};
}

std::string dbf_table(const std::vector<FieldSpec>& fields, std::size_t rows,
                      const RowValues& values, TableDate updated) {
  // For kPrinterFields the header takes 32 + 2 * 32 + 1 = 97 bytes and a row 1 + 12 + 27 = 40, the
  // 1 being its deletion flag.
  const std::size_t header_length = kPrefix + kDescriptor * fields.size() + 1;
  std::size_t row_length = 1;
  for (const FieldSpec& f : fields) row_length += static_cast<std::size_t>(f.width);

  std::string out(header_length, '\0');
  out[0] = kVersion;
  out[1] = static_cast<char>(updated.year - 1900);
  out[2] = static_cast<char>(updated.month);
  out[3] = static_cast<char>(updated.day);
  put(out, 4, static_cast<std::uint32_t>(rows), 4);
  put(out, 8, static_cast<std::uint32_t>(header_length), 2);
  put(out, 10, static_cast<std::uint32_t>(row_length), 2);
  std::size_t offset = 1;  // of the field within a row, after the deletion flag
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::size_t at = kPrefix + kDescriptor * i;
    // Copied without its terminator; the zeros the string was filled with end the name, provided
    // it stops short of the type at byte 11.
    std::memcpy(&out[at], fields[i].name, std::strlen(fields[i].name));
    out[at + 11] = 'C';
    put(out, at + 12, static_cast<std::uint32_t>(offset), 4);
    out[at + 16] = static_cast<char>(fields[i].width);
    offset += static_cast<std::size_t>(fields[i].width);
  }
  out[header_length - 1] = kHeaderEnd;

  // The blanks serve both as padding after short values and as the flag of a live row. With no
  // rows, the end marker directly follows the header.
  out.resize(header_length + rows * row_length + 1, ' ');
  std::vector<std::string_view> row(fields.size());
  for (std::size_t r = 0; r < rows; ++r) {
    // The views must stay valid until the copies below. `row` is reused, so an entry the callback
    // leaves unset still holds the previous row's view.
    values(r, row.data());
    std::size_t at = header_length + r * row_length + 1;  // past the live row's blank flag
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const auto width = static_cast<std::size_t>(fields[i].width);
      std::memcpy(&out[at], row[i].data(), std::min(width, row[i].size()));
      at += width;
    }
  }
  out.back() = kEndMarker;
  return out;
}

std::string dbf_table(const std::vector<FieldSpec>& fields,
                      const std::vector<std::vector<std::string>>& rows, TableDate updated) {
  return dbf_table(
      fields, rows.size(),
      [&](std::size_t r, std::string_view* values) {
        for (std::size_t i = 0; i < fields.size(); ++i) values[i] = rows[r][i];
      },
      updated);
}

}  // namespace quilan::dirtool
