/*
 * Reads, lists and writes files under an install and a storage folder, with each relative name
 * joined to its base by path(). Reads take a size limit and return nothing when the file is
 * missing, unreadable or too large. Writes and removals go to the storage area only, and a write
 * fills a temporary file beside the target and then renames it, so the target is replaced in one
 * step.
 */
#include "platform/Files.h"

#include "platform/Log.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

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
    // With no base the name is used as it is, without a leading separator that would make it
    // absolute.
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

std::optional<std::string> Files::readText(Area area, std::string const& relative, size_t limit) const
{
    auto bytes = readBytes(area, relative, limit);
    if (!bytes)
        return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::optional<std::vector<uint8_t>> Files::readBytes(Area area, std::string const& relative, size_t limit) const
{
    // Zero asks for the area's default limit.
    if (limit == 0)
        limit = defaultLimit(area);
    std::string p = path(area, relative);
    std::error_code ec;
    if (!fs::is_regular_file(p, ec))
        return std::nullopt;
    auto refuse = [&] {
        log("File " + relative + " is larger than the " + std::to_string(limit) + " bytes read of it; it is left unread");
        return std::nullopt;
    };
    auto size = fs::file_size(p, ec);
    if (!ec && size > limit)
        return refuse();
    std::ifstream in(p, std::ios::binary);
    if (!in)
        return std::nullopt;
    // The file may grow while it is read: never take more than the limit and one byte.
    std::vector<uint8_t> data(ec ? limit + 1 : std::min<size_t>(static_cast<size_t>(size), limit) + 1);
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
    // A file shorter than the buffer sets only eof and fail, so those are not errors here; bad()
    // is.
    if (in.bad())
        return std::nullopt;
    data.resize(static_cast<size_t>(in.gcount()));
    // The extra byte shows growth past the limit: with a limit of 100, a 100-byte file that grew
    // yields 101 bytes and is refused.
    if (data.size() > limit)
        return refuse();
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
        // Only a name already taken leads to another attempt, at most 8 in all.
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < text.size()) {
        // write may take only part of the data, so done marks where the next call goes on.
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
    // close can still report a failed write, so its result counts before the rename.
    if (::close(fd) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    // Both names are in the same folder, so rename swaps the file in at once and a reader sees the
    // old text or the new.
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
    // A folder that cannot be opened gives no list, while an empty one gives an empty list.
    if (ec)
        return std::nullopt;
    std::vector<std::string> names;
    for (auto const& entry : it)
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified, so sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

}
