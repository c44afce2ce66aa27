#include "host/terminal/terminal_host.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>

#include "host/audio/speaker_output.h"
#include "host/boot_clock.h"
#include "host/local_time.h"
#include "host/terminal/terminal_frame.h"
#include "host/terminal/terminal_keys.h"
#include "host/terminal/terminal_look.h"
#include "host/terminal/terminal_painter.h"
#include "host/terminal/terminal_signals.h"
#include "host/terminal/terminal_terminfo.h"
#include "host/write_signals.h"

namespace vornak {
namespace {

// Esc alone is taken once no further byte of a key sequence came in this time.
constexpr int kEscapeDelay_ms = 25;
// Blinking glyphs are shown for one half period and hidden for the next.
constexpr Nanoseconds kBlinkHalfPeriod = std::chrono::milliseconds(267);
// Exit status for a terminal that went away (as after SIGHUP).
constexpr int kHangupStatus = 128 + SIGHUP;
constexpr int kUnreadWakesOfAGoneTerminal = 16;

bool UsesUtf8() { return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0; }

// The user's locale, which says whether the terminal takes UTF-8. A UTF-8
// locale that is asked for but not installed gets the C library's built-in
// one, as the terminal still expects UTF-8.
bool ChooseLocale() {
  if (std::setlocale(LC_CTYPE, "") != nullptr) return UsesUtf8();
  const char* name = nullptr;
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    name = std::getenv(variable);
    if (name != nullptr && *name != '\0') break;
  }
  if (name == nullptr || !LocaleNameIsUtf8(name)) return false;
  std::setlocale(LC_CTYPE, "C.UTF-8");
  return UsesUtf8();
}

timespec TimespecOf(Nanoseconds duration) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration);
  return {static_cast<time_t>(seconds.count()), static_cast<long>((duration - seconds).count())};
}

class TerminalHost final : public Host {
 public:
  TerminalHost(SCREEN* screen, const termios& shellModes, const TerminalLook& look)
      : screen_(screen),
        shellModes_(shellModes),
        startTime_(LocalTimeOf(std::chrono::system_clock::now())),
        painter_(look) {
    // Without a sound device the program runs the same, silent.
    std::string noSound;
    speaker_ = SpeakerOutput::Open(clock_.origin(), noSound);
    keys_.ctrlLeft = TerminalKeyCode("kLFT5");
    keys_.ctrlRight = TerminalKeyCode("kRIT5");
    keys_.ctrlEnd = TerminalKeyCode("kEND5");
  }
  ~TerminalHost() override { Restore(); }
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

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
  // The terminal's own bell when there is no sound device.
  void RingBell() override {
    if (speaker_) {
      speaker_->Bell();
    } else if (!restored_) {
      beep();
    }
  }
  void Shutdown(int) override { Restore(); }

 private:
  // The wait itself, with quit signals taken from the pipe.
  HostEvent WaitHere(std::optional<Nanoseconds> deadline);
  bool BlinkHidden(Nanoseconds now) const { return (now / kBlinkHalfPeriod) % 2 == 1; }
  void Repaint() { painter_.Paint(frame_, blinkHidden_); }
  void TakeSignals();
  void FollowTerminalSize();
  void FollowBlink(Nanoseconds now);
  std::optional<Nanoseconds> WakeTime(std::optional<Nanoseconds> deadline, Nanoseconds now) const;
  void ReadKeys();
  void Restore();

  SCREEN* screen_;
  termios shellModes_;
  BootClock clock_;
  BootAlarm wakeAlarm_;  // ends a wait on waking from a suspend
  CalendarTime startTime_;
  std::unique_ptr<SpeakerOutput> speaker_;  // none without a sound device
  ExtendedKeyCodes keys_;
  TerminalPainter painter_;
  Frame frame_;
  std::optional<std::uint64_t> shownGeneration_;
  bool frameBlinks_ = false;
  bool blinkHidden_ = false;
  std::deque<HostEvent> pending_;
  std::optional<int> quitStatus_;
  int unreadWakes_ = 0;
  bool restored_ = false;
};

void TerminalHost::Present(const VideoMemory& video) {
  if (restored_) return;
  if (shownGeneration_ != video.generation) {
    frame_ = ComposeFrame(video);
    frameBlinks_ = frame_.HasBlink();
    shownGeneration_ = video.generation;
  } else if (const FrameCursor cursor = CursorOf(video.console); cursor != frame_.cursor) {
    frame_.cursor = cursor;
  } else {
    return;
  }
  blinkHidden_ = BlinkHidden(Now());
  Repaint();
}

HostEvent TerminalHost::WaitEvent(std::optional<Nanoseconds> deadline) {
  if (restored_) return HostEvent::Of(HostEventKind::kQuit, quitStatus_.value_or(0));
  SetTerminalWaiting(true);
  const HostEvent event = WaitHere(deadline);
  // From here on a quit signal ends the process at once; one that came
  // before is in the pipe, and the program ends in order.
  SetTerminalWaiting(false);
  TakeSignals();
  return quitStatus_ ? HostEvent::Of(HostEventKind::kQuit, *quitStatus_) : event;
}

HostEvent TerminalHost::WaitHere(std::optional<Nanoseconds> deadline) {
  for (;;) {
    TakeSignals();
    // A quit signal ends every later wait too, so the program cannot miss it.
    if (quitStatus_) return HostEvent::Of(HostEventKind::kQuit, *quitStatus_);
    if (!pending_.empty()) {
      const HostEvent event = pending_.front();
      pending_.pop_front();
      return event;
    }
    const Nanoseconds now = Now();
    FollowBlink(now);
    if (deadline && now >= *deadline) return HostEvent::Of(HostEventKind::kTimeout);

    const std::optional<Nanoseconds> wake = WakeTime(deadline, now);
    wakeAlarm_.Set(wake ? std::optional(clock_.origin() + *wake) : std::nullopt);
    std::array<pollfd, 3> sources = {pollfd{STDIN_FILENO, POLLIN, 0}, pollfd{TerminalSignalFd(), POLLIN, 0},
                                     pollfd{wakeAlarm_.fd(), POLLIN, 0}};
    const timespec timeout = TimespecOf(wake ? *wake - now : Nanoseconds{0});
    const int ready = ppoll(sources.data(), sources.size(), wake ? &timeout : nullptr, nullptr);
    if (ready < 0 && errno != EINTR) quitStatus_ = kHangupStatus;
    if (ready <= 0) continue;
    if ((sources[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
      quitStatus_ = kHangupStatus;
    } else if ((sources[0].revents & POLLIN) != 0) {
      TakeSignals();  // a new size first: it decides whether the keys count
      ReadKeys();
    }
  }
}

void TerminalHost::TakeSignals() {
  const SignalNotice notice = TakeTerminalSignals();
  if (notice.quitSignal != 0 && !quitStatus_) quitStatus_ = 128 + notice.quitSignal;
  if (notice.resized) FollowTerminalSize();
}

void TerminalHost::FollowTerminalSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return;
  resize_term(size.ws_row, size.ws_col);
  painter_.Resized();
  Repaint();
}

void TerminalHost::FollowBlink(Nanoseconds now) {
  if (!frameBlinks_ || BlinkHidden(now) == blinkHidden_) return;
  blinkHidden_ = !blinkHidden_;
  Repaint();
}

std::optional<Nanoseconds> TerminalHost::WakeTime(std::optional<Nanoseconds> deadline, Nanoseconds now) const {
  if (!frameBlinks_) return deadline;
  const Nanoseconds nextTick = (now / kBlinkHalfPeriod + 1) * kBlinkHalfPeriod;
  return deadline ? std::min(*deadline, nextTick) : nextTick;
}

// Takes everything the terminal sent; curses holds no byte back afterwards,
// so the next poll sees the next key.
void TerminalHost::ReadKeys() {
  bool any = false;
  for (;;) {
    wint_t value = 0;
    const int result = wget_wch(stdscr, &value);
    if (result == ERR) break;
    any = true;
    const CursesInput input{result == KEY_CODE_YES, static_cast<std::uint32_t>(value)};
    if (input.isKeyCode && value == KEY_RESIZE) {
      painter_.Resized();
      Repaint();
      continue;
    }
    // Keys typed while the terminal is too small to show the screen are
    // typed blind: thrown away, lest they answer a prompt nobody saw.
    const std::optional<HostEvent> event = DecodeCursesInput(input, keys_);
    if (event && TerminalPainter::Fits()) pending_.push_back(*event);
  }
  // Readable yet nothing to read, again and again: the terminal is gone. (Once
  // can be a character whose bytes came apart.)
  unreadWakes_ = any ? 0 : unreadWakes_ + 1;
  if (unreadWakes_ >= kUnreadWakesOfAGoneTerminal) quitStatus_ = kHangupStatus;
}

void TerminalHost::Restore() {
  if (restored_) return;
  restored_ = true;
  speaker_.reset();  // silent from here on
  curs_set(1);
  endwin();
  delscreen(screen_);
  tcsetattr(STDIN_FILENO, TCSADRAIN, &shellModes_);
  UninstallTerminalSignals();
}

}  // namespace

std::unique_ptr<Host> OpenTerminalHost(std::string& error) {
  IgnoreWriteSignals();
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    error = "standard input and output must be a terminal";
    return nullptr;
  }
  const bool utf8 = ChooseLocale();
  TerminalTraits traits;
  if (!ProbeTerminal(traits, error)) return nullptr;
  traits.description.utf8 = utf8;
  const std::optional<TerminalLook> look = ChooseTerminalLook(traits.description, error);
  if (!look) return nullptr;
  termios shellModes{};
  if (tcgetattr(STDIN_FILENO, &shellModes) != 0) {
    error = std::string("cannot read the terminal's modes: ") + std::strerror(errno);
    return nullptr;
  }
  // Before curses starts, so that curses leaves these signals to us.
  if (!InstallTerminalSignals(shellModes, traits.resetSequence, error)) return nullptr;
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    UninstallTerminalSignals();
    error = "cannot start curses on the terminal '" + traits.description.name + "'";
    return nullptr;
  }
  if (look->colours != ColourDepth::kNone) start_color();
  raw();  // Ctrl+C arrives as a key, not as SIGINT
  noecho();
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(kEscapeDelay_ms);
  curs_set(0);
  return std::make_unique<TerminalHost>(screen, shellModes, *look);
}

}  // namespace vornak
