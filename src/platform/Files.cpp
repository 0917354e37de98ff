#include "platform/Files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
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

namespace {

// A name beside the target that no earlier write, crashed or not, can have taken.
std::string tempName(std::string const& target, unsigned attempt)
{
    static std::atomic<unsigned> counter { 0 };
    auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    return target + ".tmp." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-"
        + std::to_string(static_cast<unsigned long long>(now) % 1000000007ULL) + "-" + std::to_string(attempt);
}

}

bool Files::writeText(std::string const& relative, std::string const& text) const
{
    std::string target = path(Area::Storage, relative);
    // The temporary file is created new and never through a link, so nothing planted in the
    // storage folder can redirect the write or block it.
    std::string temp;
    int fd = -1;
    for (unsigned attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        temp = tempName(target, attempt);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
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
    if (::fsync(fd) != 0) {
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    if (::close(fd) != 0) {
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
