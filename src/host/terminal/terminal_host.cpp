#include "host/terminal/terminal_host.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "host/audio/sdl_speaker_output.h"
#include "host/boot_clock.h"
#include "host/quit_signals.h"
#include "host/real_host.h"
#include "host/terminal/internal/terminal_frame.h"
#include "host/terminal/internal/terminal_look.h"
#include "host/terminal/internal/terminal_painter.h"
#include "host/terminal/internal/terminal_signals.h"
#include "host/terminal/internal/terminal_terminfo.h"
#include "host/terminal/terminal_keys.h"
#include "host/wait_timing.h"
#include "host/write_signals.h"

namespace vornak {
namespace {

// Esc alone is taken once no further byte of a key sequence came in this time.
constexpr int kEscapeDelay_ms = 25;
// Exit status for a terminal that went away (as after SIGHUP).
constexpr int kHangupStatus = QuitStatus(SIGHUP);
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

class TerminalHost final : public RealHost {
 public:
  TerminalHost(SCREEN* screen, const termios& shellModes, const TerminalLook& look)
      : RealHost(OpenSdlSpeakerOutput), screen_(screen), shellModes_(shellModes), painter_(look) {
    keys_.ctrlLeft = TerminalKeyCode("kLFT5");
    keys_.ctrlRight = TerminalKeyCode("kRIT5");
    keys_.ctrlEnd = TerminalKeyCode("kEND5");
  }
  ~TerminalHost() override { Restore(); }
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  void Present(const VideoMemory& video) override;
  // The terminal's own bell when there is no sound device.
  void RingBell() override {
    if (!RingSpeakerBell() && !closed()) beep();
  }
  void Shutdown(int) override { Restore(); }

 private:
  // The wait's hooks: quit signals, size changes, stops and continues come
  // from the pipe, keys from the terminal.
  void SetWaiting(bool waiting) override { SetTerminalWaiting(waiting); }
  void TakeSignals() override;
  Nanoseconds ShowDue() override;
  void Block(std::optional<Nanoseconds> deadline, Nanoseconds now) override;

  void Repaint() { painter_.Paint(frame_, blinkHidden_); }
  void RedrawAll();
  bool Suspend();
  void FollowBlink(Nanoseconds now);
  void ReadKeys();
  void Restore();

  SCREEN* screen_;
  termios shellModes_;
  BootAlarm wakeAlarm_;  // ends a wait on waking from a suspend
  ExtendedKeyCodes keys_;
  TerminalPainter painter_;
  Frame frame_;
  std::optional<std::uint64_t> shownGeneration_;
  bool frameBlinks_ = false;
  bool blinkHidden_ = false;
  int unreadWakes_ = 0;
  bool redrawDue_ = false;  // after a stop, which may have been no stop at all
};

void TerminalHost::Present(const VideoMemory& video) {
  if (closed()) return;
  if (shownGeneration_ != video.generation) {
    frame_ = ComposeFrame(video);
    frameBlinks_ = frame_.HasBlink();
    shownGeneration_ = video.generation;
  } else if (const FrameCursor cursor = CursorOf(video.console); cursor != frame_.cursor) {
    frame_.cursor = cursor;
  } else {
    return;
  }
  blinkHidden_ = !BlinkVisibleAt(Now());
  Repaint();
}

Nanoseconds TerminalHost::ShowDue() {
  const Nanoseconds now = Now();
  FollowBlink(now);
  return now;
}

void TerminalHost::Block(std::optional<Nanoseconds> deadline, Nanoseconds now) {
  const std::optional<Nanoseconds> wake = Earliest(deadline, NextBlinkChange(now, frameBlinks_));
  wakeAlarm_.Set(wake ? std::optional(clock().origin() + *wake) : std::nullopt);
  // (A descriptor of -1, no watched input, is passed over by ppoll.)
  std::array<pollfd, 4> sources = {pollfd{STDIN_FILENO, POLLIN, 0}, pollfd{TerminalSignalFd(), POLLIN, 0},
                                   pollfd{wakeAlarm_.fd(), POLLIN, 0}, WatchedPoll()};
  const timespec timeout = TimespecOf(wake ? *wake - now : Nanoseconds{0});
  const int ready = ppoll(sources.data(), sources.size(), wake ? &timeout : nullptr, nullptr);
  if (ready < 0 && errno != EINTR) backlog().NoteQuit(kHangupStatus);
  if (ready <= 0) return;
  TakeWatched(sources[3]);
  if ((sources[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    backlog().NoteQuit(kHangupStatus);
  } else if ((sources[0].revents & POLLIN) != 0) {
    TakeSignals();  // a new size first: it decides whether the keys count
    ReadKeys();
  }
}

void TerminalHost::TakeSignals() {
  const SignalNotice notice = TakeTerminalSignals();
  if (notice.quitSignal != 0) backlog().NoteQuit(QuitStatus(notice.quitSignal));
  // A stop outside the wait gave the terminal back behind curses' back:
  // curses learns that its screen is gone, and takes the terminal again as
  // it draws.
  if (notice.terminalReset && !isendwin()) endwin();
  if (notice.stopAsked && notice.quitSignal == 0) Suspend();
  if (notice.resized || notice.continued || notice.terminalReset || redrawDue_) RedrawAll();
}

// The whole screen drawn anew at the terminal's size now: after a size
// change, and after a stop, in which the terminal showed the shell's screen
// and may have changed its size unseen (the size change went to the shell).
void TerminalHost::RedrawAll() {
  redrawDue_ = false;
  if (closed()) return;
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resize_term(size.ws_row, size.ws_col);
  }
  painter_.Resized();
  Repaint();  // in the background this stops at once (SIGTTOU), before it draws
}

// Ctrl+Z, or SIGTSTP in the wait: the terminal goes back to the shell as on
// the way out, the process group stops, and once it is continued the wait
// draws the screen anew. The clock runs on meanwhile, as through a machine's
// sleep: a wait that fell due ends then. False, with nothing done, when the
// program may not stop (the stop signal ignored from the start).
bool TerminalHost::Suspend() {
  if (closed() || !TerminalStopAllowed()) return false;
  // What was typed after the suspend key is thrown away, as the terminal's
  // own suspend key does.
  flushinp();
  endwin();
  tcsetattr(STDIN_FILENO, TCSADRAIN, &shellModes_);
  StopForTheShell();
  redrawDue_ = true;
  return true;
}

void TerminalHost::FollowBlink(Nanoseconds now) {
  const bool hidden = !BlinkVisibleAt(now);
  if (!frameBlinks_ || hidden == blinkHidden_) return;
  blinkHidden_ = hidden;
  Repaint();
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
    // The keys after it went with the suspension.
    if (IsSuspendKey(input) && Suspend()) break;
    // Keys typed while the terminal is too small to show the screen are
    // typed blind: thrown away, lest they answer a prompt nobody saw.
    const std::optional<HostEvent> event = DecodeCursesInput(input, keys_);
    if (event && TerminalPainter::Fits()) backlog().Add(*event);
  }
  // Readable yet nothing to read, again and again: the terminal is gone. (Once
  // can be a character whose bytes came apart.)
  unreadWakes_ = any ? 0 : unreadWakes_ + 1;
  if (unreadWakes_ >= kUnreadWakesOfAGoneTerminal) backlog().NoteQuit(kHangupStatus);
}

void TerminalHost::Restore() {
  if (!StartClosing()) return;
  curs_set(1);
  endwin();
  delscreen(screen_);
  tcsetattr(STDIN_FILENO, TCSADRAIN, &shellModes_);
  UninstallTerminalSignals();
}

}  // namespace

std::unique_ptr<RealHost> OpenTerminalHost(std::string& error) {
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
