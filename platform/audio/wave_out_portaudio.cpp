// The wave output on PortAudio's default output device.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>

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
    link_ = new CallbackLink;
    link_->owner = this;
    link_->channels = format.channels;
    stream_ = OpenDefaultStream(
        false, format.channels, format.sampleRate, &PortAudioWaveOut::StreamCallback, link_,
        [&](const StreamFormat& opened, std::string* why) {
          WaveFormat device = format;
          device.sampleRate = uint32_t(opened.sampleRate);
          return UseDeviceFormat(device, why);
        },
        error);
    if (!stream_) {
      delete link_;
      link_ = nullptr;
    }
    return stream_ != nullptr;
  }

  void CloseDevice() override {
    if (!link_) return;
    link_->Detach();
    // Our callback never ends the stream; one found lost is let go without
    // waiting for its device (see CloseDefaultStream). Its callback may still
    // come (a server that hung and comes back): it then finds no owner in
    // its link, which is left to it.
    if (CloseDefaultStream(stream_, false, LostNoticed())) delete link_;
    link_ = nullptr;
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
                        : kLostStreamStopped;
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
    *why = kLostStreamSilent;
    return true;
  }

 private:
  static constexpr std::chrono::seconds kStall{3};

  // What the stream's callback reaches the output through: the output, until
  // it lets go of the stream. Detach waits for a callback that is running
  // (it runs for one period at most and never waits); a later callback finds
  // no owner and plays silence.
  struct CallbackLink {
    std::atomic<PortAudioWaveOut*> owner{nullptr};
    std::atomic<int> running{0};
    size_t channels = 2;  // of the stream (the device's are the output's)
    void Detach() {
      owner.store(nullptr);
      while (running.load() != 0) std::this_thread::yield();
    }
  };

  static int StreamCallback(const void*, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
                            PaStreamCallbackFlags, void* user) {
    auto* link = static_cast<CallbackLink*>(user);
    link->running.fetch_add(1);
    if (PortAudioWaveOut* me = link->owner.load()) {
      me->Pull(static_cast<int16_t*>(output), frames);
      me->periods_.fetch_add(1, std::memory_order_relaxed);
    } else {
      std::memset(output, 0, frames * link->channels * sizeof(int16_t));
    }
    link->running.fetch_sub(1);
    return paContinue;
  }

  PaStream* stream_ = nullptr;
  CallbackLink* link_ = nullptr;  // the stream's; left to a stream that is only let go
  std::atomic<uint64_t> periods_{0};  // periods the callback has played
  // The program's thread's last look at periods_ (DeviceLost).
  mutable uint64_t seenPeriods_ = 0;
  mutable std::chrono::steady_clock::time_point seenAt_{};
};

}  // namespace

std::unique_ptr<WaveOut> CreatePortAudioWaveOut() { return std::make_unique<PortAudioWaveOut>(); }

}  // namespace audio
