#pragma once
// Work handed to the main thread from any thread: Post() queues a step,
// the runtime runs the queued steps at the start of its next frame, in the
// order they were posted. This is the one way a service's callback from
// another thread reaches the scene.
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace lf::platform {

class MainThreadQueue {
 public:
  MainThreadQueue() : mainThread_(std::this_thread::get_id()) {}

  // Safe from any thread.
  void Post(std::function<void()> step);
  // Runs what was posted before the call; steps posted while it runs wait
  // for the next drain. Main thread only.
  void Drain();
  size_t pending() const;

  bool OnMainThread() const { return std::this_thread::get_id() == mainThread_; }

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> steps_;
  std::thread::id mainThread_;
};

}  // namespace lf::platform
