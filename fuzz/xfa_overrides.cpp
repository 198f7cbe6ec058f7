// Overrides read from arbitrary files, laid onto a fixed template, written
// back and the file reloaded: reading never fails, and what was written
// reads back the same.
#include <cstddef>
#include <cstdint>

#include "cos/full_save.hpp"
#include "cos/open.hpp"
#include "xfa/overrides.hpp"
#include "xfa/template_parser.hpp"

namespace {

const ts::xfa::XfaTemplate& fixed_template() {
    static const ts::xfa::XfaTemplate parsed = *ts::xfa::parse_xfa_template(
        "<template xmlns=\"http://www.xfa.org/schema/xfa-template/3.3/\"><subform name=\"form1\">"
        "<field name=\"a\"/><subform name=\"row\"><field/></subform><exclGroup name=\"g\">"
        "<field name=\"r\"/></exclGroup></subform></template>");
    return parsed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts;
    const cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(data, data + size));
    auto document = cos::load_document(bytes, cos::OpenCredentials::password(), 16 << 20);
    if (!document) return 0;
    const xfa::XfaOverrides overrides = xfa::read_xfa_overrides(*document);
    (void)xfa::apply_xfa_overrides(fixed_template(), overrides);
    if (!xfa::write_xfa_overrides(*document, overrides)) return 0;
    auto saved = cos::save_document(*document, cos::SaveOptions{});
    if (!saved) return 0;
    auto reloaded = cos::load_document(cos::share_bytes(std::move(*saved)),
                                       cos::OpenCredentials::password(), 16 << 20);
    if (!reloaded) return 0;
    if (xfa::read_xfa_overrides(*reloaded).presence.size() != overrides.presence.size()) {
        __builtin_trap();
    }
    return 0;
}
