/*
 * Adds one row, written as plain lists and pairs, to a package, splitting its pairs into the
 * parallel lists that AddSpecialParameter takes.
 */
#pragma once
// One special-parameter row added to a package the way a host adds it.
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
    // Both pushes run for each pair, so keys[i] belongs to texts[i].
    for (const auto& [k, t] : row.texts) keys.push_back(k), texts.push_back(t);
    for (const auto& [k, v] : row.integers) intNames.push_back(k), ints.push_back(v);
    // Local, so any text put into it is lost on return.
    std::string message;
    package.AddSpecialParameter(row.name, row.compounds, row.values, keys, texts, intNames, ints, {}, {}, message);
}

}  // namespace amines_test
