// Mutated PDF files opened, edited (page 1 turned, a new title) and saved
// both ways: a save that passes its own check must keep every page shown,
// the turn and the title for our reader and for the rendering parser; a
// document that cannot promise that opens view-only and says why.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/testing/edit_save_invariant.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = ts::cos::share_bytes(ts::cos::Bytes(data, data + size));
    const ts::engine::testing::EditSaveOutcome outcome = ts::engine::testing::open_edit_save(bytes);
    if (outcome.broken) {
        std::fprintf(stderr, "broken promise: %s\n", outcome.broken->c_str());
        std::abort();
    }
    return 0;
}
