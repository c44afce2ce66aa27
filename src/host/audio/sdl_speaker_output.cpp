// The speaker output on SDL2 audio. The program's thread only pushes events
// into a lock-free queue; SDL's audio thread takes them in its callback,
// which hands them to the speaker stream and has it render the buffer at the
// host clock's reading.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <span>

#include "host/audio/internal/audio_clock.h"
#include "host/audio/internal/speaker_event_queue.h"
#include "host/audio/internal/speaker_render.h"
#include "host/audio/internal/speaker_stream.h"
#include "host/audio/speaker_output.h"
#include "host/boot_clock.h"

namespace vornak {
namespace {

constexpr std::int64_t kLagSamples = kSampleHz * kSpeakerLag.count() / 1000;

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
    if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a callback under way
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  SdlSpeakerOutput(const SdlSpeakerOutput&) = delete;
  SdlSpeakerOutput& operator=(const SdlSpeakerOutput&) = delete;

  bool Start(std::string& why);

  void Sound(const ScheduledTone& tone) override { events_.Push({SpeakerEventKind::kSound, tone}); }
  void Stop(TimerCycles at) override { events_.Push({SpeakerEventKind::kStop, {at, at, 0}}); }
  void Bell() override { events_.Push({SpeakerEventKind::kBell, BellAt(CycleAtNanoseconds(SinceOrigin()))}); }

 private:
  static void SDLCALL Callback(void* self, Uint8* stream, int bytes);

  // The host's Now(): the same clock, from the same origin.
  std::int64_t SinceOrigin() const {
    const std::int64_t since = (BootTimeNow() - origin_).count();
    return since < 0 ? 0 : since;
  }
  void TakeEvents();
  void Fill(std::span<float> out);

  Nanoseconds origin_;
  SDL_AudioDeviceID device_ = 0;
  SpeakerEventQueue events_;
  SpeakerStream stream_{kLagSamples};  // the audio thread's alone
};

bool SdlSpeakerOutput::Start(std::string& why) {
  SDL_AudioSpec wanted{};
  wanted.freq = static_cast<int>(kSampleHz);
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = kSpeakerBufferFrames;
  wanted.callback = Callback;
  wanted.userdata = this;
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
        break;
      case SpeakerEventKind::kStop:
        stream_.score().tones.Cut(event->tone.start);
        break;
      case SpeakerEventKind::kBell:
        stream_.score().bells.Add(event->tone);
        break;
    }
  }
}

void SdlSpeakerOutput::Fill(std::span<float> out) {
  const std::int64_t now = SampleAtCycle(CycleAtNanoseconds(SinceOrigin()));
  TakeEvents();
  stream_.Fill(now, out);
}

}  // namespace

std::unique_ptr<SpeakerOutput> SpeakerOutput::Open(Nanoseconds origin, std::string& why) {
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
