// tovdb SOURCE_FOLDER OUTPUT_FOLDER: writes the library's database files.
// tovdb --manifest FOLDER FILE...: writes the manifest of the shipped files
// (paths relative to FOLDER) that start-up checks them against.
#include <cstdio>
#include <string>
#include <vector>

#include "TovdbWriter.h"
#include "foundation/DataManifest.h"

int main(int argc, char** argv)
{
    if (argc >= 3 && std::string(argv[1]) == "--manifest") {
        const std::vector<std::string> files(argv + 3, argv + argc);
        std::string error;
        if (!tov::WriteDataManifest(argv[2], files, error)) {
            std::fprintf(stderr, "tovdb: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: tovdb SOURCE_FOLDER OUTPUT_FOLDER\n");
        return 2;
    }
    std::string error;
    if (!tov::WriteTovDatabase(argv[1], argv[2], error)) {
        std::fprintf(stderr, "tovdb: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
