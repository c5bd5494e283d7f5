#pragma once
// A list field whose owner keeps work built from it (an animator's state
// machine compiled to indices) and must know when it changed. Every way in
// that can change it (assignment, the non-const accessors and iterators,
// push_back and the like, the reflection visitor) counts as an edit and
// moves `version()`; reading through a const list does not.
//
// Edit through the list: a reference or iterator taken from it and kept
// while the owner works (past the next frame) is not watched.
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace lf::platform {

template <class T>
class WatchedList {
 public:
  using value_type = T;
  using iterator = typename std::vector<T>::iterator;
  using const_iterator = typename std::vector<T>::const_iterator;

  WatchedList() = default;
  WatchedList(std::initializer_list<T> items) : items_(items) {}
  WatchedList(std::vector<T> items) : items_(std::move(items)) {}  // NOLINT: converts like the vector it stands for
  WatchedList(const WatchedList& other) : items_(other.items_) {}
  WatchedList& operator=(const WatchedList& other) {
    items_ = other.items_;
    Edited();
    return *this;
  }
  WatchedList& operator=(std::vector<T> items) {
    items_ = std::move(items);
    Edited();
    return *this;
  }
  WatchedList& operator=(std::initializer_list<T> items) {
    items_ = items;
    Edited();
    return *this;
  }

  // Counts up with every edit; never goes back, also across copies.
  uint64_t version() const { return version_; }
  // The list as it stands, for readers that must not count as edits.
  const std::vector<T>& view() const { return items_; }
  // The list to change as a whole; counts as an edit.
  std::vector<T>& edit() {
    Edited();
    return items_;
  }

  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  const T& operator[](size_t i) const { return items_[i]; }
  const T& front() const { return items_.front(); }
  const T& back() const { return items_.back(); }
  const T* data() const { return items_.data(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }

  T& operator[](size_t i) { return edit()[i]; }
  T& front() { return edit().front(); }
  T& back() { return edit().back(); }
  T* data() { return edit().data(); }
  iterator begin() { return edit().begin(); }
  iterator end() { return edit().end(); }
  void push_back(T item) { edit().push_back(std::move(item)); }
  template <class... A>
  T& emplace_back(A&&... args) {
    return edit().emplace_back(std::forward<A>(args)...);
  }
  iterator erase(const_iterator at) { return edit().erase(at); }
  iterator erase(const_iterator from, const_iterator to) { return edit().erase(from, to); }
  void clear() { edit().clear(); }
  void resize(size_t n) { edit().resize(n); }
  void reserve(size_t n) { items_.reserve(n); }

 private:
  // One counter for every list of a kind: a list assigned over another
  // still reads as changed. Lists made on another thread count safely.
  void Edited() { version_ = Next(); }
  static uint64_t Next() {
    static std::atomic<uint64_t> count{0};
    return count.fetch_add(1, std::memory_order_relaxed) + 1;
  }

  std::vector<T> items_;
  uint64_t version_ = Next();
};

}  // namespace lf::platform
