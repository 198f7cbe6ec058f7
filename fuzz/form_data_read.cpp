// Reads arbitrary bytes as a form data file (FDF, PDF form or XFDF), and
// runs the XML nesting check over them as text.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "xfdf/form_data_reader.hpp"
#include "xfdf/xml_reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts;
    (void)xfdf::import_field_values(std::span(data, size));
    (void)xfdf::check_xml_nesting(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
