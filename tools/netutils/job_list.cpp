/*
 * Lists the user's active jobs and cancels one, each as one exchange on the connection so that its
 * deadline applies. The jobs are copied out with printable text, after which the libcups array is
 * freed.
 */
#include "job_list.h"

#include <algorithm>

#include "printable.h"

namespace quilan::netutils {
namespace {

// The job states by their IPP numbers, from pending (3) on.
constexpr const char* kStates[] = {"pending",   "held",    "printing", "stopped",
                                   "cancelled", "aborted", "completed"};

std::string state_words(ipp_jstate_t state) {
  // Pending is 3, so state 5 gives index 2, "printing"; a number outside the table gives
  // "unknown".
  const int index = state - IPP_JSTATE_PENDING;
  return index >= 0 && index < static_cast<int>(std::size(kStates)) ? kStates[index] : "unknown";
}

}  // namespace

std::optional<std::vector<Job>> own_active_jobs(const Connection& connection) {
  cups_job_t* jobs = nullptr;
  int count = 0;
  if (!connection.exchange("your jobs", [&] {
        count = cupsGetJobs2(connection.http(), &jobs, nullptr, 1, CUPS_WHICHJOBS_ACTIVE);
        return count >= 0 && last_request_ok();
      })) {
    // The count is -1 when libcups failed, so it is raised to 0 before the array is freed.
    cupsFreeJobs(std::max(count, 0), jobs);
    return std::nullopt;
  }
  std::vector<Job> out;
  for (int i = 0; i < count; ++i)
    out.push_back({jobs[i].id, printable(jobs[i].dest), printable(jobs[i].title),
                   state_words(jobs[i].state), jobs[i].size});
  cupsFreeJobs(count, jobs);
  return out;
}

std::string cancel_job(const Connection& connection, const Job& job) {
  ipp_status_t status = IPP_STATUS_OK;
  // A refusal (another's job, one already done) is the server's answer, not its failure.
  const bool answered = connection.exchange("the end of job " + std::to_string(job.id), [&] {
    status = cupsCancelJob2(connection.http(), nullptr, job.id, 0);
    return status < IPP_STATUS_ERROR_INTERNAL;
  });
  if (!answered) return connection.failure();
  // A refusal also gets here, since client errors lie below IPP_STATUS_ERROR_INTERNAL, and its
  // text becomes the result.
  return status <= IPP_STATUS_OK_CONFLICTING ? "" : last_error();
}

}  // namespace quilan::netutils
