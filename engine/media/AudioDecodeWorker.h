#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "audio/AudioClip.h"
#include "audio/AudioDecoder.h"
#include "audio/MpegStreamDecoder.h"

namespace redline {

// Decodes downloaded sounds on a thread of its own, a bounded step at a time, so no frame of
// the game waits for a long track: an MPEG track becomes playable after its first step and
// goes on decoding into its clip while it plays. Jobs take turns step by step, so a new track
// starts while an older one is still decoding; a job whose clip nobody holds any more, or
// that was cancelled, is dropped. The thread starts with the first job and ends with the worker.
class AudioDecodeWorker {
 public:
  // Sample frames decoded per step (about 0.7 s of a 44.1 kHz track).
  static constexpr std::size_t kStepFrames = 32768;

  // Shared by the worker and the download waiting for it. The game reads it on its own thread.
  class Job {
   public:
    enum class State { Decoding, Playable, Failed };
    State Current() const { return state_.load(std::memory_order_acquire); }
    // Once Playable: the clip, handed over once.
    std::shared_ptr<AudioClip> TakeClip() { return std::move(clip_); }
    // Once Failed: why.
    const std::string& Error() const { return error_; }
    void Cancel() { cancelled_.store(true, std::memory_order_release); }

   private:
    friend class AudioDecodeWorker;
    std::atomic<State> state_{State::Decoding};
    std::atomic<bool> cancelled_{false};
    std::shared_ptr<AudioClip> clip_;
    std::string error_;
    std::shared_ptr<const std::string> bytes_;
    AudioFormat format_ = AudioFormat::Unknown;
    std::string name_;
    std::unique_ptr<MpegStreamDecoder> mpeg_;
  };

  AudioDecodeWorker() = default;
  ~AudioDecodeWorker();
  AudioDecodeWorker(const AudioDecodeWorker&) = delete;
  AudioDecodeWorker& operator=(const AudioDecodeWorker&) = delete;

  std::shared_ptr<Job> Start(std::shared_ptr<const std::string> bytes, AudioFormat format, std::string name);

 private:
  void Run();
  // One step of a job; false when it needs no more.
  static bool StepJob(Job& job);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<Job>> jobs_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace redline
