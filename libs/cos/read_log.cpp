/*
 * Links each thread's live logs into a stack through outer_, so they must end in reverse order.
 */
#include "cos/read_log.hpp"

namespace ts::cos {

namespace {

thread_local ObjectReadLog* active_log = nullptr;

}  // namespace

ObjectReadLog::ObjectReadLog() : outer_(active_log) { active_log = this; }

ObjectReadLog::~ObjectReadLog() {
    active_log = outer_;
    // note() fills only the innermost log, hence this copy.
    if (outer_) outer_->numbers_.insert(outer_->numbers_.end(), numbers_.begin(), numbers_.end());
}

void ObjectReadLog::note(std::uint32_t number) {
    if (active_log) active_log->numbers_.push_back(number);
}

}  // namespace ts::cos
