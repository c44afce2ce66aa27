// A question put to a child process because it may never be answered: the
// look at a display that takes the connection and then says nothing
// (display_probe.h). The child hangs in the caller's place, and the caller
// gives up on it after a time limit.
//
// The caller waits blocked in poll for the child's answer or the limit,
// never spinning, and then reaps the child, killed first if it has not
// ended. The signals keep their actions and the caller's mask while it
// waits, so a quit signal whose action is the default ends the caller at any
// moment; the child then ends with it (it asked for SIGKILL at its parent's
// death), and no process stays behind.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace vornak {

// What a child asked by AskChild gave back.
struct ChildAnswer {
  enum class Outcome : unsigned char {
    kAnswered,  // `code` and `text` are what the question gave
    kSilent,    // no answer within the limit: the child was killed
    kFailed,    // no child could be started, or it ended without an answer: `text` says why
  };
  Outcome outcome = Outcome::kFailed;
  std::uint8_t code = 0;
  std::string text;
};

// The question: runs in the child, puts its text into the argument and
// returns its code. It may block forever; it must not return into the
// caller's program in any other way (the child ends with _exit once it has
// answered, so nothing of the caller's is torn down twice).
using ChildQuestion = std::function<std::uint8_t(std::string& text)>;

// Forks a child that answers `question` and waits at most `limit` for the
// answer. Fork only while the calling process has one thread: the child
// runs `question` with whatever locks other threads held.
ChildAnswer AskChild(const ChildQuestion& question, std::chrono::milliseconds limit);

}  // namespace vornak
