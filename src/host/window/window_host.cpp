#include "host/window/window_host.h"

#include <SDL.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <utility>

#include "host/audio/speaker_output.h"
#include "host/boot_clock.h"
#include "host/frame_render.h"
#include "host/local_time.h"
#include "host/window/window_driver.h"
#include "host/window/window_keys.h"
#include "host/window/window_picture.h"
#include "host/window/window_screen.h"
#include "host/window/window_signals.h"
#include "host/window/window_timing.h"
#include "host/window/window_x11_keys.h"
#include "host/write_signals.h"

namespace vornak {
namespace {

// Events the program has no use for; SDL drops them before they wake a wait.
constexpr std::array<Uint32, 6> kIgnoredEvents = {
    SDL_KEYUP, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL, SDL_TEXTEDITING, SDL_KEYMAPCHANGED,
};
constexpr int kSignalStatusBase = 128;

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// What one frame shows: the video memory's state and the blink phase (held
// at visible while nothing blinks, so that the phase alone never asks for a
// frame that would look the same).
struct FrameState {
  std::uint64_t generation = 0;
  bool cursorShown = false;
  std::int16_t cursorRow = 0;
  std::int16_t cursorColumn = 0;
  bool cursorInsertShape = false;
  bool blinkVisible = true;
  friend bool operator==(const FrameState&, const FrameState&) = default;
};

class WindowHost final : public Host {
 public:
  WindowHost(std::unique_ptr<WindowScreen> screen, std::unique_ptr<SpeakerOutput> speaker, BootClock clock,
             CalendarTime startTime)
      : screen_(std::move(screen)), speaker_(std::move(speaker)), clock_(clock), startTime_(startTime) {
    pacer_.SetRefreshRate(screen_->RefreshRate());
  }
  ~WindowHost() override { Close(); }
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  Nanoseconds Now() override { return clock_.Now(); }
  CalendarTime StartTime() override { return startTime_; }
  void Present(const VideoMemory& video) override;
  HostEvent WaitEvent(std::optional<Nanoseconds> deadline) override;
  void SoundTone(const ScheduledTone& tone) override {
    if (speaker_) speaker_->Sound(tone);
  }
  void StopTones(TimerCycles at) override {
    if (speaker_) speaker_->Stop(at);
  }
  void RingBell() override {
    if (speaker_) speaker_->Bell();
  }
  void Shutdown(int) override { Close(); }

 private:
  // The wait itself, and the quit signal noted as the exit status.
  HostEvent WaitHere(std::optional<Nanoseconds> deadline);
  void TakeQuitSignal();
  // Whether the picture shows anything that blinks.
  bool Blinks() const { return blinkingGlyphs_ || ShowsTextCursor(*video_); }
  FrameState Wanted(Nanoseconds now) const;
  bool FrameWaiting(Nanoseconds now) const { return video_ != nullptr && (redraw_ || shown_ != Wanted(now)); }
  void ShowIfDue(Nanoseconds now);
  std::optional<Nanoseconds> WakeTime(std::optional<Nanoseconds> deadline, Nanoseconds now) const;
  void Handle(const SDL_Event& event);
  void HandleWindowEvent(const SDL_WindowEvent& event);
  void Close();

  std::unique_ptr<WindowScreen> screen_;
  std::unique_ptr<SpeakerOutput> speaker_;
  BootClock clock_;
  CalendarTime startTime_;
  WindowKeyboard keyboard_;
  FramePacer pacer_;
  IndexedImage frame_;
  // The program's video memory, which lives as long as the program; read
  // only while the program waits here or presents.
  const VideoMemory* video_ = nullptr;
  std::optional<std::uint64_t> scannedGeneration_;
  bool blinkingGlyphs_ = false;
  std::optional<FrameState> shown_;
  bool redraw_ = false;  // the window needs the shown frame again
  std::deque<HostEvent> pending_;
  std::optional<int> quitStatus_;
  bool closed_ = false;
};

void WindowHost::Present(const VideoMemory& video) {
  if (closed_) return;
  video_ = &video;
  if (scannedGeneration_ != video.generation) {
    blinkingGlyphs_ = HasBlinkingGlyphs(video);
    scannedGeneration_ = video.generation;
  }
  ShowIfDue(Now());
}

HostEvent WindowHost::WaitEvent(std::optional<Nanoseconds> deadline) {
  if (closed_) return HostEvent::Of(HostEventKind::kQuit, quitStatus_.value_or(0));
  SetWindowWaiting(true);
  const HostEvent event = WaitHere(deadline);
  // From here on a quit signal ends the process at once; one that came
  // before ends the program in order.
  SetWindowWaiting(false);
  TakeQuitSignal();
  return quitStatus_ ? HostEvent::Of(HostEventKind::kQuit, *quitStatus_) : event;
}

void WindowHost::TakeQuitSignal() {
  if (const int signo = QuitSignal(); signo != 0 && !quitStatus_) quitStatus_ = kSignalStatusBase + signo;
}

HostEvent WindowHost::WaitHere(std::optional<Nanoseconds> deadline) {
  for (;;) {
    TakeQuitSignal();
    // A quit ends every later wait too, so the program cannot miss it.
    if (quitStatus_) return HostEvent::Of(HostEventKind::kQuit, *quitStatus_);
    if (!pending_.empty()) {
      const HostEvent event = pending_.front();
      pending_.pop_front();
      return event;
    }
    ShowIfDue(Now());
    const Nanoseconds now = Now();
    if (deadline && now >= *deadline) return HostEvent::Of(HostEventKind::kTimeout);
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, SuspendAwareTimeoutMs(now, WakeTime(deadline, now))) != 0) {
      Handle(event);
      while (SDL_PollEvent(&event) != 0) Handle(event);
    }
  }
}

FrameState WindowHost::Wanted(Nanoseconds now) const {
  const ConsoleState& console = video_->console;
  const bool blinkVisible = !Blinks() || BlinkVisibleAt(now);
  return {video_->generation,   console.cursorShown,       console.cursorRow,
          console.cursorColumn, console.cursorInsertShape, blinkVisible};
}

void WindowHost::ShowIfDue(Nanoseconds now) {
  if (video_ == nullptr || !pacer_.MayShow(now)) return;
  const FrameState wanted = Wanted(now);
  const bool changed = shown_ != wanted;
  if (!changed && !redraw_) return;
  if (changed) {
    RenderFrame(*video_, FrameOptions{wanted.blinkVisible, wanted.blinkVisible}, frame_);
    screen_->Upload(frame_);
    shown_ = wanted;
  }
  screen_->Draw();
  redraw_ = false;
  pacer_.Shown(now);
}

// The earliest of the deadline, the next blink change that shows, and the
// moment a frame held back by the refresh cap may go out.
std::optional<Nanoseconds> WindowHost::WakeTime(std::optional<Nanoseconds> deadline, Nanoseconds now) const {
  std::optional<Nanoseconds> wake = deadline;
  if (video_ != nullptr) wake = Earliest(wake, NextBlinkChange(now, Blinks()));
  if (FrameWaiting(now)) wake = Earliest(wake, pacer_.NextAllowed());
  return wake;
}

void WindowHost::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      // Closing the window, or a quit signal passed on by SDL.
      if (!quitStatus_) quitStatus_ = QuitSignal() != 0 ? kSignalStatusBase + QuitSignal() : 0;
      break;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(event.window);
      break;
    case SDL_RENDER_TARGETS_RESET:
      screen_->TargetsLost();
      redraw_ = true;
      break;
    case SDL_RENDER_DEVICE_RESET:
      screen_->RecreateTextures();
      shown_.reset();
      break;
    case SDL_KEYDOWN: {
      const KeyDownAction action = keyboard_.KeyDown(event.key.keysym.sym, event.key.keysym.mod, event.key.repeat != 0);
      if (action.toggleFullScreen) {
        screen_->ToggleFullScreen();
        redraw_ = true;
      }
      if (action.event) pending_.push_back(*action.event);
      break;
    }
    case SDL_SYSWMEVENT:
      // The X key press itself, right before its SDL_KEYDOWN.
      if (const std::optional<bool> alt = AltHeldAtKeyPress(*event.syswm.msg)) keyboard_.AltAtNextKeyDown(*alt);
      break;
    case SDL_TEXTINPUT:
      keyboard_.Text(event.text.text, pending_);
      break;
    case SDL_MOUSEMOTION:
      screen_->PointerMoved(event.motion.x, event.motion.y);
      break;
    default:
      break;
  }
}

void WindowHost::HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
      redraw_ = true;
      break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      pacer_.SetRefreshRate(screen_->RefreshRate());
      [[fallthrough]];
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      screen_->Resized();
      redraw_ = true;
      break;
    default:
      break;
  }
}

void WindowHost::Close() {
  if (closed_) return;
  closed_ = true;
  video_ = nullptr;
  speaker_.reset();
  screen_->LeaveFullScreen();
  screen_.reset();
  UninstallQuitSignals();
  SDL_Quit();
}

}  // namespace

std::unique_ptr<Host> OpenWindowHost(WindowStart shape, std::string& why) {
  IgnoreWriteSignals();
  if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) {
    why = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return nullptr;
  }
  // Threads that SDL and the sound system start from here on never take a
  // quit signal (window_signals.h); this one takes them again at the end.
  const QuitSignalsBlocked blocked;
  // SDL's handlers are what ends its wait on a signal: they must be there.
  SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "0", SDL_HINT_OVERRIDE);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    why = std::string("cannot use the display: ") + SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  if (const char* driver = SDL_GetCurrentVideoDriver();
      driver == nullptr || !AcceptsVideoDriver(driver, IsSet("SDL_VIDEODRIVER"))) {
    why = std::string("no display is there (SDL's video driver '") + (driver != nullptr ? driver : "") +
          "' shows no window)";
    SDL_Quit();
    return nullptr;
  }
  std::unique_ptr<WindowScreen> screen = WindowScreen::Open(shape == WindowStart::kFullScreen, why);
  if (!screen || !InstallQuitSignals(why)) {
    screen.reset();
    UninstallQuitSignals();
    SDL_Quit();
    return nullptr;
  }
  for (const Uint32 type : kIgnoredEvents) SDL_EventState(type, SDL_IGNORE);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  SDL_StartTextInput();
  const BootClock clock;
  const CalendarTime startTime = LocalTimeOf(std::chrono::system_clock::now());
  // Without a sound device the program runs the same, silent.
  std::string silentBecause;
  std::unique_ptr<SpeakerOutput> speaker = SpeakerOutput::Open(clock.origin(), silentBecause);
  return std::make_unique<WindowHost>(std::move(screen), std::move(speaker), clock, startTime);
}

}  // namespace vornak
