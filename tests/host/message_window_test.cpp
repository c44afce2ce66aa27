#include "host/window/message_window.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "support/child_process.h"

namespace vornak {
namespace {

// An X display of the test's own that takes every connection and never
// answers: a TCP listener on 127.0.0.1, port 6000 + its number, that never
// accepts (the kernel completes the connections all the same).
class SilentDisplay {
 public:
  SilentDisplay() {
    for (int number = 50; number < 500 && name_.empty(); ++number) {
      fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_port = htons(static_cast<std::uint16_t>(6000 + number));
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 && listen(fd_, 16) == 0) {
        name_ = "127.0.0.1:" + std::to_string(number);
      } else {
        close(fd_);
        fd_ = -1;
      }
    }
  }
  ~SilentDisplay() {
    if (fd_ >= 0) close(fd_);
  }
  SilentDisplay(const SilentDisplay&) = delete;
  SilentDisplay& operator=(const SilentDisplay&) = delete;

  // Empty when no port was free.
  const std::string& name() const { return name_; }

 private:
  int fd_ = -1;
  std::string name_;
};

// A call held by the display ends, after half a minute, with everything it
// started (SDL shows the box from a process of its own).
void EndTheGroup(int) { kill(0, SIGKILL); }

// The box is shown only on a display that answers: without one the call
// returns false, and a display that never answers cannot hold it. In a
// child: the environment and SDL are the process's own.
TEST(MessageWindow, NoBoxWithoutADisplayThatAnswers) {
  const SilentDisplay silent;
  ASSERT_FALSE(silent.name().empty()) << "no free port for the silent display";
  struct Case {
    const char* what;
    std::string display;  // empty: unset
  };
  const Case cases[] = {
      {"no display set", ""},
      {"a display that never answers", silent.name()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const test::ChildOutcome outcome = test::RunInChild([&c](std::string&) {
      if (c.display.empty()) {
        unsetenv("DISPLAY");
      } else {
        setenv("DISPLAY", c.display.c_str(), 1);
      }
      unsetenv("WAYLAND_DISPLAY");
      unsetenv("SDL_VIDEODRIVER");
      setpgid(0, 0);
      std::signal(SIGALRM, EndTheGroup);
      alarm(30);
      return ShowMessageWindow("VORNAK MASTER", "a message nobody can see") ? 1 : 0;
    });
    EXPECT_NE(outcome.signal, SIGKILL) << "the call hangs on the display";
    EXPECT_EQ(outcome.exitCode, 0) << "a message box was shown, or the call ended by signal " << outcome.signal;
  }
}

}  // namespace
}  // namespace vornak
