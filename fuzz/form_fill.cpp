// Form edits over outside bytes. Input starting with "%PDF" is opened and
// every field reset, the form recalculated and each of the first fields
// moved in the tab order both ways; anything else is taken as a
// simplified-notation calculation over fields that all hold 2.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cos/open.hpp"
#include "forms/calculation.hpp"
#include "forms/field_tree.hpp"
#include "forms/form_filling.hpp"
#include "forms/recalculation.hpp"
#include "forms/tab_order_edits.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!text.starts_with("%PDF")) {
        const forms::ValueLookup twos = [](std::string_view) {
            return std::vector<std::string_view>{"2"};
        };
        (void)forms::run_af_calculation({forms::FieldCalculation::Simplified{std::string(text)}},
                                        twos);
        return 0;
    }
    cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(data, data + size));
    // A small decode limit keeps decompression bombs within the fuzzer's memory.
    auto document = cos::load_document(bytes, cos::OpenCredentials::password(), 16 << 20);
    if (!document) return 0;
    (void)forms::reset_fields(*document, std::nullopt);
    (void)forms::recalculate_fields(*document, forms::pass_through_runner());
    const forms::FormFields form = forms::read_form_fields(*document);
    for (std::size_t i = 0; i < form.fields.size() && i < 4; ++i) {
        (void)forms::move_field_in_tab_order(*document, form.fields[i].name, true);
        (void)forms::move_field_in_tab_order(*document, form.fields[i].name, false);
    }
    return 0;
}
