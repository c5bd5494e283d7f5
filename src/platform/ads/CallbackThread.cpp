/*
 * Runs batches of callbacks on one worker thread while the caller waits. RunAndWait queues the
 * steps and sleeps on done_; Loop takes the whole queue, runs it without the lock and signals
 * back. Queue and flags are shared under mutex_.
 */
#include "platform/ads/CallbackThread.h"

#include <exception>

#include "platform/core/Log.h"

namespace lf::platform::ads {

CallbackThread::CallbackThread() : thread_([this] { Loop(); }) {}

CallbackThread::~CallbackThread() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void CallbackThread::RunAndWait(std::vector<std::function<void()>> steps) {
  if (steps.empty()) return;
  // Waiting here would never end: busy_ stays true until the step now running returns.
  if (std::this_thread::get_id() == thread_.get_id()) {
    // A callback that makes the network deliver again: run in place.
    for (auto& s : steps) s();
    return;
  }
  std::unique_lock lock(mutex_);
  for (auto& s : steps) queue_.push_back(std::move(s));
  wake_.notify_all();
  done_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void CallbackThread::Loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return quit_ || !queue_.empty(); });
    // Steps still queued at quit are run before the thread ends.
    if (queue_.empty() && quit_) return;
    auto now = std::move(queue_);
    queue_.clear();
    // The queue is already empty while the steps run, so busy_ is what keeps the waiter waiting.
    busy_ = true;
    lock.unlock();
    for (auto& step : now) {
      try {
        step();
      } catch (const std::exception& e) {
        Log::Error("ad network: a callback failed: {}", e.what());
      } catch (...) {
        Log::Error("ad network: a callback failed");
      }
    }
    lock.lock();
    busy_ = false;
    done_.notify_all();
  }
}

}  // namespace lf::platform::ads
