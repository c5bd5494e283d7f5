#pragma once
// The thread on which a network delivers its callbacks. The main thread
// hands it the callbacks that fell due in a frame and waits for them, so a
// headless run stays the same run every time, while the callbacks still
// run away from the main thread as a real network's do.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace lf::platform::ads {

class CallbackThread {
 public:
  CallbackThread();
  ~CallbackThread();
  CallbackThread(const CallbackThread&) = delete;
  CallbackThread& operator=(const CallbackThread&) = delete;

  // Runs the steps there, in order, and returns when they have run.
  void RunAndWait(std::vector<std::function<void()>> steps);
  std::thread::id id() const { return thread_.get_id(); }

 private:
  void Loop();

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::vector<std::function<void()>> queue_;
  bool busy_ = false;
  bool quit_ = false;
  std::thread thread_;
};

}  // namespace lf::platform::ads
