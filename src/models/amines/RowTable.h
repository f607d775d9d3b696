#pragma once
// A dense rows x columns table of doubles in one block, with the row-pointer
// view that the linear solvers take. Resizing is the only allocation.
#include <algorithm>
#include <vector>

class RowTable {
public:
    RowTable() = default;
    RowTable(int rows, int columns) { Resize(rows, columns); }

    // Zeroed rows x columns (negative counts count as 0).
    void Resize(int rows, int columns)
    {
        rows_ = std::max(rows, 0);
        columns_ = std::max(columns, 0);
        values_.assign(static_cast<size_t>(rows_) * static_cast<size_t>(columns_), 0.0);
        pointers_.resize(static_cast<size_t>(rows_));
        for (int r = 0; r < rows_; ++r) pointers_[r] = values_.data() + static_cast<size_t>(r) * columns_;
    }
    void Clear() { Resize(0, 0); }
    void Fill(double v) { std::fill(values_.begin(), values_.end(), v); }

    double* operator[](int r) { return pointers_[r]; }
    const double* operator[](int r) const { return pointers_[r]; }
    double* const* Rows() { return pointers_.data(); }
    const double* const* Rows() const { return pointers_.data(); }
    int RowCount() const { return rows_; }
    int ColumnCount() const { return columns_; }

    RowTable(const RowTable& other) { *this = other; }
    RowTable& operator=(const RowTable& other)
    {
        if (this == &other) return *this;
        Resize(other.rows_, other.columns_);
        values_ = other.values_;
        return *this;
    }

private:
    int rows_ = 0;
    int columns_ = 0;
    std::vector<double> values_;
    std::vector<double*> pointers_;
};
