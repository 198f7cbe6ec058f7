/*
 * Runs another program with its input taken from memory and, on request, its standard output
 * captured. The input is first written to a memory file, so the parent never has to feed a pipe
 * while it also reads one. `run_child_program` then spawns the child, reads the output to its end
 * and collects the exit status through `wait_for`. Failures before or during the spawn come back
 * as an errno value; a child that ran gives a `ChildOutcome`.
 */
#include "ui/process/child_program.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace ts::ui {

namespace {

// Closes a descriptor once, on every path.
struct Descriptor {
    int fd = -1;
    ~Descriptor() { reset(); }
    void reset() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
};

// A memory file holding the bytes, read from its start.
std::expected<int, int> input_file(std::span<const std::uint8_t> bytes) {
    const int fd = ::memfd_create("child-input", MFD_CLOEXEC);
    if (fd < 0) return std::unexpected(errno);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write that makes no progress sets no errno, so it is reported as EIO; going on would
        // loop forever.
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            return std::unexpected(error);
        }
        done += static_cast<std::size_t>(n);
    }
    // The child's descriptor shares this file offset. Without the rewind it would start at the end
    // and read nothing.
    if (::lseek(fd, 0, SEEK_SET) < 0) {
        const int error = errno;
        ::close(fd);
        return std::unexpected(error);
    }
    return fd;
}

// Waits for the process, killing it once the time limit has passed.
ChildOutcome wait_for(pid_t pid, std::optional<std::chrono::milliseconds> limit) {
    ChildOutcome outcome;
    int status = 0;
    if (!limit) {
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    } else {
        const auto deadline = std::chrono::steady_clock::now() + *limit;
        for (;;) {
            const pid_t done = ::waitpid(pid, &status, WNOHANG);
            if (done == pid || (done < 0 && errno != EINTR)) break;
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                // A killed child still has to be collected, or it would remain as a zombie.
                while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
                }
                outcome.timed_out = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    outcome.exited = WIFEXITED(status);
    // A child ended by a signal has no exit code, so 0 counts as success only together with
    // `exited`.
    outcome.exit_code = outcome.exited ? WEXITSTATUS(status) : 0;
    return outcome;
}

}  // namespace

std::expected<ChildOutcome, int> run_child_program(const ChildProgram& program) {
    if (program.argv.empty()) return std::unexpected(ENOENT);
    Descriptor input, out_read, out_write;
    if (program.input) {
        auto fd = input_file(*program.input);
        if (!fd) return std::unexpected(fd.error());
        input.fd = *fd;
    }
    if (program.capture_output) {
        int ends[2];
        // Close-on-exec keeps the pipe's own descriptors out of the child; the copy that dup2
        // makes on its standard output stays open.
        if (::pipe2(ends, O_CLOEXEC) != 0) return std::unexpected(errno);
        out_read.fd = ends[0];
        out_write.fd = ends[1];
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (input.fd >= 0)
        posix_spawn_file_actions_adddup2(&actions, input.fd, STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (out_write.fd >= 0)
        posix_spawn_file_actions_adddup2(&actions, out_write.fd, STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& arg : program.argv) args.push_back(const_cast<char*>(arg.c_str()));
    // The argument array must end in a null pointer.
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must be closed before the read loop, or the pipe would never report
    // its end.
    out_write.reset();
    input.reset();
    if (spawned != 0) return std::unexpected(spawned);
    if (program.started) program.started(pid);

    std::string output;
    if (out_read.fd >= 0) {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(out_read.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            // Output past the limit is dropped but still read, since a full pipe would block the
            // child.
            if (output.size() < program.max_output)
                output.append(buffer, std::min(static_cast<std::size_t>(n),
                                               program.max_output - output.size()));
        }
    }
    ChildOutcome outcome = wait_for(pid, program.time_limit);
    outcome.output = std::move(output);
    return outcome;
}

}  // namespace ts::ui
