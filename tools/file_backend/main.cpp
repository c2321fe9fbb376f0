// quilan3-file: the backend of the capture queue. Run by cupsd as
//   quilan3-file JOB OWNER TITLE COPIES OPTIONS [FILE]
// it turns into the job's owner, then appends the document (FILE, else standard input) to
// the file named by the job's option quilan3-file. Without arguments it names itself to
// cupsd's device discovery.
//
// FILE is cupsd's own spool file of the job (a queue without filters hands the document
// over by name, in a folder the owner cannot read). Run as root, the backend opens it not
// at all: a child that has become cupsd's own account reads it into a pipe, and the
// backend, once it is the job's owner, reads the document from there.
#include <cups/backend.h>
#include <cups/cups.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/command_options.h"
#include "tools/file_backend/append.h"
#include "tools/file_backend/owner.h"
#include "tools/file_backend/spool_reader.h"
#include "tools/netutils/file_capture.h"
#include "tools/netutils/printable.h"

namespace {

using quilan::netutils::kFileOption;

// cupsd calls a backend with no argument or with five or six: one argument is a person
// asking for --help or --version.
const quilan::Program kBackendProgram = {
    "quilan3-file",
    QUILAN_VERSION,
    {"",
     "The backend of the capture queue: append each job to the file its owner named",
     "JOB OWNER TITLE COPIES OPTIONS [FILE]",
     5,
     6,
     {},
     "cupsd runs it, as root for a backend of mode 0700: it turns into the job's\n"
     "owner and appends the document (FILE, else standard input) to the file named by\n"
     "the job's option quilan3-file. Without arguments it names itself to cupsd's\n"
     "device discovery.\n"}};

// Stops this job, not the queue (its error policy aborts the job), with the reason in the
// job's state; no state reason is set, which would stay on the queue for every user.
int refuse(const std::string& why) {
  std::fprintf(stderr, "ERROR: %s: nothing written\n", why.c_str());
  return CUPS_BACKEND_FAILED;
}

// The capture file the job names in its options; empty when it names none.
std::string file_option(const char* options) {
  cups_option_t* parsed = nullptr;
  int count = cupsParseOptions(options, 0, &parsed);
  const char* value = cupsGetOption(kFileOption, count, parsed);
  std::string file = value ? value : "";
  cupsFreeOptions(count, parsed);
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 1) {
    std::printf("direct quilan3-file \"Unknown\" \"Capture into a file of the job's owner\"\n");
    return CUPS_BACKEND_OK;
  }
  if (argc == 2) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    const quilan::CommandLine line = quilan::read_command_line(kBackendProgram, words);
    if (const auto status = quilan::answer_before_running(kBackendProgram, line, stdout, stderr,
                                                          quilan::netutils::printable))
      return *status;
  }
  if (argc < 6 || argc > 7) {
    std::fprintf(stderr, "Usage: %s job-id user title copies options [file]\n", argv[0]);
    return CUPS_BACKEND_FAILED;
  }
  int input = 0;
  std::unique_ptr<SpoolReader> reader;
  if (argc == 7) {
    const std::string not_spooled =
        std::string("the document ") + argv[6] + " is not a job in cupsd's spool";
    if (!in_spool(argv[6])) return refuse(not_spooled);
    if (geteuid() == 0) {
      reader = std::make_unique<SpoolReader>(argv[6]);
      if (!reader->error().empty()) return refuse(reader->error());
      input = reader->fd();
    } else if ((input = open_spooled(argv[6])) < 0) {
      return refuse(not_spooled);
    }
  }
  // Nothing is opened or read before the backend is the job's owner.
  std::string why = become_owner(argv[2]);
  if (!why.empty()) return refuse(why);
  std::string file = file_option(argv[5]);
  if (file.empty())
    return refuse(std::string("the job's owner has asked for no capture file (no ") + kFileOption +
                  " option)");
  why = append_document(input, file, [&reader] { return reader ? reader->finish() : ""; });
  if (!why.empty()) return refuse(why);
  std::fprintf(stderr, "INFO: appended the job to its capture file\n");
  return CUPS_BACKEND_OK;
}
