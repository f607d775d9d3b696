#pragma once
// Pairs of texts naming the same species: a package compound's CAS number
// text and the short name the definition texts use for it.
#include <string>
#include <utility>
#include <vector>

class SpeciesAliasTable {
public:
    void Add(const std::string& name, const std::string& alias) { pairs_.emplace_back(name, alias); }
    void Clear() { pairs_.clear(); }
    int Count() const { return static_cast<int>(pairs_.size()); }

    // First text of the first pair whose alias is t; "-12321" when none.
    const std::string& NameOf(const std::string& t) const;
    // Alias of the first pair whose first text is t; "-12321" when none.
    const std::string& AliasOf(const std::string& t) const;

private:
    std::vector<std::pair<std::string, std::string>> pairs_;
};
