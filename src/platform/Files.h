#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class Area { Install, Storage };

// Whole-file access to the install directory (read only) and the app storage directory.
// Paths are relative to the area's root and use "/" as the separator.
class Files {
public:
    Files(std::string installDir, std::string storageDir);

    static constexpr char Separator = '/';

    std::string const& root(Area area) const { return area == Area::Install ? m_install : m_storage; }
    std::string path(Area area, std::string const& relative) const;

    // No file of the storage area holds more than a line or two, and no file the install
    // directory ships comes near the install limit.
    static constexpr size_t StorageLimit = 64 * 1024;
    static constexpr size_t InstallLimit = 32 * 1024 * 1024;
    static size_t defaultLimit(Area area) { return area == Area::Install ? InstallLimit : StorageLimit; }

    bool exists(Area area, std::string const& relative) const;
    // A file larger than `limit` bytes (by default the area's) is refused with one log line and
    // read as unreadable, so a hostile or damaged file cannot fill the memory or freeze the app.
    std::optional<std::string> readText(Area area, std::string const& relative, size_t limit = 0) const;
    std::optional<std::vector<uint8_t>> readBytes(Area area, std::string const& relative, size_t limit = 0) const;
    // Storage only. Writes a temporary file and renames it into place, so a crash never leaves
    // half a file; on failure the old file stays whole.
    bool writeText(std::string const& relative, std::string const& text) const;
    bool remove(std::string const& relative) const;
    // Names of a folder's entries (files and folders), sorted; nullopt when it cannot be listed.
    std::optional<std::vector<std::string>> list(Area area, std::string const& relative) const;

private:
    std::string m_install;
    std::string m_storage;
};

}
