// Answers to the program's line entries, made at random from a seed, as lines
// of a simulator script: entries that the line input refuses ("Redo from
// start") or that the menu turns down, built so that they are refused
// whatever the editing keys in them did, and entries that convert, each to a
// value known in advance. The keys of all entries are queued at once; a
// refused entry is simply followed by the next one. Texts are strings of PC
// character codes (code page 437); the script gets them in UTF-8.
#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace vornak::test {

// Script lines that type `codes` (at least one), as the `type` command wants.
std::string TypeLine(const std::string& codes);

class RandomEntries {
 public:
  explicit RandomEntries(std::uint32_t seed) : random_(seed) {}

  // The same numbers from the same seed with every standard library.
  std::uint32_t Below(std::uint32_t n) { return static_cast<std::uint32_t>(random_() % n); }
  int Between(int low, int high) { return low + static_cast<int>(Below(static_cast<std::uint32_t>(high - low + 1))); }
  bool Chance(int percent) { return Below(100) < static_cast<std::uint32_t>(percent); }

  // Up to `most` menu answers that are not one of the menu's letters.
  std::string RefusedMenuEntries(int most);
  // Up to `most` entries that the text input or the integer input refuses.
  std::string BadTextEntries(int most);
  std::string BadIntegerEntries(int most);

  // An entry that gives the menu `letter` (c, e, s or x, either case).
  std::string MenuEntry(char letter);
  // An entry that gives the text `value` exactly; `value` holds no double
  // quote. Spaces around it and commas in it are written so that they stay.
  std::string TextEntry(const std::string& value);
  // An entry of a random text, which it puts into `value`; now and then a
  // line of 300 characters, of which the input takes 255.
  std::string AnyTextEntry(std::string& value);
  // An entry that gives `value`, in one of the many ways to write a number.
  std::string IntegerEntry(std::int16_t value);

  // Keys other than Enter and the break keys, for the waits of a workout.
  std::string StrayKeys(int most);

  // A random text of printable characters without commas or double quotes.
  std::string Name(int longest);

 private:
  std::string Junk();
  // Adds to `length` how much the keys can lengthen the line.
  std::string EditingKeys(std::size_t& length);
  char Printable();
  char NameCharacter();
  std::string Spaces(int most) { return std::string(Below(static_cast<std::uint32_t>(most + 1)), ' '); }

  std::mt19937 random_;
};

}  // namespace vornak::test
