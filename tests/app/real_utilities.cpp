/*
 * Puts links named after the four utilities in front of PATH, all leading to one recording script,
 * and turns the log it writes back into lists of words. The destructor restores PATH, so one
 * instance should be gone before the next is made.
 */
#include "tests/app/real_utilities.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>

namespace quilan::test {

namespace fs = std::filesystem;

RealUtilities::RealUtilities() : in_work_(work_.path()), old_path_(getenv("PATH")) {
  const fs::path recorder = fs::path(QUILAN_SOURCE_DIR) / "tests/app/record_args.sh";
  for (const char* name : {"capture.exe", "capture", "endcap", "pconsole"})
    fs::create_symlink(recorder, bin_ / name);
  setenv("PATH", (bin_.path().string() + ":" + old_path_).c_str(), 1);
  setenv("QUILAN_TEST_LOG", (bin_ / "log").c_str(), 1);
}

RealUtilities::~RealUtilities() {
  setenv("PATH", old_path_.c_str(), 1);
  unsetenv("QUILAN_TEST_LOG");
}

std::vector<std::vector<std::string>> RealUtilities::runs() const {
  std::vector<std::vector<std::string>> out;
  const std::string log = bin_.read("log");
  std::vector<std::string> run;
  std::string word;
  for (char ch : log) {
    // A NUL ends each word and a newline right after it ends the run: "endcap\0\n" gives one run
    // of one word. A newline inside a word is kept.
    if (ch == '\n' && word.empty()) {
      out.push_back(run);
      run.clear();
    } else if (ch == '\0') {
      run.push_back(word);
      word.clear();
    } else {
      word += ch;
    }
  }
  return out;
}

std::vector<std::string> RealUtilities::files_here() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(work_.path()))
    names.push_back(entry.path().filename().string());
  // Directory iteration has no fixed order.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace quilan::test
