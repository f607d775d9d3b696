/*
 * Commands collect in call order under their handle, so Add(7, "A", "1") and then Add(7, "B", "2")
 * leave "A 1;B 2;".
 */
#include "interface/objects/StoreRecall.h"

void StoreRecall::Add(long handle, const std::string& key, const std::string& argument)
{
    std::string& text = texts_[handle];
    text += key;
    text += ' ';
    text += argument;
    text += ';';
}

void StoreRecall::Remove(long handle) { texts_.erase(handle); }

std::string StoreRecall::Get(long handle) const
{
    const auto entry = texts_.find(handle);
    return entry != texts_.end() ? entry->second : std::string();
}
