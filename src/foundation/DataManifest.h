#pragma once
// The manifest the build writes beside the data files it ships: one line per
// file, "<path relative to the folder> <length in bytes> <checksum>", the
// checksum the 64-bit FNV-1a hash of the bytes in hexadecimal. Start-up
// checks the files a manifest lists; a host's own files, which none lists,
// are left to the readers' checks of their structure.
#include <cstdint>
#include <string>
#include <vector>

namespace tov {

inline constexpr const char* kDataManifestName = "tovpkg-data.manifest";

// Length and checksum of a file's bytes; false when it cannot be read.
bool FileChecksum(const std::string& path, std::uint64_t& length, std::uint64_t& checksum);

// Writes the manifest of files (paths relative to folder) into folder;
// false with error when a file cannot be read or the manifest written.
bool WriteDataManifest(const std::string& folder, const std::vector<std::string>& files, std::string& error);

// Why the files the folder's manifest lists are not what it says (the file
// named), or "": also "" when the folder has no manifest.
std::string DataManifestFault(const std::string& folder);

// The same for the one file name (as the manifest writes it, relative to
// folder): "" also when the manifest does not list it. A reader that finds
// a file changed since start-up checks it so again before it reads it.
std::string DataManifestFileFault(const std::string& folder, const std::string& name);

}  // namespace tov
