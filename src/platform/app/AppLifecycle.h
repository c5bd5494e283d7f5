#pragma once
// Whether the app is in front of the player: the window layer reports the
// moves to the background (minimised, hidden) and back, and services that
// care (the ad network) listen.
#include <functional>
#include <mutex>
#include <vector>

namespace lf::platform {

enum class AppState { Background, Foreground };

class AppLifecycle {
 public:
  // Called on the main thread by the window layer; repeated reports of the
  // same state are dropped.
  void Report(AppState state);
  AppState state() const { return state_; }
  int Subscribe(std::function<void(AppState)> listener);
  void Unsubscribe(int id);

 private:
  AppState state_ = AppState::Foreground;
  std::mutex mutex_;
  std::vector<std::pair<int, std::function<void(AppState)>>> listeners_;
  int nextId_ = 1;
};

}  // namespace lf::platform
