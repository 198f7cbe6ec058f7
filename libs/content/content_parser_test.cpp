#include "content/content_parser.hpp"

#include <gtest/gtest.h>
#include <time.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/testing/heap_meter.hpp"
#include "content/content_scan.hpp"
#include "content/least_parsed_size.hpp"
#include "content/testing/content_bytes.hpp"
#include "cos/open.hpp"
#include "cos/stream.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "filters/flate.hpp"

namespace ts::content {
namespace {

using cos::Object;

using fixtures::bytes_of;

ParsedContent parse(std::string_view text, std::vector<std::size_t> ends = {}) {
    return parse_content(bytes_of(text), ends);
}

std::vector<std::string> operators_of(const ParsedContent& parsed) {
    std::vector<std::string> ops;
    for (const auto& op : parsed.operations) ops.push_back(op.op);
    return ops;
}

struct Case {
    std::string_view content;
    std::vector<std::string> operators;
    std::size_t skipped;
};

TEST(ContentParser, OperatorsAndSkippedCounts) {
    const Case cases[] = {
        {"", {}, 0},
        {"BT /F1 12 Tf (Hello) Tj ET", {"BT", "Tf", "Tj", "ET"}, 0},
        {"1 2", {}, 2},
        {"q ) Q", {"q", "Q"}, 1},
        {"1 0 0 1 ] 0 0 cm", {"cm"}, 1},
        {"q (abc", {"q"}, 4},
        {"true false null x", {"x"}, 0},
        {"(a) ' 1 2 (b) \" T* d0", {"'", "\"", "T*", "d0"}, 0},
        {"q } { > Q", {"q", "Q"}, 3},
        {"q [1 2 Q", {"q", "Q"}, 1},  // failed array: "[" skipped, 1 and 2 go to Q
        {"[1 2] 0 d", {"d"}, 0},
        {"<< /MCID 0 >> BDC EMC", {"BDC", "EMC"}, 0},
        {"<4G> Tj", {"G", "Tj"}, 3},  // "<" and the bad number 4G each skip a byte
        {"/F1 12 Tf % comment Tj\nET", {"Tf", "ET"}, 0},
        {"5 BI /W 1 /H 1 /BPC 8 /CS /G ID x EI Q", {"BI", "Q"}, 0},
        {"BI 5 ID x EI Q", {"Q"}, 12},
        {"q 1 2 3", {"q"}, 3},
        {"cm\x80\xff Q", {"cm\x80\xff", "Q"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.content));
        const ParsedContent parsed = parse(c.content);
        EXPECT_EQ(operators_of(parsed), c.operators);
        EXPECT_EQ(parsed.skipped, c.skipped);
    }
}

// The scan hands over exactly what the parse lists: operators, operands,
// ranges, inline images, the skipped count, stream flags and the refusal.
void expect_scan_as_parse(std::string_view text, std::vector<std::size_t> ends,
                          std::size_t budget) {
    SCOPED_TRACE(std::string(text));
    const ParsedContent parsed = parse_content(bytes_of(text), ends, budget);
    std::size_t index = 0;
    const ContentScan scan = scan_content(
        bytes_of(text), ends,
        [&](const OperationView& view) {
            if (parsed.error) return true;  // the refused parse lists nothing
            EXPECT_LT(index, parsed.operations.size());
            if (index >= parsed.operations.size()) return false;
            const Operation& listed = parsed.operations[index++];
            EXPECT_EQ(view.op, listed.op);
            EXPECT_EQ(view.start, listed.start);
            EXPECT_EQ(view.end, listed.end);
            EXPECT_EQ(view.inline_image != nullptr, listed.inline_image != nullptr);
            EXPECT_EQ(view.operands.size(), listed.operands.size());
            for (std::size_t i = 0; i < std::min(view.operands.size(), listed.operands.size()); ++i)
                EXPECT_TRUE(cos::objects_equal(view.operands[i], listed.operands[i])) << i;
            return true;
        },
        budget);
    if (!parsed.error) {
        EXPECT_EQ(index, parsed.operations.size());
    }
    EXPECT_EQ(scan.error, parsed.error);
    EXPECT_EQ(scan.skipped, parsed.skipped);
    EXPECT_EQ(scan.stream_flags, parsed.stream_flags);
}

TEST(ContentScan, HandsOverWhatTheParseLists) {
    const std::string_view shapes[] = {
        "BT /F1 12 Tf (Hello) Tj ET",
        "q ) Q } { > [1 2 Q <4G> Tj 1 2 3",
        "1 0 R 5 0 % comment\n R -1 0 R 2 +0 R true false null x",
        "<< /MCID 0 /A [1 (]) <</B 2>>] >> BDC EMC [(a) 1 (b)] TJ",
        "5 BI /W 1 /H 1 /BPC 8 /CS /G ID x EI Q BI 5 ID x EI Q",
        "[[[[ 1 2 m << /A << /B [ 3 4 l (never ends",
        "1.5 -.25 +7 1e3 00x - . 1.2.3 re\n% a comment\r0 0 m",
        "averyveryverylongoperatorname 1 2 averyveryverylongoperatorname",
    };
    for (const std::string_view shape : shapes) {
        for (const std::size_t budget : {kParsedContentBudget, std::size_t{600}}) {
            expect_scan_as_parse(shape, {}, budget);
            expect_scan_as_parse(shape, {shape.size() / 3, shape.size()}, budget);
        }
    }
    // Past a budget the same content is refused by both.
    std::string moves;
    for (int i = 0; i < 5000; ++i) moves += "0 0 m ";
    expect_scan_as_parse(moves, {}, 64 * 1024);
}

TEST(ContentScan, StopsWhenTheVisitorSaysSo) {
    std::vector<std::string> seen;
    const ContentScan scan =
        scan_content(bytes_of("q 1 0 0 1 5 5 cm Q q"), {}, [&](const OperationView& view) {
            seen.emplace_back(view.op);
            return seen.size() < 2;
        });
    EXPECT_FALSE(scan.error);
    EXPECT_EQ(seen, (std::vector<std::string>{"q", "cm"}));
}

TEST(ContentScan, ACheckedParseListsUntilTheCheckRefuses) {
    const std::string_view text = "q 1 0 0 1 5 5 cm Q q";
    const ParsedContent parsed = parse(text);
    const ParsedContent all =
        parse_content_checked(bytes_of(text), {}, [](const OperationView&) { return true; });
    ASSERT_EQ(operators_of(all), operators_of(parsed));
    for (std::size_t i = 0; i < all.operations.size(); ++i) {
        EXPECT_EQ(all.operations[i].operands.size(), parsed.operations[i].operands.size());
        EXPECT_EQ(all.operations[i].start, parsed.operations[i].start);
        EXPECT_EQ(all.operations[i].end, parsed.operations[i].end);
    }
    std::vector<std::string> seen;
    const ParsedContent some =
        parse_content_checked(bytes_of(text), {}, [&](const OperationView& view) {
            seen.emplace_back(view.op);
            return seen.size() < 3;
        });
    EXPECT_FALSE(some.error);
    EXPECT_EQ(seen, (std::vector<std::string>{"q", "cm", "Q"}));
    EXPECT_EQ(operators_of(some), (std::vector<std::string>{"q", "cm"}));
    // Past the budget it is refused as the parse is, with nothing listed.
    std::string moves;
    for (int i = 0; i < 5000; ++i) moves += "0 0 m ";
    const ParsedContent refused = parse_content_checked(
        bytes_of(moves), {}, [](const OperationView&) { return true; }, 64 * 1024);
    EXPECT_EQ(refused.error, parse_content(bytes_of(moves), {}, 64 * 1024).error);
    EXPECT_TRUE(refused.error);
    EXPECT_TRUE(refused.operations.empty());
}

TEST(ContentParser, OperandsAndRanges) {
    const std::string_view text = "BT /F1 12 Tf (Hello) Tj ET";
    const ParsedContent parsed = parse(text);
    ASSERT_EQ(parsed.operations.size(), 4u);
    const Operation& bt = parsed.operations[0];
    EXPECT_TRUE(bt.operands.empty());
    EXPECT_EQ(bt.start, 0u);
    EXPECT_EQ(bt.end, 2u);
    const Operation& tf = parsed.operations[1];
    ASSERT_EQ(tf.operands.size(), 2u);
    EXPECT_TRUE(tf.operands[0].is_name("F1"));
    EXPECT_EQ(*tf.operands[1].as_int(), 12);
    EXPECT_EQ(text.substr(tf.start, tf.end - tf.start), "/F1 12 Tf");
    const Operation& tj = parsed.operations[2];
    ASSERT_EQ(tj.operands.size(), 1u);
    EXPECT_EQ(tj.operands[0].as_string()->bytes, "Hello");
    EXPECT_EQ(text.substr(tj.start, tj.end - tj.start), "(Hello) Tj");
}

TEST(ContentParser, KeywordsAreOperands) {
    const ParsedContent parsed = parse("true false null x");
    ASSERT_EQ(parsed.operations.size(), 1u);
    const auto& operands = parsed.operations[0].operands;
    ASSERT_EQ(operands.size(), 3u);
    EXPECT_EQ(*operands[0].as_bool(), true);
    EXPECT_EQ(*operands[1].as_bool(), false);
    EXPECT_TRUE(operands[2].is_null());
    EXPECT_EQ(parsed.operations[0].start, 0u);
}

TEST(ContentParser, InlineImageRangeBeginsAtDroppedOperands) {
    const std::string_view text = "5 BI /W 1 /H 1 /BPC 8 /CS /G ID x EI Q";
    const ParsedContent parsed = parse(text);
    ASSERT_EQ(parsed.operations.size(), 2u);
    const Operation& bi = parsed.operations[0];
    EXPECT_TRUE(bi.operands.empty());
    ASSERT_TRUE(bi.inline_image);
    EXPECT_EQ(bi.inline_image->data, cos::Bytes{'x'});
    EXPECT_EQ(bi.start, 0u);
    EXPECT_EQ(bi.end, text.find("EI") + 2);
    EXPECT_EQ(parsed.skipped, 0u);
}

TEST(ContentParser, ArrayThatFailsIsReadAgainAsOperands) {
    const ParsedContent parsed = parse("1 0 0 1 ] 0 0 cm");
    ASSERT_EQ(parsed.operations.size(), 1u);
    EXPECT_EQ(parsed.operations[0].operands.size(), 6u);
}

struct FlagCase {
    std::string_view content;
    std::vector<std::size_t> ends;
    std::vector<std::string> operators;
    std::vector<StreamFlags> flags;
};

TEST(ContentParser, CommentsAcrossStreamBoundaries) {
    using F = StreamFlags;
    const FlagCase cases[] = {
        {"q % note Q ", {9, 11}, {"q"}, {F{false, true}, F{true, true}}},
        {"q % note\n Q ", {10, 12}, {"q", "Q"}, {F{}, F{}}},
        {"q %a\n Q % b q ", {6, 14}, {"q", "Q"}, {F{}, F{false, true}}},
        {"%x q Q ", {3, 5, 7}, {}, {F{false, true}, F{true, true}, F{true, true}}},
        {"q %x\n Q %y\n ", {6, 12}, {"q", "Q"}, {F{}, F{}}},
        {"", {}, {}, {}},
        {"q ", {0, 2}, {"q"}, {F{}, F{}}},
        {"%  ", {0, 3}, {}, {F{false, true}, F{true, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.content));
        const ParsedContent parsed = parse(c.content, c.ends);
        EXPECT_EQ(operators_of(parsed), c.operators);
        EXPECT_EQ(parsed.stream_flags, c.flags);
    }
}

TEST(ContentParser, StreamFlagsArePaddedToTheJoinedStreams) {
    JoinedContent joined;
    joined.stream_ends = {2, 4, 6};
    ParsedContent parsed;
    parsed.stream_flags = {StreamFlags{false, true}};
    const auto flags = content_stream_flags(joined, parsed);
    ASSERT_EQ(flags.size(), 3u);
    EXPECT_TRUE(flags[0].ends_in_comment);
    EXPECT_EQ(flags[2], StreamFlags{});
}

TEST(ContentParser, StreamAtOffset) {
    JoinedContent joined;
    joined.bytes.resize(11);
    joined.stream_ends = {9, 11};
    for (std::size_t offset = 0; offset < 15; ++offset) {
        EXPECT_EQ(content_stream_at(joined, offset), offset < 9 ? 0u : 1u) << offset;
    }
    joined.stream_ends.clear();
    EXPECT_EQ(content_stream_at(joined, 5), 0u);
}

TEST(ParseContent, ContentBeyondTheBudgetFailsWithinBoundedMemory) {
    // 64 MiB of "0 0 m": a few hundred bytes of doubly compressed file.
    constexpr std::string_view kMove = "0 0 m\n";
    cos::Bytes content(std::size_t{64} << 20);
    for (std::size_t p = 0; p + kMove.size() <= content.size(); p += kMove.size()) {
        std::memcpy(content.data() + p, kMove.data(), kMove.size());
    }
    const std::vector<std::size_t> ends = {content.size()};
    base::testing::HeapMeter meter;
    const ParsedContent parsed = parse_content(content, ends);
    ASSERT_TRUE(parsed.error);
    EXPECT_EQ(*parsed.error, ContentError::too_large(kParsedContentBudget));
    EXPECT_EQ(parsed.error->message(),
              "the page content is too large: reading it would take more than 512 MiB");
    EXPECT_TRUE(parsed.operations.empty());
    EXPECT_EQ(parsed.skipped, content.size());
    EXPECT_EQ(parsed.stream_flags.size(), 1u);
    // Growing the operation list may briefly hold its old and new buffers.
    EXPECT_LT(meter.peak(), 2 * kParsedContentBudget);
}

double thread_cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Page content inflating through two Flate layers from a few hundred bytes
// of file to 64 MiB of "0 0 m" is refused as soon as it is decoded: its
// operations alone would outgrow the budget many times over.
TEST(ParseContent, ADoublyCompressedContentBombIsRefusedQuickly) {
    constexpr std::string_view kMove = "0 0 m\n";
    cos::Bytes content(std::size_t{64} << 20);
    for (std::size_t p = 0; p + kMove.size() <= content.size(); p += kMove.size()) {
        std::memcpy(content.data() + p, kMove.data(), kMove.size());
    }
    const cos::Bytes twice = filters::flate_encode(filters::flate_encode(content));
    content = {};
    cos::testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>");
    pdf.stream(4, "/Filter [/FlateDecode /FlateDecode]",
               std::string_view(reinterpret_cast<const char*>(twice.data()), twice.size()));
    pdf.startxref(pdf.table(pdf.all_objects(), "/Size 5 /Root 1 0 R"));
    const cos::Bytes file = *pdf.bytes();
    ASSERT_LT(file.size(), 4096u);

    // Timed on this thread's CPU clock, which the load of a shared machine
    // does not stretch as it does the wall clock.
    const double start = thread_cpu_seconds();
    base::testing::HeapMeter meter;
    auto document = cos::load_document(cos::share_bytes(file), cos::OpenCredentials::password(),
                                       cos::kFullDecodeLimit);
    ASSERT_TRUE(document) << document.error().message();
    const cos::Stream* stream = cos::get_object(*document, 4)->as_stream();
    ASSERT_TRUE(stream);
    auto decoded = cos::decode_stream(*stream, cos::kFullDecodeLimit);
    ASSERT_TRUE(decoded) << decoded.error().message();
    ASSERT_EQ(decoded->size(), std::size_t{64} << 20);
    const std::vector<std::size_t> ends = {decoded->size()};
    const double decoded_at = thread_cpu_seconds();
    const ParsedContent parsed = parse_content(*decoded, ends);
    const double refused_at = thread_cpu_seconds();

    ASSERT_TRUE(parsed.error);
    EXPECT_EQ(*parsed.error, ContentError::too_large(kParsedContentBudget));
    EXPECT_TRUE(parsed.operations.empty());
    EXPECT_EQ(parsed.skipped, decoded->size());
    // The refusal itself is a quick count over part of the bytes; decoding
    // 64 MiB, which comes first whatever the parse does, is mostly the cost
    // of first touching that much memory: under a second on a quiet
    // machine, and up to twice that where other tests touch memory beside it
    // (the parse alone took seven seconds before it was refused early).
    EXPECT_LT(refused_at - decoded_at, 0.5);
    EXPECT_LT(refused_at - start, 3.0);
    EXPECT_LT(meter.peak(), std::size_t{256} << 20);
}

// The quick count never passes what a parse really holds, so no content
// that fits is refused by it: for each shape, the count stays below the heap
// the parse of that content took.
TEST(ParseContent, TheQuickCountStaysBelowWhatTheParseHolds) {
    const std::string_view shapes[] = {
        "0 0 m 10.5 -3 l .5 +7 l S\n",
        "/F1 12 Tf (a (nested\\) string\\) Tj) Tj /N#20ame /X Do\n",
        "1 0 R 5 0 % a comment inside\n R R 7 R -1 0 R 4294967296 0 R 2 +0 R\n",
        "[1 2 3 (x] y) /N] TJ <</A [1 2] /B <</C 3 /D (>>)>> >> BDC EMC\n",
        "1.2.3 -abc +.5 .5. 00x 5e3 - + . m true false null\n",
        "<48656c6c6f> Tj <<>> ] } { ) > >> [ 1 2 m\n",
        "q 1 0 0 1 0 0 cm BI /W 1 /H 1 /CS /G /BPC 8 ID 0 0 m\nEI 0 0 m Q\n",
        "0 0 m (never ends 0 0 m 0 0 m 0 0 m\n",
        "1 2 3 4 5 6 7 8 9 10",
        // Operands alone, where a count that took them for more would show.
        "12 0 R ",
        "/Name ",
        "(a b c d e f g h) ",
        "[a b c d e f g h] ",
        "<</A b /C d /E f>> ",
        // A stray "]" in key position, which the dictionary drops and reads on.
        "<< ] /A /B /C /D /E /F /G /H >> ",
    };
    for (std::string_view shape : shapes) {
        std::string content;
        for (int i = 0; i < 2000; ++i) content += shape;
        const std::size_t least = least_parsed_size(bytes_of(content), SIZE_MAX);
        base::testing::HeapMeter meter;
        const ParsedContent parsed = parse(content);
        EXPECT_FALSE(parsed.error) << shape;
        EXPECT_LE(least, meter.peak()) << shape;
    }
    // On plain content the count is most of what the parse holds.
    std::string moves;
    for (int i = 0; i < 20000; ++i) moves += "0 0 m\n";
    base::testing::HeapMeter meter;
    (void)parse(moves);
    EXPECT_GT(least_parsed_size(bytes_of(moves), SIZE_MAX), meter.peak() / 2);
}

// The parse leaves the quick count out for content too short to pass the
// budget by one operand and one operation slot per byte: the densest
// shapes stay within that.
TEST(ParseContent, TheQuickCountIsAtMostAnOperandAndASlotPerByte) {
    const std::string_view shapes[] = {
        "q Q ", "q\nQ\n", "//", "/a/b/c", "1 2 3 ", "q(x)Q", "()()", "a%\nb ", "[]", "q",
    };
    for (std::string_view shape : shapes) {
        for (const int times : {1, 2, 3, 1000, 4097}) {
            std::string content;
            for (int i = 0; i < times; ++i) content += shape;
            EXPECT_LE(least_parsed_size(bytes_of(content), SIZE_MAX),
                      content.size() * (sizeof(Object) + sizeof(Operation)))
                << shape << " x " << times;
        }
    }
}

// Marked spans of a name, a property name and a one-byte string: three small
// operations each, whose list and operands outgrow the budget. The quick
// count refuses them before the parse holds any of it.
TEST(ParseContent, ManySmallOperationsPastTheBudgetAreRefusedBeforeTheParse) {
    std::string spans;
    for (int i = 0; i < 30'000; ++i) spans += "/Span /P0 BDC (a) Tj EMC ";
    constexpr std::size_t kBudget = std::size_t{16} << 20;
    ASSERT_GT(least_parsed_size(bytes_of(spans), SIZE_MAX), kBudget);
    EXPECT_FALSE(parse(spans).error);
    base::testing::HeapMeter meter;
    const ParsedContent parsed = parse_content(bytes_of(spans), {}, kBudget);
    ASSERT_TRUE(parsed.error);
    EXPECT_EQ(*parsed.error, ContentError::too_large(kBudget));
    EXPECT_LT(meter.peak(), kBudget / 8);
}

TEST(ParseContent, ABudgetCountsOperandsLeftWithoutOperator) {
    std::string numbers;
    for (int i = 0; i < 10'000; ++i) numbers += "1 ";
    EXPECT_FALSE(parse(numbers).error);
    const ParsedContent parsed = parse_content(bytes_of(numbers), {}, 64 * 1024);
    ASSERT_TRUE(parsed.error);
    EXPECT_EQ(parsed.skipped, numbers.size());
    // Within the budget the result is the ordinary one.
    const ParsedContent small = parse_content(bytes_of("q 1 0 0 1 5 5 cm Q"), {}, 64 * 1024);
    EXPECT_FALSE(small.error);
    EXPECT_EQ(operators_of(small), (std::vector<std::string>{"q", "cm", "Q"}));
}

}  // namespace
}  // namespace ts::content
