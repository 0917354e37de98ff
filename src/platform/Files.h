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

    bool exists(Area area, std::string const& relative) const;
    std::optional<std::string> readText(Area area, std::string const& relative) const;
    std::optional<std::vector<uint8_t>> readBytes(Area area, std::string const& relative) const;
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
