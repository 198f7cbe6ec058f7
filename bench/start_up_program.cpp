// A program that links the engine and returns at once unless asked to open a
// file: what starting costs before the first window, the libraries' loading
// and static initialisation, for the start-up benchmark.
#include <cstdio>
#include <string_view>

#include "cos/object.hpp"
#include "engine/open_session.hpp"

int main(int argc, char** argv) {
    // Never true when the benchmark runs it; keeps the engine linked.
    if (argc > 2 && std::string_view(argv[1]) == "--open") {
        const auto session =
            ts::engine::open_session(ts::engine::OpenContext{}, argv[2], std::nullopt,
                                     ts::cos::share_bytes({}), std::nullopt);
        std::puts(session ? "opened" : "not opened");
    }
    return 0;
}
