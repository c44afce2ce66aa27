// A PC on the simulated host, for tests of the platform procedures. The keys
// come from a script, through the script driver; the fonts are blank unless
// real ones are asked for.
#pragma once

#include <memory>
#include <sstream>
#include <string>

#include "host/sim/script_driver.h"
#include "host/sim/sim_host.h"
#include "platform/pc.h"

namespace vornak::test {

// The PC's fonts, as the program has them built in.
const Font& RealGraphicsFont();
const Font& RealTextFont();

class PcFixture {
 public:
  explicit PcFixture(const std::string& script = "");

  Pc& pc() { return *pc_; }
  SimHost& host() { return host_; }
  // Row `row` of the screen as text, trailing spaces removed.
  std::string Row(int row) const;
  std::string output() const { return output_->str(); }

 private:
  std::unique_ptr<std::ostringstream> output_;
  SimHost host_;
  ScriptDriver driver_;
  std::unique_ptr<Pc> pc_;
};

}  // namespace vornak::test
