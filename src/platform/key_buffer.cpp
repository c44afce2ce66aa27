/*
 * A ring of fixed slots, where first_ is the oldest key and count_ the number waiting.
 */
#include "platform/key_buffer.h"

namespace vornak {

bool KeyBuffer::Push(KeyPress key) {
  if (count_ == kCapacity) return false;
  // With first_ at 13 and 4 keys waiting, the new key goes to slot 17 % 15 = 2.
  keys_[(first_ + count_) % kCapacity] = key;
  ++count_;
  return true;
}

std::optional<KeyPress> KeyBuffer::Take() {
  if (count_ == 0) return std::nullopt;
  const KeyPress key = keys_[first_];
  first_ = (first_ + 1) % kCapacity;
  --count_;
  return key;
}

}  // namespace vornak
