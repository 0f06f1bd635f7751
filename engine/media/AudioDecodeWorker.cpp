/*
 * Runs queued sound decoding jobs on one background thread. Start queues a job and launches the
 * thread the first time, Run takes the front job, and StepJob does a piece of its work outside the
 * lock before Run puts it at the back again. The mutex guards the queue and the stop flag. Results
 * reach the game through the job's state: the clip or error is written first and the state stored
 * with release order after it, so a reader that sees Playable or Failed also sees what goes with
 * it.
 */
#include "media/AudioDecodeWorker.h"

namespace redline {

AudioDecodeWorker::~AudioDecodeWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // Waits for a step in progress to end; jobs still queued get no further step and keep the state
  // they had.
  if (thread_.joinable()) thread_.join();
}

std::shared_ptr<AudioDecodeWorker::Job> AudioDecodeWorker::Start(std::shared_ptr<const std::string> bytes, AudioFormat format,
                                                                 std::string name) {
  auto job = std::make_shared<Job>();
  job->bytes_ = std::move(bytes);
  // Sniffing happens on the caller's thread and reads the bytes, so they must not be null.
  job->format_ = format == AudioFormat::Unknown ? AudioDecoder::Sniff(*job->bytes_) : format;
  job->name_ = std::move(name);
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(job);
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
  return job;
}

void AudioDecodeWorker::Run() {
  for (;;) {
    std::shared_ptr<Job> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    if (!StepJob(*job)) continue;
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));  // its next step after the others' turns
  }
}

bool AudioDecodeWorker::StepJob(Job& job) {
  if (job.cancelled_.load(std::memory_order_acquire)) return false;
  try {
    if (job.format_ != AudioFormat::Mpeg) {
      // Other formats decode whole, in one step, still off the game's thread.
      job.clip_ = AudioDecoder::Decode(*job.bytes_, job.format_, job.name_);
      job.bytes_.reset();
      job.state_.store(Job::State::Playable, std::memory_order_release);
      return false;
    }
    if (!job.mpeg_) job.mpeg_ = std::make_unique<MpegStreamDecoder>(job.bytes_, job.name_);
    const bool more = job.mpeg_->Step(kStepFrames);
    // True after the first step only: the clip is handed over once, and later steps add to it
    // through the decoder.
    if (job.Current() == Job::State::Decoding) {
      job.clip_ = job.mpeg_->TakeClip();
      job.state_.store(Job::State::Playable, std::memory_order_release);
    }
    // Nobody holds the clip any more (the download was let go, the track replaced): stop.
    if (!more || job.mpeg_->Stream()->Abandoned()) {
      job.mpeg_.reset();
      job.bytes_.reset();
      return false;
    }
    return true;
  } catch (const AudioDecodeError& e) {
    job.error_ = e.what();
    job.state_.store(Job::State::Failed, std::memory_order_release);
    return false;
  }
}

}  // namespace redline
