/*
 * Builds small PDFs in memory, runs read_form_fields over them and compares the collected records
 * with the expected names, kinds, values, pages and rectangles. The fixture's read() takes the
 * usual path: make() writes the objects, open_source opens the bytes, build_inspect_context
 * prepares the context, and read_form_fields fills a fresh summary. Tests that need their own
 * limits or page tree take the same steps by hand and in the same order, since a context points at
 * a source that is already open. The suite runs once for each of the two source kinds, with the
 * same expectations.
 */
#include "inspect/form_fields.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "inspect/document_properties.hpp"
#include "inspect/testing/qpdf_output.hpp"
#include "inspect/testing/sources.hpp"

namespace ts::inspect {
namespace {

using testing::SourceKind;

// Holds the file bytes and the open source as members, so both stay alive after read() returns.
class FormFields : public ::testing::TestWithParam<SourceKind> {
  protected:
    // Pages 3 and 4 with the given /Annots; the catalog's extra entries;
    // other objects from 10 on.
    StructureSummary read(const std::string& catalog, std::map<std::uint32_t, std::string> objects,
                          const std::string& annots3 = "[]", const std::string& annots4 = "[]") {
        file_ = make(catalog, std::move(objects), annots3, annots4);
        source_ = testing::open_source(GetParam(), file_);
        // ASSERT_NE cannot be used in a function that returns a value, so the failure is only
        // recorded here and a null source leaves with an empty summary.
        EXPECT_NE(source_, nullptr);
        StructureSummary summary;
        if (!source_) return summary;
        InspectContext context = build_inspect_context(*source_);
        read_form_fields(context, *source_->catalog(), summary);
        return summary;
    }

    static std::string make(const std::string& catalog,
                            std::map<std::uint32_t, std::string> objects,
                            const std::string& annots3, const std::string& annots4) {
        // Assignment replaces whatever a test passed under numbers 1 to 4, so a test's own objects
        // have to start higher. Object 3 comes first in /Kids and is page index 0; object 4 is
        // page index 1.
        objects[1] = "<< /Type /Catalog /Pages 2 0 R " + catalog + " >>";
        objects[2] = "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>";
        objects[3] =
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Annots " + annots3 + " >>";
        objects[4] =
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Annots " + annots4 + " >>";
        return testing::pdf_of(objects);
    }

    // Still needed after read(): FieldsAgreeWithQpdf hands the same bytes to qpdf.
    std::string file_;
    std::unique_ptr<InspectSource> source_;
};

// Keeps the order of collection, so a comparison checks the order of the walk as well as the
// names.
std::vector<std::string> names(const StructureSummary& summary) {
    std::vector<std::string> out;
    for (const InspectField& field : summary.form_fields) out.push_back(field.full_name);
    return out;
}

// Object 10 has no /T and adds nothing to the path, so 10, 20, 21 gives "a.n". Object 22 has no /T
// either and is only a widget of its parent, so it makes no record.
TEST_P(FormFields, NamesKindsAndValues) {
    const StructureSummary summary =
        read("/AcroForm << /Fields [10 0 R 11 0 R 12 0 R 13 0 R 14 0 R] >>",
             {{10, "<< /Kids [20 0 R] >>"},
              {20, "<< /T (a) /FT /Btn /Ff 32768 /V /On /Kids [21 0 R 22 0 R] >>"},
              {21, "<< /T (n) /V (x) >>"},
              {22, "<< /Rect [0 0 1 1] >>"},
              {11, "<< /T (choice) /FT /Ch /Ff 131072 /V [(one) 3 (two)] /TU (Pick) >>"},
              {12, "<< /T (sig) /FT /Sig /V << /Type /Sig >> >>"},
              {13, "<< /T (push) /FT /Btn /Ff 15 0 R /Kids [23 0 R] >>"},
              {23, "<< /T (k) /Ff 98304 >>"},
              {15, "65536"},
              {14, "<< /T (list) /FT /Ch /V [] >>"}});
    // Has to stop the test on a mismatch, because the checks below index the list up to 4.
    ASSERT_EQ(names(summary), (std::vector<std::string>{"a.n", "choice", "sig", "push.k", "list"}));
    const auto& f = summary.form_fields;
    EXPECT_EQ(f[0].kind, InspectFieldKind::RadioButton);  // FT and Ff inherited
    EXPECT_EQ(f[0].value, "x");                           // the parent's /V is not shown
    EXPECT_EQ(f[1].kind, InspectFieldKind::ComboBox);
    // The number 3 between the two strings of /V is left out.
    EXPECT_EQ(f[1].value, "one, two");
    EXPECT_EQ(f[1].alternate_name, "Pick");
    EXPECT_EQ(f[2].kind, InspectFieldKind::Signature);
    // A signature's /V is a dictionary with no text of its own, so a fixed word stands for it.
    EXPECT_EQ(f[2].value, "signed");
    // The kid's own /Ff is 98304 = 32768 + 65536, the radio and the push button bit together; the
    // push button bit wins.
    EXPECT_EQ(f[3].kind, InspectFieldKind::PushButton);
    EXPECT_EQ(f[4].kind, InspectFieldKind::ListBox);
    // An empty /V array gives an empty string, not a missing value: an empty optional would fail
    // this comparison.
    EXPECT_EQ(f[4].value, "");
}

TEST_P(FormFields, PagesWidgetsAndActions) {
    const StructureSummary summary =
        read("/AcroForm << /Fields [10 0 R 11 0 R 12 0 R 10 0 R << /T (direct) >>] >>",
             {{10, "<< /T (p) /Rect [1 2 3 4] /P 7 >>"},
              {11, "<< /T (two) /Kids [20 0 R 21 0 R] >>"},
              {20, "<< /Subtype /Widget /Parent 11 0 R /Rect [0 0 5 5] >>"},
              {21, "<< /Subtype /Widget /Parent 11 0 R /Rect [0 0 6 6] /A << /S /JavaScript >> >>"},
              {12, "<< /T (deep) /Kids [30 0 R] >>"},
              {30, "<< /T (x) /Rect [0 0 1 1] /AA << >> >>"}},
             "[21 0 R]", "[20 0 R]");
    // Object 10 stands twice in /Fields but gives one record, as it was already visited by
    // reference.
    ASSERT_EQ(names(summary), (std::vector<std::string>{"p", "two", "deep.x", "direct"}));
    const auto& f = summary.form_fields;
    EXPECT_EQ(f[0].page_index, 7u);  // /P 7 even past the last page
    EXPECT_EQ(f[0].rect, (Rect{1, 2, 3, 4}));
    EXPECT_EQ(f[1].page_index, 0u);  // the smaller of the widget kids' pages
    // The rectangle comes from object 20, the first kid, although the page index comes from object
    // 21, which page 3 lists.
    EXPECT_EQ(f[1].rect, (Rect{0, 0, 5, 5}));
    EXPECT_FALSE(f[1].has_actions);  // /A on a later widget kid is not looked at
    EXPECT_TRUE(f[2].has_actions);
    // A direct field without /P has no object id by which a page's /Annots could lead to it.
    EXPECT_FALSE(f[3].page_index.has_value());
    // Follows from deep.x, whose empty /AA already counts as actions; one such field is enough for
    // the whole document.
    EXPECT_TRUE(summary.has_javascript);
}

// Object 10 was collected by the first pass and is not repeated. Widget 12 leads up to 11, and 13
// is its own top field. The other three entries give nothing: 14 and 15 name each other as
// /Parent, 16 is a link, and the inline widget has no object id to start from.
TEST_P(FormFields, WidgetPassFindsFieldsMissingFromFields) {
    const StructureSummary summary =
        read("/AcroForm << /Fields [10 0 R] >>",
             {{10, "<< /T (listed) /Rect [0 0 1 1] >>"},
              {11, "<< /T (top) /Kids [12 0 R] >>"},
              {12, "<< /Subtype /Widget /Parent 11 0 R /Rect [0 0 1 1] >>"},
              {13, "<< /Subtype /Widget /T (alone) /Rect [0 0 1 1] >>"},
              {14, "<< /Subtype /Widget /Parent 15 0 R /Rect [0 0 1 1] >>"},
              {15, "<< /T (loop) /Parent 14 0 R >>"},
              {16, "<< /Subtype /Link /T (link) /Rect [0 0 1 1] >>"}},
             "[10 0 R 12 0 R 13 0 R 14 0 R 16 0 R << /Subtype /Widget /T (inline) >>]");
    EXPECT_EQ(names(summary), (std::vector<std::string>{"listed", "top", "alone"}));
}

TEST_P(FormFields, XfaState) {
    struct Case {
        const char* name;
        std::string catalog;
        // Empty when the form has no /XFA, which is a different answer from false.
        std::optional<bool> needs;
    };
    // The first case has no /NeedsRendering at all: XFA without any fields is enough for true.
    const Case cases[] = {
        {"xfa, no fields", "/AcroForm << /XFA (x) >>", true},
        {"xfa with fields, not needed",
         "/AcroForm << /XFA (x) /Fields [<< /T (a) >> << /T (b) >>] >> /NeedsRendering false",
         false},
        {"xfa needed", "/AcroForm << /XFA (x) /Fields [<< /T (a) >>] >> /NeedsRendering true",
         true},
        {"no xfa", "/AcroForm << /Fields [] >>", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read(c.catalog, {}).xfa_needs_rendering, c.needs);
    }
}

// Covers both layouts: a field with a separate widget kid (10 and 12) and a field merged with its
// widget (13).
TEST_P(FormFields, FieldsAgreeWithQpdf) {
    const StructureSummary summary = read(
        "/AcroForm << /Fields [10 0 R 11 0 R] >>",
        {{10, "<< /T (name) /FT /Tx /V (Ann) /TU (Your name) /Kids [12 0 R] >>"},
         {12, "<< /Type /Annot /Subtype /Widget /Parent 10 0 R /Rect [10 10 100 30] /P 4 0 R >>"},
         {11, "<< /T (group) /Kids [13 0 R] >>"},
         {13,
          "<< /T (age) /FT /Tx /V (42) /Type /Annot /Subtype /Widget /Parent 11 0 R "
          "/Rect [10 40 100 60] /P 3 0 R >>"}},
        "[13 0 R]", "[12 0 R]");
    const std::optional<std::string> json =
        testing::qpdf_output(file_, "--json --json-key=acroform");
    ASSERT_TRUE(json);
    const nlohmann::json fields = nlohmann::json::parse(*json)["acroform"]["fields"];
    ASSERT_EQ(fields.size(), summary.form_fields.size());
    for (const nlohmann::json& field : fields) {
        const std::string name = field["fullname"];
        // Looked up by name, so the two lists may be in different orders.
        const auto ours = std::find_if(summary.form_fields.begin(), summary.form_fields.end(),
                                       [&](const InspectField& f) { return f.full_name == name; });
        ASSERT_NE(ours, summary.form_fields.end()) << name;
        // The JSON value starts with a two-character prefix that is cut off before comparing, so
        // "u:Ann" is compared as "Ann".
        EXPECT_EQ(ours->value.value_or(""), field["value"].get<std::string>().substr(2)) << name;
        // The JSON counts pages from 1, page_index from 0: the widget on object 4 has position 2
        // and index 1.
        EXPECT_EQ(ours->page_index, field["pageposfrom1"].get<std::size_t>() - 1) << name;
    }
}

// Both kids at a level point to the same next array, so 20 levels make 2^20 = 1,048,576 paths to a
// single leaf object.
TEST_P(FormFields, DoublingKidsEndAtTheListCap) {
    std::map<std::uint32_t, std::string> objects{{10, "<< /T (top) /FT /Tx /Kids 11 0 R >>"}};
    for (std::uint32_t level = 0; level < 20; ++level)
        objects[11 + level] = "[<< /T (a) /Kids " + std::to_string(12 + level) +
                              " 0 R >> << /T (b) /Kids " + std::to_string(12 + level) + " 0 R >>]";
    objects[31] = "[<< /T (leaf) >>]";
    file_ = make("/AcroForm << /Fields [10 0 R] >>", objects, "[]", "[]");
    source_ = testing::open_source(GetParam(), file_);
    ASSERT_NE(source_, nullptr);
    InspectLimits limits;
    // Far below the number of paths, so the cap ends the walk.
    limits.list_cap = 10'000;
    InspectContext context = build_inspect_context(*source_, limits);
    StructureSummary summary;
    read_form_fields(context, *source_->catalog(), summary);
    EXPECT_EQ(summary.form_fields.size(), 10'000u);

    // Below level 32 nothing is listed, and the walk still ends.
    for (std::uint32_t level = 20; level < 40; ++level)
        objects[11 + level] = "[<< /T (a) /Kids " + std::to_string(12 + level) +
                              " 0 R >> << /T (b) /Kids " + std::to_string(12 + level) + " 0 R >>]";
    // The leaf is now 41 levels below the top field, past kFieldDepth. No record is ever added, so
    // the list cap cannot end this walk.
    objects[51] = "[<< /T (leaf) >>]";
    file_ = make("/AcroForm << /Fields [10 0 R] >>", objects, "[]", "[]");
    source_ = testing::open_source(GetParam(), file_);
    ASSERT_NE(source_, nullptr);
    InspectContext deep = build_inspect_context(*source_);
    StructureSummary none;
    read_form_fields(deep, *source_->catalog(), none);
    EXPECT_TRUE(none.form_fields.empty());
}

TEST_P(FormFields, SharedAnnotsAreWalkedOnceByTheWidgetPass) {
    // 1,000 pages share one /Annots of 3,000 widgets; a field reached only
    // through the last page's own widget is found within a walk budget that
    // re-reading the shared array on every page would spend long before.
    std::map<std::uint32_t, std::string> objects{
        {1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [] >> >>"},
        {5, "<< /Subtype /Widget /T (shared) /Rect [0 0 1 1] >>"},
        {6, "<< /Subtype /Widget /T (last) /Rect [0 0 1 1] >>"}};
    std::string annots;
    for (int i = 0; i < 3000; ++i) annots += "5 0 R ";
    objects[7] = "[" + annots + "]";
    std::string kids;
    for (std::uint32_t i = 0; i < 1000; ++i) {
        objects[10 + i] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 1 1] /Annots " +
                          std::string(i == 999 ? "[6 0 R]" : "7 0 R") + " >>";
        kids += std::to_string(10 + i) + " 0 R ";
    }
    objects[2] = "<< /Type /Pages /Kids [" + kids + "] /Count 1000 >>";
    file_ = testing::pdf_of(objects);
    source_ = testing::open_source(GetParam(), file_);
    ASSERT_NE(source_, nullptr);
    InspectLimits limits;
    // Reading the shared array once takes 3,000 elements and the last page one more. Reading it
    // for all 999 pages would take 2,997,000.
    limits.walk_elements = 10'000;
    InspectContext context = build_inspect_context(*source_, limits);
    StructureSummary summary;
    read_form_fields(context, *source_->catalog(), summary);
    // The 3,000 references all name object 5, so they give one field.
    EXPECT_EQ(names(summary), (std::vector<std::string>{"shared", "last"}));
}

// A page's list longer than the pass takes at a time gives every widget's
// field in list order, and a walk budget ending inside it stops at its last
// element.
TEST_P(FormFields, WidgetPassReadsLongListsInOrderUpToTheWalkBudget) {
    constexpr std::uint32_t kWidgets = 600;
    std::map<std::uint32_t, std::string> objects;
    std::string annots = "[";
    std::vector<std::string> all;
    for (std::uint32_t i = 0; i < kWidgets; ++i) {
        all.push_back("w" + std::to_string(i));
        objects[10 + i] = "<< /Subtype /Widget /T (" + all.back() + ") /Rect [0 0 1 1] >>";
        annots += std::to_string(10 + i) + " 0 R ";
    }
    annots += "]";
    file_ = make("/AcroForm << /Fields [] >>", objects, annots, "[]");
    // One element takes one unit of the budget: 257 ends after w256, and 256 after w255.
    const struct {
        std::uint64_t walk_elements;
        std::size_t read;
    } cases[] = {{100'000, kWidgets}, {257, 257}, {256, 256}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.walk_elements);
        // Opened anew for each budget, so nothing read in one case is at hand in the next.
        source_ = testing::open_source(GetParam(), file_);
        ASSERT_NE(source_, nullptr);
        InspectLimits limits;
        limits.walk_elements = c.walk_elements;
        InspectContext context = build_inspect_context(*source_, limits);
        StructureSummary summary;
        read_form_fields(context, *source_->catalog(), summary);
        EXPECT_EQ(names(summary), std::vector<std::string>(all.begin(), all.begin() + c.read));
    }
}

// Layer and Reader must give the same records for the same bytes.
INSTANTIATE_TEST_SUITE_P(Sources, FormFields,
                         ::testing::Values(SourceKind::Layer, SourceKind::Reader),
                         testing::source_name);

}  // namespace
}  // namespace ts::inspect
