// tovdb SOURCE_FOLDER OUTPUT_FOLDER: writes the library's database files.
#include <cstdio>
#include <string>

#include "TovdbWriter.h"

int main(int argc, char** argv)
{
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
