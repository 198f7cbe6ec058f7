// Opens arbitrary bytes as a PDF and runs the engine's XFA steps of opening
// and of an edit on it: the first layout, the form's opening scripts, the
// data copied into the fields and the fields written back into the data.
// Each answers a value or a failure's text; none may crash, and a document
// they changed must save and load again.
#include "engine/xfa_open.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "cos/full_save.hpp"
#include "cos/open.hpp"
#include "engine/open_session.hpp"
#include "engine/xfa_script_batches.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts;
    const cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(data, data + size));
    // A small decode limit keeps decompression bombs within the fuzzer's memory.
    auto document = cos::load_document(bytes, cos::OpenCredentials::password(), 16 << 20);
    if (!document) return 0;
    (void)engine::lay_out_xfa_on_open(*document);
    if (const auto form_template = engine::xfa_template_with_scripts(*document)) {
        engine::FormScriptState state;
        (void)engine::run_open_scripts(*document, *form_template, state);
    }
    (void)engine::load_xfa_data_into_fields(*document);
    std::optional<cos::Reference> memo;
    (void)engine::sync_fields_to_xfa_data(*document, nullptr, memo);
    (void)engine::sync_fields_to_xfa_data(*document, nullptr, memo);
    auto saved = cos::save_document(*document, cos::SaveOptions{});
    if (!saved) return 0;
    auto reloaded = cos::load_document(cos::share_bytes(std::move(*saved)),
                                       cos::OpenCredentials::password(), 16 << 20);
    if (!reloaded) std::abort();
    return 0;
}
