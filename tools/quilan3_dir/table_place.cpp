#include "tools/quilan3_dir/table_place.h"

#include <filesystem>

#include "directory/tables.h"
#include "platform/drives.h"
#include "platform/files.h"

namespace quilan::dirtool {
namespace {

constexpr const char* kPrinterHere = "printer.dbf";
constexpr const char* kQueuesHere = "queues.dbf";
// The permissions of a folder build makes, whatever the umask: every user enters it and
// lists it, for the names the menu matches without regard to case.
constexpr auto kEnteredByAll =
    std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
    std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
    std::filesystem::perms::others_exec;

// The folder of a name on drive K: as a relative path ("shared/prntr"), and its file.
std::string k_folder() {
  std::string on_k = kPrinterNames.on_k;
  on_k = on_k.substr(on_k.find('\\') + 1, on_k.rfind('\\') - on_k.find('\\') - 1);
  for (char& ch : on_k)
    if (ch == '\\') ch = '/';
  return on_k;
}
// The file name of a DOS path, without its folders.
std::string file_of(const char* dos_name) {
  const std::string name = dos_name;
  return name.substr(name.rfind('\\') + 1);
}

// Whether the menu's own open of the name succeeds.
bool opens(const char* dos_name) {
  const int handle = open_table(dos_name);
  close_table(handle);
  return handle >= 0;
}

// The table in the current folder if it opens there, else drive K:'s, as the menu takes it.
TableName as_the_menu_finds(const TableNames& names) {
  return {opens(names.here) ? names.here : names.on_k, "."};
}

// Makes the folders of `folder` that are missing.
void make_folders(const std::filesystem::path& folder, std::error_code& failed) {
  std::filesystem::path made;
  for (const std::filesystem::path& part : folder) {
    made /= part;
    if (std::filesystem::create_directory(made, failed))
      std::filesystem::permissions(made, kEnteredByAll, failed);
    if (failed) return;
  }
}

// The tables of `folder` under the names they have on drive K:.
BuildTarget drive_target(const std::string& folder) {
  return {folder, file_of(kPrinterNames.on_k), file_of(kQueuesNames.on_k)};
}

}  // namespace

TablePlace place_in(const std::string& dir) {
  return {{kPrinterHere, dir}, {kQueuesHere, dir}};
}

TablePlace place_as_the_menu_finds() {
  return {as_the_menu_finds(kPrinterNames), as_the_menu_finds(kQueuesNames)};
}

BuildTarget target_in(const std::string& dir) {
  return {dir, kPrinterHere, kQueuesHere};
}

BuildTarget target_as_the_menu_finds() {
  const auto drive = drive_directory('K');
  const bool here = opens(kPrinterNames.here) || opens(kQueuesNames.here);
  if (here || !drive || !(opens(kPrinterNames.on_k) || opens(kQueuesNames.on_k)))
    return target_in(".");
  return drive_target(*drive + "/" + k_folder());
}

BuildTarget drive_layout_in(const std::string& drive_dir, std::string& error) {
  const std::string folder = drive_dir + "/" + k_folder();
  std::error_code failed;
  make_folders(folder, failed);
  if (failed) {
    error = folder + ": cannot be made: " + failed.message();
    return {};
  }
  return drive_target(folder);
}

}  // namespace quilan::dirtool
