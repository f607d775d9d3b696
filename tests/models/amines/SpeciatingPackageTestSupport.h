#pragma once
// Helpers of the speciating package tests: a special-parameter row added
// the way a host adds it, and the finiteness sweep over the mapped
// standard properties.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "properties/framework/TOVPropertyPackage.h"

namespace amines_test {

struct Row {
    std::string name;
    std::vector<int> compounds;
    std::vector<double> values;
    std::vector<std::pair<std::string, std::string>> texts;
    std::vector<std::pair<std::string, int>> integers;
};

inline void AddRow(TOVPropertyPackage& package, const Row& row)
{
    std::vector<std::string> keys, texts, intNames;
    std::vector<int> ints;
    for (const auto& [k, t] : row.texts) keys.push_back(k), texts.push_back(t);
    for (const auto& [k, v] : row.integers) intNames.push_back(k), ints.push_back(v);
    std::string message;
    package.AddSpecialParameter(row.name, row.compounds, row.values, keys, texts, intNames, ints, {}, {}, message);
}

// Every standard property the package maps, each evaluated after setState
// put the package in its state: scalar and per-compound values finite.
template <class SetState>
void ExpectMappedPropertiesFinite(TOVPropertyPackage& package, int n, SetState setState)
{
    for (int id = 0; id < TOVPropertyPackage::kStdPropertyCount; ++id) {
        setState();
        TOVProperty* p = package.GetStdProperty(id);
        if (p == nullptr) continue;
        EXPECT_TRUE(std::isfinite(p->CalculateScalar())) << id << " " << p->Name();
        if (const double* v = p->CalculateVector()) {
            for (int i = 0; i < n; ++i) EXPECT_TRUE(std::isfinite(v[i])) << id << " " << p->Name() << " " << i;
        }
    }
}

}  // namespace amines_test
