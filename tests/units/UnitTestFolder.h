#pragma once
// Temporary folders of unit-table files for the unit tests.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

class UnitTestFolder {
public:
    // files: (file name, content) pairs written into a new empty folder.
    explicit UnitTestFolder(const std::vector<std::pair<std::string, std::string>>& files = {})
    {
        static std::atomic<int> counter{0};
        path_ = (std::filesystem::temp_directory_path() /
                 ("tovpkg-units-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                    .string();
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        for (const auto& [name, content] : files) Write(name, content);
    }
    ~UnitTestFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    UnitTestFolder(const UnitTestFolder&) = delete;
    UnitTestFolder& operator=(const UnitTestFolder&) = delete;

    void Write(const std::string& name, const std::string& content) const
    {
        std::ofstream(std::filesystem::path(path_) / name, std::ios::binary) << content;
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// The unit tables shipped with the library.
inline std::string ShippedUnitFolder() { return std::string(TOVPKG_SOURCE_DATA_DIR) + "/units"; }

// A small set of tables that exercises the loader: a duplicate name, a
// constant item, a type without base item, sets with and without files.
inline std::vector<std::pair<std::string, std::string>> SmallUnitTables()
{
    return {
        {"UnitItem.txt",
         "Id UnitType Name Scale Offset Operation Note\n"
         "1 1 kPa 1 0 1 Internal\n"
         "2 1 bar 100 0 1 Metric\n"
         "3 2 K 1 0 1 Internal\n"
         "4 2 C 1 273.15 1 Metric\n"
         "5 1 psig 6.894757293168361 101.325 1 US\n"
         "6 3 fixed 0 42 5 Constant\n"
         "7 1 bar 999 0 1 Duplicate\n"},
        {"UnitType.txt",
         "Id Name BaseUnitItem\n"
         "1 Pressure 1\n"
         "2 Temperature 3\n"
         "3 Fixed 6\n"
         "4 NoBase 99\n"},
        {"setEnum.txt", "Tovpp 1\nMetric\n3\n"},
        {"Tovpp.set", "1 1\n2 3\n3 6\n"},
        {"Metric.set", "1 2\n2 4\n"},
        {"Zeta.set", "1 5\n"},
        {"Alpha.set", "1 99\n2 4\n"},
    };
}
