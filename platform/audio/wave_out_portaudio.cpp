// The wave output on PortAudio's default output device.
#include <atomic>
#include <chrono>
#include <cstdint>

#include "platform/audio/portaudio_stream.h"
#include "platform/audio/wave_out.h"

namespace audio {

namespace {

class PortAudioWaveOut final : public QueuedWaveOut {
 public:
  PortAudioWaveOut() : QueuedWaveOut(DoneNotifier::Mode::kThread) {}
  ~PortAudioWaveOut() override { Close(); }

 protected:
  bool OpenDevice(const WaveFormat& format, std::string* error) override {
    periods_ = 0;
    seenPeriods_ = 0;
    seenAt_ = std::chrono::steady_clock::now();
    stream_ = OpenDefaultStream(
        false, format.channels, format.sampleRate, &PortAudioWaveOut::StreamCallback, this,
        [&](const StreamFormat& opened, std::string* why) {
          WaveFormat device = format;
          device.sampleRate = uint32_t(opened.sampleRate);
          return UseDeviceFormat(device, why);
        },
        error);
    return stream_ != nullptr;
  }

  void CloseDevice() override {
    // Our callback never ends the stream; one found lost is let go without
    // waiting for its device (see CloseDefaultStream).
    CloseDefaultStream(stream_, false, LostNoticed());
    stream_ = nullptr;
  }

  // The stream plays all the time it is open (silence when nothing is
  // queued) and its callback never ends it: a stream that is no longer
  // active has stopped by itself (its JACK server ended or dropped the
  // program, ALSA's card was unplugged and its thread ended on the error),
  // and one whose callback has not run for kStall while it stays active
  // hangs on a device that does not answer any more.
  bool DeviceLost(std::string* why) const override {
    if (!stream_) return false;
    const PaError active = Pa_IsStreamActive(stream_);
    if (active != 1) {
      *why = active < 0 ? std::string("the output stream failed: ") + Pa_GetErrorText(active)
                        : "the output stream stopped by itself (the sound device or server has gone)";
      return true;
    }
    const uint64_t periods = periods_.load(std::memory_order_relaxed);
    const auto now = std::chrono::steady_clock::now();
    if (periods != seenPeriods_) {
      seenPeriods_ = periods;
      seenAt_ = now;
      return false;
    }
    if (now - seenAt_ < kStall) return false;
    *why = "the output device has played nothing for three seconds";
    return true;
  }

 private:
  static constexpr std::chrono::seconds kStall{3};

  static int StreamCallback(const void*, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
                            PaStreamCallbackFlags, void* self) {
    auto* me = static_cast<PortAudioWaveOut*>(self);
    me->Pull(static_cast<int16_t*>(output), frames);
    me->periods_.fetch_add(1, std::memory_order_relaxed);
    return paContinue;
  }

  PaStream* stream_ = nullptr;
  std::atomic<uint64_t> periods_{0};  // periods the callback has played
  // The program's thread's last look at periods_ (DeviceLost).
  mutable uint64_t seenPeriods_ = 0;
  mutable std::chrono::steady_clock::time_point seenAt_{};
};

}  // namespace

std::unique_ptr<WaveOut> CreatePortAudioWaveOut() { return std::make_unique<PortAudioWaveOut>(); }

}  // namespace audio
