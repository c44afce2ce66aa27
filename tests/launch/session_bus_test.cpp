#include "launch/session_bus.h"

#include <gtest/gtest.h>

namespace vornak {
namespace {

struct SessionBusCase {
  const char* name;
  std::optional<std::string> named;
  std::optional<std::string> userBusSocket;
  std::optional<std::string> expected;
};

class SessionBus : public testing::TestWithParam<SessionBusCase> {};

TEST_P(SessionBus, IsNeverLeftToAutolaunch) {
  EXPECT_EQ(SessionBusToName(GetParam().named, GetParam().userBusSocket), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SessionBus,
    testing::Values(
        // A session names its bus: it stays, and the window inhibits the
        // screen saver through it.
        SessionBusCase{"named_stays", "unix:path=/run/user/1000/bus", "/run/user/1000/bus", std::nullopt},
        SessionBusCase{"named_disabled_stays", "disabled:", std::nullopt, std::nullopt},
        // None named: the user's bus of a systemd session, as libdbus finds it.
        SessionBusCase{"user_bus", std::nullopt, "/run/user/1000/bus", "unix:path=/run/user/1000/bus"},
        SessionBusCase{"empty_is_none", "", "/run/user/1000/bus", "unix:path=/run/user/1000/bus"},
        SessionBusCase{"path_escaped", std::nullopt, "/tmp/my run;dir/bus", "unix:path=/tmp/my%20run%3bdir/bus"},
        // None at all (ssh, a forwarded display): never autolaunched.
        SessionBusCase{"none_disabled", std::nullopt, std::nullopt, "disabled:"},
        SessionBusCase{"empty_none_disabled", "", std::nullopt, "disabled:"}),
    [](const testing::TestParamInfo<SessionBusCase>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace vornak
