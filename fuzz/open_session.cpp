// Random bytes opened as a document and the session dropped, its render pool
// with it.
#include "engine/open_session.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ts::engine::Engine engine;
    const auto bytes = ts::cos::share_bytes(ts::cos::Bytes(data, data + size));
    (void)ts::engine::open_session_guarded(engine, "fuzz.pdf", std::nullopt, bytes, std::nullopt);
    return 0;
}
