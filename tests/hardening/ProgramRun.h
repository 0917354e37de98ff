#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace hardening {

enum class FileSizeLimit { None, Tiny };

// One run of a real program in a child process, its output thrown away.
class ProgramRun {
public:
    // A tiny file-size limit makes every write past a few bytes fail with EFBIG, as a full disk would.
    ProgramRun(std::vector<std::string> const& args, FileSizeLimit limit = FileSizeLimit::None, std::string const& output = "/dev/null");
    ~ProgramRun();
    ProgramRun(ProgramRun const&) = delete;
    ProgramRun& operator=(ProgramRun const&) = delete;

    pid_t pid() const { return m_pid; }
    void kill();
    // The exit status once the program has ended by itself; nullopt while it runs.
    std::optional<int> poll();
    // Waits for the end; the exit status, or 128 + signal.
    int wait();

private:
    pid_t m_pid = -1;
    std::optional<int> m_status;
};

}
