/*
 * Runs the widget tagger on small PDFs built from lists of numbered objects and compares the
 * resulting entries as text. One helper builds a form without a tree and a second adds a tree on
 * top of it, while single cases overwrite objects by their position in the list. The tests cover a
 * tree made from nothing, the choice of keys beside an existing tree, and refusals that must leave
 * the document unchanged. The first test also reads the saved file back through qpdf.
 */
#include "a11y/form_widgets.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "a11y/struct_tree.hpp"
#include "a11y/testing/tagged_files.hpp"

namespace ts::a11y {
namespace {

using testing::FileObject;

// Catalog 1, pages 2 with pages 10 and 11; widgets 20 to 23 (22 and 23 on
// page 11; 20 is listed by both pages).
std::vector<FileObject> form_file(std::string catalog_extra, std::vector<FileObject> more = {},
                                  std::string page_extra = "") {
    // Tests replace bodies by index, so the order matters: index 0 is the catalog, 5 to 8 are
    // annotations 20 to 23. Page 10 also holds a widget written directly in its array, page 11
    // reaches its array through object 12, and widget 23 has a null StructParent that still counts
    // as present.
    std::vector<FileObject> objects = {
        {1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [] >> " + catalog_extra + " >>"},
        {2, "<< /Type /Pages /Kids [10 0 R 11 0 R] /Count 2 >>"},
        {10,
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [20 0 R 21 0 R "
         "<< /Subtype /Widget /Rect [0 0 1 1] >>] " +
             page_extra + " >>"},
        {11, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots 12 0 R >>"},
        {12, "[20 0 R 22 0 R 23 0 R]"},
        {20, "<< /Type /Annot /Subtype /Widget /Rect [0 0 10 10] /FT /Tx /T (a) >>"},
        {21, "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] >>"},
        {22, "<< /Type /Annot /Subtype /Widget /Rect [0 0 10 10] /FT /Tx /T (b) >>"},
        {23,
         "<< /Type /Annot /Subtype /Widget /Rect [0 0 10 10] /FT /Tx /T (c) /StructParent null >>"},
    };
    // Extra objects go at the end, which keeps the indexes of the base objects stable.
    objects.insert(objects.end(), more.begin(), more.end());
    return objects;
}

// MarkInfo is given as a reference to object 30, so the test also covers resolving it before its
// entries are carried over.
TEST(TagFormWidgets, BuildsATreeForAnUntaggedForm) {
    cos::Document document = testing::open_file(
        form_file("/MarkInfo 30 0 R", {{30, "<< /Marked false /Suspects true >>"}}));
    // New objects are numbered from here, which lets the test predict the number of each one.
    const std::uint32_t first = document.next_number;
    auto tagged = tag_form_widgets(document);
    ASSERT_TRUE(tagged) << tagged.error();
    // Widgets 20 and 22. Object 20 is counted once though both pages list it, 21 is a link, 23
    // already has the entry, and the direct widget has no reference.
    EXPECT_EQ(*tagged, 2u);
    // Root, Document element, parent tree, then one Form element per widget.
    const std::uint32_t root = first, element = first + 1, tree = first + 2, f1 = first + 3,
                        f2 = first + 4;
    // The second Form element is the last changed object, so nothing was allocated after it.
    EXPECT_EQ(document.changed_objects.rbegin()->first, f2);
    EXPECT_EQ(testing::object_text(document, tree),
              fmt::format("<</Nums [0 {} 0 R 1 {} 0 R]>>", f1, f2));
    EXPECT_EQ(testing::entry_text(document, 20, "StructParent"), "0");
    EXPECT_EQ(testing::entry_text(document, 22, "StructParent"), "1");
    EXPECT_EQ(testing::entry_text(document, 23, "StructParent"), "null");
    EXPECT_EQ(testing::object_text(document, f1),
              fmt::format("<</S /Form/P {} 0 R/Pg 10 0 R/K <</Type /OBJR/Obj 20 0 R/Pg 10 0 R>>>>",
                          element));
    // Widget 22 is listed by page 11 alone, which shows that Pg follows the widget and not the
    // first page.
    EXPECT_EQ(testing::entry_text(document, f2, "Pg"), "11 0 R");
    EXPECT_EQ(testing::entry_text(document, element, "K"), fmt::format("[{} 0 R {} 0 R]", f1, f2));
    EXPECT_EQ(testing::entry_text(document, root, "ParentTree"), fmt::format("{} 0 R", tree));
    // Marked changes from false to true while Suspects is kept.
    EXPECT_EQ(testing::entry_text(document, 1, "MarkInfo"), "<</Marked true/Suspects true>>");
    EXPECT_EQ(testing::entry_text(document, 1, "StructTreeRoot"), fmt::format("{} 0 R", root));

    // qpdf reads the saved file the same way.
    const cos::Bytes bytes = testing::saved(document);
    EXPECT_QPDF_ACCEPTS(bytes);
    const auto json_out = testing::read_with("qpdf --json=2 --json-key=qpdf", bytes);
    ASSERT_EQ(json_out.exit_code, 0) << json_out.output;
    // In qpdf's version 2 JSON the first element of this array is header data and the second maps
    // object names to objects.
    const nlohmann::json objects = nlohmann::json::parse(json_out.output)["qpdf"][1];
    std::size_t objr = 0;
    std::vector<std::int64_t> keys;
    for (const auto& [name, object] : objects.items()) {
        // Streams carry no value member, and some objects are arrays or plain values, so both
        // kinds are skipped before looking up keys.
        if (!object.contains("value") || !object["value"].is_object()) continue;
        const auto& value = object["value"];
        if (value.contains("/K") && value["/K"].is_object() &&
            value["/K"].value("/Type", "") == "/OBJR") {
            ++objr;
        }
        // The number test leaves out widget 23, whose entry is null.
        if (value.value("/Subtype", "") == "/Widget" && value.contains("/StructParent") &&
            value["/StructParent"].is_number()) {
            keys.push_back(value["/StructParent"].get<std::int64_t>());
        }
    }
    // Objects come in the order of their names, so the keys are sorted to make the comparison
    // independent of that order.
    std::ranges::sort(keys);
    EXPECT_EQ(objr, 2u);
    EXPECT_EQ(keys, (std::vector<std::int64_t>{0, 1}));
}

// An existing tree: root 40 with Document element 41 and parent tree 42.
std::vector<FileObject> tagged_form(std::string nums, std::string root_extra = "",
                                    std::string element = "<< /S /Document /K 7 0 R >>",
                                    std::string page_extra = "") {
    // The default Document element has the single kid 7 and not an array, so adding Form elements
    // has to turn K into an array. The nums text is inserted as the whole Nums value.
    return form_file(
        "/StructTreeRoot 40 0 R",
        {{40, "<< /Type /StructTreeRoot /K 41 0 R /ParentTree 42 0 R " + root_extra + " >>"},
         {41, element},
         {42, "<< /Nums " + nums + " >>"},
         {7, "<< /S /P >>"}},
        page_extra);
}

TEST(TagFormWidgets, TakesKeysAboveEveryKeyInUse) {
    // first_key is expected on widget 20 and the following number on widget 22. next_key is the
    // root's ParentTreeNextKey afterwards, with "(none)" where the root had no such entry.
    struct Case {
        std::vector<FileObject> file;
        std::int64_t first_key;
        std::string next_key;
    };
    // In the first case 2.0 reads as key 2, so numbering starts at 3. A next key of 5 reserves 4,
    // so the widgets take 5 and 6 and the entry becomes 7. A next key of 1 adds nothing to key 0,
    // so they take 1 and 2 and it becomes 3.
    const std::vector<Case> cases = {
        {tagged_form("[0 10 0 R 2.0 11 0 R]"), 3, "(none)"},
        {tagged_form("[]"), 0, "(none)"},
        // A page key missing from /Nums is not handed out again.
        {tagged_form("[0 10 0 R]", "", "<< /S /Document /K 7 0 R >>", "/StructParents 7"), 8,
         "(none)"},
        // /ParentTreeNextKey counts, and is kept up to date.
        {tagged_form("[0 10 0 R]", "/ParentTreeNextKey 5"), 5, "7"},
        {tagged_form("[0 10 0 R]", "/ParentTreeNextKey 1"), 1, "3"},
    };
    for (const Case& c : cases) {
        cos::Document document = testing::open_file(c.file);
        auto tagged = tag_form_widgets(document);
        ASSERT_TRUE(tagged) << tagged.error();
        EXPECT_EQ(testing::entry_text(document, 20, "StructParent"), std::to_string(c.first_key));
        EXPECT_EQ(testing::entry_text(document, 22, "StructParent"),
                  std::to_string(c.first_key + 1));
        EXPECT_EQ(testing::entry_text(document, 40, "ParentTreeNextKey"), c.next_key);
        // The old single kid stays first.
        EXPECT_TRUE(testing::entry_text(document, 41, "K").starts_with("[7 0 R "))
            << testing::entry_text(document, 41, "K");
    }
    // An annotation's key counts too.
    std::vector<FileObject> file = tagged_form("[0 10 0 R]");
    // Index 6 is the link annotation 21. It is not tagged itself, but its key 30 must push the
    // first new key to 31.
    file[6].body = "<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] /StructParent 30 >>";
    cos::Document document = testing::open_file(file);
    ASSERT_TRUE(tag_form_widgets(document));
    EXPECT_EQ(testing::entry_text(document, 20, "StructParent"), "31");
}

// Each case pairs a file with the exact message expected, so it also fixes which check is reached
// first.
TEST(TagFormWidgets, RefusesBrokenTreesBeforeWritingAnything) {
    std::vector<FileObject> no_form = form_file("");
    no_form[0].body = "<< /Type /Catalog /Pages 2 0 R >>";
    std::vector<FileObject> all_tagged = form_file("");
    // Indexes 5 and 7 are widgets 20 and 22. With 23 already holding the entry, no untagged widget
    // remains.
    all_tagged[5].body = "<< /Subtype /Widget /StructParent 0 >>";
    all_tagged[7].body = "<< /Subtype /Widget /StructParent 1 >>";
    // The case with key 9223372036854775807 covers the largest 64-bit integer, above which no
    // further key exists. The later cases build their trees by hand to give K, ParentTree or the
    // root the wrong form.
    const std::vector<std::pair<std::vector<FileObject>, std::string>> cases = {
        {no_form, "the PDF has no AcroForm fields"},
        {all_tagged, "the AcroForm has no untagged page widgets"},
        {tagged_form("[0 10 0 R 1.5 11 0 R]"), "the structure parent tree has a non-integer key"},
        {tagged_form("[-1 10 0 R]"), "the structure parent tree has a negative key"},
        {tagged_form("[0 10 0 R 3]"), "the structure parent tree has an odd number of entries"},
        {tagged_form("[9223372036854775807 10 0 R]"),
         "the structure parent tree has no available key"},
        {tagged_form("[]", "", "<< /S /Sect >>"),
         "the structure tree root must point directly to a Document element"},
        {form_file("/StructTreeRoot << /K 41 0 R >>"),
         "the structure tree root must be an indirect reference"},
        {form_file("/StructTreeRoot 40 0 R", {{40, "<< /K [41 0 R] /ParentTree 42 0 R >>"}}),
         "the structure tree root K must be an indirect reference"},
        {form_file("/StructTreeRoot 40 0 R", {{40, "<< /K 41 0 R /ParentTree << /Nums [] >> >>"},
                                              {41, "<< /S /Document >>"}}),
         "the structure parent tree must be an indirect reference"},
        {form_file("/StructTreeRoot 40 0 R", {{40, "<< /K 41 0 R /ParentTree 42 0 R >>"},
                                              {41, "<< /S /Document >>"},
                                              {42, "<< /Kids [] >>"}}),
         "the structure parent tree must use a direct Nums array"},
        {form_file("/StructTreeRoot 40 0 R", {{40, "[]"}}), "the structure tree root is invalid"},
    };
    for (const auto& [file, message] : cases) {
        cos::Document document = testing::open_file(file);
        auto tagged = tag_form_widgets(document);
        ASSERT_FALSE(tagged) << message;
        EXPECT_EQ(tagged.error(), message);
        // An empty change list shows that the refusal came before the first write.
        EXPECT_TRUE(document.changed_objects.empty()) << message;
    }
}

}  // namespace
}  // namespace ts::a11y
