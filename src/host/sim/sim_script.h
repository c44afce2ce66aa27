// The simulator's script: one command a line (see the README for the
// language). Parsed completely before the run, so a typing error in a
// script is reported before anything happens.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/host.h"
#include "host/sim/sim_strap.h"

namespace vornak {

enum class CommandKind : std::uint8_t { kWait, kType, kKey, kUntil, kScreen, kState, kSeat, kShot, kHeartRate };

struct ScriptCommand {
  CommandKind kind = CommandKind::kWait;
  int line = 0;                 // in the script, from 1
  Nanoseconds duration{0};      // kWait
  std::string text;             // kUntil: the text awaited (UTF-8); kShot: the file
  std::vector<HostEvent> keys;  // kType, kKey: pressed in order
  StrapSetting strap;           // kHeartRate: what the strap does from now on
};

struct ScriptParse {
  std::vector<ScriptCommand> commands;
  std::string error;  // empty when the whole script parsed
};

ScriptParse ParseScript(std::string_view script);

// The event of a named key ("Enter", "Ctrl+Left", "F3", "Shift"...); false
// for an unknown name.
bool NamedKey(std::string_view name, HostEvent& event);

}  // namespace vornak
