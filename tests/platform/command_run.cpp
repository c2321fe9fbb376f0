/*
 * Points the process's own standard output and error at files in a temporary folder while a
 * command runs, so that its children inherit them, then restores both and returns the texts with
 * the status.
 */
#include "tests/platform/command_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/command_runner.h"

namespace quilan::test {

Outcome run(const std::string& line) {
  TempDir dir;
  // Text still buffered would otherwise be written after the switch and land in the files.
  std::fflush(nullptr);
  const int saved_out = dup(STDOUT_FILENO), saved_err = dup(STDERR_FILENO);
  const int out = open((dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int err = open((dir / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(out, STDOUT_FILENO);
  dup2(err, STDERR_FILENO);
  const int status = run_command_line(line.c_str());
  dup2(saved_out, STDOUT_FILENO);
  dup2(saved_err, STDERR_FILENO);
  for (int fd : {out, err, saved_out, saved_err}) close(fd);
  return {status, dir.read("out"), dir.read("err")};
}

void plant(const TempDir& dir, const std::string& name, mode_t mode) {
  dir.write(name, "#!/bin/sh\necho planted > made\n");
  chmod((dir / name).c_str(), mode);
}

}  // namespace quilan::test
