#pragma once

#include <sys/types.h>

#include <string>

// Whether `document` names a file directly inside cupsd's spool folder ($CUPS_REQUESTROOT).
bool in_spool(const std::string& document);

// The job's document in cupsd's spool folder, open for reading with the caller's rights;
// -1 for a link, a file that is not regular, or one the caller cannot read.
int open_spooled(const std::string& document);

// The spool file of a job, read for a backend that runs as root by a child process that
// is the server's own account before it opens the file: the backend itself reads the
// document from a pipe, and so never opens the job's data as root.
class SpoolReader {
 public:
  explicit SpoolReader(const std::string& document);
  SpoolReader(const SpoolReader&) = delete;
  SpoolReader& operator=(const SpoolReader&) = delete;
  ~SpoolReader();

  // Why the child could not be started; empty once it runs.
  const std::string& error() const { return error_; }
  // The document as the child copies it.
  int fd() const { return fd_; }
  // Closes the pipe and waits for the child: empty when it copied the whole document.
  std::string finish();

 private:
  std::string error_;
  int fd_ = -1;
  pid_t pid_ = -1;
};
