// Content streams: parsing never fails or crashes, what it finds writes out
// and reads back the same, a scan hands over what the parse lists, and the
// operand reader and the plain operand reader agree with the object parser
// wherever they are asked.
#include "content/content_parser.hpp"

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "content/content_scan.hpp"
#include "content/content_writer.hpp"
#include "content/operand_reader.hpp"
#include "content/plain_operand.hpp"
#include "content/splice.hpp"
#include "cos/parser.hpp"

namespace {

using namespace ts::content;

void check(bool condition) {
    if (!condition) std::abort();
}

// The first byte cuts the rest into up to four streams.
std::vector<std::size_t> stream_ends_for(std::uint8_t selector, std::size_t size) {
    std::vector<std::size_t> ends;
    const std::size_t parts = selector % 5;
    for (std::size_t i = 1; i <= parts; ++i) ends.push_back(size * i / parts);
    return ends;
}

// Left out: inline images, as writing may turn a Real size into an Integer,
// which can switch how the end of the data is found; and an operator "R"
// after two integers, which reads back as a reference.
void check_writing_is_stable(const ParsedContent& parsed) {
    for (const Operation& op : parsed.operations) {
        if (op.inline_image || op.op == "R") return;
    }
    const auto written = write_content(parsed.operations);
    check(written.has_value());
    const ParsedContent again = parse_content(*written, {});
    check(again.skipped == 0);
    check(again.operations.size() == parsed.operations.size());
    for (std::size_t i = 0; i < parsed.operations.size(); ++i) {
        check(again.operations[i].op == parsed.operations[i].op);
        check(again.operations[i].operands.size() == parsed.operations[i].operands.size());
    }
    check(write_content(again.operations) == written);
}

void check_scan_agrees(std::span<const std::uint8_t> bytes, std::span<const std::size_t> ends,
                       const ParsedContent& parsed) {
    std::size_t index = 0;
    const ContentScan scan = scan_content(bytes, ends, [&](const OperationView& view) {
        if (parsed.error) return true;
        check(index < parsed.operations.size());
        const Operation& listed = parsed.operations[index++];
        check(view.op == listed.op && view.start == listed.start && view.end == listed.end);
        check((view.inline_image != nullptr) == (listed.inline_image != nullptr));
        check(view.operands.size() == listed.operands.size());
        for (std::size_t i = 0; i < view.operands.size(); ++i)
            check(ts::cos::objects_equal(view.operands[i], listed.operands[i]));
        return true;
    });
    check(parsed.error || index == parsed.operations.size());
    check(scan.error == parsed.error && scan.skipped == parsed.skipped);
    check(scan.stream_flags == parsed.stream_flags);
}

void check_reader_agrees(std::span<const std::uint8_t> bytes) {
    OperandReader reader(bytes);
    for (std::size_t pos = 0; pos < bytes.size(); ++pos) {
        ts::cos::Lexer lexer{bytes, pos};
        const auto expected = ts::cos::parse_object(lexer, 0);
        const OperandRead read = reader.read(pos);
        check(read.object.has_value() == expected.has_value());
        check(read.end == lexer.pos);
        if (expected) check(ts::cos::objects_equal(*read.object, *expected));
    }
}

// Where the plain reader takes an operand, the object parser reads the same
// object (reals to the bit) and stops at the same place.
void check_plain_reader_agrees(std::span<const std::uint8_t> bytes) {
    PlainOperandReader reader(bytes);
    for (std::size_t pos = 0; pos < bytes.size(); ++pos) {
        PlainOperand plain;
        const std::size_t end = reader.read(pos, plain);
        if (end == 0) continue;
        ts::cos::Lexer lexer{bytes, pos};
        const auto expected = ts::cos::parse_object(lexer, 0);
        check(expected.has_value() && lexer.pos == end);
        std::vector<ts::cos::Object> objects;
        append_plain_object(objects, plain, bytes);
        check(objects[0].kind() == expected->kind());
        if (const double* real = expected->as_real()) {
            check(std::bit_cast<std::uint64_t>(*objects[0].as_real()) ==
                  std::bit_cast<std::uint64_t>(*real));
        } else {
            check(ts::cos::objects_equal(objects[0], *expected));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    const std::vector<std::size_t> ends = stream_ends_for(data[0], bytes.size());
    const ParsedContent parsed = parse_content(bytes, ends);

    check(parsed.stream_flags.size() == ends.size());
    std::size_t previous_end = 0;
    for (const Operation& op : parsed.operations) {
        check(op.start <= op.end && op.end <= bytes.size() && previous_end <= op.end);
        previous_end = op.end;
    }
    check_writing_is_stable(parsed);
    check_scan_agrees(bytes, ends, parsed);

    // Replace every operation by its written form, spliced into the streams.
    JoinedContent joined{ts::cos::Bytes(bytes.begin(), bytes.end()), ends};
    std::vector<ContentEdit> edits;
    for (const Operation& op : parsed.operations) {
        ContentEdit edit{op.start, op.end, {}};
        check(write_operation(op, edit.replacement).has_value());
        edits.push_back(std::move(edit));
    }
    check(splice_content_streams(joined, std::move(edits)).size() == ends.size());

    if (bytes.size() <= 512) check_reader_agrees(bytes);
    if (bytes.size() <= 4096) check_plain_reader_agrees(bytes);
    return 0;
}
