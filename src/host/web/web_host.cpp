#include "host/web/web_host.h"

#include <emscripten.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/audio_clock.h"
#include "host/frame_render.h"
#include "host/pc_palette.h"
#include "host/picture_layout.h"
#include "host/speaker_render.h"
#include "host/tone_log.h"
#include "host/wait_timing.h"
#include "host/web/web_keys.h"
#include "host/web/web_sound.h"

// The page's side, defined in web_host_library.js.
extern "C" {
int vornak_web_test_mode(void);
double vornak_web_now_ns(void);
void vornak_web_start_time(int* fields);
int vornak_web_utc_offset_minutes(void);
void vornak_web_show(const std::uint8_t* rgba, int width, int height);
void vornak_web_wait(double deadlineNs, int prompt);
void vornak_web_seat(const char* phase, int tension, int repetition, int count, int heartRate);
void vornak_web_play(int bell, double firstSeconds, const float* samples, int count);
void vornak_web_stop_sound(double atSeconds);
void vornak_web_ended(int status);
void vornak_web_tell(const char* line);
void vornak_web_offer_unlogged(const char* failure, const char* header, int headerLength, const char* line,
                               int lineLength);
}

namespace vornak {
namespace {

constexpr std::string_view kMenuPrompt = "SELECTION:?";
constexpr int kStartFields = 7;

class WebHost final : public Host, public WebPage {
 public:
  WebHost() : testMode_(vornak_web_test_mode() != 0) {
    int fields[kStartFields] = {};
    vornak_web_start_time(fields);
    start_ = CalendarTime{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6]};
  }
  // The page may ask after the program has ended: it gets nothing then.
  ~WebHost() override;

  Nanoseconds Now() override { return Nanoseconds(static_cast<std::int64_t>(vornak_web_now_ns())); }
  CalendarTime StartTime() override { return start_; }

  void Present(const VideoMemory& video) override {
    video_ = &video;
    if (scannedGeneration_ != video.generation) {
      screenText_ = ScreenText(video);
      shownMenu_ = screenText_.find(kMenuPrompt) != std::string::npos;
      blinkingGlyphs_ = HasBlinkingGlyphs(video);
      scannedGeneration_ = video.generation;
    }
    ShowIfChanged();
  }

  HostEvent WaitEvent(std::optional<Nanoseconds> deadline) override {
    for (;;) {
      if (!keys_.empty()) {
        const HostEvent event = keys_.front();
        keys_.pop_front();
        return event;
      }
      const Nanoseconds now = Now();
      if (deadline && now >= *deadline) return HostEvent::Of(HostEventKind::kTimeout);
      // The blink of the text cursor and of blinking characters wakes the
      // wait too, as in the window. A wait with no deadline of the
      // program's is a prompt: the page shows its keys then, and steps them
      // aside while the program paces.
      const std::optional<Nanoseconds> wake = Earliest(deadline, NextBlinkChange(now, Blinks()));
      vornak_web_wait(wake ? static_cast<double>(wake->count()) : -1.0, deadline ? 0 : 1);
      ShowIfChanged();
    }
  }

  void SoundTone(const ScheduledTone& tone) override {
    if (testMode_) {
      tones_.push_back(tone);
      return;
    }
    Play(speaker_.Tone(tone));
  }

  void StopTones(TimerCycles at) override {
    if (testMode_) {
      CutTones(tones_, at);
      return;
    }
    vornak_web_stop_sound(PlayedAt(speaker_.Stop(at)));
  }

  void RingBell() override {
    if (testMode_) {
      ++bells_;
      return;
    }
    Play(speaker_.Bell(CycleAtNanoseconds(Now().count())));
  }

  void ShowSeatStatus(const SeatStatus& status) override {
    constexpr int kNoStrap = -2, kNoRate = -1;
    const int rate = !status.strap ? kNoStrap : status.heartRate ? *status.heartRate : kNoRate;
    vornak_web_seat(status.phase.c_str(), status.tension, status.repetition, status.count, rate);
  }

  void Shutdown(int status) override { vornak_web_ended(status); }

  int UtcOffsetMinutes() override { return vornak_web_utc_offset_minutes(); }
  void Tell(const std::string& line) override { vornak_web_tell(line.c_str()); }
  void OfferUnlogged(const std::string& failure, std::string_view header, const std::string& line) override {
    vornak_web_offer_unlogged(failure.c_str(), header.data(), static_cast<int>(header.size()), line.data(),
                              static_cast<int>(line.size()));
  }

  // A key of the page's keyboard or keypad: what MapWebKey made of it.
  WebKeyAction Key(const WebKeyPress& press) {
    const WebKeyAction action = MapWebKey(press);
    if (action.event) keys_.push_back(*action.event);
    return action;
  }

  const IndexedImage& frame() const { return frame_; }
  bool shownMenu() const { return shownMenu_; }
  const std::string& screenText() const { return screenText_; }
  int bells() const { return bells_; }
  std::string ToneLog() const {
    std::string log;
    for (const ScheduledTone& tone : tones_) log += ToneLogLine(tone);
    return log;
  }

 private:
  // The test mode shows every frame as the simulator's shot holds it, the
  // blinking things visible.
  bool Blinks() const { return !testMode_ && video_ != nullptr && (blinkingGlyphs_ || ShowsTextCursor(*video_)); }

  void ShowIfChanged() {
    if (video_ == nullptr) return;
    const bool blinkVisible = !Blinks() || BlinkVisibleAt(Now());
    if (shown_ && video_->generation == shownGeneration_ && blinkVisible == shownBlinkVisible_ &&
        video_->console.cursorRow == shownCursorRow_ && video_->console.cursorColumn == shownCursorColumn_) {
      return;
    }
    shown_ = true;
    shownGeneration_ = video_->generation;
    shownBlinkVisible_ = blinkVisible;
    shownCursorRow_ = video_->console.cursorRow;
    shownCursorColumn_ = video_->console.cursorColumn;
    RenderFrame(*video_, FrameOptions{blinkVisible, blinkVisible}, frame_);
    ShowFrame();
  }

  // The characters on the screen, a line a row (codes 32 to 126 as
  // themselves, others as a space), as the program last showed them.
  static std::string ScreenText(const VideoMemory& video) {
    std::string text;
    text.reserve(static_cast<std::size_t>(kTextRows * (kTextColumns + 1)));
    for (std::size_t cell = 0; cell < video.text.size(); ++cell) {
      const int code = video.console.mode == DisplayMode::kText ? video.text[cell].character
                                                                : video.graphics.cellCharacter[cell];
      text.push_back(code >= 32 && code <= 126 ? static_cast<char>(code) : ' ');
      if ((cell + 1) % kTextColumns == 0) text.push_back('\n');
    }
    return text;
  }

  // The picture as the window's texture holds it (640 x 400, the graphics
  // mode's rows doubled), in RGBA for the canvas.
  void ShowFrame() {
    const int repeat = kPictureHeight / frame_.height;
    rgba_.resize(static_cast<std::size_t>(kPictureWidth) * kPictureHeight * 4);
    std::size_t out = 0;
    for (int y = 0; y < kPictureHeight; ++y) {
      const std::size_t row = static_cast<std::size_t>(y / repeat) * static_cast<std::size_t>(frame_.width);
      for (int x = 0; x < kPictureWidth; ++x) {
        const Rgb& shade = kPcPalette[frame_.colours[row + static_cast<std::size_t>(x)] & 0x0Fu];
        rgba_[out++] = shade.r;
        rgba_[out++] = shade.g;
        rgba_[out++] = shade.b;
        rgba_[out++] = 0xFF;
      }
    }
    vornak_web_show(rgba_.data(), kPictureWidth, kPictureHeight);
  }

  // On the page's clock, kSpeakerLag after the program's instant, as the
  // native hosts play it.
  static double PlayedAt(std::int64_t sample) {
    return static_cast<double>(sample) / kSampleHz + std::chrono::duration<double>(kSpeakerLag).count();
  }

  void Play(const SoundBuffer& buffer) {
    vornak_web_play(buffer.bell ? 1 : 0, PlayedAt(buffer.firstSample), buffer.samples.data(),
                    static_cast<int>(buffer.samples.size()));
  }

  const bool testMode_;
  CalendarTime start_;
  std::deque<HostEvent> keys_;
  // The program's video memory, which lives as long as the program.
  const VideoMemory* video_ = nullptr;
  std::optional<std::uint64_t> scannedGeneration_;
  bool blinkingGlyphs_ = false;
  bool shown_ = false;
  std::uint64_t shownGeneration_ = 0;
  bool shownBlinkVisible_ = true;
  std::int16_t shownCursorRow_ = 0;
  std::int16_t shownCursorColumn_ = 0;
  bool shownMenu_ = false;
  std::string screenText_;
  IndexedImage frame_;
  std::vector<std::uint8_t> rgba_;
  WebSpeaker speaker_;
  std::vector<ScheduledTone> tones_;  // the test mode's log
  int bells_ = 0;                     // the test mode's count
};

WebHost* g_host = nullptr;

WebHost::~WebHost() {
  if (g_host == this) g_host = nullptr;
}

}  // namespace

WebHostParts OpenWebHost() {
  auto host = std::make_unique<WebHost>();
  g_host = host.get();
  WebHostParts parts;
  parts.page = host.get();
  parts.host = std::move(host);
  return parts;
}

}  // namespace vornak

// What the page calls, between two waits of the program (never inside one).
extern "C" {

// A key of the page: KeyboardEvent.key and its modifiers (bit 0 Ctrl, 1 Alt,
// 2 Shift, 3 a repeat). Bit 0 of the answer: the program takes the key;
// bit 1: it asks for full screen.
EMSCRIPTEN_KEEPALIVE int vornak_web_key(const char* key, int modifiers) {
  if (vornak::g_host == nullptr) return 0;
  const vornak::WebKeyPress press{key, (modifiers & 1) != 0, (modifiers & 2) != 0, (modifiers & 4) != 0,
                                  (modifiers & 8) != 0};
  const vornak::WebKeyAction action = vornak::g_host->Key(press);
  return (action.taken() ? 1 : 0) | (action.toggleFullScreen ? 2 : 0);
}

// The test mode's frame as the simulator's shot holds it: PC colour numbers,
// 640 x 200 (graphics) or 640 x 400 (text); `size` gets width and height.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* vornak_web_frame(int* size) {
  if (vornak::g_host == nullptr || vornak::g_host->frame().colours.empty()) return nullptr;
  size[0] = vornak::g_host->frame().width;
  size[1] = vornak::g_host->frame().height;
  return vornak::g_host->frame().colours.data();
}

// The test mode's tone log, as the simulator's --tones writes it.
EMSCRIPTEN_KEEPALIVE const char* vornak_web_tone_log(void) {
  static std::string log;
  log = vornak::g_host == nullptr ? std::string() : vornak::g_host->ToneLog();
  return log.c_str();
}

// Where the picture goes on a canvas of `width` x `height` pixels, as in the
// window: x, y, width, height, then the whole-number enlargements.
EMSCRIPTEN_KEEPALIVE void vornak_web_layout(int width, int height, int* out) {
  const vornak::PictureLayout layout = vornak::LayOutPicture(width, height, 0, 0);
  out[0] = layout.picture.x;
  out[1] = layout.picture.y;
  out[2] = layout.picture.width;
  out[3] = layout.picture.height;
  out[4] = layout.prescaleX;
  out[5] = layout.prescaleY;
}

// The test mode's screen as text, a line a row.
EMSCRIPTEN_KEEPALIVE const char* vornak_web_screen_text(void) {
  return vornak::g_host == nullptr ? "" : vornak::g_host->screenText().c_str();
}

// The bell, for what the page drops before it reaches the program (keys
// beyond the key buffer in one paste).
EMSCRIPTEN_KEEPALIVE void vornak_web_bell(void) {
  if (vornak::g_host != nullptr) vornak::g_host->RingBell();
}

// The test mode's count of the bells rung.
EMSCRIPTEN_KEEPALIVE int vornak_web_bells(void) { return vornak::g_host == nullptr ? 0 : vornak::g_host->bells(); }

// Whether the menu waits for a selection: a profile may be loaded then.
EMSCRIPTEN_KEEPALIVE int vornak_web_at_menu(void) { return vornak::g_host != nullptr && vornak::g_host->shownMenu(); }

}  // extern "C"
