#include "host/real_host.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vornak {
namespace {

// What the speaker output that the host was handed played, and whether it
// is open.
struct Played {
  std::optional<Nanoseconds> origin;  // the clock it was opened on
  bool open = false;
  std::vector<TimerCycles> toneStarts;
  std::vector<TimerCycles> stops;
  int bells = 0;
};
Played gPlayed;

class RecordingSpeaker final : public SpeakerOutput {
 public:
  RecordingSpeaker() { gPlayed.open = true; }
  ~RecordingSpeaker() override { gPlayed.open = false; }
  void Sound(const ScheduledTone& tone) override { gPlayed.toneStarts.push_back(tone.start); }
  void Stop(TimerCycles at) override { gPlayed.stops.push_back(at); }
  void Bell() override { ++gPlayed.bells; }
};

std::unique_ptr<SpeakerOutput> OpenRecordingSpeaker(Nanoseconds origin, std::string&) {
  gPlayed.origin = origin;
  return std::make_unique<RecordingSpeaker>();
}

std::unique_ptr<SpeakerOutput> OpenNoSpeaker(Nanoseconds, std::string& why) {
  why = "no sound device";
  return nullptr;
}

// The base with hooks that count: a screen always up to date at `now`, and
// a blocking step that brings `arriving` (if any) and otherwise nothing.
class CountingHost final : public RealHost {
 public:
  explicit CountingHost(SpeakerOpener openSpeaker) : RealHost(openSpeaker) {}
  using RealHost::backlog;
  using RealHost::clock;

  void Present(const VideoMemory&) override {}
  void RingBell() override { bellRang = RingSpeakerBell(); }
  void Shutdown(int) override { StartClosing(); }

  using RealHost::TakeWatched;

  Nanoseconds now{0};
  std::optional<HostEvent> arriving;
  bool watchedReady = false;  // the block finds the watched input's descriptor ready
  int blocks = 0;
  std::vector<std::optional<Nanoseconds>> blockDeadlines;  // what each block was handed
  bool blockRunsToDeadline = false;                        // a block without news lasts to its deadline
  bool bellRang = false;

 private:
  void SetWaiting(bool) override {}
  void TakeSignals() override {}
  Nanoseconds ShowDue() override { return now; }
  void Block(std::optional<Nanoseconds> deadline, Nanoseconds) override {
    ++blocks;
    blockDeadlines.push_back(deadline);
    if (blockRunsToDeadline && deadline) now = *deadline;
    if (watchedReady) TakeWatched(pollfd{0, POLLIN, POLLIN});
    watchedReady = false;
    if (arriving) backlog().Add(*arriving);
    arriving.reset();
  }
};

// The speaker output comes from the opener the building host hands over, on
// the host's own clock; closing the host closes it, and from then on nothing
// sounds and every wait ends at once with the quit.
TEST(RealHost, PlaysOnTheSpeakerItWasHandedUntilItCloses) {
  gPlayed = {};
  CountingHost host(OpenRecordingSpeaker);
  EXPECT_EQ(gPlayed.origin, host.clock().origin());
  host.SoundTone({2048, 4096, 1193});
  host.StopTones(3000);
  host.RingBell();
  EXPECT_TRUE(host.bellRang);
  EXPECT_EQ(gPlayed.toneStarts, std::vector<TimerCycles>{2048});
  EXPECT_EQ(gPlayed.stops, std::vector<TimerCycles>{3000});
  EXPECT_EQ(gPlayed.bells, 1);

  host.Shutdown(0);
  EXPECT_FALSE(gPlayed.open);
  host.SoundTone({8192, 10240, 1193});
  host.RingBell();
  EXPECT_FALSE(host.bellRang);
  EXPECT_EQ(gPlayed.toneStarts.size(), 1u);
  EXPECT_EQ(host.WaitEvent(std::nullopt).kind, HostEventKind::kQuit);
  EXPECT_EQ(host.blocks, 0);
}

TEST(RealHost, RunsSilentWithoutASoundDevice) {
  CountingHost host(OpenNoSpeaker);
  host.SoundTone({2048, 4096, 1193});
  host.StopTones(3000);
  host.RingBell();
  EXPECT_FALSE(host.bellRang);
}

// A wait hands over what came before it blocks, ends at a deadline that has
// come without blocking, and blocks until something comes.
TEST(RealHost, WaitsOnlyWhileNothingIsThereAndTheDeadlineIsAhead) {
  CountingHost host(OpenNoSpeaker);
  host.backlog().Add(HostEvent::Character('a'));
  EXPECT_EQ(host.WaitEvent(std::nullopt).character, 'a');
  EXPECT_EQ(host.blocks, 0);

  host.now = Nanoseconds(500);
  EXPECT_EQ(host.WaitEvent(Nanoseconds(500)).kind, HostEventKind::kTimeout);
  EXPECT_EQ(host.blocks, 0);

  host.arriving = HostEvent::Character('b');
  EXPECT_EQ(host.WaitEvent(Nanoseconds(501)).character, 'b');
  EXPECT_EQ(host.blocks, 1);
}

// A watched input is handled before every block and when its descriptor is
// ready; its news comes back as a side input, at once or after the block
// that brought it, and no news lets the wait go on.
TEST(RealHost, AWatchedInputsNewsIsASideInput) {
  CountingHost host(OpenNoSpeaker);
  std::vector<bool> news;  // what each handling brings, in turn
  std::size_t handled = 0;
  host.Watch(WatchedInput{[] { return 0; }, [] { return static_cast<short>(POLLIN); },
                          [&](std::optional<Nanoseconds>) {
                            return WatchedTake{handled < news.size() && news[handled++], false};
                          }});
  news = {true};
  EXPECT_EQ(host.WaitEvent(std::nullopt).kind, HostEventKind::kSideInput);
  EXPECT_EQ(host.blocks, 0);

  // Nothing before the block; the ready descriptor brings news.
  news = {false, true};
  handled = 0;
  host.watchedReady = true;
  EXPECT_EQ(host.WaitEvent(std::nullopt).kind, HostEventKind::kSideInput);
  EXPECT_EQ(host.blocks, 1);

  // No news: the key that comes ends the wait.
  news = {false, false};
  handled = 0;
  host.watchedReady = true;
  host.arriving = HostEvent::Character('c');
  EXPECT_EQ(host.WaitEvent(std::nullopt).character, 'c');
  EXPECT_EQ(host.blocks, 2);
  host.Watch(std::nullopt);
}

// The watched input is handed the wait's deadline, before the block and
// when its descriptor is ready. While it holds more than it handled by
// then, the block only looks (its deadline is now) and the input goes on at
// the next pass; the wait still ends at its own deadline.
TEST(RealHost, AWatchedInputThatHoldsMoreKeepsTheBlockFromWaiting) {
  CountingHost host(OpenNoSpeaker);
  std::vector<std::optional<Nanoseconds>> handedDeadlines;
  int heldBack = 2;  // handlings that stop with more held
  host.Watch(WatchedInput{[] { return 0; }, [] { return static_cast<short>(POLLIN); },
                          [&](std::optional<Nanoseconds> deadline) {
                            handedDeadlines.push_back(deadline);
                            return WatchedTake{false, heldBack-- > 0};
                          }});
  host.now = Nanoseconds(100);
  host.arriving = HostEvent::Character('d');
  host.watchedReady = true;
  // Before the first block: more held. The block looks, finds the
  // descriptor ready (more held again) and the key.
  EXPECT_EQ(host.WaitEvent(Nanoseconds(900)).character, 'd');
  EXPECT_EQ(handedDeadlines, (std::vector<std::optional<Nanoseconds>>{Nanoseconds(900), Nanoseconds(900)}));
  EXPECT_EQ(host.blockDeadlines, (std::vector<std::optional<Nanoseconds>>{Nanoseconds(100)}));

  // Held back once more, then all done: a look, then a block until the
  // wait's own deadline, where it ends.
  heldBack = 1;
  host.blockDeadlines.clear();
  handedDeadlines.clear();
  host.blockRunsToDeadline = true;
  EXPECT_EQ(host.WaitEvent(Nanoseconds(900)).kind, HostEventKind::kTimeout);
  EXPECT_EQ(handedDeadlines, (std::vector<std::optional<Nanoseconds>>{Nanoseconds(900), Nanoseconds(900)}));
  EXPECT_EQ(host.blockDeadlines, (std::vector<std::optional<Nanoseconds>>{Nanoseconds(100), Nanoseconds(900)}));
  host.Watch(std::nullopt);
}

}  // namespace
}  // namespace vornak
