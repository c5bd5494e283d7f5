/*
 * Queues callbacks under a mutex and runs them in batches; one that throws a std::exception is
 * logged and the rest still run.
 */
#include "platform/core/MainThreadQueue.h"

#include <exception>

#include "platform/core/Log.h"

namespace lf::platform {

void MainThreadQueue::Post(std::function<void()> step) {
  if (!step) return;
  std::lock_guard lock(mutex_);
  steps_.push_back(std::move(step));
}

void MainThreadQueue::Drain() {
  std::vector<std::function<void()>> now;
  {
    std::lock_guard lock(mutex_);
    // Taking the batch out lets steps run unlocked, so a step may itself call Post without
    // deadlocking.
    now.swap(steps_);
  }
  for (auto& step : now) {
    try {
      step();
    } catch (const std::exception& e) {
      Log::Error("main-thread step failed: {}", e.what());
    }
  }
}

size_t MainThreadQueue::pending() const {
  std::lock_guard lock(mutex_);
  return steps_.size();
}

}  // namespace lf::platform
