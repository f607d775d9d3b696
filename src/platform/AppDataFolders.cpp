/*
 * Works out the folders for application data and state from the XDG environment variables, falling
 * back to the customary places under the home folder. Paths are only composed: no folder is
 * created or tested for existence. For the per-user folders an empty result means that no absolute
 * home folder was found.
 */
#include "platform/AppDataFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace tov::platform {

namespace {

// XDG requires absolute paths; relative values are ignored.
std::optional<std::string> AbsoluteEnv(const char* name)
{
    const char* v = std::getenv(name);
    // An empty value fails the second test too, since its first character is the terminator.
    if (v == nullptr || v[0] != '/') return std::nullopt;
    return std::string(v);
}

std::optional<std::string> HomeFolder()
{
    if (auto home = AbsoluteEnv("HOME")) return home;
    // The password database serves when HOME is unset or relative. Its entry lies in static
    // storage that later calls may overwrite, so the path is copied.
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr && pw->pw_dir[0] == '/')
        return std::string(pw->pw_dir);
    return std::nullopt;
}

std::optional<std::string> UnderHome(const char* rest)
{
    auto home = HomeFolder();
    if (!home) return std::nullopt;
    return *home + rest;
}

}  // namespace

std::optional<std::string> GetAppDataFolder(AppDataFolder which)
{
    switch (which) {
    case AppDataFolder::Local:
        if (auto v = AbsoluteEnv("XDG_DATA_HOME")) return v;
        return UnderHome("/.local/share");
    case AppDataFolder::Roaming:
        if (auto v = AbsoluteEnv("XDG_CONFIG_HOME")) return v;
        return UnderHome("/.config");
    case AppDataFolder::Common: {
        const char* dirs = std::getenv("XDG_DATA_DIRS");
        if (dirs != nullptr && dirs[0] == '/') {
            std::string all(dirs);
            // "/opt/share:/usr/share" gives "/opt/share"; without a colon, find returns npos and
            // the whole value is taken.
            return all.substr(0, all.find(':'));
        }
        return std::string("/usr/local/share");
    }
    }
    return std::nullopt;
}

std::optional<std::string> GetStateFolder()
{
    if (auto v = AbsoluteEnv("XDG_STATE_HOME")) return v;
    return UnderHome("/.local/state");
}

}  // namespace tov::platform
