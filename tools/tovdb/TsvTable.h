#pragma once
// The tab-separated tables the database writer and its checks read.
#include <string>
#include <vector>

namespace tov {

// A header row, then rows of as many cells.
struct TsvTable {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;

    // The position of a header cell, -1 when there is none.
    int Column(const char* name) const;
};

std::vector<std::string> SplitTabs(const std::string& line);

// False, with the reason in error, for a file that cannot be opened, that is
// empty, or with a row whose cell count is not the header's. Blank lines
// and a trailing CR are passed over.
bool ReadTsvTable(const std::string& path, TsvTable& table, std::string& error);

}  // namespace tov
