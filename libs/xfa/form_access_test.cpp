/*
 * Builds small documents from object texts and checks what the readers find in them: the template
 * or the reason there is none, the data, where the AcroForm is stored, and the index from SOM path
 * to full name. The last test bounds the walk over a field tree that contains itself.
 */
#include "xfa/form_access.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "xfa/testing/xfa_documents.hpp"

namespace ts::xfa {
namespace {

using testing::form_document;
using testing::stream_body;

TEST(ReadXfaTemplate, ReadsTheDocumentsTemplateOrSaysWhy) {
    const cos::Document form = form_document(
        "", "/XFA 9 0 R", {{9, stream_body("", "<template><subform name=\"f\"/></template>")}});
    auto read = read_xfa_template(form);
    ASSERT_TRUE(read.has_value()) << read.error().message();
    EXPECT_EQ(read->root.props.name, "f");

    auto none = read_xfa_template(form_document("", "/Fields []"));
    ASSERT_FALSE(none.has_value());
    EXPECT_EQ(none.error().message(), "the document is not an XFA form");
    // The packet here is well-formed but has no template element, which gives the same message as
    // blank packets do.
    auto empty = read_xfa_template(form_document("", "/XFA 9 0 R", {{9, stream_body("", "<a/>")}}));
    ASSERT_FALSE(empty.has_value());
    EXPECT_EQ(empty.error().message(),
              "the XFA template could not be read: the XFA packets hold no template");
}

TEST(ReadXfaDatasets, ReadsTheDataOrNothing) {
    // The root element opens in the first stream and closes in the last, so the data can be parsed
    // only after the streams are joined in array order.
    const cos::Document form = form_document(
        "", "/XFA [(preamble) 8 0 R (template) 9 0 R (datasets) 10 0 R (postamble) 11 0 R]",
        {{8, stream_body("", "<xdp>")},
         {9, stream_body("", "<template><subform/></template>")},
         {10, stream_body("", "<datasets><data><a>1</a></data></datasets>")},
         {11, stream_body("", "</xdp>")}});
    const std::optional<XfaDataNode> data = read_xfa_datasets(form);
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->children.at(0).text, "1");
    EXPECT_FALSE(read_xfa_datasets(form_document("", "/Fields []")).has_value());
}

TEST(AcroformDictionary, TellsIndirectFromDirect) {
    const std::optional<AcroFormRef> indirect = acroform_dictionary(form_document("", "/DA (x)"));
    ASSERT_TRUE(indirect.has_value());
    EXPECT_TRUE(indirect->indirect);
    // form_document stores the AcroForm as object 4, and the reference has to name it.
    EXPECT_EQ(indirect->reference.number, 4u);
    EXPECT_TRUE(cos::dict_contains(indirect->dictionary, "DA"));
    const cos::Document direct =
        testing::open_objects({{1, "<< /Type /Catalog /AcroForm << /DA (y) >> >>"}});
    const std::optional<AcroFormRef> held = acroform_dictionary(direct);
    ASSERT_TRUE(held.has_value());
    EXPECT_FALSE(held->indirect);
    // An /AcroForm that is a number is treated like a missing one.
    EXPECT_FALSE(
        acroform_dictionary(testing::open_objects({{1, "<< /Type /Catalog /AcroForm 5 >>"}})));
}

TEST(CollectAcroformFields, IndexesSomPathsByFullName) {
    // The walk takes 5, 6, 7, 9, then 8. Object 6 indexes its path as "form1.name", and object 8
    // replaces that with "other". Object 7 has no /T, so its own path is left out, yet its kid 9
    // is reached and named "form1.deep".
    const cos::Document form = form_document("", "/Fields [5 0 R 8 0 R]",
                                             {{5, "<< /T (form1) /Kids [6 0 R 7 0 R] >>"},
                                              {6, "<< /T (name) /TSSom (form1[0].name[0]) >>"},
                                              {7, "<< /TSSom (ignored) /Kids [9 0 R] >>"},
                                              {8, "<< /T (other) /TSSom (form1[0].name[0]) >>"},
                                              {9, "<< /T (deep) /TSSom (form1[0].deep[0]) >>"}});
    const auto index = collect_acroform_fields(form);
    EXPECT_EQ(index.size(), 2u);
    EXPECT_EQ(index.at("form1[0].name[0]"), "other");
    EXPECT_EQ(index.at("form1[0].deep[0]"), "form1.deep");
}

TEST(CollectAcroformFields, EndsAtOnceOnKidsCycles) {
    // Each object names itself twice: without a visited set this is 2^64 visits.
    const cos::Document form =
        form_document("", "/Fields [5 0 R]",
                      {{5, "<< /T (a) /TSSom (a) /Kids [5 0 R 5 0 R 6 0 R] >>"},
                       {6, "<< /T (b) /TSSom (b) /Kids [5 0 R 6 0 R] >>"}});
    const auto start = std::chrono::steady_clock::now();
    const auto index = collect_acroform_fields(form);
    // The time limit turns an exponential walk into a failure as soon as the walk returns.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(index.size(), 2u);
    // Object 5 is marked when /Fields is read, so its mentions among the kids are ignored. Object
    // 6 is queued once, under "a", and keeps the name "a.b".
    EXPECT_EQ(index.at("b"), "a.b");
}

}  // namespace
}  // namespace ts::xfa
