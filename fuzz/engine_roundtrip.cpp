// Random bytes opened, given a title, saved as an update, checked by
// reopening and adopted again; every failure must come back as a value.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/edit_history.hpp"
#include "engine/open_session.hpp"
#include "engine/save_session.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts::engine;
    Engine engine;
    engine.now_hook = [] { return std::int64_t{1'700'000'000}; };
    const auto bytes = ts::cos::share_bytes(ts::cos::Bytes(data, data + size));
    const auto id = open_session_guarded(engine, "fuzz.pdf", std::nullopt, bytes, std::nullopt);
    if (!id) return 0;
    (void)apply_to_document(engine, *id, edits::SetInfo{"Title", "fuzz"});
    const auto saved = save_incremental(engine, *id);
    if (!saved) return 0;
    if (!verify_reopen(engine, *id, *saved)) return 0;
    (void)reload_from_bytes(engine, *id, *saved, std::nullopt);
    (void)undo_edit(engine, *id);
    return 0;
}
