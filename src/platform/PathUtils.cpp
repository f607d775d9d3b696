/*
 * Turns Windows-style path text into paths for a file system that tells case apart. The existence
 * tests pass their input through the case-insensitive resolver, which converts separators before
 * it looks at the disk. The split and join functions work on the text alone.
 */
#include "platform/PathUtils.h"

#include <filesystem>
#include <system_error>

namespace tov::platform {

namespace fs = std::filesystem;

namespace {

bool SameNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

std::string ToNativeSeparators(std::string path)
{
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

std::string JoinPath(const std::string& folder, const std::string& name)
{
    std::string f = ToNativeSeparators(folder);
    std::string n = ToNativeSeparators(name);
    if (f.empty()) return n;
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    size_t start = 0;
    while (start < n.size() && n[start] == '/') ++start;
    // Only the root still ends in "/" here; adding another would give "//name".
    if (f == "/") return f + n.substr(start);
    return f + "/" + n.substr(start);
}

std::string RemoveFileSpec(const std::string& path)
{
    const size_t pos = path.find_last_of("/\\");
    if (pos == std::string::npos) return {};
    // Keeps the root: "/x" gives "/", not "".
    if (pos == 0) return path.substr(0, 1);
    return path.substr(0, pos);
}

std::string FileNamePart(const std::string& path)
{
    const size_t pos = path.find_last_of("/\\");
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

// An exact match wins at each component; otherwise the first directory entry that differs only in
// ASCII case is taken. That choice is not revisited when a later component finds no match.
std::string ResolveCaseInsensitive(const std::string& input)
{
    const std::string path = ToNativeSeparators(input);
    std::error_code ec;
    if (path.empty() || fs::exists(path, ec)) return path;

    fs::path p(path);
    // For a relative path the search starts at "." but the result starts empty, so no "./" is put
    // in front of it.
    fs::path current = p.is_absolute() ? p.root_path() : fs::path(".");
    fs::path built = p.is_absolute() ? p.root_path() : fs::path();
    for (const auto& part : p.relative_path()) {
        const std::string want = part.string();
        if (want.empty() || want == "." || want == "..") {
            current /= part;
            built /= part;
            continue;
        }
        fs::path next = current / part;
        if (!fs::exists(next, ec)) {
            bool found = false;
            for (fs::directory_iterator it(current, ec), end; !ec && it != end; it.increment(ec)) {
                const std::string have = it->path().filename().string();
                if (SameNoCase(have, want)) {
                    next = current / have;
                    built /= have;
                    found = true;
                    break;
                }
            }
            // An unmatched component, or a folder that cannot be listed, gives back the whole path
            // with converted separators, not a half-resolved one.
            if (!found) return path;
        } else {
            built /= part;
        }
        current = next;
    }
    return built.string();
}

bool FileExists(const std::string& path)
{
    std::error_code ec;
    return fs::is_regular_file(ResolveCaseInsensitive(path), ec);
}

bool FileExistsNonEmpty(const std::string& path)
{
    std::error_code ec;
    const std::string p = ResolveCaseInsensitive(path);
    if (!fs::is_regular_file(p, ec)) return false;
    const auto size = fs::file_size(p, ec);
    // file_size reports a failure as the largest possible value, so the size alone would pass for
    // a non-empty file.
    return !ec && size > 0;
}

void StripTrailingCR(std::string& line)
{
    if (!line.empty() && line.back() == '\r') line.pop_back();
}

}  // namespace tov::platform
