#pragma once
// The package commands a host sent to each package handle, kept as one text
// per handle so that the host can read them back and replay them later.
#include <map>
#include <string>

class StoreRecall {
public:
    virtual ~StoreRecall() = default;

    // Appends key, " ", argument and ";" to the handle's text (created on
    // the first command).
    void Add(long handle, const std::string& key, const std::string& argument);
    // Forgets the handle's text; nothing when it has none.
    void Remove(long handle);
    // A copy of the handle's text; empty when it has none.
    std::string Get(long handle) const;

private:
    std::map<long, std::string> texts_;
};
