// Parses arbitrary text as an XFA template and resolves the text's own
// lines as SOM references against it: every failure must be a value.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "xfa/som_path.hpp"
#include "xfa/template_parser.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = xfa::parse_xfa_template(text);
    if (!parsed) {
        (void)parsed.error().message();
        return 0;
    }
    xfa::SomPathResolver resolver(parsed->root);
    std::size_t start = 0;
    for (int line = 0; line < 64 && start < text.size(); ++line) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        (void)resolver.resolve(text.substr(start, end - start));
        start = end + 1;
    }
    (void)xfa::resolve_som_path(parsed->root, "form1[0].#subform[0].a[0]");
    return 0;
}
