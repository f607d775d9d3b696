#pragma once
// The names by which a regression case file refers to the standard
// properties of a material object, with their ids and whether the property
// has one value per compound. Built once, never changed.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct RegressionVariableRow {
    RegressionVariableRow(int32_t rowId, std::string rowName, int32_t rowPerCompound, uint8_t rowAvailable)
        : id(rowId), name(std::move(rowName)), perCompound(rowPerCompound), available(rowAvailable)
    {
    }
    int32_t id;
    std::string name;
    int32_t perCompound;  // 1 per compound, 0 scalar, -1 in the end row
    uint8_t available;    // 1 in every named row
};

// The 82 named rows in their fixed order, then the end row {-10, "", -1, 0}.
const std::vector<RegressionVariableRow>& RegressionVariableTable();

// The first row before the end row whose name equals name (exact,
// case-sensitive); null when there is none.
const RegressionVariableRow* FindRegressionVariable(const std::string& name);
