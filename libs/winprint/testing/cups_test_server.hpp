/*
 * Starts and stops a real cupsd around a test. The constructor works in steps (folder, port,
 * configuration, daemon, queues) and returns at the first one that fails, which leaves ready()
 * false; the destructor then undoes what the fields show was done. A test asks unavailable()
 * first, builds the server, checks ready(), prints, and waits for completed jobs before it reads
 * output(). The environment and the CUPS server name belong to the whole process, so two of these
 * must not be alive at once.
 */
#pragma once
// A private CUPS server for one test: its own folder, a free port on
// 127.0.0.1, the configuration and queues of tests/fixtures/cups, started as
// the test's child and killed when the test ends. The test process talks to
// it through CUPS_SERVER; the system's own CUPS is never touched.
#include <cups/cups.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

namespace ts::winprint::testing {

inline constexpr const char* kCupsDaemon = "/usr/sbin/cupsd";

// The output of a command run through the shell (fixed test commands only).
inline std::string cups_command_output(const std::string& command) {
    // Error text is folded into the output, so a caller can take any output from a normally silent
    // script as a failure.
    std::string out;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    ::pclose(pipe);
    return out;
}

// Binding to port 0 lets the kernel choose a free port, and getsockname tells which one it was.
// Returns 0 when either call fails.
inline int free_local_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

class CupsTestServer {
  public:
    // Why the server cannot run here, or none.
    static std::optional<std::string> unavailable() {
        if (::access(kCupsDaemon, X_OK) != 0)
            return std::string("no CUPS daemon at ") + kCupsDaemon +
                   " (install cups-daemon, cups-client and cups-ipp-utils)";
        return std::nullopt;
    }

    CupsTestServer() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tessolan-cups-XXXXXX").string();
        // root_ is still empty on this return, so the destructor has no folder to delete.
        if (!::mkdtemp(pattern.data())) return;
        root_ = pattern;
        port_ = free_local_port();
        server_ = "127.0.0.1:" + std::to_string(port_);
        const std::string fixtures = std::string(TS_SOURCE_DIR) + "/tests/fixtures/cups";
        if (std::system(
                (fixtures + "/prepare_root.sh " + root_.string() + " " + std::to_string(port_))
                    .c_str()) != 0)
            return;
        // With HOME inside the test folder, the user's own CUPS client settings are not picked up.
        if (const char* home = std::getenv("HOME")) old_home_ = home;
        ::setenv("CUPS_SERVER", server_.c_str(), 1);
        ::setenv("HOME", root_.c_str(), 1);
        // This reaches the CUPS library calls made here, while the variable above reaches lpstat
        // and the other commands started as children.
        cupsSetServer(server_.c_str());
        const std::string conf = (root_ / "cupsd.conf").string();
        const std::string files = (root_ / "cups-files.conf").string();
        // The -f option keeps cupsd in the foreground, so this process id is the daemon's own and
        // can be signalled and waited for.
        daemon_ = ::fork();
        if (daemon_ == 0) {
            ::execl(kCupsDaemon, kCupsDaemon, "-f", "-c", conf.c_str(), "-s", files.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Queues can be added only once the scheduler answers, which takes a moment after the
        // fork.
        if (!wait_until([] {
                return cups_command_output("lpstat -r").find("is running") != std::string::npos;
            }))
            return;
        ready_ = cups_command_output(fixtures + "/add_queues.sh " + root_.string()).empty();
    }

    // A copy would stop the same daemon and delete the same folder a second time.
    CupsTestServer(const CupsTestServer&) = delete;
    CupsTestServer& operator=(const CupsTestServer&) = delete;

    ~CupsTestServer() {
        // The test for a positive id matters: daemon_ is -1 when no daemon was started or the fork
        // failed, and kill with -1 signals every process the user may signal.
        if (daemon_ > 0) {
            ::kill(daemon_, SIGTERM);
            // Waiting here keeps the daemon from writing into the folder while it is deleted.
            int status = 0;
            ::waitpid(daemon_, &status, 0);
        }
        cupsSetServer(nullptr);
        ::unsetenv("CUPS_SERVER");
        if (old_home_) ::setenv("HOME", old_home_->c_str(), 1);
        // The overload with an error code does not throw on a failed delete, which in a destructor
        // would end the test program.
        std::error_code ignored;
        if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
    }

    bool ready() const { return ready_; }
    const std::filesystem::path& root() const { return root_; }
    const std::string& server() const { return server_; }
    // The main queue's file is job.pdf; a queue named "draft" would give draft.pdf.
    std::filesystem::path output(const std::string& queue = "tessolan-test") const {
        return root_ / "out" / (queue == "tessolan-test" ? "job.pdf" : queue + ".pdf");
    }
    std::string log() const {
        return cups_command_output("cat " + (root_ / "log" / "error_log").string());
    }

    // Waits until the queue has finished every job (up to 30 s).
    bool wait_for_completed_jobs(const std::string& queue, std::size_t count) const {
        // Needs both at least count finished jobs and none of the queue's jobs still pending. The
        // count covers all jobs since the server started, not since this call.
        return wait_until([&] {
            const std::string listed = cups_command_output("lpstat -W completed -o " + queue);
            std::size_t lines = 0;
            for (const char c : listed) lines += c == '\n';
            return lines >= count &&
                   cups_command_output("lpstat -o " + queue).find(queue) == std::string::npos;
        });
    }

    // Polls every 50 ms. The steady clock keeps the limit right when the system time is changed.
    template <class Done>
    static bool wait_until(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // One last look, for a condition that came true during the final sleep.
        return done();
    }

  private:
    std::filesystem::path root_;
    int port_ = 0;
    std::string server_;
    std::optional<std::string> old_home_;
    pid_t daemon_ = -1;
    bool ready_ = false;
};

}  // namespace ts::winprint::testing
