#pragma once
// Path handling for texts that were written with Windows conventions: folder
// values in preference and data files may use "\" and rely on file names
// being matched without regard to case.
#include <string>

namespace tov::platform {

// "\" becomes "/"; everything else stays.
std::string ToNativeSeparators(std::string path);

// Joins folder and name with one "/"; either may carry "\" separators.
std::string JoinPath(const std::string& folder, const std::string& name);

// The path without its last component (no trailing separator); "" when the
// path has no separator.
std::string RemoveFileSpec(const std::string& path);

// The last component of a path ("\" and "/" both separate).
std::string FileNamePart(const std::string& path);

// Resolves a path whose components may differ in ASCII case from the names
// on disk. Returns the path as it exists, or the input when nothing matches.
std::string ResolveCaseInsensitive(const std::string& path);

// True when the path (after case-insensitive resolution) is a regular file.
bool FileExists(const std::string& path);

// True when the path names a regular file holding at least one byte.
bool FileExistsNonEmpty(const std::string& path);

// Removes one trailing carriage return (files written on Windows).
void StripTrailingCR(std::string& line);

}  // namespace tov::platform
