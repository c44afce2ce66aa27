/*
 * Runs a function in a forked copy of the test process and brings back its report, how it ended
 * and its peak memory. The child gathers the report in memory and sends it through a pipe after
 * the body has ended, so a child killed inside the body leaves an empty report.
 */
#include "support/child_process.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <stdexcept>

namespace vornak::test {
namespace {

constexpr int kChildThrew = 70;

void WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

std::string ReadAll(int fd) {
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return text;
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

[[noreturn]] void BeTheChild(int reportFd, const std::function<int(std::string&)>& body) {
  std::string report;
  int code = kChildThrew;
  try {
    code = body(report);
  } catch (const std::exception& error) {
    report += std::string("exception: ") + error.what();
  } catch (...) {
    report += "an exception that is no std::exception";
  }
  WriteAll(reportFd, report);
  // Unlike exit, this runs no exit handlers and flushes no stdio buffers copied from the parent.
  _exit(code);
}

}  // namespace

ChildOutcome RunInChild(const std::function<int(std::string& report)>& body) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("cannot make the child's report pipe");
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("cannot fork");
  if (pid == 0) {
    close(fds[0]);
    BeTheChild(fds[1], body);
  }
  // ReadAll returns at the end of the pipe, which comes only once no write end is open, this one
  // included.
  close(fds[1]);
  ChildOutcome outcome;
  // Reading must come before waiting: a child whose report exceeds what the pipe holds blocks in
  // write until someone reads.
  outcome.report = ReadAll(fds[0]);
  close(fds[0]);
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
  outcome.peakMemoryKiB = usage.ru_maxrss;
  return outcome;
}

}  // namespace vornak::test
