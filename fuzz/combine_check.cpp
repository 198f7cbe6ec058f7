// Arbitrary bytes added to the Combine list as x.pdf and as x.txt, then
// checked again with a password, as unlocking does: each step ends in a
// check or a failure, and a check's page sizes never outnumber its pages.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/derived_documents.hpp"
#include "engine/engine.hpp"
#include "ui/combine_ui/file_check.hpp"

namespace {

using namespace ts;

void check_with_and_without_password(const cos::SharedBytes& bytes) {
    for (const std::optional<std::string>& password :
         {std::optional<std::string>(), std::optional<std::string>("u")}) {
        auto check = ui::check_combine_file(bytes, password);
        if (check && check->page_sizes && check->page_sizes->size() > check->page_count) {
            __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(data, data + size));
    engine::Engine engine;
    for (const char* name : {"x.pdf", "x.txt"}) {
        auto converted = engine::load_combine_input(engine, name, bytes);
        if (converted) check_with_and_without_password(*converted);
    }
    return 0;
}
