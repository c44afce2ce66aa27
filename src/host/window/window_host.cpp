#include "host/window/window_host.h"

#include <SDL.h>
#include <poll.h>

#include <algorithm>
#include <array>
#include <utility>

#include "host/audio/sdl_speaker_output.h"
#include "host/frame_render.h"
#include "host/quit_signals.h"
#include "host/real_host.h"
#include "host/wait_timing.h"
#include "host/window/internal/display_probe.h"
#include "host/window/internal/window_keys.h"
#include "host/window/internal/window_picture.h"
#include "host/window/internal/window_screen.h"
#include "host/window/internal/window_signals.h"
#include "host/window/internal/window_timing.h"
#include "host/window/internal/window_x11_keys.h"
#include "host/write_signals.h"

namespace vornak {
namespace {

// Events the program has no use for; SDL drops them before they wake a wait.
constexpr std::array<Uint32, 6> kIgnoredEvents = {
    SDL_KEYUP, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL, SDL_TEXTEDITING, SDL_KEYMAPCHANGED,
};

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

class WindowHost final : public RealHost {
 public:
  explicit WindowHost(std::unique_ptr<WindowScreen> screen)
      : RealHost(OpenSdlSpeakerOutput), screen_(std::move(screen)) {
    pacer_.SetRefreshRate(screen_->RefreshRate());
  }
  ~WindowHost() override { Close(); }
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  void Present(const VideoMemory& video) override;
  void RingBell() override { RingSpeakerBell(); }
  void Shutdown(int) override { Close(); }

 private:
  // The wait's hooks: the quit signal noted as the exit status, frames shown
  // as they fall due, SDL's events.
  void SetWaiting(bool waiting) override { SetWindowWaiting(waiting); }
  void TakeSignals() override;
  Nanoseconds ShowDue() override;
  void Block(std::optional<Nanoseconds> deadline, Nanoseconds now) override;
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
};

void WindowHost::Present(const VideoMemory& video) {
  if (closed()) return;
  video_ = &video;
  if (scannedGeneration_ != video.generation) {
    blinkingGlyphs_ = HasBlinkingGlyphs(video);
    scannedGeneration_ = video.generation;
  }
  ShowIfDue(Now());
}

void WindowHost::TakeSignals() {
  if (const int signo = QuitSignal(); signo != 0) backlog().NoteQuit(QuitStatus(signo));
}

Nanoseconds WindowHost::ShowDue() {
  ShowIfDue(Now());
  return Now();
}

void WindowHost::Block(std::optional<Nanoseconds> deadline, Nanoseconds now) {
  SDL_Event event;
  const int timeoutMs = SuspendAwareTimeoutMs(now, WakeTime(deadline, now));
  const pollfd watched = WatchedPoll();
  if (watched.fd < 0) {
    if (SDL_WaitEventTimeout(&event, timeoutMs) != 0) {
      Handle(event);
      while (SDL_PollEvent(&event) != 0) Handle(event);
    }
    return;
  }
  // SDL cannot wait on another descriptor: the display's connection and the
  // watched input are waited on together, then SDL takes its events. Events
  // SDL holds already come first, as they would wake no poll.
  if (SDL_PollEvent(&event) != 0) {
    Handle(event);
    while (SDL_PollEvent(&event) != 0) Handle(event);
    return;
  }
  std::array<pollfd, 2> sources = {pollfd{screen_->DisplayDescriptor(), POLLIN, 0}, watched};
  // Without the display's descriptor (Wayland) the wait looks at SDL every
  // 50 ms: bounded, never a spin.
  constexpr int kWithoutDisplayMs = 50;
  const int wait = sources[0].fd >= 0 ? timeoutMs : (timeoutMs < 0 ? kWithoutDisplayMs : std::min(timeoutMs, kWithoutDisplayMs));
  if (poll(sources.data(), sources.size(), wait) > 0) TakeWatched(sources[1]);
  SDL_PumpEvents();
  while (SDL_PollEvent(&event) != 0) Handle(event);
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
      backlog().NoteQuit(QuitSignal() != 0 ? QuitStatus(QuitSignal()) : 0);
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
      if (action.event) backlog().Add(*action.event);
      break;
    }
    case SDL_SYSWMEVENT:
      // The X key press itself, right before its SDL_KEYDOWN.
      if (const std::optional<bool> alt = AltHeldAtKeyPress(*event.syswm.msg)) keyboard_.AltAtNextKeyDown(*alt);
      break;
    case SDL_TEXTINPUT:
      keyboard_.Text(event.text.text, backlog().events());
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
  if (!StartClosing()) return;
  video_ = nullptr;
  screen_->LeaveFullScreen();
  screen_.reset();
  UninstallQuitSignals();
  SDL_Quit();
}

}  // namespace

std::unique_ptr<RealHost> OpenWindowHost(WindowStart shape, std::string& why, bool& silentDisplay) {
  IgnoreWriteSignals();
  // Before SDL opens the display here, and before any thread exists.
  const DisplayProbe probe = ProbeDisplay();
  silentDisplay = probe.state == DisplayState::kSilent;
  if (probe.state != DisplayState::kUsable) {
    why = probe.why;
    return nullptr;
  }
  // Threads that SDL and the sound system start from here on never take a
  // quit signal (window_signals.h); this one takes them again at the end.
  const QuitSignalsBlocked blocked;
  // SDL's handlers are what ends its wait on a signal: they must be there.
  SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "0", SDL_HINT_OVERRIDE);
  if (!InitDisplayVideo(why)) {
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
  return std::make_unique<WindowHost>(std::move(screen));
}

}  // namespace vornak
