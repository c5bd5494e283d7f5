#pragma once
// Timed routines as C++20 coroutines:
//
//   Routine OpenLater() { co_await WaitSeconds{2}; Open(); }
//   slot_.Start(*this, OpenLater());
//
// Waits count scaled game time and stand still while the time scale is 0.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace lf::platform {

class Component;
using RoutineId = uint64_t;

class Routine {
 public:
  struct promise_type {
    double wakeAt = 0;       // scaled time at which to go on
    long wakeFrame = 0;      // or the frame from which to go on
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

// Waits this many seconds of scaled game time.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Waits until the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// A field that holds at most one running routine: starting a new one first
// stops the one held.
class RoutineSlot {
 public:
  void Start(Component& owner, Routine routine);
  void Stop();
  bool running() const;
  RoutineId id() const { return id_; }

 private:
  RoutineId id_ = 0;
};

}  // namespace lf::platform
