#include "console.h"

#include <charconv>
#include <string>
#include <vector>

#include "job_list.h"
#include "printable.h"

namespace quilan::netutils {
namespace {

constexpr const char* kPrompt = "Job number to cancel, R to refresh, Enter to end: ";
// A typed line: a job number has at most ten digits; a longer line is none of the answers.
constexpr std::size_t kMaxLineBytes = 64;

// The printer states by their IPP numbers, from idle (3) on.
constexpr const char* kPrinterStates[] = {"idle", "printing", "stopped"};

// A destination's option as printable text, empty when it has none.
std::string option(const cups_dest_t& dest, const char* name) {
  const char* value = cupsGetOption(name, dest.num_options, dest.options);
  return value ? printable(value) : "";
}

bool show_queues(const Connection& connection, std::FILE* out) {
  const Destinations dests(connection);
  if (!dests.ok()) return false;
  std::fprintf(out, "Queues for %s on %s:\n", printable(cupsUser()).c_str(),
               connection.server().c_str());
  for (const cups_dest_t& dest : dests.all()) {
    if (dest.instance) continue;
    std::fprintf(out, "  %-19s %-4.4s %-36.36s %s\n", printable(dest.name).c_str(),
                 option(dest, "printer-location").c_str(), option(dest, "printer-info").c_str(),
                 queue_state(dest).c_str());
  }
  if (dests.all().empty()) std::fprintf(out, "  (none)\n");
  return true;
}

void show_jobs(const std::vector<Job>& jobs, std::FILE* out) {
  std::fprintf(out, "Your active jobs:\n");
  for (const Job& job : jobs)
    std::fprintf(out, "  %5d %-19s %-30.30s %6dk %s\n", job.id, job.queue.c_str(),
                 job.title.c_str(), job.size_kb, job.state.c_str());
  if (jobs.empty()) std::fprintf(out, "  (none)\n");
}

// One line typed at the prompt without its line end, of at most kMaxLineBytes and one
// byte more where it was longer (the rest is read and dropped); false at the end of input.
bool read_line(std::FILE* in, std::string& line) {
  line.clear();
  for (int ch = std::fgetc(in); ch != '\n'; ch = std::fgetc(in)) {
    if (ch == EOF) return !line.empty();
    if (line.size() <= kMaxLineBytes) line += static_cast<char>(ch);
  }
  return true;
}

// Cancels the job numbered `text` when it is one of the user's own; what happened.
std::string cancel(const Connection& connection, const std::vector<Job>& jobs,
                   const std::string& text) {
  // A number as people type it may have leading zeros.
  const std::size_t digits = text.find_first_not_of('0');
  const std::string number = digits == std::string::npos ? "0" : text.substr(digits);
  for (const Job& job : jobs) {
    if (std::to_string(job.id) != number) continue;
    const std::string error = cancel_job(connection, job);
    return error.empty() ? "Job " + number + " cancelled." : "Job " + number + ": " + error;
  }
  return "Job " + printable(text) + " is not one of your active jobs.";
}

}  // namespace

std::string queue_state(const cups_dest_t& dest) {
  const std::string state = option(dest, "printer-state");
  // What the server sent, which need not be a number.
  int number = 0;
  const auto [end, error] = std::from_chars(state.data(), state.data() + state.size(), number);
  const bool whole = error == std::errc() && end == state.data() + state.size() && !state.empty();
  const int index = whole ? number - IPP_PSTATE_IDLE : -1;
  std::string words = index >= 0 && index < static_cast<int>(std::size(kPrinterStates))
                          ? kPrinterStates[index]
                          : "unknown";
  if (option(dest, "printer-is-accepting-jobs") == "false") words += ", refusing jobs";
  return words;
}

int run_console(const Connection& connection, std::FILE* in, std::FILE* out) {
  for (bool refresh = true;;) {
    const std::optional<std::vector<Job>> jobs = own_active_jobs(connection);
    if (!jobs || (refresh && !show_queues(connection, out))) {
      std::fflush(out);
      return fail("pconsole", connection.failure());
    }
    if (refresh) show_jobs(*jobs, out);
    std::fputs(kPrompt, out);
    std::fflush(out);
    std::string line;
    if (!read_line(in, line) || line.empty()) break;
    refresh = line == "r" || line == "R";
    if (refresh) continue;
    const bool digits =
        line.size() <= kMaxLineBytes && line.find_first_not_of("0123456789") == std::string::npos;
    std::fprintf(
        out, "%s\n",
        digits ? cancel(connection, *jobs, line).c_str() : "Type a job number, R or Enter.");
  }
  std::fputc('\n', out);
  return 0;
}

}  // namespace quilan::netutils
