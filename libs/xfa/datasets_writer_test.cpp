/*
 * Runs apply_datasets_op on small hand-written packets and compares the whole returned text and
 * the whole warning list, so a stray byte anywhere fails a test. A table covers the kinds of edit
 * one by one. Further tests check the nesting bound, the time for a large batch, repeated storing
 * under an accented name, and randomly damaged input. Where a new text comes back, the table and
 * the damage test also parse it again. The tests share the helpers that build packets and batches,
 * but no state.
 */
#include "xfa/datasets_writer.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <pugixml.hpp>
#include <random>

#include "xfa/xml_edit.hpp"

namespace ts::xfa {
namespace {

// Inputs and expected results are mostly built here, with the same line breaks and indentation.
// Comparing the two therefore also proves that the text around the data content was left alone.
std::string packet(std::string_view data_content) {
    return fmt::format(
        "<xfa:datasets xmlns:xfa=\"{}\">\n  <xfa:data>{}</xfa:data>\n</xfa:datasets>",
        kXfaDataNamespace, data_content);
}

// `label` is what a warning calls the field, while `path` is what finds the node. `create_only`
// matters for empty text: with false, an empty value for a missing node makes nothing, with true
// it makes an empty element.
PendingValue value(std::string label, std::vector<SomSegment> path, std::string text,
                   bool create_only = false) {
    return {std::move(label), std::move(path), std::move(text), create_only};
}

// Returns the variant rather than the struct, so that a call can stand directly where a DatasetsOp
// is wanted.
DatasetsOp batch(std::vector<PendingValue> values) { return DatasetsBatch{std::move(values)}; }

// Written packets must stay readable by an independent parser.
void expect_well_formed(std::string_view text) {
    // pugixml does not resolve namespaces, so a pass here shows balanced tags and readable markup,
    // not that a prefix is declared.
    pugi::xml_document parsed;
    EXPECT_TRUE(parsed.load_buffer(text.data(), text.size())) << text;
}

// One table row. The defaults on the last two members let a row end after `result`, which then
// also asserts that no warning was given. The strings are owned because packet() returns
// temporaries.
struct Case {
    const char* name;
    std::string text;
    DatasetsOp op;
    std::optional<std::string> result;  // nothing: the text stays as it was
    std::vector<std::string> warnings = {};
    bool whole_xdp = false;
};

TEST(ApplyDatasetsOp, SplicesEditsAndKeepsTheRestByteForByte) {
    // A batch warning ends in the label of the value, here "g". A picture has no label, so its row
    // further down expects the path form "g[0]" instead.
    const std::string structured = std::string(kStructuredContentWarning) + ": g";
    // Rows worth knowing before a change: a[3] beside two a elements needs indexes 2 and 3 made,
    // so an empty one is added before the one holding "v". Two values for one existing node keep
    // the first and warn, even if that node was empty, but for a node the batch itself creates the
    // later value wins silently. Removing b also takes the line break and indentation before it,
    // while the line break after it stays. An empty batch still adds a missing data element.
    const Case cases[] = {
        {"self-closing target keeps its attributes", packet("<f><a x=\"1\"/></f>"),
         batch({value("a", {{"f", 0}, {"a", 0}}, "x & y")}),
         packet("<f><a x=\"1\">x &amp; y</a></f>")},
        {"old text replaced", packet("<f>\n <b>old</b>\n</f>"),
         batch({value("b", {{"f", 0}, {"b", 0}}, "new")}), packet("<f>\n <b>new</b>\n</f>")},
        {"a comment in the content goes with the old text", packet("<c>1<!--USD--></c>"),
         batch({value("c", {{"c", 0}}, "2")}), packet("<c>2</c>")},
        {"equal text, comment ignored: nothing to write", packet("<c>1<!--USD--></c>"),
         batch({value("c", {{"c", 0}}, "1")}), std::nullopt},
        {"structured content differing: warned, not written",
         packet("<g><h>1</h></g>"),
         batch({value("g", {{"g", 0}}, "2")}),
         std::nullopt,
         {structured}},
        {"structured content with the same text: silent", packet("<g> <h>1</h> </g>"),
         batch({value("g", {{"g", 0}}, " 1")}), std::nullopt},
        {"a[3] beside two a: two new a after the content", packet("<a>1</a><a>2</a>"),
         batch({value("a", {{"a", 3}}, "v")}), packet("<a>1</a><a>2</a><a></a><a>v</a>")},
        {"a missing child added at the end of its parent", packet("<a><x/></a>"),
         batch({value("b", {{"a", 0}, {"b", 0}}, "1")}), packet("<a><x/><b>1</b></a>")},
        {"two values on one node: the first kept",
         packet("<b>old</b>"),
         batch({value("one", {{"b", 0}}, "1"), value("two", {{"b", 0}}, "2")}),
         packet("<b>1</b>"),
         {std::string(kSameDataNodeWarning)}},
        {"two values on one empty node: the first kept",
         packet("<a></a>"),
         batch({value("one", {{"a", 0}}, "v1"), value("two", {{"a", 0}}, "v2")}),
         packet("<a>v1</a>"),
         {std::string(kSameDataNodeWarning)}},
        {"two values on one new node: the later one", packet(""),
         batch({value("one", {{"n", 0}}, "1"), value("two", {{"n", 0}}, "2")}), packet("<n>2</n>")},
        {"empty values: only create_only makes a node", packet("<a>1</a>"),
         batch({value("m", {{"m", 0}}, ""), value("n", {{"n", 0}}, "", true),
                value("a", {{"a", 0}}, "", true)}),
         packet("<a>1</a><n></n>")},
        {"a name that is no XML name finds the node made for it",
         packet("<first_name>Ada</first_name>"), batch({value("f", {{"first name", 0}}, "Bo")}),
         packet("<first_name>Bo</first_name>")},
        {"characters XML cannot hold are left out",
         packet("<a/>"),
         batch({value("a", {{"a", 0}}, "x\x01y")}),
         packet("<a>xy</a>"),
         {std::string(kDroppedCharactersWarning) + ": a"}},
        {"a path too deep",
         packet(""),
         batch({value("deep", std::vector<SomSegment>(65, {"s", 0}), "x")}),
         std::nullopt,
         {std::string(kPathTooDeepWarning) + ": deep"}},
        {"remove takes the white space before the element",
         packet("<f>\n  <a>1</a>\n  <b>2</b>\n</f>"), DatasetsRemove{{{"f", 0}, {"b", 0}}},
         packet("<f>\n  <a>1</a>\n</f>")},
        {"remove of a missing occurrence", packet("<a>1</a>"), DatasetsRemove{{{"a", 1}}},
         std::nullopt},
        {"an undeclared xfa prefix is read through the wrapper",
         "<xfa:datasets><xfa:data><a>1</a></xfa:data></xfa:datasets>",
         batch({value("a", {{"a", 0}}, "2")}),
         "<xfa:datasets><xfa:data><a>2</a></xfa:data></xfa:datasets>"},
        {"an XDP without datasets gets a packet as its last content",
         "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template/></xdp:xdp>",
         batch({value("a", {{"a", 0}}, "1")}),
         fmt::format("<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template/>"
                     "<xfa:datasets xmlns:xfa=\"{}\"><xfa:data><a>1</a></xfa:data>"
                     "</xfa:datasets></xdp:xdp>",
                     kXfaDataNamespace),
         {},
         true},
        {"a datasets packet without a datasets element",
         "<other/>",
         batch({value("a", {{"a", 0}}, "1")}),
         std::nullopt,
         {"The XFA datasets packet holds no datasets element; the field values were not "
          "written to it"}},
        {"a datasets element without data gets one with its prefix",
         fmt::format("<xfa:datasets xmlns:xfa=\"{}\"/>", kXfaDataNamespace), batch({}),
         fmt::format("<xfa:datasets xmlns:xfa=\"{}\"><xfa:data></xfa:data></xfa:datasets>",
                     kXfaDataNamespace)},
        {"import into a self-closing data element",
         fmt::format("<xfa:datasets xmlns:xfa=\"{}\"><xfa:data a=\"1\"/></xfa:datasets>",
                     kXfaDataNamespace),
         DatasetsImport{{{"form1", std::nullopt, {}, "", {{"v", std::nullopt, {}, "1", {}}}}}},
         fmt::format("<xfa:datasets xmlns:xfa=\"{}\"><xfa:data><form1><v>1</v></form1></xfa:data>"
                     "</xfa:datasets>",
                     kXfaDataNamespace)},
        {"import replaces only the content", packet("<old/>"),
         DatasetsImport{{{"n", std::string(kXfaDataNamespace), {}, "", {}}}}, packet("<xfa:n/>")},
        {"picture replaces the node", packet("<img a=\"b\">old</img>"),
         DatasetsPicture{{{"img", 0}}, "image/png", "iVBO"},
         packet("<img xfa:contentType=\"image/png\">iVBO</img>")},
        {"picture into a node with children",
         packet("<g><h/></g>"),
         DatasetsPicture{{{"g", 0}}, "image/png", "iVBO"},
         std::nullopt,
         {std::string(kStructuredContentWarning) + ": g[0]"}},
        {"not XML",
         "<a><b></a>",
         batch({value("a", {{"a", 0}}, "1")}),
         std::nullopt,
         {"The XFA data could not be read (mismatched tag at line 1); the field values were not "
          "written to it"}},
    };
    // The checks in the loop are EXPECT, not ASSERT, so one failing row does not hide the rows
    // after it, and the trace puts the row's name into the failure message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new list for each row, because apply_datasets_op appends to the list it is given and
        // never has to clear it.
        std::vector<std::string> warnings;
        const std::optional<std::string> result =
            apply_datasets_op(c.text, c.whole_xdp, c.op, warnings);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(warnings, c.warnings);
        // A result that begins with this exact text has a datasets start tag without attributes,
        // so nothing declares the xfa prefix. It is parsed inside the wrapper element, whose end
        // tag must match the name that wrapper_start_tag opens.
        if (result)
            expect_well_formed(result->starts_with("<xfa:datasets><")
                                   ? wrapper_start_tag() + *result + "</tessolan-wrap>"
                                   : *result);
    }
}

TEST(ApplyDatasetsOp, BoundsTheNesting) {
    // Puts `levels` elements inside one another within the data element, with no text in them.
    const auto nested = [](std::size_t levels) {
        std::string inner;
        for (std::size_t i = 0; i < levels; ++i) inner += "<n>";
        for (std::size_t i = 0; i < levels; ++i) inner += "</n>";
        return packet(inner);
    };
    // Both calls share this list. It must still be empty after the first, so the final comparison
    // shows exactly what the second call added. With the two outer elements, 1022 levels make
    // 1024, which is accepted, and 1023 make 1025, which is refused.
    std::vector<std::string> warnings;
    // The datasets and data elements are two of the levels.
    EXPECT_TRUE(
        apply_datasets_op(nested(1022), false, batch({value("a", {{"a", 0}}, "1")}), warnings));
    EXPECT_TRUE(warnings.empty());
    EXPECT_FALSE(
        apply_datasets_op(nested(1023), false, batch({value("a", {{"a", 0}}, "1")}), warnings));
    EXPECT_EQ(warnings, std::vector<std::string>{
                            "The XFA data nests XML elements deeper than the reader accepts; the "
                            "field values were not written to it"});
}

// Edits are spliced in one pass and each group's children indexed once: a
// large batch into a large packet takes about as long as reading it.
TEST(ApplyDatasetsOp, WritesALargeBatchInLinearTime) {
    // Value i goes to row[i], so each value has its own occurrence index. Counting rows from the
    // first one for each value would cost about 20,000 * 20,000 / 2, or 200 million steps.
    constexpr int kValues = 20'000;
    std::string rows;
    std::vector<PendingValue> values;
    for (int i = 0; i < kValues; ++i) {
        rows += fmt::format("<row><v>old value number {0} of the list</v></row>\n", i);
        values.push_back(value(fmt::format("r{}", i),
                               {{"f", 0}, {"row", std::uint64_t(i)}, {"v", 0}},
                               fmt::format("new {}", i)));
    }
    const std::string text = packet("<f>" + rows + "</f>");
    std::vector<std::string> warnings;
    // The clock starts after the packet and the values are built, so only the call is measured.
    const auto started = std::chrono::steady_clock::now();
    const std::optional<std::string> result =
        apply_datasets_op(text, false, batch(std::move(values)), warnings);
    const auto took = std::chrono::steady_clock::now() - started;
    // ASSERT stops the test here, since the lines below dereference the result.
    ASSERT_TRUE(result);
    EXPECT_TRUE(warnings.empty());
    // The last row is the one that a search from the front reaches last; finding its new text
    // shows that the batch was carried through to the end.
    EXPECT_NE(result->find("<row><v>new 19999</v></row>"), std::string::npos);
    // One second for 20,000 values leaves 50 microseconds for each, reading the packet included.
    EXPECT_LT(took, std::chrono::seconds(1));
}

// A field whose name is no plain ASCII name, stored again and again, keeps
// one data node.
TEST(ApplyDatasetsOp, ANameWithAccentsIsFoundAgain) {
    // The data element starts empty, so the first pass has to create the element and the next two
    // have to find it.
    std::string text = packet("");
    for (const char* v : {"Ana", "Bea", "Cy"}) {
        std::vector<std::string> warnings;
        const std::optional<std::string> next =
            apply_datasets_op(text, false, batch({value("p", {{"Prénom", 0}}, v)}), warnings);
        ASSERT_TRUE(next);
        // Each output is the next input. If the lookup missed the accented name, every pass would
        // add another element and the final text would hold three.
        text = *next;
    }
    EXPECT_EQ(text, packet("<Prénom>Cy</Prénom>"));
}

}  // namespace
}  // namespace ts::xfa

namespace ts::xfa {
namespace {

// Damaged packets: every operation either leaves the text as it was or
// gives a text that still parses, and nothing crashes or hangs.
TEST(ApplyDatasetsOp, SurvivesDamagedPackets) {
    // Undamaged, this holds a target for each operation, plus the constructs that are easy to
    // misread when cut: an entity, a self-closing element, a comment, and a CDATA section whose
    // content looks like a tag.
    const std::string base = packet(
        "<form1 a=\"1\"><name>Ann &amp; Bo</name><list><value>1</value><value/></list>"
        "<!--c--><img/><g><h>x</h></g><![CDATA[<z>]]><n/></form1>");
    // The "<v>" in a value and the quote in an attribute must be escaped on writing, or the result
    // would no longer parse.
    const std::vector<DatasetsOp> ops = {
        batch({value("n", {{"form1", 0}, {"name", 0}}, "new <v>"),
               value("m", {{"form1", 0}, {"missing", 2}, {"x", 0}}, "m"),
               value("e", {{"form1", 0}, {"n", 0}}, "e", true)}),
        DatasetsRemove{{{"form1", 0}, {"list", 0}}},
        DatasetsImport{{{"r", std::nullopt, {{"a", std::nullopt, "\""}}, "t", {}}}},
        DatasetsPicture{{{"form1", 0}, {"img", 0}}, "image/png", "AAAA"},
    };
    // Taken one byte at a time, so a non-ASCII byte mostly lands alone and leaves invalid UTF-8
    // behind.
    constexpr std::string_view kNoise = "<>&\"'/=![]-?x \n\xC3\xA9\xFF";
    // The seed is fixed and the raw output is reduced with %, not through a library distribution,
    // so each run builds the same texts and a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        std::string text = base;
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < changes; ++i) {
            // `at` may equal the size. Inserting there appends, while the other two changes skip
            // it because there is no character to erase or replace.
            const std::size_t at = random() % (text.size() + 1);
            switch (random() % 3) {
                case 0:
                    text.insert(at, 1, kNoise[random() % kNoise.size()]);
                    break;
                case 1:
                    if (at < text.size()) text.erase(at, 1 + random() % 8);
                    break;
                default:
                    if (at < text.size()) text[at] = kNoise[random() % kNoise.size()];
            }
        }
        for (const DatasetsOp& op : ops) {
            // The flag is tried both ways on the same text, so it is also passed where it does not
            // describe the text.
            for (bool whole : {false, true}) {
                std::vector<std::string> warnings;
                const std::optional<std::string> result =
                    apply_datasets_op(text, whole, op, warnings);
                // Declining is a valid outcome for a damaged text.
                if (!result) continue;
                // Damage can remove the xfa declaration, and a packet may then be readable only
                // inside the wrapper, so it gets a second try there. A result for a whole XDP
                // document must parse by itself.
                const bool parses =
                    read_xml(*result, 1'000'000).has_value() ||
                    (!whole &&
                     read_xml(wrapper_start_tag() + *result + "</tessolan-wrap>", 1'000'000)
                         .has_value());
                EXPECT_TRUE(parses) << "from: " << text << "\nto: " << *result;
            }
        }
    }
}

}  // namespace
}  // namespace ts::xfa
