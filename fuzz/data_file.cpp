// Random bytes through the form-data file checks: classification, the XML
// declaration and the XFA root test each end in an answer, never a crash.
#include "engine/data_file.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ts::engine::DataFileKind kind = ts::engine::classify_data_file(bytes);
    if (const auto* text = std::get_if<ts::engine::DataText>(&kind)) {
        (void)ts::engine::looks_like_xfa_data(text->text);
    }
    (void)ts::engine::xml_declared_encoding(bytes);
    (void)ts::engine::looks_like_xfa_data(bytes);
    return 0;
}
