#pragma once
// Boxes on a coarse grid over the ground plane, for finding which of them
// meet a given box without walking every one. Each box is listed in the
// cells its x and z extents cover; boxes wider than a few cells (floors,
// long walls) are kept apart in one list that every search looks through.
//
//   BoundsGrid grid;
//   grid.Set(7, lo, hi);        // insert or move box 7
//   std::vector<uint32_t> met;
//   grid.Query(a, b, met);      // ids whose boxes meet [a, b], each once
//
// Ids are small numbers the caller hands out (an index into its own table).
// A box meets another when they overlap or touch on every axis.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"

namespace lf::platform {

class BoundsGrid {
 public:
  explicit BoundsGrid(float cellSize = 2.0f);

  // Inserts box `id` or moves it to its new extents.
  void Set(uint32_t id, const Vec3& min, const Vec3& max);
  void Remove(uint32_t id);
  bool Contains(uint32_t id) const { return id < entries_.size() && entries_[id].listed; }
  // Appends to `out` the id of every listed box that meets [min, max], in
  // no particular order, each once.
  void Query(const Vec3& min, const Vec3& max, std::vector<uint32_t>& out);

  size_t size() const { return count_; }
  // Boxes searched on every query because they cover too many cells.
  size_t wideCount() const { return wide_.size(); }

 private:
  struct Range {
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
    bool operator==(const Range&) const = default;
  };
  struct Entry {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};
    Range cells;
    bool listed = false;
    bool wide = false;
    uint32_t seen = 0;       // the query that last reported it
    uint32_t wideSlot = 0;   // index in wide_ while wide
  };

  Range CellsOf(const Vec3& min, const Vec3& max) const;
  static bool IsWide(const Range& r);
  static uint64_t Key(int x, int z);
  void Unlist(uint32_t id, Entry& e);
  void List(uint32_t id, Entry& e);

  float inverseCell_;
  std::vector<Entry> entries_;
  std::unordered_map<uint64_t, std::vector<uint32_t>> cells_;
  std::vector<uint32_t> wide_;
  uint32_t query_ = 0;
  size_t count_ = 0;
};

}  // namespace lf::platform
