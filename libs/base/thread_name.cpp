/*
 * Keeps each thread's name in thread-local storage, so reads need no lock and give the full text,
 * while the system gets a shortened copy.
 */
#include "base/thread_name.hpp"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace ts::base {

namespace {

// Linux allows 16 bytes including the closing null, and pthread_setname_np refuses a longer name
// instead of cutting it.
constexpr std::size_t kSystemNameBytes = 15;

thread_local std::string current_name;
thread_local std::string unnamed_answer;

// On Linux the main thread's id equals the process id.
bool on_main_thread() { return static_cast<pid_t>(::syscall(SYS_gettid)) == ::getpid(); }

}  // namespace

void set_thread_name(std::string_view name) {
    current_name.assign(name);
    const std::string system_name(name.substr(0, kSystemNameBytes));
    pthread_setname_np(pthread_self(), system_name.c_str());
}

std::string thread_name() {
    if (!current_name.empty()) return current_name;
    // An unnamed thread's answer never changes: ask the system once.
    if (unnamed_answer.empty()) unnamed_answer = on_main_thread() ? "main" : "?";
    return unnamed_answer;
}

}  // namespace ts::base
