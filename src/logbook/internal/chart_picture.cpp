/*
 * Draws the newest workouts as a picture of 640 x 400 colour indexes: pulse readings with their
 * zones above, level bars below, and a title, scales, dates and a legend around them. ChartPicture
 * paints onto a Screen of 640 x 200, where later strokes cover earlier ones, so the order of its
 * steps decides what stays visible: bands and bars, grid, pulse line, marks, then the frame.
 * Bands, grid, line and marks all take their height from PulseY and so share one scale. Doubled
 * repeats each row to make the result.
 */
#include "logbook/internal/chart_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "host/cp437.h"
#include "logbook/internal/chart_scale.h"
#include "logbook/utf8_text.h"
#include "platform/pc_colours.h"

namespace vornak {
namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 200;

// The plot areas, in screen pixels.
constexpr int kPlotLeft = 48;
constexpr int kPlotRight = 632;  // one past
constexpr int kPulseTop = 20;
constexpr int kPulseBottom = 132;  // one past
constexpr int kLevelTop = 148;
constexpr int kLevelBottom = 178;  // one past: 3 pixels a level
constexpr int kMinPixelsPerWorkout = 4;
constexpr int kLargestMarkHalf = 6;  // a reading's mark: 13 x 7 pixels at the most

// A canvas of one colour index a pixel, row after row, blue at first. It keeps a reference to the
// font, which must outlive it.
class Screen {
 public:
  explicit Screen(const Font& font)
      : font_(font), pixels_(static_cast<std::size_t>(kScreenWidth * kScreenHeight), pc_colour::kBlue) {}

  void Put(int x, int y, std::uint8_t colour) {
    // Clipping here lets Fill, Line and Text run past the edges without writing outside pixels_.
    if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return;
    pixels_[static_cast<std::size_t>(y * kScreenWidth + x)] = colour;
  }
  void Fill(int left, int top, int right, int bottom, std::uint8_t colour) {
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) Put(x, y, colour);
    }
  }
  void Line(int x0, int y0, int x1, int y1, std::uint8_t colour) {
    // The longer side sets the steps so that the line has no gaps, and the 1 keeps a single point
    // from dividing by 0. From (0, 0) to (4, 2) the rows are 0, 0, 1, 1, 2.
    const int steps = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1});
    for (int i = 0; i <= steps; ++i) {
      Put(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps, colour);
    }
  }
  // Text of PC codes with its top left at (x, y): the glyph's pixels in
  // `colour`, the rest left as it is.
  void Text(int x, int y, const std::string& codes, std::uint8_t colour) {
    for (const char code : codes) {
      const std::uint8_t* glyph = font_.Glyph(static_cast<std::uint8_t>(code));
      for (int row = 0; row < 8; ++row) {
        for (int bit = 0; bit < 8; ++bit) {
          if ((glyph[row] & (0x80 >> bit)) != 0) Put(x + bit, y + row, colour);
        }
      }
      x += 8;
    }
  }
  IndexedImage Doubled() const {
    IndexedImage image;
    image.width = kScreenWidth;
    image.height = 2 * kScreenHeight;
    image.colours.reserve(static_cast<std::size_t>(image.width * image.height));
    for (int y = 0; y < kScreenHeight; ++y) {
      const auto row = pixels_.begin() + y * kScreenWidth;
      image.colours.insert(image.colours.end(), row, row + kScreenWidth);
      image.colours.insert(image.colours.end(), row, row + kScreenWidth);
    }
    return image;
  }

 private:
  const Font& font_;
  std::vector<std::uint8_t> pixels_;
};

// UTF-8 as PC codes; a character the PC has no glyph for shows as "?".
std::string PcCodes(const std::string& utf8) {
  // One byte for each character, so that 8 * size() is the text's width in pixels, as DrawFrame
  // counts on.
  std::string codes;
  for (const char32_t c : Utf8Characters(utf8)) codes += static_cast<char>(UnicodeToCp437(c).value_or('?'));
  return codes;
}

std::string Number(int value) { return std::to_string(value); }

std::string MonthDayYear(const LocalDateTime& t) {
  char text[16];
  // A four-digit year makes ten characters, 80 pixels: the room DrawFrame leaves before
  // kPlotRight.
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", t.month, t.day, t.year);
  return text;
}

int PulseY(const PulseScale& scale, int bpm) {
  // Values outside the scale go to its edge. A scale of 60 to 180 puts 60 on row 131, 180 on row
  // 20 and 120 on 131 - 60 * 111 / 120 = 76. The scale's high must be above its low, or the
  // division is by 0.
  const int v = std::clamp(bpm, scale.low, scale.high);
  return kPulseBottom - 1 - (v - scale.low) * (kPulseBottom - 1 - kPulseTop) / (scale.high - scale.low);
}

void DrawFrame(Screen& screen, const std::vector<LogEntry>& entries, std::span<const LogEntry> shown) {
  std::string title = "VORNAK MASTER LOGBOOK";
  if (!entries.back().name.empty()) title += " * " + PcCodes(entries.back().name);
  // 80 characters of 8 pixels fill the width, so the centred start below cannot be negative.
  title = title.substr(0, 80);
  screen.Text((kScreenWidth - 8 * static_cast<int>(title.size())) / 2, 4, title, pc_colour::kYellow);
  screen.Text(8, kLevelTop - 10, "LEVEL", pc_colour::kWhite);
  for (const int level : {1, 5, 10}) {
    const std::string label = Number(level);
    screen.Text(kPlotLeft - 6 - 8 * static_cast<int>(label.size()), kLevelBottom - 3 * level - 2, label,
                pc_colour::kWhite);
  }
  screen.Line(kPlotLeft - 1, kPulseTop, kPlotLeft - 1, kPulseBottom, pc_colour::kWhite);
  screen.Line(kPlotLeft - 1, kPulseBottom, kPlotRight, kPulseBottom, pc_colour::kWhite);
  screen.Line(kPlotLeft - 1, kLevelTop, kPlotLeft - 1, kLevelBottom, pc_colour::kWhite);
  screen.Line(kPlotLeft - 1, kLevelBottom, kPlotRight, kLevelBottom, pc_colour::kWhite);
  screen.Text(kPlotLeft, 181, MonthDayYear(shown.front().start), pc_colour::kWhite);
  if (shown.size() > 1) screen.Text(kPlotRight - 80, 181, MonthDayYear(shown.back().start), pc_colour::kWhite);
  // The legend, each word beside a swatch of its colour.
  int x = 160;
  for (const auto& [word, colour] : {std::pair<const char*, std::uint8_t>{"PULSE", pc_colour::kBrightWhite},
                                     {"ZONE", pc_colour::kCyan},
                                     {"LEVEL", pc_colour::kLightMagenta},
                                     {"OFF ZONE", pc_colour::kLightRed}}) {
    screen.Fill(x, 191, x + 8, 197, colour);
    screen.Text(x + 12, 190, word, pc_colour::kWhite);
    x += 12 + 8 * static_cast<int>(std::string(word).size()) + 24;
  }
}

void DrawPulseAxis(Screen& screen, const PulseScale& scale) {
  for (int bpm = scale.low; bpm <= scale.high; bpm += 10) {
    const int y = PulseY(scale, bpm);
    for (int xx = kPlotLeft; xx < kPlotRight; xx += 4) screen.Put(xx, y, pc_colour::kGrey);
    const int every = std::max(1, (scale.high - scale.low) / 60);  // at most about seven labels
    if ((bpm - scale.low) / 10 % every == 0) {
      const std::string label = Number(bpm);
      screen.Text(kPlotLeft - 6 - 8 * static_cast<int>(label.size()), y - 3, label, pc_colour::kWhite);
    }
  }
  screen.Text(8, 4, "BEATS/MIN", pc_colour::kWhite);
}

}  // namespace

// Needs at least one entry: left divides by count, and DrawFrame reads the last entry.
IndexedImage ChartPicture(const std::vector<LogEntry>& entries, const Font& font) {
  Screen screen(font);
  const int plotWidth = kPlotRight - kPlotLeft;
  // 584 pixels at 4 a workout make room for the newest 146.
  const std::span<const LogEntry> shown =
      NewestEntries(entries, static_cast<std::size_t>(plotWidth / kMinPixelsPerWorkout));
  const int count = static_cast<int>(shown.size());
  const PulseScale scale = ScaleOf(shown);
  // Multiplying before dividing leaves no gap between columns: three workouts start at 48, 242 and
  // 437, and left(3) is 632, the plot's end.
  const auto left = [&](int i) { return kPlotLeft + i * plotWidth / count; };
  // The zone band and the level bars of each workout, then the pulse line
  // over them.
  for (int i = 0; i < count; ++i) {
    const LogEntry& e = shown[static_cast<std::size_t>(i)];
    // A higher pulse has a smaller y, so zoneUpper is the top; the + 1 takes in the row of
    // zoneLower, as Fill stops before its bottom.
    screen.Fill(left(i), PulseY(scale, e.zoneUpper), left(i + 1), PulseY(scale, e.zoneLower) + 1, pc_colour::kCyan);
    // A column of 4 pixels keeps its full width, since a gap on both sides would take half of it.
    const int barGap = left(i + 1) - left(i) > 4 ? 1 : 0;
    screen.Fill(left(i) + barGap, kLevelBottom - 3 * ChartLevel(e), left(i + 1) - barGap, kLevelBottom,
                pc_colour::kLightMagenta);
  }
  DrawPulseAxis(screen, scale);
  const auto middle = [&](int i) { return (left(i) + left(i + 1)) / 2; };
  for (int i = 1; i < count; ++i) {
    screen.Line(middle(i - 1), PulseY(scale, shown[static_cast<std::size_t>(i - 1)].pulseBpm), middle(i),
                PulseY(scale, shown[static_cast<std::size_t>(i)].pulseBpm), pc_colour::kBrightWhite);
  }
  // Each reading's mark grows with the room it has, so that a few workouts,
  // or a lone one, stand out as well as a long row of them; a lone one has
  // its value beside it too.
  const int half = std::clamp(plotWidth / count / 4, 2, kLargestMarkHalf);
  for (int i = 0; i < count; ++i) {
    const LogEntry& e = shown[static_cast<std::size_t>(i)];
    const bool inZone = e.pulseBpm >= e.zoneLower && e.pulseBpm <= e.zoneUpper;
    const int y = PulseY(scale, e.pulseBpm);
    const std::uint8_t colour = inZone ? pc_colour::kBrightWhite : pc_colour::kLightRed;
    // Forty workouts leave 14 pixels each, so half is 3 and the mark 7 x 3 pixels.
    screen.Fill(middle(i) - half, y - half / 2, middle(i) + half + 1, y + half / 2 + 1, colour);
    if (count == 1) screen.Text(middle(i) + half + 6, y - 3, Number(e.pulseBpm), colour);
  }
  // Comes last, since a large mark at the lowest pulse reaches row 134 and would otherwise cover
  // the axis on row 132.
  DrawFrame(screen, entries, shown);
  return screen.Doubled();
}

}  // namespace vornak
