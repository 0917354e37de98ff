#include "ProgramRun.h"

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace hardening {

namespace {

int decode(int raw)
{
    if (WIFEXITED(raw))
        return WEXITSTATUS(raw);
    if (WIFSIGNALED(raw))
        return 128 + WTERMSIG(raw);
    return -1;
}

}

ProgramRun::ProgramRun(std::vector<std::string> const& args, FileSizeLimit limit, std::string const& output)
{
    std::vector<char*> argv;
    for (auto const& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    char const* out = output.c_str();
    m_pid = ::fork();
    if (m_pid != 0)
        return;
    // In the child: only async-signal-safe calls until exec.
    int sink = ::open(out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (sink >= 0) {
        ::dup2(sink, 1);
        ::dup2(sink, 2);
    }
    if (limit == FileSizeLimit::Tiny) {
        rlimit r { 0, 0 };
        ::setrlimit(RLIMIT_FSIZE, &r);
        // Without this the first write past the limit kills the program instead of failing.
        ::signal(SIGXFSZ, SIG_IGN);
    }
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The headless GPU driver leaks at exit from libraries it has already unloaded, so in a
    // sanitizer build the program's own leak check would always fail; other errors still abort.
    ::setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1", 1);
    ::execv(argv[0], argv.data());
    ::_exit(127);
}

ProgramRun::~ProgramRun()
{
    if (!m_status && m_pid > 0) {
        kill();
        wait();
    }
}

void ProgramRun::kill()
{
    if (!m_status && m_pid > 0)
        ::kill(m_pid, SIGKILL);
}

std::optional<int> ProgramRun::poll()
{
    if (m_status || m_pid <= 0)
        return m_status;
    int raw = 0;
    if (::waitpid(m_pid, &raw, WNOHANG) == m_pid)
        m_status = decode(raw);
    return m_status;
}

int ProgramRun::wait()
{
    if (m_status)
        return *m_status;
    int raw = 0;
    if (::waitpid(m_pid, &raw, 0) == m_pid)
        m_status = decode(raw);
    else
        m_status = -1;
    return *m_status;
}

}
