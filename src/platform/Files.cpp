#include "platform/Files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <fcntl.h>

namespace platform {

namespace fs = std::filesystem;

Files::Files(std::string installDir, std::string storageDir)
    : m_install(std::move(installDir))
    , m_storage(std::move(storageDir))
{
}

std::string Files::path(Area area, std::string const& relative) const
{
    std::string const& base = root(area);
    if (base.empty())
        return relative;
    if (base.back() == Separator)
        return base + relative;
    return base + Separator + relative;
}

bool Files::exists(Area area, std::string const& relative) const
{
    std::error_code ec;
    return fs::exists(path(area, relative), ec);
}

std::optional<std::string> Files::readText(Area area, std::string const& relative) const
{
    auto bytes = readBytes(area, relative);
    if (!bytes)
        return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::optional<std::vector<uint8_t>> Files::readBytes(Area area, std::string const& relative) const
{
    std::string p = path(area, relative);
    std::error_code ec;
    if (!fs::is_regular_file(p, ec))
        return std::nullopt;
    std::ifstream in(p, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return data;
}

bool Files::writeText(std::string const& relative, std::string const& text) const
{
    std::string target = path(Area::Storage, relative);
    // One fixed temporary name per file: a write cut short by a crash leaves at most one, and the
    // next write of the same file reuses it.
    std::string temp = target + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // The data must be on disk before the rename makes it the file.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

bool Files::remove(std::string const& relative) const
{
    std::error_code ec;
    return fs::remove(path(Area::Storage, relative), ec);
}

std::optional<std::vector<std::string>> Files::list(Area area, std::string const& relative) const
{
    std::error_code ec;
    fs::directory_iterator it(path(area, relative), ec);
    if (ec)
        return std::nullopt;
    std::vector<std::string> names;
    for (auto const& entry : it)
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}
