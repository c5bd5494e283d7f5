#include "platform/physics/BoundsGrid.h"

#include <algorithm>
#include <cmath>

namespace lf::platform {

namespace {

// A box listed in more cells than this goes to the wide list instead.
constexpr int64_t kMostCells = 16;
// A search over more cells than this (and than there are boxes) looks at
// every box instead.
constexpr int64_t kMostSearched = 256;
// The window of cells never grows past this many (a few megabytes); a box
// that would need more is searched always.
constexpr int64_t kMostWindowCells = int64_t(1) << 17;
// Cells added on every side when the window grows, so that boxes moving
// about its edge do not grow it again and again.
constexpr int kWindowMargin = 8;
// Cell numbers are kept within this, so far-off or broken coordinates
// never overflow.
constexpr float kFarthestCell = 1 << 20;

bool Meet(const Vec3& aMin, const Vec3& aMax, const Vec3& bMin, const Vec3& bMax) {
  return aMin.x <= bMax.x && bMin.x <= aMax.x && aMin.y <= bMax.y && bMin.y <= aMax.y && aMin.z <= bMax.z &&
         bMin.z <= aMax.z;
}

}  // namespace

void BoundsGrid::Cell::Add(uint32_t id) {
  if (count < kInPlace) ids[count] = id;
  else more.push_back(id);
  ++count;
}

void BoundsGrid::Cell::Drop(uint32_t id) {
  for (uint32_t i = 0; i < count; ++i) {
    if (at(i) != id) continue;
    at(i) = at(count - 1);
    if (count > kInPlace) more.pop_back();
    --count;
    return;
  }
}

BoundsGrid::BoundsGrid(float cellSize) : inverseCell_(1.0f / std::max(cellSize, 1e-3f)) {}

BoundsGrid::Range BoundsGrid::CellsOf(const Vec3& min, const Vec3& max) const {
  auto cell = [&](float v) {
    float c = std::floor(v * inverseCell_);
    if (!(c > -kFarthestCell)) c = -kFarthestCell;  // NaN too
    if (c > kFarthestCell) c = kFarthestCell;
    return int(c);
  };
  Range r{cell(min.x), cell(min.z), cell(max.x), cell(max.z)};
  // A box with broken extents is searched everywhere rather than lost.
  if (r.x1 < r.x0 || r.z1 < r.z0 || !std::isfinite(min.x + min.z + max.x + max.z))
    r = Range{-int(kFarthestCell), -int(kFarthestCell), int(kFarthestCell), int(kFarthestCell)};
  return r;
}

int64_t BoundsGrid::CellCount(const Range& r) {
  if (r.x1 < r.x0 || r.z1 < r.z0) return 0;
  return (int64_t(r.x1) - r.x0 + 1) * (int64_t(r.z1) - r.z0 + 1);
}

bool BoundsGrid::Cover(const Range& r) {
  const bool empty = CellCount(window_) == 0;
  if (!empty && r.x0 >= window_.x0 && r.z0 >= window_.z0 && r.x1 <= window_.x1 && r.z1 <= window_.z1) return true;
  Range grown = empty ? r
                      : Range{std::min(r.x0, window_.x0), std::min(r.z0, window_.z0), std::max(r.x1, window_.x1),
                              std::max(r.z1, window_.z1)};
  grown = Range{grown.x0 - kWindowMargin, grown.z0 - kWindowMargin, grown.x1 + kWindowMargin,
                grown.z1 + kWindowMargin};
  if (CellCount(grown) > kMostWindowCells) return false;
  std::vector<Cell> cells(size_t(CellCount(grown)));
  const int width = grown.x1 - grown.x0 + 1;
  if (!empty)
    for (int z = window_.z0; z <= window_.z1; ++z)
      for (int x = window_.x0; x <= window_.x1; ++x)
        cells[size_t(z - grown.z0) * size_t(width) + size_t(x - grown.x0)] = std::move(CellAt(x, z));
  cells_ = std::move(cells);
  window_ = grown;
  windowWidth_ = width;
  return true;
}

void BoundsGrid::List(uint32_t id, Slot& s) {
  s.wide = CellCount(s.cells) > kMostCells || !Cover(s.cells);
  if (s.wide) {
    s.wideSlot = uint32_t(wide_.size());
    wide_.push_back(id);
    return;
  }
  for (int z = s.cells.z0; z <= s.cells.z1; ++z)
    for (int x = s.cells.x0; x <= s.cells.x1; ++x) CellAt(x, z).Add(id);
}

void BoundsGrid::Unlist(uint32_t id, Slot& s) {
  if (s.wide) {
    const uint32_t last = wide_.back();
    wide_[s.wideSlot] = last;
    slots_[last].wideSlot = s.wideSlot;
    wide_.pop_back();
    return;
  }
  for (int z = s.cells.z0; z <= s.cells.z1; ++z)
    for (int x = s.cells.x0; x <= s.cells.x1; ++x) CellAt(x, z).Drop(id);
}

void BoundsGrid::Set(uint32_t id, const Vec3& min, const Vec3& max) {
  if (id >= slots_.size()) {
    slots_.resize(size_t(id) + 1);
    bounds_.resize(size_t(id) + 1);
  }
  Slot& s = slots_[id];
  const Range cells = CellsOf(min, max);
  bounds_[id].min = min;
  bounds_[id].max = max;
  if (s.listed && cells == s.cells) return;
  if (s.listed) Unlist(id, s);
  else ++count_;
  s.cells = cells;
  s.listed = true;
  List(id, s);
}

void BoundsGrid::Remove(uint32_t id) {
  if (!Contains(id)) return;
  Slot& s = slots_[id];
  Unlist(id, s);
  s.listed = false;
  --count_;
}

void BoundsGrid::Query(const Vec3& min, const Vec3& max, std::vector<uint32_t>& out) {
  if (++query_ == 0) {  // the marks wrapped: clear them, so none reads as this query's
    for (Bounds& b : bounds_) b.seen = 0;
    query_ = 1;
  }
  auto consider = [&](uint32_t id) {
    Bounds& b = bounds_[id];
    if (b.seen == query_) return;
    b.seen = query_;
    if (Meet(min, max, b.min, b.max)) out.push_back(id);
  };
  for (uint32_t id : wide_) consider(id);
  // Only the cells of the window hold anything.
  const Range asked = CellsOf(min, max);
  const Range r{std::max(asked.x0, window_.x0), std::max(asked.z0, window_.z0), std::min(asked.x1, window_.x1),
                std::min(asked.z1, window_.z1)};
  const int64_t searched = CellCount(r);
  if (searched == 0) return;
  if (searched > std::max<int64_t>(kMostSearched, int64_t(count_))) {
    // A search over more cells than there are boxes: every box instead.
    for (uint32_t id = 0; id < slots_.size(); ++id)
      if (slots_[id].listed && !slots_[id].wide) consider(id);
    return;
  }
  for (int z = r.z0; z <= r.z1; ++z)
    for (int x = r.x0; x <= r.x1; ++x) {
      const Cell& c = CellAt(x, z);
      for (uint32_t i = 0; i < c.count; ++i) consider(c.at(i));
    }
}

}  // namespace lf::platform
