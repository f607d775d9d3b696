#pragma once
// The three per-user and shared application-data folders, in the XDG layout.
#include <optional>
#include <string>

namespace tov::platform {

enum class AppDataFolder {
    Local,    // $XDG_DATA_HOME, else ~/.local/share
    Roaming,  // $XDG_CONFIG_HOME, else ~/.config
    Common    // first entry of $XDG_DATA_DIRS, else /usr/local/share
};

// The folder, or nothing when it cannot be determined (no home folder).
std::optional<std::string> GetAppDataFolder(AppDataFolder which);

// Per-user state folder ($XDG_STATE_HOME, else ~/.local/state), or nothing.
std::optional<std::string> GetStateFolder();

}  // namespace tov::platform
