// The PC on a page of the browser: the canvas shows the video memory, the
// page's keys and keypad type, WebAudio sounds the speaker, and the only
// wait suspends the program (Asyncify) until a key or its deadline. One
// thread, as everywhere. In the test mode (the page opened with "?test") the
// clock is virtual and driven from JavaScript, as the simulator's is by its
// script, and the tones are written down instead of sounded.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "host/host.h"

namespace vornak {

class WebPage {
 public:
  virtual ~WebPage() = default;
  // Minutes east of UTC of the browser's time zone now, for the log.
  virtual int UtcOffsetMinutes() = 0;
  // A line for the page beside the picture, once the program has ended (a
  // fatal end's explanation, a log that could not be written).
  virtual void Tell(const std::string& line) = 0;
  // A workout the log could not take, told at the failed write while the
  // program runs on: why (`failure`), and the log's `header` and the
  // workout's `line`, each with its line end, which the page keeps and
  // offers as a download so that the workout is not lost.
  virtual void OfferUnlogged(const std::string& failure, std::string_view header, const std::string& line) = 0;
};

// The host and the page's own services; there is one page.
struct WebHostParts {
  std::unique_ptr<Host> host;
  WebPage* page = nullptr;  // owned by the host
};
WebHostParts OpenWebHost();

}  // namespace vornak
