// The speaker output on SDL2 audio. The program's thread only pushes events
// into a lock-free queue; SDL's audio thread takes them in its callback,
// which hands them to the speaker stream and has it render the buffer at the
// host clock's reading.
//
// The device rests while nothing sounds: once the stream has played half a
// second past the end of the last tone or bell, the callback blocks on a
// semaphore until the program hands over the next one, so that neither SDL's
// audio thread nor the sound server's stream costs anything meanwhile.
// (SDL's own pause would not do: its audio thread runs on and writes silence
// to the device.) A tone is handed over a service period before it starts and
// placed kSpeakerLag behind the host's clock, and the audio thread is back
// within a fraction of a millisecond of the hand-over, so the first tone after
// a rest sounds on its exact sample like every other.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <span>

#include "host/audio_clock.h"
#include "host/audio/internal/speaker_event_queue.h"
#include "host/speaker_render.h"
#include "host/audio/internal/speaker_stream.h"
#include "host/audio/sdl_speaker_output.h"
#include "host/boot_clock.h"

namespace vornak {
namespace {

constexpr std::int64_t kLagSamples = kSampleHz * kSpeakerLag.count() / 1000;
// How far past the end of the last sound the stream plays on before the
// device rests: the filters' tail has long died away by then, and the
// silences between the half strokes are longer.
constexpr std::int64_t kRestAfterSamples = kSampleHz / 2;
// A rest at least this long has let the device run dry: it plays the next
// buffer as soon as it gets it and queues the ones after behind it.
constexpr Nanoseconds kRunDry = std::chrono::milliseconds(30);

// Sound libraries print their complaints (no card, no server) to standard
// error, which is the terminal the terminal host draws on. While a device is
// being opened they go nowhere instead.
class QuietStandardError {
 public:
  QuietStandardError() : saved_(dup(STDERR_FILENO)) {
    const int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && sink >= 0) dup2(sink, STDERR_FILENO);
    if (sink >= 0) close(sink);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

class SdlSpeakerOutput final : public SpeakerOutput {
 public:
  explicit SdlSpeakerOutput(Nanoseconds origin) : origin_(origin) {}
  ~SdlSpeakerOutput() override {
    // A resting callback holds SDL's lock of the device: let it go first.
    closing_.store(true);
    Wake();
    if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a callback under way
    if (wake_ != nullptr) SDL_DestroySemaphore(wake_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  SdlSpeakerOutput(const SdlSpeakerOutput&) = delete;
  SdlSpeakerOutput& operator=(const SdlSpeakerOutput&) = delete;

  bool Start(std::string& why);

  void Sound(const ScheduledTone& tone) override {
    events_.Push({SpeakerEventKind::kSound, tone});
    Wake();
  }
  // Nothing sounds at a rest, so a stop waits in the queue for the next sound.
  void Stop(TimerCycles at) override { events_.Push({SpeakerEventKind::kStop, {at, at, 0}}); }
  void Bell() override {
    events_.Push({SpeakerEventKind::kBell, BellAt(CycleAtNanoseconds(SinceOrigin()))});
    Wake();
  }

 private:
  static void SDLCALL Callback(void* self, Uint8* stream, int bytes);

  // The host's Now(): the same clock, from the same origin.
  std::int64_t SinceOrigin() const {
    const std::int64_t since = (BootTimeNow() - origin_).count();
    return since < 0 ? 0 : since;
  }
  // The program's side: ends a rest of the audio thread.
  void Wake() {
    if (resting_.exchange(false)) SDL_SemPost(wake_);
  }
  void TakeEvents();
  bool Idle() const;
  void Rest();
  void Fill(std::span<float> out);

  Nanoseconds origin_;
  SDL_AudioDeviceID device_ = 0;
  SpeakerEventQueue events_;
  SDL_sem* wake_ = nullptr;
  std::atomic<bool> resting_{false};  // set by the audio thread, cleared by whoever ends the rest
  std::atomic<bool> closing_{false};
  // The audio thread's alone:
  SpeakerStream stream_{kLagSamples};
  TimerCycles tonesEnd_ = 0;  // where the last tone taken ends, or a stop cut it
  TimerCycles bellsEnd_ = 0;
};

bool SdlSpeakerOutput::Start(std::string& why) {
  SDL_AudioSpec wanted{};
  wanted.freq = static_cast<int>(kSampleHz);
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = kSpeakerBufferFrames;
  wanted.callback = Callback;
  wanted.userdata = this;
  wake_ = SDL_CreateSemaphore(0);
  if (wake_ == nullptr) {
    why = std::string("no sound: ") + SDL_GetError();
    return false;
  }
  SDL_AudioSpec obtained{};
  // No changes allowed: SDL converts to whatever the device takes, so the
  // callback always fills 48 kHz mono floats.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device_ == 0) {
    why = std::string("no sound device: ") + SDL_GetError();
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SDLCALL SdlSpeakerOutput::Callback(void* self, Uint8* stream, int bytes) {
  const auto frames = static_cast<std::size_t>(bytes) / sizeof(float);
  static_cast<SdlSpeakerOutput*>(self)->Fill(std::span<float>(reinterpret_cast<float*>(stream), frames));
}

void SdlSpeakerOutput::TakeEvents() {
  while (const std::optional<SpeakerEvent> event = events_.Pop()) {
    switch (event->kind) {
      case SpeakerEventKind::kSound:
        stream_.score().tones.Add(event->tone);
        tonesEnd_ = std::max(tonesEnd_, event->tone.end);
        break;
      case SpeakerEventKind::kStop:
        stream_.score().tones.Cut(event->tone.start);
        tonesEnd_ = std::min(tonesEnd_, event->tone.start);
        break;
      case SpeakerEventKind::kBell:
        stream_.score().bells.Add(event->tone);
        bellsEnd_ = std::max(bellsEnd_, event->tone.end);
        break;
    }
  }
}

// Nothing has sounded on the stream for kRestAfterSamples.
bool SdlSpeakerOutput::Idle() const {
  if (closing_.load()) return false;
  const TimerCycles end = std::max(tonesEnd_, bellsEnd_);
  return stream_.lastStretch().first.whole >= SampleAtCycle(std::max<TimerCycles>(end, 0)) + kRestAfterSamples;
}

// Blocks until the program hands over a sound or closes the output.
void SdlSpeakerOutput::Rest() {
  resting_.store(true);
  if (closing_.load() || !events_.Empty()) {
    // Something came meanwhile; when its Wake saw the rest, take its post.
    if (!resting_.exchange(false)) SDL_SemWait(wake_);
    return;
  }
  SDL_SemWait(wake_);
}

void SdlSpeakerOutput::Fill(std::span<float> out) {
  TakeEvents();
  if (Idle()) {
    const Nanoseconds restFrom = BootTimeNow();
    Rest();
    if (BootTimeNow() - restFrom >= kRunDry) {
      // The device plays this buffer at once and the following ones behind
      // it, as after every start: the stream takes up again with the next.
      std::fill(out.begin(), out.end(), 0.0f);
      stream_.Restart();
      return;
    }
  }
  const std::int64_t now = SampleAtCycle(CycleAtNanoseconds(SinceOrigin()));
  TakeEvents();
  stream_.Fill(now, out);
}

}  // namespace

std::unique_ptr<SpeakerOutput> OpenSdlSpeakerOutput(Nanoseconds origin, std::string& why) {
  const QuietStandardError quiet;
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "vornak20");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = std::string("no sound: ") + SDL_GetError();
    return nullptr;
  }
  auto output = std::make_unique<SdlSpeakerOutput>(origin);
  if (!output->Start(why)) return nullptr;  // the destructor quits the subsystem again
  return output;
}

}  // namespace vornak
