/*
 * Loads a whole tab-separated file into memory: lines are cut at their tabs, the first non-blank
 * one becomes the header, and later ones must match its width to be stored.
 */
#include "TsvTable.h"

#include <fstream>
#include <utility>

#include "platform/PathUtils.h"

namespace tov {

int TsvTable::Column(const char* name) const
{
    // With duplicate header names the leftmost one wins.
    for (std::size_t i = 0; i < header.size(); ++i)
        if (header[i] == name) return static_cast<int>(i);
    return -1;
}

std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> cells;
    std::size_t start = 0;
    // Empty cells are kept: "a\t\tb" gives "a", "", "b", and a trailing tab adds an empty last
    // cell.
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        cells.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return cells;
        start = tab + 1;
    }
}

bool ReadTsvTable(const std::string& path, TsvTable& table, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::string line;
    std::size_t lineNumber = 0;
    while (std::getline(in, line)) {
        // Counted before blank lines are skipped, so errors give the line's position in the file.
        ++lineNumber;
        platform::StripTrailingCR(line);
        if (line.empty()) continue;
        std::vector<std::string> cells = SplitTabs(line);
        // Relies on the caller passing an empty table; a header already there would make this
        // file's first line a row.
        if (table.header.empty()) {
            table.header = std::move(cells);
            continue;
        }
        if (cells.size() != table.header.size()) {
            error = path + " line " + std::to_string(lineNumber) + ": " + std::to_string(cells.size()) +
                    " cells, header has " + std::to_string(table.header.size());
            return false;
        }
        table.rows.push_back(std::move(cells));
    }
    if (table.header.empty()) {
        error = path + " is empty";
        return false;
    }
    return true;
}

}  // namespace tov
