// A two-dimensional table of plain values held in one block, row by row.
// t[r][c] addresses row r, column c, as the engine's arrays A[n][m] do.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

template <class T>
struct Table {
  int nRow = 0;          // number of rows
  int nCol = 0;          // number of columns (elements per row)
  std::vector<T> cells;  // nRow * nCol values, row after row

  Table() = default;
  Table(int rows, int cols, T fill = T{}) { assign(rows, cols, fill); }

  // Resizes to rows x cols and sets every cell to fill.
  void assign(int rows, int cols, T fill = T{}) {
    nRow = rows;
    nCol = cols;
    cells.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), fill);
  }

  T* operator[](int r) { return cells.data() + static_cast<std::size_t>(r) * nCol; }
  const T* operator[](int r) const { return cells.data() + static_cast<std::size_t>(r) * nCol; }
};

}  // namespace engine
