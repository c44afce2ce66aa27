#include "layering/source_scan.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace vornak::layering {
namespace {

// The text as the compiler reads it after joining lines: every backslash
// that ends a line is gone with its line end, and a CR LF is one LF. Each
// character keeps the line it was written on.
struct JoinedText {
  std::string chars;
  std::vector<int> lines;
};

// 1 for LF, 2 for CR LF, 0 where no line ends at `at`.
std::size_t LineEndLength(std::string_view text, std::size_t at) {
  if (at < text.size() && text[at] == '\n') return 1;
  if (at + 1 < text.size() && text[at] == '\r' && text[at + 1] == '\n') return 2;
  return 0;
}

JoinedText JoinLines(std::string_view text) {
  JoinedText joined;
  joined.chars.reserve(text.size());
  joined.lines.reserve(text.size());
  int line = 1;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] == '\\') {
      std::size_t end = at + 1;
      while (end < text.size() && (text[end] == ' ' || text[end] == '\t')) ++end;
      if (const std::size_t length = LineEndLength(text, end); length > 0) {
        at = end + length;
        ++line;
        continue;
      }
    }
    if (const std::size_t length = LineEndLength(text, at); length > 0) {
      joined.chars.push_back('\n');
      joined.lines.push_back(line);
      at += length;
      ++line;
      continue;
    }
    joined.chars.push_back(text[at]);
    joined.lines.push_back(line);
    ++at;
  }
  return joined;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Letters, `_`, `$` (which both compilers take) and the bytes of UTF-8
// letters.
bool IsIdentifierStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' ||
         static_cast<unsigned char>(c) >= 0x80;
}
bool IsIdentifierChar(char c) { return IsIdentifierStart(c) || IsDigit(c); }

bool IsEncodingPrefix(std::string_view name) { return name == "u8" || name == "u" || name == "U" || name == "L"; }
bool IsRawPrefix(std::string_view name) {
  return name == "R" || name == "u8R" || name == "uR" || name == "UR" || name == "LR";
}
bool IsIncludeDirective(std::string_view name) {
  return name == "include" || name == "include_next" || name == "import";
}

enum class TokenKind : std::uint8_t { kIdentifier, kPunctuator, kLiteral };

struct Token {
  TokenKind kind = TokenKind::kPunctuator;
  std::string text;  // kLiteral: empty
  int line = 0;
};

class Lexer {
 public:
  explicit Lexer(const JoinedText& text) : text_(text) {}

  SourceScan Run() {
    bool lineStart = true;
    while (at_ < text_.chars.size()) {
      const char c = At(at_);
      if (c == '\n') {
        lineStart = true;
        ++at_;
      } else if (IsBlank(c)) {
        ++at_;
      } else if (StartsComment()) {
        SkipComment();
      } else if (lineStart && (c == '#' || (c == '%' && At(at_ + 1) == ':'))) {
        lineStart = false;
        const int line = LineAt(at_);
        at_ += c == '#' ? 1 : 2;
        ReadDirective(line);
      } else {
        lineStart = false;
        ReadToken();
      }
    }
    return {std::move(includes_), Identifiers()};
  }

 private:
  char At(std::size_t at) const { return at < text_.chars.size() ? text_.chars[at] : '\0'; }
  int LineAt(std::size_t at) const { return text_.lines[at]; }

  bool StartsComment() const { return At(at_) == '/' && (At(at_ + 1) == '/' || At(at_ + 1) == '*'); }

  // At `//` or `/*`. A line comment stops before its line's end, which ends a
  // directive; the line ends inside a block comment end nothing.
  void SkipComment() {
    if (At(at_ + 1) == '/') {
      while (at_ < text_.chars.size() && At(at_) != '\n') ++at_;
      return;
    }
    const std::size_t end = text_.chars.find("*/", at_ + 2);
    at_ = end == std::string::npos ? text_.chars.size() : end + 2;
  }

  // White space and comments inside a directive's line.
  void SkipBlanksInLine() {
    while (at_ < text_.chars.size()) {
      if (IsBlank(At(at_))) {
        ++at_;
      } else if (StartsComment()) {
        SkipComment();
      } else {
        return;
      }
    }
  }

  // Just past the `#`. Only an include is read here; the tokens after the
  // name of every other directive (a macro's body too) are read as the
  // source's own.
  void ReadDirective(int line) {
    SkipBlanksInLine();
    if (!IsIdentifierStart(At(at_)) || !IsIncludeDirective(ReadIdentifier())) return;
    SkipBlanksInLine();
    const char open = At(at_);
    if (open == '"' || open == '<') {
      const char close = open == '<' ? '>' : '"';
      std::size_t end = at_ + 1;
      while (end < text_.chars.size() && At(end) != close && At(end) != '\n') ++end;
      if (At(end) == close) {
        includes_.push_back({line, open == '<' ? HeaderForm::kAngled : HeaderForm::kQuoted,
                             text_.chars.substr(at_ + 1, end - at_ - 1)});
        at_ = end + 1;
        return;
      }
    }
    includes_.push_back({line, HeaderForm::kComputed, RestOfLine()});
  }

  // The rest of a directive's line up to its end or a comment, without the
  // spaces at its end.
  std::string RestOfLine() const {
    std::size_t end = at_;
    while (end < text_.chars.size() && At(end) != '\n' &&
           !(At(end) == '/' && (At(end + 1) == '/' || At(end + 1) == '*'))) {
      ++end;
    }
    while (end > at_ && IsBlank(At(end - 1))) --end;
    return text_.chars.substr(at_, end - at_);
  }

  std::string ReadIdentifier() {
    const std::size_t start = at_;
    while (IsIdentifierChar(At(at_))) ++at_;
    return text_.chars.substr(start, at_ - start);
  }

  void ReadToken() {
    const char c = At(at_);
    const int line = LineAt(at_);
    if (IsIdentifierStart(c)) {
      std::string name = ReadIdentifier();
      if (IsEncodingPrefix(name) && (At(at_) == '"' || At(at_) == '\'')) {
        SkipQuoted();
        tokens_.push_back({TokenKind::kLiteral, {}, line});
      } else if (IsRawPrefix(name) && At(at_) == '"' && SkipRawString()) {
        tokens_.push_back({TokenKind::kLiteral, {}, line});
      } else {
        tokens_.push_back({TokenKind::kIdentifier, std::move(name), line});
      }
    } else if (IsDigit(c) || (c == '.' && IsDigit(At(at_ + 1)))) {
      SkipNumber();
      tokens_.push_back({TokenKind::kLiteral, {}, line});
    } else if (c == '"' || c == '\'') {
      SkipQuoted();
      tokens_.push_back({TokenKind::kLiteral, {}, line});
    } else if ((c == '-' && At(at_ + 1) == '>') || (c == ':' && At(at_ + 1) == ':')) {
      tokens_.push_back({TokenKind::kPunctuator, text_.chars.substr(at_, 2), line});
      at_ += 2;
    } else {
      tokens_.push_back({TokenKind::kPunctuator, std::string(1, c), line});
      ++at_;
    }
  }

  // A string or character literal, from its opening quote to its closing
  // one or its line's end.
  void SkipQuoted() {
    const char quote = At(at_);
    ++at_;
    while (at_ < text_.chars.size()) {
      const char c = At(at_);
      if (c == '\n') return;
      at_ += c == '\\' ? 2 : 1;
      if (c == quote) return;
    }
  }

  // At the `"` after a raw string's prefix: `"delimiter( ... )delimiter"`.
  // False when no delimiter of at most 16 characters and a `(` follow.
  bool SkipRawString() {
    constexpr std::size_t kLongestDelimiter = 16;
    const std::size_t open = text_.chars.find('(', at_ + 1);
    if (open == std::string::npos || open - at_ - 1 > kLongestDelimiter) return false;
    const std::string delimiter = text_.chars.substr(at_ + 1, open - at_ - 1);
    for (const char c : delimiter) {
      if (IsBlank(c) || c == '\n' || c == '\\' || c == ')') return false;
    }
    const std::string closing = ")" + delimiter + "\"";
    const std::size_t end = text_.chars.find(closing, open + 1);
    at_ = end == std::string::npos ? text_.chars.size() : end + closing.size();
    return true;
  }

  // A preprocessing number: digits, letters, dots, exponent signs and digit
  // separators, as `1'000`, `0x1p-3` or `10ms`.
  void SkipNumber() {
    ++at_;
    while (at_ < text_.chars.size()) {
      const char c = At(at_);
      const char next = At(at_ + 1);
      if ((c == 'e' || c == 'E' || c == 'p' || c == 'P') && (next == '+' || next == '-')) {
        at_ += 2;
      } else if (c == '\'' && IsIdentifierChar(next)) {
        at_ += 2;
      } else if (IsIdentifierChar(c) || c == '.') {
        ++at_;
      } else {
        return;
      }
    }
  }

  static bool IsPunctuator(const Token& token, std::string_view text) {
    return token.kind == TokenKind::kPunctuator && token.text == text;
  }

  std::vector<IdentifierUse> Identifiers() const {
    std::vector<IdentifierUse> identifiers;
    for (std::size_t i = 0; i < tokens_.size(); ++i) {
      if (tokens_[i].kind != TokenKind::kIdentifier) continue;
      const bool member = i > 0 && (IsPunctuator(tokens_[i - 1], ".") || IsPunctuator(tokens_[i - 1], "->"));
      const bool beforeParenthesis = i + 1 < tokens_.size() && IsPunctuator(tokens_[i + 1], "(");
      identifiers.push_back({tokens_[i].line, tokens_[i].text, beforeParenthesis && !member});
    }
    return identifiers;
  }

  const JoinedText& text_;
  std::size_t at_ = 0;
  std::vector<Token> tokens_;
  std::vector<IncludeDirective> includes_;
};

}  // namespace

SourceScan ScanSource(std::string_view text) {
  const JoinedText joined = JoinLines(text);
  return Lexer(joined).Run();
}

std::string AsWritten(const IncludeDirective& include) {
  switch (include.form) {
    case HeaderForm::kQuoted:
      return "\"" + include.name + "\"";
    case HeaderForm::kAngled:
      return "<" + include.name + ">";
    case HeaderForm::kComputed:
      break;
  }
  return include.name;
}

}  // namespace vornak::layering
