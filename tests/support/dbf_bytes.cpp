#include "tests/support/dbf_bytes.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <map>
#include <stdexcept>

#include "tests/support/numbered.h"

namespace quilan::test {
namespace {

struct Field {
  const char* name;
  int width;
};

// A 16-bit number into the bytes little-endian, as dBASE writes it.
void put16(std::string& out, std::size_t at, unsigned v) {
  out[at] = static_cast<char>(v & 0xFF);
  out[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

// A whole table: its header with one descriptor a field, the rows as given, the end marker.
std::string table(const std::vector<Field>& fields, const std::vector<std::string>& rows) {
  const std::size_t header_len = 32 + 32 * fields.size() + 1;
  std::size_t record_len = 1;
  for (const Field& f : fields) record_len += static_cast<std::size_t>(f.width);
  std::string out(header_len, '\0');
  out[0] = 0x03;
  out[1] = 126;  // 2026-12-22
  out[2] = 12;
  out[3] = 22;
  const auto n = static_cast<std::uint32_t>(rows.size());
  for (int b = 0; b < 4; ++b) out[4 + b] = static_cast<char>((n >> (8 * b)) & 0xFF);
  put16(out, 8, static_cast<unsigned>(header_len));
  put16(out, 10, static_cast<unsigned>(record_len));
  for (std::size_t f = 0; f < fields.size(); ++f) {
    const std::size_t at = 32 + 32 * f;
    std::string name = fields[f].name;
    std::copy(name.begin(), name.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
    out[at + 11] = 'C';
    out[at + 16] = static_cast<char>(fields[f].width);
  }
  out[header_len - 1] = 0x0D;
  for (const std::string& row : rows) out += row;
  out += '\x1A';
  return out;
}

// A field's bytes: the text filled with blanks to the width; a longer text is a test's mistake.
std::string padded(const std::string& text, std::size_t width) {
  if (text.size() > width) throw std::invalid_argument("field too long: " + text);
  return text + std::string(width - text.size(), ' ');
}

// A row's deletion flag.
std::string flag(bool deleted) {
  return std::string(1, deleted ? '*' : ' ');
}

// What the name order compares of a queue name: its first 18 characters, small letters as capitals.
std::string name_key(const std::string& name) {
  std::string key = padded(name, 27).substr(0, 18);
  for (char& ch : key) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return key;
}

}  // namespace

std::string printer_table(const std::vector<PrinterRow>& rows) {
  std::vector<std::string> bytes;
  for (const PrinterRow& r : rows)
    bytes.push_back(flag(r.deleted).append(padded(r.user_name, 12)).append(padded(r.que_name, 27)));
  return table({{"USER_NAME", 12}, {"QUE_NAME", 27}}, bytes);
}

std::string queues_table(const std::vector<QueueRow>& rows) {
  std::vector<std::string> bytes;
  for (const QueueRow& r : rows)
    bytes.push_back(flag(r.deleted)
                        .append(padded(r.location, 4))
                        .append(padded(r.message, 36))
                        .append(padded(r.que_name, 27)));
  return table({{"LOCATION", 4}, {"MESSAGE", 36}, {"QUE_NAME", 27}}, bytes);
}

void write_site(const std::string& dir,
                const std::vector<std::pair<std::string, std::vector<std::string>>>& logins) {
  std::vector<PrinterRow> printers;
  std::map<std::string, std::string> queues;  // by name order
  auto sorted_logins = logins;
  std::sort(sorted_logins.begin(), sorted_logins.end());
  for (auto& [login, names] : sorted_logins) {
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
      return name_key(a) < name_key(b);
    });
    for (const std::string& q : names) {
      printers.push_back({login, q});
      queues.emplace(name_key(q), q);
    }
  }
  std::vector<QueueRow> described;
  int n = 0;
  for (const auto& [key, q] : queues)
    described.push_back({numbered("L", ++n), std::string("Message of ") + q, q});
  std::ofstream(dir + "/printer.dbf", std::ios::binary) << printer_table(printers);
  std::ofstream(dir + "/queues.dbf", std::ios::binary) << queues_table(described);
}

}  // namespace quilan::test
