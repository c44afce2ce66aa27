// The keyboard buffer as the host fills it: fifteen keys wait, in the order
// typed; one more is lost and rings the bell.
#include "platform/key_buffer.h"

#include <gtest/gtest.h>

#include <string>

#include "support/pc_fixture.h"

namespace vornak {
namespace {

std::string Taken(KeyBuffer& keys) {
  std::string typed;
  while (const std::optional<KeyPress> key = keys.Take()) typed.push_back(static_cast<char>(key->character));
  return typed;
}

TEST(KeyBufferFill, HoldsFifteenKeysAndRingsForEachOneLost) {
  struct Case {
    const char* typed;
    const char* kept;
    int bells;
  };
  for (const Case c :
       {Case{"abcdefghijklmn", "abcdefghijklmn", 0}, Case{"abcdefghijklmno", "abcdefghijklmno", 0},
        Case{"abcdefghijklmnop", "abcdefghijklmno", 1}, Case{"abcdefghijklmnopqr", "abcdefghijklmno", 3}}) {
    SCOPED_TRACE(c.typed);
    test::PcFixture fixture(std::string("type ") + c.typed + "\nwait 100");
    fixture.pc().TakeHeldEvents();
    EXPECT_EQ(fixture.host().bells(), c.bells);
    EXPECT_EQ(Taken(fixture.pc().keys()), c.kept);
  }
}

// Taking keys makes room in the ring for new ones, which come after the old.
TEST(KeyBufferFill, KeepsTheOrderAcrossTheRingsEnd) {
  KeyBuffer keys;
  for (char c = 'a'; c <= 'o'; ++c) ASSERT_TRUE(keys.Push({static_cast<std::uint8_t>(c), 0}));
  for (int i = 0; i < 10; ++i) keys.Take();
  for (char c = 'p'; c <= 'y'; ++c) ASSERT_TRUE(keys.Push({static_cast<std::uint8_t>(c), 0}));
  EXPECT_FALSE(keys.Push({'z', 0}));
  EXPECT_EQ(Taken(keys), "klmnopqrstuvwxy");
}

}  // namespace
}  // namespace vornak
