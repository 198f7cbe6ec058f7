/*
 * Runs remove_hidden_page_content over small PDFs built in memory and checks its counts, the text
 * that survives and the objects that change. Two switches choose hidden text and hidden layers;
 * the last argument picks removal over mere counting. Tests share the three-page file that
 * hidden_file builds and read pages back through page_text. Pages are indexed from 0 here while
 * their object numbers start at 3, so index 1 is object 4.
 */
#include "redact/hidden_content.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cos/page_tree.hpp"
#include "cos/stream.hpp"
#include "cos/testing/save_oracle.hpp"
#include "redact/page_contents.hpp"
#include "redact/resource_dictionaries.hpp"
#include "redact/testing/mark_files.hpp"

namespace ts::redact {
namespace {

using testing::stream_body;

// A fragment without its own outer brackets, so that it can be spliced both into the inherited
// page resources and into the resources of form 20.
constexpr std::string_view kHiddenFont =
    "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >>";

// Page 3 draws streams 10 and 11; page 4 draws form 20 through /Fm1, whose
// content is partly in layer 30, hidden by default; page 5 draws 12.
cos::Document hidden_file(std::string_view page_five_contents = "12 0 R") {
    // These resources sit on the /Pages node: all three pages inherit them and none starts with a
    // /Resources entry of its own.
    const std::string resources = fmt::format("<< {} /XObject << /Fm1 20 0 R >> >>", kHiddenFont);
    return testing::open_objects({
        {1,
         "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [30 0 R] /D << /OFF [30 0 R] "
         ">> >> >>"},
        {2, fmt::format("<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 /MediaBox [0 0 200 "
                        "200] /Resources {} >>",
                        resources)},
        {3, "<< /Type /Page /Parent 2 0 R /Contents [10 0 R 11 0 R] >>"},
        {4, "<< /Type /Page /Parent 2 0 R /Contents 13 0 R >>"},
        {5, fmt::format("<< /Type /Page /Parent 2 0 R /Contents {} >>", page_five_contents)},
        {10, stream_body("/Private 1",
                         "BT /F1 10 Tf 3 Tr 20 20 Td (Hid) Tj 0 Tr 0 40 Td (Vis) "
                         "Tj ET BT /F1 10 Tf 300 20 Td (Off) Tj ET")},
        {11, stream_body("", "BT /F1 10 Tf 20 100 Td (Kept) Tj ET")},
        {12, stream_body("", "BT /F1 10 Tf 20 20 Td (Five) Tj ET")},
        {13, stream_body("", "/Fm1 Do")},
        {20, stream_body(fmt::format("/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Resources "
                                     "<< {} /Properties << /L 30 0 R >> >>",
                                     kHiddenFont),
                         "/OC /L BDC BT /F1 10 Tf 20 20 Td (Layer) Tj ET EMC BT /F1 10 Tf 20 60 "
                         "Td (Form) Tj ET")},
        {30, "<< /Type /OCG /Name (Draft) >>"},
    });
}

// Ends each decoded stream with "|", so that text from neighbouring streams cannot run together
// and match a search by accident. The function returns a value, which rules out the ASSERT macros,
// hence the plain check and early return.
std::string page_text(const cos::Document& document, std::size_t index) {
    const cos::PageEntry page = cos::collect_pages(document).at(index);
    auto contents = read_page_contents(document, page.dict, index);
    EXPECT_TRUE(contents.has_value());
    std::string text;
    if (!contents) return text;
    for (const cos::Bytes& bytes : contents->bytes) text += cos::testing::text_of(bytes) + "|";
    return text;
}

TEST(HiddenPageContent, BothSwitchesOffReadNoPage) {
    // Page 5 has a string where its contents should be, which makes a removal fail once the page
    // is read. Success here, with removal switched on, shows that no page was read.
    cos::Document document = hidden_file("(not a stream)");
    const auto found = remove_hidden_page_content(document, false, false, true);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->total, 0u);
    EXPECT_TRUE(document.changed_objects.empty());
}

TEST(HiddenPageContent, CountingFindsInvisibleAndOffPageGlyphsAndChangesNothing) {
    cos::Document document = hidden_file();
    const auto text = remove_hidden_page_content(document, true, false, false);
    ASSERT_TRUE(text.has_value());
    // The total is in glyphs, three for each string, and not in strings. "Off" starts at x 300 on
    // a page 200 wide. "Layer" belongs to the other switch and would have made it 11.
    EXPECT_EQ(text->total, 6u);  // "Hid" in render mode 3, "Off" outside the box
    const auto layers = remove_hidden_page_content(document, false, true, false);
    ASSERT_TRUE(layers.has_value());
    // Layers are counted by section, so the five glyphs of "Layer" add one.
    EXPECT_EQ(layers->total, 1u);  // the section in the form
    EXPECT_TRUE(document.changed_objects.empty());
}

TEST(HiddenPageContent, RemovingHiddenTextRewritesOnlyTheStreamThatHeldIt) {
    cos::Document document = hidden_file();
    const auto removed = remove_hidden_page_content(document, true, false, true);
    ASSERT_TRUE(removed.has_value());
    EXPECT_EQ(removed->total, 6u);
    const cos::PageEntry page = cos::collect_pages(document).at(0);
    const cos::Array& contents = *cos::dict_get(page.dict, "Contents")->as_array();
    ASSERT_EQ(contents.size(), 2u);
    // The rewritten stream becomes a new object, while its untouched neighbour stays the same
    // reference in the same place.
    EXPECT_NE(contents[0].as_ref()->number, 10u);
    EXPECT_EQ(contents[1].as_ref()->number, 11u);
    const cos::SharedObject stream = cos::get_object(document, contents[0].as_ref()->number);
    EXPECT_TRUE(cos::dict_get(stream->as_stream()->dict, "Filter")->is_name("FlateDecode"));
    // The new stream is compressed, so the searches need the decoded text. "Vis" matters most: it
    // shared stream 10 with both removed strings.
    const std::string text = page_text(document, 0);
    EXPECT_EQ(text.find("Hid"), std::string::npos);
    EXPECT_EQ(text.find("Off"), std::string::npos);
    EXPECT_NE(text.find("Vis"), std::string::npos);
    EXPECT_NE(text.find("Kept"), std::string::npos);
    // The page resources are its own now; the other pages are not written.
    EXPECT_TRUE(dictionary_of(*cos::get_object(document, 3))->size() > 0);
    // Looked up in the page object itself, where inherited entries do not show: the key can only
    // be there because the removal wrote it.
    EXPECT_NE(cos::dict_get(*dictionary_of(*cos::get_object(document, 3)), "Resources"), nullptr);
    EXPECT_FALSE(document.changed_objects.contains(5));
}

TEST(HiddenPageContent, HiddenLayerInAFormGetsARewrittenCopyOfTheForm) {
    cos::Document document = hidden_file();
    // Taken before the removal, as the comparison at the end needs the form's earlier state.
    const cos::Object form_before = cos::clone_object(*cos::get_object(document, 20));
    const auto removed = remove_hidden_page_content(document, false, true, true);
    ASSERT_TRUE(removed.has_value());
    EXPECT_EQ(removed->total, 1u);
    EXPECT_TRUE(removed->needed_hidden_groups.empty());
    const cos::PageEntry page = cos::collect_pages(document).at(1);
    const cos::Dictionary resources =
        resolved_dictionary(document, *cos::dict_get(page.dict, "Resources")).value();
    const cos::Dictionary xobjects = resolve_subdictionary(document, resources, "XObject");
    // The old name must be gone from this page's resources, or the form with the hidden section
    // could still be reached through them.
    EXPECT_EQ(cos::dict_get(xobjects, "Fm1"), nullptr);
    // Stops the test before front() is called on an empty dictionary.
    ASSERT_EQ(xobjects.size(), 1u);
    const std::string name = xobjects.entries.front().key;
    // The new name is read from the resources and not spelled out here; what counts is that the
    // page content draws the form by that same name.
    EXPECT_NE(page_text(document, 1).find("/" + name + " Do"), std::string::npos);
    const cos::SharedObject copy = cos::resolve_object(document, xobjects.entries.front().value);
    const auto decoded = cos::decode_stream(*copy->as_stream(), cos::kFullDecodeLimit);
    ASSERT_TRUE(decoded.has_value());
    const std::string form_text = cos::testing::text_of(*decoded);
    EXPECT_EQ(form_text.find("Layer"), std::string::npos);
    EXPECT_NE(form_text.find("Form"), std::string::npos);
    // Form 20 itself stays as it was, since the other pages inherit resources that name it too.
    EXPECT_TRUE(cos::objects_equal(*cos::get_object(document, 20), form_before));
}

TEST(HiddenPageContent, AnUnreadablePageIsPassedOverWhenCountingAndRefusedWhenRemoving) {
    const std::string broken = "(not a stream)";
    cos::Document counting = hidden_file(broken);
    const auto counted = remove_hidden_page_content(counting, true, true, false);
    ASSERT_TRUE(counted.has_value());
    // Six hidden glyphs and one hidden section, all from the two readable pages.
    EXPECT_EQ(counted->total, 7u);
    cos::Document removing = hidden_file(broken);
    const auto refused = remove_hidden_page_content(removing, true, true, true);
    ASSERT_FALSE(refused.has_value());
    // The broken page has index 2 and object number 5, so the 3 in the error is a page number
    // counted from one.
    EXPECT_EQ(refused.error(), RedactError(RedactError::UnreadablePage{3}));
}

// The catalog has no /OCProperties, so nothing can be hidden by a layer. Even with removal
// switched on, the document must come out without a single changed object.
TEST(HiddenPageContent, HiddenLayersWithoutOptionalContentWriteNoPage) {
    cos::Document document = testing::open_objects(
        {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
         {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
         {3, fmt::format("<< /Type /Page /Parent 2 0 R /Resources << {} >> /Contents 4 0 R >>",
                         kHiddenFont)},
         {4, stream_body("", "BT /F1 10 Tf 20 20 Td (Text) Tj ET")}});
    const auto removed = remove_hidden_page_content(document, false, true, true);
    ASSERT_TRUE(removed.has_value());
    EXPECT_EQ(removed->total, 0u);
    EXPECT_TRUE(document.changed_objects.empty());
}

}  // namespace
}  // namespace ts::redact
