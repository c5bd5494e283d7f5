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
// Cell numbers are kept within this, so far-off or broken coordinates
// neither overflow nor fill the map.
constexpr float kFarthestCell = 1 << 20;

bool Meet(const Vec3& aMin, const Vec3& aMax, const Vec3& bMin, const Vec3& bMax) {
  return aMin.x <= bMax.x && bMin.x <= aMax.x && aMin.y <= bMax.y && bMin.y <= aMax.y && aMin.z <= bMax.z &&
         bMin.z <= aMax.z;
}

}  // namespace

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

bool BoundsGrid::IsWide(const Range& r) {
  return (int64_t(r.x1) - r.x0 + 1) * (int64_t(r.z1) - r.z0 + 1) > kMostCells;
}

uint64_t BoundsGrid::Key(int x, int z) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(z); }

void BoundsGrid::List(uint32_t id, Entry& e) {
  e.wide = IsWide(e.cells);
  if (e.wide) {
    e.wideSlot = uint32_t(wide_.size());
    wide_.push_back(id);
    return;
  }
  for (int x = e.cells.x0; x <= e.cells.x1; ++x)
    for (int z = e.cells.z0; z <= e.cells.z1; ++z) cells_[Key(x, z)].push_back(id);
}

void BoundsGrid::Unlist(uint32_t id, Entry& e) {
  if (e.wide) {
    const uint32_t last = wide_.back();
    wide_[e.wideSlot] = last;
    entries_[last].wideSlot = e.wideSlot;
    wide_.pop_back();
    return;
  }
  for (int x = e.cells.x0; x <= e.cells.x1; ++x)
    for (int z = e.cells.z0; z <= e.cells.z1; ++z) {
      auto it = cells_.find(Key(x, z));
      if (it == cells_.end()) continue;
      std::vector<uint32_t>& ids = it->second;
      if (auto at = std::find(ids.begin(), ids.end(), id); at != ids.end()) {
        *at = ids.back();
        ids.pop_back();
      }
      if (ids.empty()) cells_.erase(it);
    }
}

void BoundsGrid::Set(uint32_t id, const Vec3& min, const Vec3& max) {
  if (id >= entries_.size()) entries_.resize(size_t(id) + 1);
  Entry& e = entries_[id];
  const Range cells = CellsOf(min, max);
  e.min = min;
  e.max = max;
  if (e.listed && cells == e.cells) return;
  if (e.listed) Unlist(id, e);
  else ++count_;
  e.cells = cells;
  e.listed = true;
  List(id, e);
}

void BoundsGrid::Remove(uint32_t id) {
  if (!Contains(id)) return;
  Entry& e = entries_[id];
  Unlist(id, e);
  e.listed = false;
  --count_;
}

void BoundsGrid::Query(const Vec3& min, const Vec3& max, std::vector<uint32_t>& out) {
  if (++query_ == 0) {  // the marks wrapped: clear them, so none reads as this query's
    for (Entry& e : entries_) e.seen = 0;
    query_ = 1;
  }
  auto consider = [&](uint32_t id) {
    Entry& e = entries_[id];
    if (e.seen == query_) return;
    e.seen = query_;
    if (Meet(min, max, e.min, e.max)) out.push_back(id);
  };
  for (uint32_t id : wide_) consider(id);
  const Range r = CellsOf(min, max);
  const int64_t searched = (int64_t(r.x1) - r.x0 + 1) * (int64_t(r.z1) - r.z0 + 1);
  if (searched > std::max<int64_t>(kMostSearched, int64_t(count_))) {
    // A search over more cells than there are boxes: every box instead.
    for (uint32_t id = 0; id < entries_.size(); ++id)
      if (entries_[id].listed && !entries_[id].wide) consider(id);
    return;
  }
  for (int x = r.x0; x <= r.x1; ++x)
    for (int z = r.z0; z <= r.z1; ++z) {
      auto it = cells_.find(Key(x, z));
      if (it == cells_.end()) continue;
      for (uint32_t id : it->second) consider(id);
    }
}

}  // namespace lf::platform
