/*
 * Writes a list of data files with their lengths and checksums, and later checks the files in a
 * folder against it. Writing and checking hash the bytes through the same routine and format the
 * numbers alike, because the check compares them as text. Checks go through a process-wide,
 * mutex-guarded store of earlier results, while writing reads the files afresh.
 */
#include "foundation/DataManifest.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "foundation/CLocale.h"
#include "foundation/FileStamp.h"

namespace {

// Start value and multiplier of 64-bit FNV-1a; changing either makes existing manifests disagree
// with their files.
constexpr std::uint64_t kFnvOffset = 14695981039346656037ULL;
constexpr std::uint64_t kFnvPrime = 1099511628211ULL;

std::string InFolder(const std::string& folder, const std::string& name)
{
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

namespace tov {

namespace {

// A host starts and stops the library many times in one process: a file whose
// stamp still stands is not read again for its checksum.
bool KeptFileChecksum(const std::string& path, std::uint64_t& length, std::uint64_t& checksum)
{
    struct Kept {
        FileStamp stamp;
        std::uint64_t length = 0;
        std::uint64_t checksum = 0;
    };
    static std::mutex lock;
    static std::map<std::string, Kept> kept;
    // Held while the file is read too, so the iterator found below stays valid and simultaneous
    // callers wait their turn.
    const std::lock_guard<std::mutex> guard(lock);
    const auto found = kept.find(path);
    // The stamp is passed by reference: after a successful rehash its checked time moves forward
    // inside the kept entry.
    if (found != kept.end() && FileStillMatches(found->second.stamp, path)) {
        length = found->second.length;
        checksum = found->second.checksum;
        return true;
    }
    // Stamped before it is read, so a change while it is read shows next time.
    const FileStamp stamp = StampOfFile(path);
    if (!FileChecksum(path, length, checksum)) {
        if (found != kept.end()) kept.erase(found);
        return false;
    }
    // An absent stamp must not be kept, since FileStillMatches accepts it for as long as the file
    // is missing, and a stored checksum would then be returned for no file.
    if (stamp.exists) kept[path] = Kept{stamp, length, checksum};
    return true;
}

}  // namespace

bool FileChecksum(const std::string& path, std::uint64_t& length, std::uint64_t& checksum)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    length = 0;
    checksum = kFnvOffset;
    unsigned char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
        // XOR comes before the multiplication, which wraps modulo 2^64. An empty file keeps the
        // start value, cbf29ce484222325 in hexadecimal.
        for (size_t k = 0; k < n; ++k) checksum = (checksum ^ buffer[k]) * kFnvPrime;
        length += n;
    }
    // A zero count from fread means either end of file or an error; on an error the outputs hold
    // only a partial result.
    const bool read = std::ferror(file) == 0;
    std::fclose(file);
    return read;
}

bool WriteDataManifest(const std::string& folder, const std::vector<std::string>& files, std::string& error)
{
    // The whole text is gathered before the manifest is opened, so an unreadable file leaves an
    // earlier manifest untouched.
    std::string text;
    for (const std::string& name : files) {
        std::uint64_t length = 0, checksum = 0;
        if (!FileChecksum(InFolder(folder, name), length, checksum)) {
            error = "cannot read " + InFolder(folder, name) + " for the data manifest";
            return false;
        }
        text += name + " " + CFormat("%llu", static_cast<unsigned long long>(length)) + " " +
                CFormat("%016llx", static_cast<unsigned long long>(checksum)) + "\n";
    }
    const std::string path = InFolder(folder, kDataManifestName);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

namespace {

// Why the files of the folder's manifest are not what it says, naming the
// file; only the line of onlyName when it is given. "" when they are.
std::string ManifestFault(const std::string& folder, const std::string* onlyName)
{
    const std::string manifest = InFolder(folder, kDataManifestName);
    std::ifstream in(manifest, std::ios::binary);
    if (!in) return {};
    std::string line;
    for (long number = 1; std::getline(in, line); ++number) {
        std::istringstream fields(line);
        std::string name, lengthText, checksumText, extra;
        // A fourth field is refused as well as a missing one, so a listed name cannot contain
        // blanks, and an empty line counts as a fault. This runs before the name filter: a
        // malformed line is reported even when another file was asked for.
        if (!(fields >> name >> lengthText >> checksumText) || (fields >> extra))
            return "the data manifest " + manifest + " has no file, length and checksum on line " +
                   CFormat("%ld", number);
        if (onlyName != nullptr && name != *onlyName) continue;
        const std::string path = InFolder(folder, name);
        std::uint64_t length = 0, checksum = 0;
        if (!KeptFileChecksum(path, length, checksum))
            return "the data file " + path + " is missing or cannot be read";
        if (CFormat("%llu", static_cast<unsigned long long>(length)) != lengthText)
            return "the data file " + path + " holds " + CFormat("%llu", static_cast<unsigned long long>(length)) +
                   " bytes, not the " + lengthText + " shipped";
        // Compared as text, so the manifest needs lowercase digits padded with zeros to sixteen.
        if (CFormat("%016llx", static_cast<unsigned long long>(checksum)) != checksumText)
            return "the data file " + path + " is not the file shipped (its checksum differs)";
    }
    return {};
}

}  // namespace

std::string DataManifestFault(const std::string& folder) { return ManifestFault(folder, nullptr); }

std::string DataManifestFileFault(const std::string& folder, const std::string& name)
{
    return ManifestFault(folder, &name);
}

}  // namespace tov
