/*
 * Keeps one flag pointer per thread; each scope saves the pointer it replaces and puts it back, so
 * scopes must end in reverse order.
 */
#include "base/cancel_scope.hpp"

namespace ts::base {
namespace {

thread_local const std::atomic<bool>* current_flag = nullptr;

}  // namespace

CancelScope::CancelScope(const std::atomic<bool>* flag) : previous_(current_flag) {
    current_flag = flag;
}

CancelScope::~CancelScope() { current_flag = previous_; }

bool cancel_requested() {
    const std::atomic<bool>* flag = current_flag;
    return flag && flag->load(std::memory_order_relaxed);
}

}  // namespace ts::base
