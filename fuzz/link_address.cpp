// Random text through the web, mailto and file-specification checks: each
// ends in an answer, never a crash or a hang.
#include "engine/link_address.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/file_spec.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The first line, when there is one, serves as the source document path.
    const std::size_t newline = text.find('\n');
    const std::string_view source =
        newline == std::string_view::npos ? "" : text.substr(0, newline);
    const std::string_view rest =
        newline == std::string_view::npos ? text : text.substr(newline + 1);

    (void)ts::engine::check_web_link_address(text);
    (void)ts::engine::web_address_info(rest);
    (void)ts::engine::check_mailto_body(rest);
    (void)ts::engine::resolve_file_spec(source, rest);
    (void)ts::engine::convert_file_spec(rest, source);
    return 0;
}
