/*
 * Checks the change code at three levels: the tree after one change, the operations made from a
 * list of changes, and the packet stored in a real document. The first two render their results as
 * short strings, through shape and ops_text, so that a table row can hold the whole expected
 * result. The document tests build a small form, store into it, then read the written stream back
 * and query it with xmllint, so the result is judged by a parser other than the project's own.
 */
#include "xfa/data_changes.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "cos/full_save.hpp"
#include "cos/stream.hpp"
#include "cos/testing/save_oracle.hpp"
#include "xfa/form_access.hpp"
#include "xfa/packets.hpp"
#include "xfa/testing/xfa_documents.hpp"
#include "xfa/testing/xml_oracle.hpp"
#include "xfa/xml_edit.hpp"

namespace ts::xfa {
namespace {

using Path = std::vector<SomSegment>;

// The content is wrapped in a datasets packet before parsing, and the returned root has the
// content's top element as its first child, which is why the paths start at form1. A parse failure
// is recorded by EXPECT_TRUE and an empty node is returned, so callers must check for children
// before indexing.
XfaDataNode change_data(std::string_view content) {
    auto data = parse_xfa_datasets(new_datasets_packet(content));
    EXPECT_TRUE(data.has_value());
    return data ? std::move(*data) : XfaDataNode{};
}

// "name(text)[children]" for a quick look at a whole tree; a data group's
// text is no value and is left out.
std::string shape(const XfaDataNode& node) {
    std::string out = node.name;
    // Text on a node with children is hidden, so the "data group keeps its text" case shows that
    // the child survives, not what the group's text is.
    if (!node.text.empty() && node.children.empty()) out += "(" + node.text + ")";
    if (!node.children.empty()) {
        out += "[";
        for (const XfaDataNode& child : node.children) {
            // A '[' at the end means no child has been written yet, since a rendered child ends in
            // its name, ')' or ']'. Siblings after the first therefore get one space between them.
            if (out.back() != '[') out += ' ';
            out += shape(child);
        }
        out += "]";
    }
    return out;
}

// In the first row one "row" exists and index 3 is asked for, so three are appended after x and
// the last gets the value. Rows with a too large index or a missing removal target check that the
// rest of the tree is left as described.
TEST(ApplyDataChange, ChangesTheTreeInPlace) {
    const struct {
        const char* name;
        std::string data;
        XfaDataChange change;
        std::string shape;  // of the data root's first child
    } cases[] = {
        {"new instances go at the end of the parent",
         "<form1><rows><row>0</row><x/></rows></form1>",
         DataSetValue{{{"form1", 0}, {"rows", 0}, {"row", 3}}, "v"},
         "form1[rows[row(0) x row row row(v)]]"},
        {"a missing parent is made first", "<form1/>",
         DataSetValue{{{"form1", 0}, {"rows", 0}, {"row", 3}}, "v"},
         "form1[rows[row row row row(v)]]"},
        {"a data group keeps its text", "<form1><g><a>1</a></g></form1>",
         DataSetValue{{{"form1", 0}, {"g", 0}}, "v"}, "form1[g[a(1)]]"},
        {"an index above 9999 makes only the earlier steps", "<form1/>",
         DataSetValue{{{"form1", 0}, {"b", 0}, {"c", 10'000}}, "v"}, "form1[b]"},
        {"enough instances already", "<form1><r/><r/><r/><r/><r/></form1>",
         DataEnsureInstances{{{"form1", 0}}, "r", 3}, "form1[r r r r r]"},
        {"no instances asked for", "<form1/>", DataEnsureInstances{{{"form1", 0}}, "r", 0},
         "form1"},
        {"instances made", "<form1><r>1</r></form1>", DataEnsureInstances{{{"form1", 0}}, "r", 3},
         "form1[r(1) r r]"},
        {"the second of its name goes", "<form1><item>1</item><other/><item>2</item></form1>",
         DataRemoveNode{{{"form1", 0}, {"item", 1}}}, "form1[item(1) other]"},
        {"removing what is missing changes nothing", "<form1><a/></form1>",
         DataRemoveNode{{{"form1", 0}, {"b", 0}, {"a", 0}}}, "form1[a]"},
    };
    for (const auto& c : cases) {
        // A fresh tree for each row keeps the cases independent of each other.
        XfaDataNode data = change_data(c.data);
        apply_data_change(data, c.change);
        // Stops before children[0] would be read from an empty vector.
        ASSERT_FALSE(data.children.empty()) << c.name;
        EXPECT_EQ(shape(data.children[0]), c.shape) << c.name;
    }

    // A count of 20,000 becomes last index 19,999, is clamped to 9,999 and gives 10,000 children.
    // Index 10,000 is then one past the highest allowed step, so the direct call returns null.
    XfaDataNode many = change_data("<form1/>");
    apply_data_change(many, DataEnsureInstances{{{"form1", 0}}, "r", 20'000});
    EXPECT_EQ(many.children[0].children.size(), 10'000u);
    EXPECT_EQ(ensure_data_path(many, {{"form1", 0}, {"r", 10'000}}), nullptr);
}

// A '+' marks create-only entries, and entries without a value end in a bare '='. Only batches and
// removals are spelled out, which are the two kinds data_change_ops produces.
std::string ops_text(const std::vector<DatasetsOp>& ops) {
    std::string out;
    for (const DatasetsOp& op : ops) {
        if (!out.empty()) out += ", ";
        if (const auto* batch = std::get_if<DatasetsBatch>(&op)) {
            out += "Batch(";
            for (std::size_t i = 0; i < batch->values.size(); ++i) {
                const PendingValue& value = batch->values[i];
                out += fmt::format("{}{}{}={}", i ? " " : "", value.create_only ? "+" : "",
                                   value.label, value.value);
            }
            out += ")";
        } else if (const auto* remove = std::get_if<DatasetsRemove>(&op)) {
            out += "Remove(" + data_path_label(remove->path) + ")";
        }
    }
    return out;
}

// In the first row a=1 gives way to a=3 within its batch, and b=2 comes first because the last a
// was set after it. The removal closes that batch, so a=4 lands in a new one instead of replacing
// a=3. In the second row r[1] appears twice because the create-only flag is part of the key.
TEST(DataChangeOps, KeepsTheLastValueOfEachPathBetweenRemovals) {
    const Path a = {{"form1", 0}, {"a", 0}};
    const Path b = {{"form1", 0}, {"b", 0}};
    const Path c = {{"form1", 0}, {"c", 0}};
    const struct {
        const char* name;
        std::vector<XfaDataChange> changes;
        std::string ops;
    } cases[] = {
        {"values around a removal",
         {DataSetValue{a, "1"}, DataSetValue{b, "2"}, DataSetValue{a, "3"}, DataRemoveNode{c},
          DataSetValue{a, "4"}},
         "Batch(form1[0].b[0]=2 form1[0].a[0]=3), Remove(form1[0].c[0]), Batch(form1[0].a[0]=4)"},
        {"instances and a value for one path both stay",
         {DataEnsureInstances{{{"form1", 0}}, "r", 2}, DataSetValue{{{"form1", 0}, {"r", 1}}, "x"}},
         "Batch(+r[0]= +r[1]= form1[0].r[1]=x)"},
        {"empty paths are ignored", {DataSetValue{{}, "x"}, DataRemoveNode{{}}}, ""},
    };
    // Here c is the table row and hides the path c used to build the table.
    for (const auto& c : cases) EXPECT_EQ(ops_text(data_change_ops(c.changes)), c.ops) << c.name;

    // The 10,000 entries have distinct indices, so none is merged away and the size shows the cap
    // alone.
    const std::vector<DatasetsOp> many =
        data_change_ops({DataEnsureInstances{{{"form1", 0}}, "r", 20'000}});
    ASSERT_EQ(many.size(), 1u);
    EXPECT_EQ(std::get<DatasetsBatch>(many[0]).values.size(), 10'000u);
}

// The XFA array alternates packet names and stream references: object 10 holds a minimal template
// and object 11 the datasets packet with the given content.
cos::Document document_with_data(std::string_view content) {
    return testing::form_document(
        "", "/XFA [(template) 10 0 R (datasets) 11 0 R]",
        {{10, testing::stream_body("",
                                   "<template xmlns=\"http://www.xfa.org/schema/xfa-template/"
                                   "3.3/\"><subform name=\"form1\"/></template>")},
         {11, testing::stream_body("", new_datasets_packet(content))}});
}

std::string stored_xdp(const cos::Document& document) {
    // The result has two layers, an error or an optional that is empty, and both must hold before
    // the text is read.
    auto packets = read_xfa_packets(document);
    EXPECT_TRUE(packets && *packets);
    return packets && *packets ? (*packets)->xdp_text : "";
}

// The text of the datasets stream a store wrote.
std::string stored_packet(const cos::Document& document, const StoreOutcome& outcome) {
    EXPECT_TRUE(outcome.datasets_ref.has_value());
    if (!outcome.datasets_ref) return "";
    // Held in a local because the stream pointer below points into this object.
    const cos::SharedObject object = cos::get_object(document, outcome.datasets_ref->number);
    const cos::Stream* stream = object->as_stream();
    EXPECT_NE(stream, nullptr);
    if (stream == nullptr) return "";
    auto bytes = cos::decode_stream(*stream, kDatasetsTextLimit);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "";
}

// The value of a ends as 4, since the write after the removal comes last; b is created with 2, and
// c is gone, so its count is 0. Together that reads "4|2|0".
TEST(WriteChangesToDatasets, StoresTheChangesAndXmllintReadsThem) {
    cos::Document document = document_with_data("<form1><a>0</a><c>gone</c></form1>");
    const Path a = {{"form1", 0}, {"a", 0}};
    const Path b = {{"form1", 0}, {"b", 0}};
    auto outcome =
        write_changes_to_datasets(document,
                                  {DataSetValue{a, "1"}, DataSetValue{b, "2"}, DataSetValue{a, "3"},
                                   DataRemoveNode{{{"form1", 0}, {"c", 0}}}, DataSetValue{a, "4"}},
                                  std::nullopt);
    ASSERT_TRUE(outcome) << outcome.error().message();
    EXPECT_TRUE(outcome->written);
    EXPECT_TRUE(outcome->warnings.empty());
    const std::string xdp = stored_packet(document, *outcome);
    // Matching on local-name() keeps the query independent of namespaces and prefixes.
    const auto read = testing::xmllint(
        xdp,
        "--xpath \"concat(string(//*[local-name()='a']),'|',string(//*[local-name()='b']),"
        "'|',count(//*[local-name()='c']))\"");
    EXPECT_EQ(read.exit_code, 0) << read.output;
    EXPECT_EQ(read.output, "4|2|0\n") << xdp;
    // The changed document is also saved in full and given to qpdf, which checks that the PDF
    // around the packet is still well formed.
    auto saved = cos::save_document(document, cos::SaveOptions{});
    ASSERT_TRUE(saved);
    EXPECT_QPDF_ACCEPTS(*saved);

    // Nothing to write leaves the document alone.
    auto none = write_changes_to_datasets(document, {}, std::nullopt);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->written);
}

TEST(SetFieldPicture, CleansTheTypeAndRefusesBeforeWriting) {
    const Path path = {{"form1", 0}, {"img", 0}};
    cos::Document document = document_with_data("<form1/>");
    // Four bytes make one full base64 group and one byte over, hence the "==" at the end of the
    // expected text.
    const std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G'};
    auto stored = set_field_picture(document, path, "image/png; charset", png, std::nullopt);
    ASSERT_TRUE(stored) << stored.error().message();
    EXPECT_TRUE(stored->written);
    const std::string xdp = stored_packet(document, *stored);
    const auto read = testing::xmllint(
        xdp,
        "--xpath \"concat(string(//*[local-name()='img']/@*[local-name()='contentType']),'|',"
        "string(//*[local-name()='img']))\"");
    EXPECT_EQ(read.exit_code, 0) << read.output;
    EXPECT_EQ(read.output, "image/pngcharset|iVBORw==\n") << xdp;

    // The sizes sit on both sides of the limit of 8,388,608 bytes. The message names the limit,
    // not the picture's size, so 9,000,000 bytes still give "8 MB".
    const struct {
        const char* name;
        Path path;
        std::size_t size;
        const char* error;  // nullptr: accepted
    } cases[] = {
        {"no data path", {}, 4, "a picture needs a data path"},
        {"one byte too many", path, kMaxPictureBytes + 1, "the picture is larger than 8 MB"},
        {"9 MB", path, 9'000'000, "the picture is larger than 8 MB"},
        {"exactly 8 MiB", path, kMaxPictureBytes, nullptr},
    };
    for (const auto& c : cases) {
        cos::Document target = document_with_data("<form1/>");
        // Taken before the call so that a refused picture can be shown to have left the stored
        // text unchanged.
        const std::string before = stored_xdp(target);
        // Parentheses matter here: braces would make a list of two elements instead of c.size
        // bytes of value 7.
        const std::vector<std::uint8_t> bytes(c.size, 7);
        auto result = set_field_picture(target, c.path, "image/png", bytes, std::nullopt);
        if (c.error == nullptr) {
            ASSERT_TRUE(result) << c.name;
            EXPECT_TRUE(result->written) << c.name;
        } else {
            ASSERT_FALSE(result) << c.name;
            EXPECT_EQ(result.error().message(), c.error) << c.name;
            EXPECT_EQ(stored_xdp(target), before) << c.name;
        }
    }
}

}  // namespace
}  // namespace ts::xfa
