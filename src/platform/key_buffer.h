// The PC's keyboard buffer: keys wait here in the order typed until the
// program takes them. Like the PC's, it holds 15 keys; a key typed into a
// full buffer is lost and the bell sounds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace vornak {

struct KeyPress {
  std::uint8_t character = 0;  // 0 for keys that give only a scan code
  std::uint8_t scanCode = 0;
};

class KeyBuffer {
 public:
  static constexpr std::size_t kCapacity = 15;

  // False when the buffer is full and the key was dropped.
  bool Push(KeyPress key);
  std::optional<KeyPress> Take();
  bool Empty() const { return count_ == 0; }
  std::size_t Size() const { return count_; }
  void Clear() { count_ = 0; }

 private:
  std::array<KeyPress, kCapacity> keys_{};
  std::size_t first_ = 0;
  std::size_t count_ = 0;
};

}  // namespace vornak
