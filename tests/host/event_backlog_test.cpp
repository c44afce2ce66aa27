/*
 * Pins down which event a host's wait gets. Kept events leave through TakeReady oldest first,
 * whether Add or events() put them in, and an empty backlog gives nullopt. A noted quit overrides
 * them: TakeReady and Ending then both give the quit event, with the status of the first NoteQuit.
 */
#include "host/event_backlog.h"

#include <gtest/gtest.h>

namespace vornak {
namespace {

TEST(EventBacklog, HandsOverTheKeptEventsOldestFirstThenAsksTheWaitToBlock) {
  EventBacklog backlog;
  EXPECT_EQ(backlog.TakeReady(), std::nullopt);
  backlog.Add(HostEvent::Character('a'));
  backlog.events().push_back(HostEvent::Scan(scan::kLeft));
  const std::optional<HostEvent> first = backlog.TakeReady();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->character, 'a');
  const std::optional<HostEvent> second = backlog.TakeReady();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->scanCode, scan::kLeft);
  EXPECT_EQ(backlog.TakeReady(), std::nullopt);
}

// Keys typed before the quit are not handed over: the program ends first.
TEST(EventBacklog, AQuitComesBeforeKeptKeysAndEndsEveryLaterWait) {
  EventBacklog backlog;
  backlog.Add(HostEvent::Character('a'));
  backlog.NoteQuit(143);
  // Taking the quit does not use it up, and the kept key must not surface on a later turn.
  for (int wait = 0; wait < 3; ++wait) {
    const std::optional<HostEvent> ready = backlog.TakeReady();
    ASSERT_TRUE(ready);
    EXPECT_EQ(ready->kind, HostEventKind::kQuit);
    EXPECT_EQ(ready->exitStatus, 143);
  }
}

TEST(EventBacklog, TheFirstQuitNotedHolds) {
  EventBacklog backlog;
  backlog.NoteQuit(0);
  // Status 0 counts as a noted quit too, so 129 may not replace it.
  backlog.NoteQuit(129);
  EXPECT_EQ(backlog.QuitEvent().exitStatus, 0);
}

TEST(EventBacklog, AQuitNotedDuringAWaitTakesThePlaceOfItsEvent) {
  EventBacklog backlog;
  const HostEvent key = HostEvent::Character('x');
  // With no quit noted, Ending passes the wait's own event through.
  EXPECT_EQ(backlog.Ending(key).kind, HostEventKind::kKey);
  backlog.NoteQuit(130);
  const HostEvent ending = backlog.Ending(key);
  EXPECT_EQ(ending.kind, HostEventKind::kQuit);
  EXPECT_EQ(ending.exitStatus, 130);
}

TEST(EventBacklog, AHostClosedWithoutAQuitEndsItsWaitsWithStatusZero) {
  const EventBacklog backlog;
  EXPECT_EQ(backlog.QuitEvent().kind, HostEventKind::kQuit);
  EXPECT_EQ(backlog.QuitEvent().exitStatus, 0);
}

}  // namespace
}  // namespace vornak
