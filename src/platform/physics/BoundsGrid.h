#pragma once
// Boxes on a coarse grid over the ground plane, for finding which of them
// meet a given box without walking every one. Each box is listed in the
// cells its x and z extents cover; boxes wider than a few cells (floors,
// long walls), and boxes far outside the area the others cover, are kept
// apart in one list that every search looks through.
//
//   BoundsGrid grid;
//   grid.Set(7, lo, hi);        // insert or move box 7
//   std::vector<uint32_t> met;
//   grid.Query(a, b, met);      // ids whose boxes meet [a, b], each once
//
// Ids are small numbers the caller hands out (an index into its own table).
// A box meets another when they overlap or touch on every axis.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace lf::platform {

class BoundsGrid {
 public:
  explicit BoundsGrid(float cellSize = 2.0f);

  // Inserts box `id` or moves it to its new extents.
  void Set(uint32_t id, const Vec3& min, const Vec3& max);
  void Remove(uint32_t id);
  bool Contains(uint32_t id) const { return id < slots_.size() && slots_[id].listed; }
  // Appends to `out` the id of every listed box that meets [min, max], in
  // no particular order, each once.
  void Query(const Vec3& min, const Vec3& max, std::vector<uint32_t>& out);

  size_t size() const { return count_; }
  // Boxes searched on every query (too wide, or too far from the others).
  size_t wideCount() const { return wide_.size(); }

 private:
  struct Range {
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
    bool operator==(const Range&) const = default;
  };
  // What a search reads of each box, kept small and together.
  struct Bounds {
    Vec3 min{0, 0, 0};
    Vec3 max{0, 0, 0};
    uint32_t seen = 0;  // the query that last looked at it
  };
  struct Slot {
    Range cells;
    bool listed = false;
    bool wide = false;
    uint32_t wideSlot = 0;  // index in wide_ while wide
  };
  // The ids listed in one cell: the first few in place, the rest beside.
  struct Cell {
    static constexpr uint32_t kInPlace = 3;
    uint32_t count = 0;
    uint32_t ids[kInPlace] = {};
    std::vector<uint32_t> more;
    uint32_t at(uint32_t i) const { return i < kInPlace ? ids[i] : more[i - kInPlace]; }
    uint32_t& at(uint32_t i) { return i < kInPlace ? ids[i] : more[i - kInPlace]; }
    void Add(uint32_t id);
    void Drop(uint32_t id);
  };

  Range CellsOf(const Vec3& min, const Vec3& max) const;
  static int64_t CellCount(const Range& r);
  // Makes the window of cells cover `r`, if that keeps it within bounds.
  bool Cover(const Range& r);
  Cell& CellAt(int x, int z) { return cells_[size_t(z - window_.z0) * size_t(windowWidth_) + size_t(x - window_.x0)]; }
  void Unlist(uint32_t id, Slot& s);
  void List(uint32_t id, Slot& s);

  float inverseCell_;
  std::vector<Bounds> bounds_;
  std::vector<Slot> slots_;
  Range window_;  // the cells in cells_, row by row along x
  int windowWidth_ = 0;
  std::vector<Cell> cells_;
  std::vector<uint32_t> wide_;
  uint32_t query_ = 0;
  size_t count_ = 0;
};

}  // namespace lf::platform
