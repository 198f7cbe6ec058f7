// What the content parser gives for tricky content, pinned operation by
// operation: operators, operand kinds and values (reals to the bit), ranges,
// inline images, skipped counts, stream flags and budget verdicts. Callers
// rely on these results being exactly what they are.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "content/content_parser.hpp"
#include "content/content_scan.hpp"
#include "content/testing/content_bytes.hpp"

namespace ts::content {
namespace {

using fixtures::bytes_of;

// Writes an object as text whose prefix tells its kind, calling itself for the items of
// containers. An integer 1 gives "i1" and a real 1.0 gives "r0x1p+0", so a value that changes kind
// fails a test even when the number is equal.
std::string describe_object(const cos::Object& o) {
    switch (o.kind()) {
        case cos::ObjectKind::Null:
            return "null";
        case cos::ObjectKind::Boolean:
            return *o.as_bool() ? "true" : "false";
        case cos::ObjectKind::Integer:
            return "i" + std::to_string(*o.as_int());
        case cos::ObjectKind::Real: {
            char text[40];
            // %a writes the double in hexadecimal without rounding: 0.1 gives 0x1.999999999999ap-4
            // and negative zero keeps its sign. The longest finite form has 24 characters, which
            // fits the buffer with the prefix and the terminator.
            std::snprintf(text, sizeof text, "r%a", *o.as_real());
            return text;
        }
        case cos::ObjectKind::String: {
            // The brackets come from the hex flag and not from the bytes: <41> and (A) hold the
            // same byte but print as <A> and (A).
            std::string out = o.as_string()->hex ? "<" : "(";
            // Unsigned, so that a byte such as 0x80 compares as 128 and prints as two hex digits;
            // a signed char would be negative here.
            for (unsigned char c : o.as_string()->bytes) {
                // The backslash is escaped too, as \x5c, so that a backslash in the text can only
                // come from an escape written below.
                if (c >= 0x20 && c < 0x7F && c != '\\') {
                    out += static_cast<char>(c);
                } else {
                    char text[8];
                    std::snprintf(text, sizeof text, "\\x%02x", c);
                    out += text;
                }
            }
            return out + (o.as_string()->hex ? ">" : ")");
        }
        case cos::ObjectKind::Name: {
            std::string out = "/";
            for (unsigned char c : o.as_name()->bytes) {
                // Unlike in strings, a space is escaped here, because a name has no closing mark:
                // /a#20b prints as /a\x20b and cannot be taken for two operands.
                if (c > 0x20 && c < 0x7F && c != '\\') {
                    out += static_cast<char>(c);
                } else {
                    char text[8];
                    std::snprintf(text, sizeof text, "\\x%02x", c);
                    out += text;
                }
            }
            return out;
        }
        case cos::ObjectKind::Array: {
            std::string out = "[";
            // At size 1 only the opening bracket is there, so the first item gets no space before
            // it.
            for (const cos::Object& e : *o.as_array())
                out += (out.size() > 1 ? " " : "") + describe_object(e);
            return out + "]";
        }
        case cos::ObjectKind::Dictionary: {
            std::string out = "<<";
            // Entries are written in the order they are stored, so the expected texts pin that
            // order as well.
            for (const cos::DictEntry& e : o.as_dict()->entries)
                out += " /" + e.key + " " + describe_object(e.value);
            return out + " >>";
        }
        case cos::ObjectKind::Stream:
            return "stream";
        case cos::ObjectKind::Reference:
            return "R" + std::to_string(o.as_ref()->number) + "," +
                   std::to_string(o.as_ref()->generation);
    }
    return "?";
}

// Takes the parts of an operation one by one, so that a stored Operation and a passing
// OperationView go through the same code and their texts can be compared directly.
std::string describe_operation(std::string_view op, std::span<const cos::Object> operands,
                               const InlineImage* image, std::size_t start, std::size_t end) {
    std::string out(op);
    out += "(";
    for (std::size_t i = 0; i < operands.size(); ++i)
        out += (i ? " " : "") + describe_object(operands[i]);
    out += ")";
    // Braces mark an operation that carries an image. Only the length of the image data is
    // written, so a test sees where the data was cut but not which bytes it holds.
    if (image) {
        out += "{";
        for (const cos::DictEntry& e : image->dictionary.entries)
            out += "/" + e.key + " " + describe_object(e.value) + " ";
        out += std::to_string(image->data.size()) + " bytes}";
    }
    // The range is half-open and starts at the first pending operand, or at the operator when
    // there is none: "q" alone gives @0-1, and "q 1 2 x" would give x the range @2-7.
    return out + "@" + std::to_string(start) + "-" + std::to_string(end);
}

// Writes what a parse reports besides its operations. Each stream gives two characters, "s" for
// starting and "e" for ending in a comment, with "-" for a flag not set: "-ese" is a first stream
// that ends in a comment and a second that starts and ends in one.
std::string describe_tail(const std::vector<StreamFlags>& flags, std::size_t skipped,
                          const std::optional<ContentError>& error) {
    std::string out = "skipped " + std::to_string(skipped);
    if (!flags.empty()) {
        out += " flags ";
        for (const StreamFlags& f : flags)
            out += std::string(f.starts_in_comment ? "s" : "-") + (f.ends_in_comment ? "e" : "-");
    }
    // Only the presence of an error is told, not its kind or its message.
    if (error) out += " refused";
    return out;
}

// Puts the whole result in one string, so that a single comparison covers the operations, the
// skipped count, the flags and the refusal.
std::string describe(const ParsedContent& parsed) {
    std::string out;
    for (const Operation& op : parsed.operations)
        out +=
            describe_operation(op.op, op.operands, op.inline_image.get(), op.start, op.end) + " ";
    return out + describe_tail(parsed.stream_flags, parsed.skipped, parsed.error);
}

// One content with the text describe() must give for it. The views point at string literals, so
// the cases own no text.
struct TrickyCase {
    std::string_view content;
    // For each joined stream, the offset just past its separator; empty for content that is not
    // joined, which then has no flags in its text.
    std::vector<std::size_t> ends;
    std::string_view expected;
};

TEST(ContentParserResults, TrickyContentGivesExactlyTheseOperations) {
    // The skipped count mixes units. An operand left without an operator counts 1, so "1 2 /A (b)"
    // gives 4, and so does a stray delimiter. A string that never closes counts each byte from its
    // parenthesis on, so "(abc" gives 4, and a failed inline image counts the bytes from BI to
    // where the parse resumes. Operands dropped before BI are not counted, though they still move
    // the start of the image's range.
    const TrickyCase cases[] = {
        {"0 -0 +0 -.5 +.5 .5 5. -5. 007 1.50 --5 -+5 +-5 ++5 5- 1.2.3 +. -. . .. x",
         {},
         "x(i0 i0 i0 r-0x1p-1 r0x1p-1 r0x1p-1 r0x1.4p+2 r-0x1.4p+2 i7 r0x1.8p+0 i-5 i5 i-5 i5 "
         "i0 r0x1.3333333333333p+0 r0x0p+0 r0x0p+0 r0x0p+0 r0x0p+0)@0-72 skipped 2"},
        {"123456789012345678 1234567890123456789 9223372036854775807 9223372036854775808 "
         "-9223372036854775808 -9223372036854775809 99999999999999999999999 x",
         {},
         "x(i123456789012345678 i1234567890123456789 i9223372036854775807 r0x1p+63 "
         "i-9223372036854775808 r-0x1p+63 r0x1.52d02c7e14af6p+76)@0-146 skipped 0"},
        {"0.1 0.2 0.3 3.14159265358979323846 0.000001 1.0000000000000002 9007199254740993 "
         "9007199254740993.0 0.12345678901234567890123 123456789012345.6 1234567890123456.7 "
         "-0.0 .000000000000001 100000000000000. x",
         {},
         "x(r0x1.999999999999ap-4 r0x1.999999999999ap-3 r0x1.3333333333333p-2 "
         "r0x1.921fb54442d18p+1 r0x1.0c6f7a0b5ed8dp-20 r0x1.0000000000001p+0 i9007199254740993 "
         "r0x1p+53 r0x1.f9add3746f65fp-4 r0x1.c12218377de66p+46 r0x1.18b54f22aeb03p+50 r-0x0p+0 "
         "r0x1.203af9ee75616p-50 r0x1.6bcc41e9p+46)@0-202 skipped 0"},
        {"1e3 1E3 1e -1.5e 5e+3 1e400 -1e400 1.2e400 1e-400 1.5e2 0x10 -1.-1 1..2 --1.5 -+5.5 x",
         {},
         "e(r0x1.f4p+9 r0x1.f4p+9)@0-10 x10(r-0x1.8p+0 r0x1.388p+12 rinf r-inf rinf r0x0p+0 "
         "r0x1.2cp+7)@11-60 x(r-0x1p+0 r0x1p+0 r-0x1.8p+0 r0x0p+0)@61-85 skipped 2"},
        {"1 0 R 5 0 %c\n R -1 0 R 1 -0 R 2 +0 R 4294967295 0 R 4294967296 0 R 1 99999 R "
         "1 4294967296 R 1 0R 1 0 Rx -0 0 R 00 000 R x",
         {},
         "R(R1,0 R5,0 i-1 i0)@0-22 R(i1 i0)@23-29 R(i2 i0)@30-36 R(R4294967295,0 i4294967296 "
         "i0)@37-66 R(R1,65535 R1,0 i1)@67-96 Rx(i1 i0)@97-103 x(R0,0 R0,0)@104-121 skipped 1"},
        {"1 0 R] 1 0 R/A 1 0 R(a) 1 2 3 R R 1 0.0 R 1.0 0 R 7 8 %\n R 7 % c\n 8 R 9\n\r\t\f\0"
         "10\nR 11 12 Do",
         {},
         "R(R1,0 R1,0 /A R1,0 (a) i1 R2,3)@0-33 R(i1 r0x0p+0)@34-41 R(r0x1p+0 i0)@42-49 skipped 4"},
        {"/ /A /Im1 /a#20b /#41 /#4 /# /a# /#zz /#4G /a/b // /\x80\xff /N#20ame /#00 "
         "/sixteencharsname1 /A(b) /A[1] x",
         {},
         "x(/ /A /Im1 /a\\x20b /A /#4 /# /a# /#zz /#4G /a /b / / /\\x80\\xff /N\\x20ame /\\x00 "
         "/sixteencharsname1 /A (b) /A [i1])@0-101 skipped 0"},
        {"(a) (a\\)b) (a(b)c) (\\101\\1\\12x) (\\\r\nx) (a\rb) (a\r\nb) (\\n\\r\\t\\b\\f\\\\\\q) "
         "Tj",
         {},
         "Tj((a) (a)b) (a(b)c) (A\\x01\\x0ax) (x) (a\\x0ab) (a\\x0ab) "
         "(\\x0a\\x0d\\x09\\x08\\x0c\\x5cq))@0-71 skipped 0"},
        {"<41> <4> <4 1> <> <</A 1>> <</A>> << /A /B >> <</A [1 2] /B <</C 3>>>> << 1 /A 2 >> "
         "<< ] /A 1 >> <</A 1 0 R>> [1 0 R] [1 [2 [3]]] [(a) /b 1.5 -0 .5] x",
         {},
         "x(<A> <@> <A> <> << /A i1 >> << /A null >> << /A /B >> << /A [i1 i2] /B << /C i3 >> >> "
         "<< /A i2 >> << /A i1 >> << /A R1,0 >> [R1,0] [i1 [i2 [i3]]] [(a) /b r0x1.8p+0 i0 "
         "r0x1p-1])@0-150 skipped 0"},
        {"true false null truex nul EI ID x 1 true 2 null Q",
         {},
         "truex(true false null)@0-21 nul()@22-25 EI()@26-28 ID()@29-31 x()@32-33 Q(i1 true i2 "
         "null)@34-49 skipped 0"},
        {"q BI /W 1 /H 1 /BPC 8 /CS /G ID x EI Q 5 BI /W 2 /H 1 /BPC 8 /CS /G ID xy EI Q",
         {},
         "q()@0-1 BI(){/W i1 /H i1 /BPC i8 /CS /G 1 bytes}@2-36 Q()@37-38 BI(){/W i2 /H i1 /BPC i8 "
         "/CS /G 2 bytes}@39-76 Q()@77-78 skipped 0"},
        {"q BI /W 1 /H 1 ID", {}, "q()@0-1 BI(){/W i1 /H i1 0 bytes}@2-17 skipped 0"},
        {"1 2 BI /W 1.0 /H 1 /BPC 8 /CS /G ID x EI 3 Q BI x",
         {},
         "BI(){/W r0x1p+0 /H i1 /BPC i8 /CS /G 1 bytes}@0-40 Q(i3)@41-44 skipped 4"},
        {"q ) Q } { > ] 1 2 >> x", {}, "q()@0-1 Q()@4-5 x(i1 i2)@14-22 skipped 7"},
        {"q (abc", {}, "q()@0-1 skipped 4"},
        {"q [1 2 Q", {}, "q()@0-1 Q(i1 i2)@3-8 skipped 1"},
        {"q <</A 1 Q", {}, "q()@0-1 Q(/A i1)@4-10 skipped 2"},
        {"q <41 Q", {}, "q()@0-1 Q(i41)@3-7 skipped 1"},
        {"[[[[ 1 2 m << /A << /B [ 3 4 l (never ends",
         {},
         "m(i1 i2)@5-10 l(/A /B i3 i4)@14-30 skipped 20"},
        {"q % note Q ", {9, 11}, "q()@0-1 skipped 0 flags -ese"},
        {"q %a\n Q % b q ", {6, 14}, "q()@0-1 Q()@6-7 skipped 0 flags ---e"},
        {"1 0 %x\n R Do 2 % y", {7, 18}, "Do(R1,0)@0-12 skipped 1 flags ---e"},
        {"averyveryverylongoperatorname 1 2 sixteenchars1234 fifteenchars123",
         {},
         "averyveryverylongoperatorname()@0-29 sixteenchars1234(i1 i2)@30-50 "
         "fifteenchars123()@51-66 skipped 0"},
        {"cm\x80\xff Q 1\x80 5\xc3\xa9 -\x80 .\x80 x",
         {},
         "cm\x80"
         "\xff"
         "()@0-4 Q()@5-6 \x80"
         "()@8-9 \xc3"
         "\xa9"
         "()@11-13 \x80"
         "()@15-16 \x80"
         "()@18-19 x()@20-21 skipped 4"},
        {"1 2 /A (b)", {}, "skipped 4"},
        {"1 2 (s) 3 /N 4.5 [6] x 7 <</K 8>> 9 y",
         {},
         "x(i1 i2 (s) i3 /N r0x1.2p+2 [i6])@0-22 y(i7 << /K i8 >> i9)@23-37 skipped 0"},
        // A lone sign reads as 0, as viewers draw it.
        {"[(A) - (B) +] TJ - 0 Td", {}, "TJ([(A) i0 (B) i0])@0-16 Td(i0 i0)@17-23 skipped 0"},
        {"BT /F1 12 Tf (Hello) Tj ET",
         {},
         "BT()@0-2 Tf(/F1 i12)@3-12 Tj((Hello))@13-23 ET()@24-26 skipped 0"},
        {"q 8 0 0 8 10 20 cm /Im1 Do Q\nq 8 0 0 8 20 20 cm /Im1 Do Q\n",
         {},
         "q()@0-1 cm(i8 i0 i0 i8 i10 i20)@2-18 Do(/Im1)@19-26 Q()@27-28 q()@29-30 cm(i8 i0 i0 i8 "
         "i20 i20)@31-47 Do(/Im1)@48-55 Q()@56-57 skipped 0"},
    };
    for (const TrickyCase& c : cases) {
        // All cases share one comparison, so the trace is what names the content that failed.
        SCOPED_TRACE(std::string(c.content));
        EXPECT_EQ(describe(parse_content(bytes_of(c.content), c.ends)), c.expected);
    }
}

// Runs of more operands than are held as read, with an object among them.
TEST(ContentParserResults, LongOperandRunsKeepTheirOrder) {
    // Writes the numbers 0 to 69 with the item at index 35 replaced, then the operator x. Seventy
    // is more than the 64 operands the parser holds as read, so the run has to change over to
    // objects on the way.
    const auto seventy_operands = [](std::string_view middle) {
        std::string out;
        for (int i = 0; i < 70; ++i)
            out += (i == 35 ? std::string(middle) : std::to_string(i)) + " ";
        return out + "x";
    };
    // The place of the changeover differs. With plain numbers it comes at the 65th operand; the
    // string and the array force it at index 35, with 35 plain operands already waiting. The image
    // instead splits the run, and the 34 numbers after it never fill the plain slots.
    const std::string contents[] = {
        seventy_operands("35"),
        seventy_operands("(middle)"),
        seventy_operands("[1 2]"),
        seventy_operands("BI /W 1 /H 1 /BPC 8 /CS /G ID x EI"),
    };
    // The ranges follow from the lengths: ten one-digit and sixty two-digit numbers, each with a
    // space, take 20 + 180 bytes, and x ends at 201. "(middle)" is 6 bytes longer than "35" and
    // ends at 207.
    const std::string_view expected[] = {
        "x(i0 i1 i2 i3 i4 i5 i6 i7 i8 i9 i10 i11 i12 i13 i14 i15 i16 i17 i18 i19 i20 i21 i22 i23 "
        "i24 i25 i26 i27 i28 i29 i30 i31 i32 i33 i34 i35 i36 i37 i38 i39 i40 i41 i42 i43 i44 i45 "
        "i46 i47 i48 i49 i50 i51 i52 i53 i54 i55 i56 i57 i58 i59 i60 i61 i62 i63 i64 i65 i66 i67 "
        "i68 i69)@0-201 skipped 0",
        "x(i0 i1 i2 i3 i4 i5 i6 i7 i8 i9 i10 i11 i12 i13 i14 i15 i16 i17 i18 i19 i20 i21 i22 i23 "
        "i24 i25 i26 i27 i28 i29 i30 i31 i32 i33 i34 (middle) i36 i37 i38 i39 i40 i41 i42 i43 i44 "
        "i45 i46 i47 i48 i49 i50 i51 i52 i53 i54 i55 i56 i57 i58 i59 i60 i61 i62 i63 i64 i65 i66 "
        "i67 i68 i69)@0-207 skipped 0",
        "x(i0 i1 i2 i3 i4 i5 i6 i7 i8 i9 i10 i11 i12 i13 i14 i15 i16 i17 i18 i19 i20 i21 i22 i23 "
        "i24 i25 i26 i27 i28 i29 i30 i31 i32 i33 i34 [i1 i2] i36 i37 i38 i39 i40 i41 i42 i43 i44 "
        "i45 i46 i47 i48 i49 i50 i51 i52 i53 i54 i55 i56 i57 i58 i59 i60 i61 i62 i63 i64 i65 i66 "
        "i67 i68 i69)@0-204 skipped 0",
        "BI(){/W i1 /H i1 /BPC i8 /CS /G 1 bytes}@0-129 x(i36 i37 i38 i39 i40 i41 i42 i43 i44 i45 "
        "i46 i47 i48 i49 i50 i51 i52 i53 i54 i55 i56 i57 i58 i59 i60 i61 i62 i63 i64 i65 i66 i67 "
        "i68 i69)@130-233 skipped 0",
    };
    // Contents and expected texts are paired by index, so both arrays must keep the same order and
    // length.
    for (std::size_t i = 0; i < std::size(contents); ++i) {
        SCOPED_TRACE(contents[i]);
        EXPECT_EQ(describe(parse_content(bytes_of(contents[i]), {})), expected[i]);
    }
}

// The scan and the checked parse hand over the operations the parse lists,
// in the same form, and stop where they are told to.
TEST(ContentParserResults, ScanAndCheckSeeWhatTheParseLists) {
    // Views of string literals, which outlive the loop that collects them.
    std::vector<std::string_view> contents;
    for (const std::string_view text :
         {"1 2 (s) 3 /N 4.5 [6] x 7 <</K 8>> 9 y", "q BI /W 1 /H 1 /BPC 8 /CS /G ID x EI Q",
          "1 0 R 5 0 %c\n R -0 0 R x", "true false null x (a) y"})
        contents.push_back(text);
    for (const std::string_view content : contents) {
        SCOPED_TRACE(std::string(content));
        const ParsedContent parsed = parse_content(bytes_of(content), {});
        // The plain parse's operations as text, the yardstick for the scan and for the checked
        // parse below.
        std::vector<std::string> listed;
        for (const Operation& op : parsed.operations)
            listed.push_back(
                describe_operation(op.op, op.operands, op.inline_image.get(), op.start, op.end));
        std::vector<std::string> scanned;
        const ContentScan scan = scan_content(bytes_of(content), {}, [&](const OperationView& v) {
            // Described inside the callback because the view borrows the parser's operand list,
            // which is cleared for the next operation once the callback returns.
            scanned.push_back(describe_operation(v.op, v.operands, v.inline_image, v.start, v.end));
            return true;
        });
        EXPECT_EQ(scanned, listed);
        EXPECT_EQ(scan.skipped, parsed.skipped);
        // Stops at each operation in turn. Counting starts at 1 because the check has to be called
        // once before it can answer false.
        for (std::size_t stop = 1; stop <= listed.size(); ++stop) {
            std::vector<std::string> checked;
            const ParsedContent some =
                parse_content_checked(bytes_of(content), {}, [&](const OperationView& v) {
                    checked.push_back(
                        describe_operation(v.op, v.operands, v.inline_image, v.start, v.end));
                    // The text is added before the answer, so the call numbered `stop` is the
                    // first to get false: with stop 2 the sizes are 1 and 2, and the answers true
                    // and false.
                    return checked.size() < stop;
                });
            // The operation that was turned down has been seen too, hence `stop` texts here but
            // one operation fewer in the result.
            EXPECT_EQ(checked, std::vector<std::string>(listed.begin(), listed.begin() + stop));
            // An assertion that ends the test, since the loop below indexes this list up to stop -
            // 2.
            ASSERT_EQ(some.operations.size(), stop - 1);
            for (std::size_t i = 0; i + 1 < stop; ++i) {
                const Operation& op = some.operations[i];
                EXPECT_EQ(
                    describe_operation(op.op, op.operands, op.inline_image.get(), op.start, op.end),
                    listed[i]);
            }
        }
    }
}

// A content with the budgets that refuse it. The run lengths in `refusals` add up to
// `least_budget`, as in "0*128 1*587" for 715, because the budgets tried are 0 up to one below it.
struct BudgetCase {
    std::string_view content;
    std::size_t least_budget;  // the smallest budget the content fits
    // For each budget below it, in order: how many operations the scan
    // hands over before refusing, as "count*budgets" runs.
    std::string_view refusals;
};

// Scans the content once for each budget that must refuse it and packs the visit counts into runs.
// It uses the scan because that has no early count: it goes on until the charge itself passes the
// budget, so the visits show at which step that happened.
std::string scan_refusals(std::string_view content, std::size_t least_budget) {
    std::vector<std::size_t> visits_at;
    // Budgets rise from 0 without gaps, so the index in `visits_at` is the budget.
    for (std::size_t budget = 0; budget < least_budget; ++budget) {
        std::size_t visits = 0;
        const ContentScan scan = scan_content(
            bytes_of(content), {},
            [&](const OperationView&) {
                // The parser compares the charge with the budget after a step, so the operation
                // that passes it is still handed over: "q" is visited once even at budget 0.
                ++visits;
                return true;
            },
            budget);
        // Fails if a smaller budget would do, which shows that `least_budget` is not set too high.
        EXPECT_TRUE(scan.error) << budget;
        visits_at.push_back(visits);
    }
    std::string out;
    // Run-length encoding: 360 zeros followed by 89 ones become "0*360 1*89". The inner loop
    // passes at least the item at i, so every round moves forward.
    for (std::size_t i = 0; i < visits_at.size();) {
        std::size_t j = i;
        while (j < visits_at.size() && visits_at[j] == visits_at[i]) ++j;
        out +=
            (out.empty() ? "" : " ") + std::to_string(visits_at[i]) + "*" + std::to_string(j - i);
        i = j;
    }
    return out;
}

// The budget is charged step by step as it always was: the same content
// fits from the same budget on, and below it is refused at the same point.
TEST(ContentParserResults, BudgetVerdictsAtEveryBudget) {
    // The numbers are built from the sizes of the parsed types and change with them. "1 2 3 4 5"
    // needs 13 objects of 64 bytes, 5 operands and 8 slots after doubling 1, 2, 4, 8, which makes
    // 832. The least budget is the peak and not the final charge: the first case peaks before cm,
    // with one operation slot of 88 bytes and 14 objects, 984 in all, and ends lower because cm
    // gives back the slots its operands filled.
    const BudgetCase cases[] = {
        {"q 1 0 0 1 5 5 cm /Im1 Do Q", 984, "1*984"},
        {"1 2 3 4 5", 832, "0*832"},
        {"/Span <</MCID 0>> BDC (a) Tj EMC [(x) 1 (y)] TJ", 971, "0*360 1*89 2*24 3*498"},
        {"averyveryverylongoperatorname 1 0 R 2 0 R x true null", 589, "1*373 2*216"},
        {"5 BI /W 1 /H 1 /BPC 8 /CS /G ID x EI /N#20 (open", 715, "0*128 1*587"},
        {"q [1 ] 2 ) 3 <4G> Q", 672, "1*600 3*72"},
    };
    for (const BudgetCase& c : cases) {
        SCOPED_TRACE(std::string(c.content));
        EXPECT_EQ(scan_refusals(c.content, c.least_budget), c.refusals);
        // Never stops the parse, so only the budget can end it early.
        const auto always = [](const OperationView&) { return true; };
        // A charge equal to the budget is accepted. All three entry points must agree on it, since
        // the charge does not depend on whether operations are kept, checked or only visited.
        EXPECT_FALSE(scan_content(bytes_of(c.content), {}, always, c.least_budget).error);
        EXPECT_FALSE(parse_content(bytes_of(c.content), {}, c.least_budget).error);
        EXPECT_FALSE(parse_content_checked(bytes_of(c.content), {}, always, c.least_budget).error);
        // One byte less turns the verdict around. The parse may refuse by its early count or
        // during the reading, and the result has to look the same.
        const ParsedContent refused = parse_content(bytes_of(c.content), {}, c.least_budget - 1);
        // A refused content lists no operations, not even those read before the refusal, and
        // counts all its bytes as skipped.
        EXPECT_EQ(describe(refused), "skipped " + std::to_string(c.content.size()) + " refused");
        EXPECT_TRUE(
            parse_content_checked(bytes_of(c.content), {}, always, c.least_budget - 1).error);
    }
}

}  // namespace
}  // namespace ts::content
