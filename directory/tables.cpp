#include "directory/tables.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "directory/directory_state.h"
#include "platform/conio.h"
#include "platform/dos_path.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "ui/beep.h"
#include "ui/colours.h"
#include "ui/rect.h"

namespace quilan {
namespace {

constexpr const TableNames* kTables[] = {&kPrinterNames, &kQueuesNames};

// Opens a table under its name here, else on drive K:; tm_file keeps the name last tried.
void open_under_either(int& handle, const TableNames& names) {
  std::strcpy(printer_dir.tm_file, names.here);
  handle = open_table(printer_dir.tm_file);
  if (handle >= 0) return;
  std::strcpy(printer_dir.tm_file, names.on_k);
  handle = open_table(printer_dir.tm_file);
}

constexpr std::size_t kPrefixLength = 12;

// The prefix as its bytes on disk, so that a short read leaves the members it misses as they were.
void encode(const dbf_header& h, std::uint8_t (&b)[kPrefixLength]) {
  b[0] = static_cast<std::uint8_t>(h.version);
  std::memcpy(b + 1, h.update, 3);
  for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<std::uint8_t>(h.num_of_records >> (8 * i));
  b[8] = static_cast<std::uint8_t>(h.len_header);
  b[9] = static_cast<std::uint8_t>(h.len_header >> 8);
  b[10] = static_cast<std::uint8_t>(h.len_record);
  b[11] = static_cast<std::uint8_t>(h.len_record >> 8);
}

// The prefix from its bytes on disk, little-endian whatever the machine.
dbf_header decode(const std::uint8_t (&b)[kPrefixLength]) {
  dbf_header h;
  h.version = static_cast<std::int8_t>(b[0]);
  std::memcpy(h.update, b + 1, 3);
  h.num_of_records = 0;
  for (int i = 0; i < 4; ++i) h.num_of_records |= std::uint32_t{b[4 + i]} << (8 * i);
  h.len_header = static_cast<std::uint16_t>(b[8] | b[9] << 8);
  h.len_record = static_cast<std::uint16_t>(b[10] | b[11] << 8);
  return h;
}

}  // namespace

// Byte for byte, little-endian whatever the machine.
void read_prefix(int handle, dbf_header& header) {
  std::uint8_t bytes[kPrefixLength];
  encode(header, bytes);
  seek_table(handle, 0);
  read_table(handle, bytes, sizeof bytes);
  header = decode(bytes);
}

void open_files() {
  open_under_either(printer_dir.prn1, kPrinterNames);
  if (printer_dir.prn1 < 0) file_error();
  open_under_either(printer_dir.prn2, kQueuesNames);
  if (printer_dir.prn2 < 0) {
    // The run may end without the process ending (a test, for one): release the table
    // that did open rather than leave it open and locked.
    close_table(printer_dir.prn1);
    file_error();
  }
}

void get_headers() {
  read_prefix(printer_dir.prn1, printer_dir.db_file1);
  read_prefix(printer_dir.prn2, printer_dir.db_file2);
}

namespace {

// What the screen cannot say, for whoever looks after the site: the paths this system
// looked under for a table and the variable that maps its drive. One line.
std::string paths_tried(const TableNames& names) {
  const char drive = names.on_k[0];
  const std::string variable = drive_variable(drive);
  std::string line = std::string("quilan3: cannot open ") + names.here + ": tried " +
                     dos_path_tried(names.here).value_or(names.here) + " and ";
  if (const auto on_k = dos_path_tried(names.on_k))
    line += *on_k + " (" + variable + "=" + drive_directory(drive).value_or("") + ")";
  else
    line += std::string(names.on_k) + ", but " + variable + " is not set";
  return line + "\n";
}

// The lines for every table whose second name is the one that just failed.
std::string tables_not_opened() {
  std::string lines;
  for (const TableNames* names : kTables)
    if (std::strcmp(printer_dir.tm_file, names->on_k) == 0) lines += paths_tried(*names);
  return lines;
}

}  // namespace

void file_error() {
  beep2();
  mess_vid();
  panel(3, 20, 63, 23);
  gotoxy(6, 21);
  // The name is written as glyphs, like every text that is not the program's own.
  cprintf("Required file  ");
  cputs_glyphs(printer_dir.tm_file);
  cprintf(" doesn't exist.\n");
  gotoxy(6, 22);
  cprintf("Please call the Help Desk.  Program is ending.");
  gotoxy(1, 24);
  norm_vid();
  delay(2000);
  exit_program(1, tables_not_opened());
}

}  // namespace quilan
