// The formula and theme grids refilled by code: the formula grid's edit
// handler takes nothing meanwhile.
#pragma once

#include <cstdint>

#include "rhythm/dataset.h"

// Raises the grids' filling mark for its lifetime; the mark is left as it
// was found.
class GridsFillingScope {
 public:
  explicit GridsFillingScope(DataSetState& d) : d_(d), was_(d.GridsFilling) { d_.GridsFilling |= kGridsFillingBit; }
  ~GridsFillingScope() {
    if (!(was_ & kGridsFillingBit)) d_.GridsFilling &= static_cast<uint16_t>(~kGridsFillingBit);
  }
  GridsFillingScope(const GridsFillingScope&) = delete;
  GridsFillingScope& operator=(const GridsFillingScope&) = delete;

 private:
  DataSetState& d_;
  uint16_t was_;
};
