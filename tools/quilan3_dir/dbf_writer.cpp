#include "tools/quilan3_dir/dbf_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace quilan::dirtool {
namespace {

constexpr std::size_t kPrefix = 32, kDescriptor = 32;
constexpr char kVersion = 0x03, kHeaderEnd = 0x0D, kEndMarker = 0x1A, kLive = ' ';

void put(std::string& out, std::size_t at, std::uint32_t value, int bytes) {
  for (int b = 0; b < bytes; ++b) out[at + b] = static_cast<char>(value >> (8 * b));
}

}  // namespace

TableDate today() {
  // SOURCE_DATE_EPOCH fixes the date, so that tables rebuilt from the same CSV (the sample
  // directory, say) come out byte for byte the same.
  std::tm day{};
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
    const std::time_t fixed = static_cast<std::time_t>(std::strtoll(epoch, nullptr, 10));
    gmtime_r(&fixed, &day);
  } else {
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &day);
  }
  return {day.tm_year + 1900, day.tm_mon + 1, day.tm_mday};
}

std::string dbf_table(const std::vector<FieldSpec>& fields,
                      const std::vector<std::vector<std::string>>& rows, TableDate updated) {
  const std::size_t header_length = kPrefix + kDescriptor * fields.size() + 1;
  std::size_t row_length = 1;
  for (const FieldSpec& f : fields) row_length += static_cast<std::size_t>(f.width);

  std::string out(header_length, '\0');
  out[0] = kVersion;
  out[1] = static_cast<char>(updated.year - 1900);
  out[2] = static_cast<char>(updated.month);
  out[3] = static_cast<char>(updated.day);
  put(out, 4, static_cast<std::uint32_t>(rows.size()), 4);
  put(out, 8, static_cast<std::uint32_t>(header_length), 2);
  put(out, 10, static_cast<std::uint32_t>(row_length), 2);
  std::size_t offset = 1;  // of the field within a row, after the deletion flag
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::size_t at = kPrefix + kDescriptor * i;
    std::memcpy(&out[at], fields[i].name, std::strlen(fields[i].name));
    out[at + 11] = 'C';
    put(out, at + 12, static_cast<std::uint32_t>(offset), 4);
    out[at + 16] = static_cast<char>(fields[i].width);
    offset += static_cast<std::size_t>(fields[i].width);
  }
  out[header_length - 1] = kHeaderEnd;

  out.reserve(header_length + rows.size() * row_length + 1);
  for (const auto& row : rows) {
    out += kLive;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const auto width = static_cast<std::size_t>(fields[i].width);
      out += row[i].substr(0, width) + std::string(width - std::min(width, row[i].size()), ' ');
    }
  }
  out += kEndMarker;
  return out;
}

}  // namespace quilan::dirtool
