/*
 * Stores a fixed-shape grid in one flat vector, with each row's cells side by side, and maps a row
 * and column to a position on access.
 */
#pragma once
#include <cassert>
#include <vector>

namespace BaseFramework {

/// A rectangular two-dimensional array, row by row (the platform's T[,]).
template <typename T>
class Array2D {
public:
    Array2D() = default;
    /// rows × columns cells holding fill.
    Array2D(int rows, int columns, const T& fill = T())
        : _rows(rows), _columns(columns), _cells(static_cast<size_t>(rows) * static_cast<size_t>(columns), fill) {
        assert(rows >= 0 && columns >= 0);
    }
    int Rows() const { return _rows; }
    int Columns() const { return _columns; }
    // Also true when just one dimension is zero, such as 0 rows of 5 columns.
    bool Empty() const { return _cells.empty(); }
    T& operator()(int row, int column) { return _cells.at(Index(row, column)); }
    const T& operator()(int row, int column) const { return _cells.at(Index(row, column)); }
    // Compares the shape too, so 2 × 3 and 3 × 2 differ even with equal cells.
    bool operator==(const Array2D&) const = default;

private:
    size_t Index(int row, int column) const {
        assert(row >= 0 && row < _rows && column >= 0 && column < _columns);
        // With 3 columns, cell (1, 2) is at 1 * 3 + 2 = 5.
        return static_cast<size_t>(row) * static_cast<size_t>(_columns) + static_cast<size_t>(column);
    }
    int _rows = 0;
    int _columns = 0;
    std::vector<T> _cells;
};

}  // namespace BaseFramework
