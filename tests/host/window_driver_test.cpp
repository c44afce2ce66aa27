#include "host/window/internal/window_driver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/window/window_host.h"
#include "support/child_process.h"

namespace vornak {
namespace {

TEST(WindowDriver, OnlyTheDesktopsDriversShowAWindowByDefault) {
  struct Case {
    const char* driver;
    bool accepted;
  };
  for (const Case c : {Case{"x11", true}, Case{"wayland", true}, Case{"offscreen", false}, Case{"dummy", false},
                       Case{"evdev", false}, Case{"KMSDRM", false}, Case{"", false}}) {
    EXPECT_EQ(AcceptsVideoDriver(c.driver, false), c.accepted) << c.driver;
    EXPECT_TRUE(AcceptsVideoDriver(c.driver, true)) << c.driver << ", named in SDL_VIDEODRIVER";
  }
}

// An X display number that no server holds on this machine.
std::string AbsentXDisplay() {
  for (int number = 90;; ++number) {
    const std::string n = std::to_string(number);
    if (!std::filesystem::exists("/tmp/.X11-unix/X" + n) && !std::filesystem::exists("/tmp/.X" + n + "-lock")) {
      return ":" + n;
    }
  }
}

// DISPLAY or WAYLAND_DISPLAY naming a display that is not there: no window
// opens (SDL would otherwise fall back to its drivers that show nothing), and
// the program goes on to the terminal or says so. In a child: SDL and the
// environment are the process's own.
TEST(WindowDriver, ADisplayThatIsNotThereOpensNoWindow) {
  struct Case {
    const char* what;
    std::string display;  // empty: unset
    std::string wayland;
  };
  const Case cases[] = {
      {"DISPLAY naming no X server", AbsentXDisplay(), ""},
      {"WAYLAND_DISPLAY naming no compositor", "", "vornak-no-such-wayland-display"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const test::ChildOutcome outcome = test::RunInChild([&c](std::string& report) {
      for (const auto& [name, value] : {std::pair{"DISPLAY", c.display}, std::pair{"WAYLAND_DISPLAY", c.wayland}}) {
        if (value.empty()) {
          unsetenv(name);
        } else {
          setenv(name, value.c_str(), 1);
        }
      }
      unsetenv("SDL_VIDEODRIVER");
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      std::string why;
      bool silent = false;
      const bool opened = OpenWindowHost(WindowStart::kFullScreen, why, silent) != nullptr;
      report = why;
      if (opened) return 1;
      return silent ? 2 : 0;
    });
    // 1: a window opened that nobody sees; 2: the display was taken for one
    // that is there and does not answer, and the start said it waited.
    EXPECT_EQ(outcome.exitCode, 0) << outcome.report;
    EXPECT_FALSE(outcome.report.empty());
  }
}

}  // namespace
}  // namespace vornak
