#include "job_list.h"

#include "printable.h"

namespace quilan::netutils {
namespace {

// The job states by their IPP numbers, from pending (3) on.
constexpr const char* kStates[] = {"pending",   "held",    "printing", "stopped",
                                   "cancelled", "aborted", "completed"};

std::string state_words(ipp_jstate_t state) {
  const int index = state - IPP_JSTATE_PENDING;
  return index >= 0 && index < static_cast<int>(std::size(kStates)) ? kStates[index] : "unknown";
}

}  // namespace

std::vector<Job> own_active_jobs(const Connection& connection) {
  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(connection.http(), &jobs, nullptr, 1, CUPS_WHICHJOBS_ACTIVE);
  std::vector<Job> out;
  for (int i = 0; i < count; ++i)
    out.push_back({jobs[i].id, printable(jobs[i].dest), printable(jobs[i].title),
                   state_words(jobs[i].state), jobs[i].size});
  cupsFreeJobs(count, jobs);
  return out;
}

std::string cancel_job(const Connection& connection, const Job& job) {
  if (cupsCancelJob2(connection.http(), nullptr, job.id, 0) <= IPP_STATUS_OK_CONFLICTING) return "";
  return last_error();
}

}  // namespace quilan::netutils
