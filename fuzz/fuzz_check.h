// What every fuzzer shares: a failed property ends the run the way a crash
// does (abort), so libFuzzer saves the input that showed it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>

namespace vornak::fuzz {

[[noreturn]] inline void Broken(const char* property, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, property);
  std::abort();
}

// A small deterministic generator drawn from the input itself, so a saved
// input replays exactly (chunk sizes, counts and the like).
class InputRandom {
 public:
  explicit InputRandom(std::span<const std::uint8_t> data) {
    for (const std::uint8_t byte : data) state_ = (state_ ^ byte) * 1099511628211u;  // FNV-1a
  }
  // A number from 0 to `bound` - 1; `bound` must not be 0.
  std::size_t Below(std::size_t bound) {
    state_ = state_ * 6364136223846793005u + 1442695040888963407u;
    return static_cast<std::size_t>((state_ >> 33) % bound);
  }

 private:
  std::uint64_t state_ = 14695981039346656037u;
};

inline std::string_view TextOf(std::span<const std::uint8_t> data) {
  return {reinterpret_cast<const char*>(data.data()), data.size()};
}

}  // namespace vornak::fuzz

#define FUZZ_REQUIRE(condition) \
  ((condition) ? static_cast<void>(0) : ::vornak::fuzz::Broken(#condition, __FILE__, __LINE__))
