// An arbitrary template and datasets text (split at the first NUL byte)
// laid out into pages: the layout ends within its page, item and warning
// limits, or with an error, never with a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "xfa/datasets.hpp"
#include "xfa/pagination.hpp"
#include "xfa/template_parser.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string_view template_text = input.substr(0, split);
    const std::string_view data_text =
        split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    const auto form = ts::xfa::parse_xfa_template(template_text);
    if (!form) return 0;
    const auto tree = ts::xfa::parse_xfa_datasets(data_text);
    const auto laid = ts::xfa::lay_out_xfa_pages(*form, tree ? &*tree : nullptr);
    if (!laid) return 0;
    std::size_t items = 0;
    for (const auto& page : laid->pages) items += page.items.size();
    if (laid->pages.empty() || laid->pages.size() > ts::xfa::kLayoutPageLimit ||
        items > ts::xfa::kPlacedItemLimit || laid->warnings.size() > ts::xfa::kLayoutWarningLimit) {
        std::abort();
    }
    return 0;
}
