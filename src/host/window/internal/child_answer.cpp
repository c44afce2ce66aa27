#include "host/window/internal/child_answer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "host/window/internal/window_timing.h"

namespace vornak {
namespace {

// The child's exit code when it ends without answering (its parent already
// gone, the question threw, the answer could not be written).
constexpr int kUnanswered = 70;

// The limit runs on the steady clock, which stops while the machine is
// suspended: the child gets its full time to answer whatever the machine does.
Nanoseconds SteadyNow() { return std::chrono::steady_clock::now().time_since_epoch(); }

std::string ErrnoText(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The answer on the pipe: the code as one byte, then the text; the end of
// the pipe (the child has ended) closes it.
[[noreturn]] void BeTheChild(pid_t parent, int answerFd, const ChildQuestion& question) {
  // A child left behind by a parent that a signal ended would hang on for
  // ever: it goes with its parent, also when the parent went before this.
  if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(kUnanswered);
  std::string text;
  std::uint8_t code = 0;
  try {
    code = question(text);
  } catch (...) {
    _exit(kUnanswered);
  }
  const std::string answer = static_cast<char>(code) + text;
  _exit(WriteAll(answerFd, answer) ? 0 : kUnanswered);
}

enum class Reading : unsigned char { kEnded, kDeadline, kError };

// Reads everything the child writes until the pipe ends or `deadline`
// passes; the child may write more than the pipe holds.
Reading ReadUntilEnd(int fd, Nanoseconds deadline, std::string& received, std::string& error) {
  std::array<char, 4096> block{};
  for (;;) {
    const int timeoutMs = WaitTimeoutMs(SteadyNow(), deadline);
    if (timeoutMs == 0) return Reading::kDeadline;
    pollfd watched{fd, POLLIN, 0};
    const int ready = poll(&watched, 1, timeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) {
      error = ErrnoText("cannot wait for the answer");
      return Reading::kError;
    }
    if (ready == 0) continue;  // the deadline, checked above
    const ssize_t n = read(fd, block.data(), block.size());
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) {
      error = ErrnoText("cannot read the answer");
      return Reading::kError;
    }
    if (n == 0) return Reading::kEnded;
    received.append(block.data(), static_cast<std::size_t>(n));
  }
}

// The child's end; -1 when it cannot be had (SIGCHLD ignored reaps it at once).
int Reap(pid_t pid) {
  int status = 0;
  for (;;) {
    if (waitpid(pid, &status, 0) == pid) return status;
    if (errno != EINTR) return -1;
  }
}

std::string EndWithoutAnswer(int status) {
  if (status != -1 && WIFSIGNALED(status)) return "it ended by signal " + std::to_string(WTERMSIG(status));
  if (status != -1 && WIFEXITED(status)) return "it ended with status " + std::to_string(WEXITSTATUS(status));
  return "it ended";
}

ChildAnswer Failed(std::string why) { return {ChildAnswer::Outcome::kFailed, 0, std::move(why)}; }

}  // namespace

ChildAnswer AskChild(const ChildQuestion& question, std::chrono::milliseconds limit) {
  const Nanoseconds deadline = SteadyNow() + limit;
  std::array<int, 2> pipeFds{};
  if (pipe2(pipeFds.data(), O_CLOEXEC) != 0) return Failed(ErrnoText("cannot make a pipe"));
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) {
    const std::string why = ErrnoText("cannot start a process");
    close(pipeFds[0]);
    close(pipeFds[1]);
    return Failed(why);
  }
  if (pid == 0) {
    close(pipeFds[0]);
    BeTheChild(parent, pipeFds[1], question);
  }
  close(pipeFds[1]);
  std::string received;
  std::string error;
  const Reading reading = ReadUntilEnd(pipeFds[0], deadline, received, error);
  close(pipeFds[0]);
  if (reading != Reading::kEnded) kill(pid, SIGKILL);
  const int status = Reap(pid);
  if (reading == Reading::kDeadline) return {ChildAnswer::Outcome::kSilent, 0, {}};
  if (reading == Reading::kError) return Failed(error);
  if (received.empty()) return Failed(EndWithoutAnswer(status) + " without an answer");
  return {ChildAnswer::Outcome::kAnswered, static_cast<std::uint8_t>(received[0]), received.substr(1)};
}

}  // namespace vornak
