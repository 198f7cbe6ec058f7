#pragma once
// The loop of one render worker thread.
#include <cstddef>
#include <memory>

#include "renderpool/pool_core.hpp"

namespace ts::renderpool {

// Runs until the worker's wake channel closes, the queue shuts down, or the
// worker is told to stop.
void render_worker_loop(std::shared_ptr<PoolShared> pool, std::size_t worker,
                        std::shared_ptr<WakeChannel> channel);

// For a worker that ended on an exception: empties its slot, so that the poll
// does not give its job up as overdue, and sends the job back to the pending
// list while it is still wanted.
void release_slot_of_ended_worker(PoolShared& pool, std::size_t worker);

}  // namespace ts::renderpool
