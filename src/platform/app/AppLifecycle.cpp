/*
 * Passes each change of app state on to the subscribed listeners, in the order they subscribed.
 */
#include "platform/app/AppLifecycle.h"

namespace lf::platform {

void AppLifecycle::Report(AppState state) {
  if (state == state_) return;
  state_ = state;
  // Copied under the lock and called after its release, so a listener may subscribe or unsubscribe
  // without deadlock; one removed by an earlier listener is still called this time.
  std::vector<std::function<void(AppState)>> now;
  {
    std::lock_guard lock(mutex_);
    for (auto& [id, l] : listeners_) now.push_back(l);
  }
  for (auto& l : now) l(state);
}

int AppLifecycle::Subscribe(std::function<void(AppState)> listener) {
  std::lock_guard lock(mutex_);
  listeners_.emplace_back(nextId_, std::move(listener));
  return nextId_++;
}

void AppLifecycle::Unsubscribe(int id) {
  std::lock_guard lock(mutex_);
  std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

}  // namespace lf::platform
