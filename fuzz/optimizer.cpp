// Arbitrary PDFs through the optimizer driver with its default settings,
// the space audit and a full save of the optimized document, without
// crashing or hanging.
#include <cstdint>
#include <cstdlib>

#include "cos/full_save.hpp"
#include "cos/open.hpp"
#include "optimize/driver.hpp"
#include "optimize/space_audit.hpp"

namespace {

using namespace ts;

void check(bool condition) {
    if (!condition) std::abort();
}

// Runs before and after optimization with the same input size, so the total is held against the
// file as read, not against the optimized result.
void check_audit(const cos::Document& document, std::uint64_t file_length) {
    const auto rows = optimize::audit_space_usage(document, file_length);
    check(rows.size() == optimize::kSpaceCategoryCount);
    std::uint64_t total = 0;
    for (const auto& row : rows) {
        // The slack of 1e-9 lets a share that rounds to just over 100 pass.
        check(row.percentage >= 0 && row.percentage <= 100.0 + 1e-9);
        total += row.bytes;
    }
    // The rows may add up to more than the file but not to less: for a 1000-byte input, 1010
    // passes and 999 aborts.
    check(total >= file_length);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(data, data + size));
    auto document =
        cos::load_document(bytes, cos::OpenCredentials::password(), cos::kFullDecodeLimit);
    if (!document) return 0;
    check_audit(*document, size);
    auto report = optimize::run_optimizer(*document, optimize::OptimizeSettings{},
                                          [](const optimize::OptimizeProgress&) { return true; });
    if (report) {
        check(report->images_downsampled + report->images_recompressed <= report->images_examined);
        check(report->image_bytes_after <= report->image_bytes_before);
    }
    // Reached even when the optimizer returned an error, so a document left by a failed run must
    // still pass the audit.
    check_audit(*document, size);
    cos::SaveOptions options;
    options.compress = true;
    (void)cos::save_document(*document, options);
    return 0;
}
