// Content re-read after number edits: whenever the parse is carried over
// from the old one, it is exactly the parse of the edited content.
#include "content/number_edits.hpp"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "content/content_parser.hpp"
#include "content/content_writer.hpp"
#include "content/joined_content.hpp"
#include "content/splice.hpp"

namespace {

using namespace ts::content;

void check(bool condition) {
    if (!condition) std::abort();
}

bool numbers_only(const Operation& op) {
    for (const ts::cos::Object& operand : op.operands) {
        if (!operand.as_number()) return false;
    }
    return !op.inline_image;
}

// The operation with its numbers changed, written as a move writes it; or,
// now and then, a piece of the input, so that refusals are reached too.
ts::cos::Bytes new_text(const Operation& op, std::uint8_t choice,
                        std::span<const std::uint8_t> input) {
    ts::cos::Bytes out;
    if (choice % 7 == 0) {
        const std::size_t from = (choice * 31u) % (input.size() + 1);
        const std::size_t length = std::min<std::size_t>(choice % 23, input.size() - from);
        return ts::cos::Bytes(input.begin() + from, input.begin() + from + length);
    }
    if (choice & 1) out.push_back('\n');
    Operation moved = new_operation(op.op, {});
    for (const ts::cos::Object& operand : op.operands) {
        moved.operands.push_back(ts::cos::Object::real(*operand.as_number() * 1.5 + choice));
    }
    if (!write_operation(moved, out)) return {};
    // As a move drops the line end; the writer writes nothing for some
    // operations (an R after numbers).
    if ((choice & 2) && !out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::span<const std::uint8_t> bytes(data + 2, size - 2);
    // The first byte cuts the rest into one to four streams, joined as a
    // page's are.
    std::vector<ts::cos::Bytes> streams;
    const std::size_t parts = data[0] % 4 + 1;
    for (std::size_t i = 0; i < parts; ++i) {
        streams.emplace_back(bytes.begin() + bytes.size() * i / parts,
                             bytes.begin() + bytes.size() * (i + 1) / parts);
    }
    const JoinedContent before = join_with_spaces(streams);
    const ParsedContent parsed = parse_content(before.bytes, before.stream_ends);

    std::vector<ContentEdit> edits;
    for (std::size_t i = 0; i < parsed.operations.size(); ++i) {
        const Operation& op = parsed.operations[i];
        const auto choice = static_cast<std::uint8_t>(data[1] + i * 13);
        if (choice % 3 != 0 || !numbers_only(op)) continue;
        edits.push_back({op.start, op.end, new_text(op, choice, before.bytes)});
    }
    ParsedContent derived = parsed;
    if (!reparse_number_edits(derived, before, edits)) return 0;
    const JoinedContent after = join_with_spaces(splice_content_streams(before, edits));
    const ParsedContent want = parse_content(after.bytes, after.stream_ends);
    check(derived.operations.size() == want.operations.size());
    for (std::size_t i = 0; i < want.operations.size(); ++i) {
        const Operation& a = derived.operations[i];
        const Operation& b = want.operations[i];
        check(a.op == b.op && a.start == b.start && a.end == b.end);
        check((a.inline_image != nullptr) == (b.inline_image != nullptr));
        check(a.operands.size() == b.operands.size());
        for (std::size_t j = 0; j < b.operands.size(); ++j) {
            check(a.operands[j].kind() == b.operands[j].kind());
            check(ts::cos::objects_equal(a.operands[j], b.operands[j]));
        }
    }
    check(derived.skipped == want.skipped && derived.stream_flags == want.stream_flags);
    check(derived.error.has_value() == want.error.has_value());
    return 0;
}
