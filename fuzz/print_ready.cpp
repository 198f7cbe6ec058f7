// Opens arbitrary bytes as a PDF and prints every page 2-up and as a poster
// at 200 %, and asks which way each page's text runs. A build either fails
// with an error or gives a file that reopens with one page per sheet.
#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

#include "cos/open.hpp"
#include "cos/page_tree.hpp"
#include "print/print_ready_pdf.hpp"
#include "print/sheet_layout.hpp"
#include "print/text_direction.hpp"

namespace {

using namespace ts;

// A document read with a smaller decode limit is read-only and cannot be
// saved; inputs of libFuzzer's sizes inflate to a few megabytes at most.
constexpr std::uint64_t kDecodeLimit = cos::kFullDecodeLimit;
constexpr std::uint64_t kMaxPages = 32;

void build_and_reopen(const cos::Document& source, const print::PrintJobSettings& settings) {
    std::vector<std::pair<double, double>> sizes;
    for (const cos::PageEntry& page : cos::collect_pages(source)) {
        sizes.push_back(cos::page_display_size(page.dict, source));
    }
    const auto sheets = print::layout_sheets(sizes, settings);
    const auto built = print::build_print_ready_pdf(source, settings);
    // Only the save may fail where the layout succeeded.
    if (!sheets && built) __builtin_trap();
    if (sheets && !built && !std::holds_alternative<print::Pdf>(built.error().value)) {
        __builtin_trap();
    }
    if (!built) return;
    auto reopened = cos::load_document(cos::share_bytes(*built), cos::OpenCredentials::password(),
                                       cos::kFullDecodeLimit);
    if (!reopened || cos::collect_pages(*reopened).size() != sheets->size()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto loaded = cos::load_document(cos::share_bytes(cos::Bytes(data, data + size)),
                                     cos::OpenCredentials::password(), kDecodeLimit);
    if (!loaded) return 0;
    const cos::Document source = std::move(*loaded);
    const std::uint64_t count =
        std::min<std::uint64_t>(cos::collect_pages(source).size(), kMaxPages);
    print::PrintJobSettings settings;
    for (std::uint64_t i = 0; i < count; ++i) settings.pages.push_back(i);
    settings.layout = print::Multiple{};
    build_and_reopen(source, settings);
    settings.layout = print::Poster{200, 0, true};
    build_and_reopen(source, settings);
    for (std::uint64_t i = 0; i < count; ++i) (void)print::page_text_runs_up(source, i);
    return 0;
}
