#pragma once
// Ties a compound key (a CAS number as the database stores it) to the package
// index of the compound carrying it. The record keeps the index itself, so
// it stays valid however the owner's own arrays move; the owner resolves its
// list again on every compound-list notification.
#include <string>
#include <vector>

class TOVPropertyPackage;

class PropNameBinding {
public:
    static constexpr int kNotFound = -12321;

    explicit PropNameBinding(std::string key) : key_(std::move(key)) {}

    const std::string& Key() const { return key_; }
    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }

private:
    std::string key_;
    int index_ = kNotFound;
};

// For each compound j in index order the first record whose key equals the
// compound's "CASN" text receives j, so for a key carried twice the later
// compound wins and a repeated record is never filled. With resetFirst every
// index is kNotFound before. positions (optional) gets, per compound, the
// position of the record it filled or kNotFound.
void ResolvePropNameBindings(std::vector<PropNameBinding>& records, const TOVPropertyPackage& package, bool resetFirst,
                             std::vector<int>* positions = nullptr);
