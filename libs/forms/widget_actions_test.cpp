#include "forms/widget_actions.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "forms/field_actions.hpp"
#include "forms/testing/form_pdf.hpp"
#include "forms/testing/stored_text.hpp"

namespace ts::forms {
namespace {

using testing::FormPdf;
using testing::stored_text;
using A = FieldAction;
using T = WidgetTrigger;

// A text field (10, "t") merged with its first widget, a second widget (12),
// on the one page (3). Widget 10 holds `entries`.
cos::Document one_page(std::string_view entries) {
    FormPdf pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R] >> >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R /Annots [10 0 R 12 0 R] >>");
    pdf.object(11, "<< /FT /Tx /T (t) /Kids [10 0 R 12 0 R] >>");
    pdf.object(10,
               fmt::format("<< /Subtype /Widget /Parent 11 0 R /Rect [0 0 9 9] {} >>", entries));
    pdf.object(
        12, "<< /Subtype /Widget /Parent 11 0 R /Rect [0 9 9 18] /A << /S /Named /N /Print >> >>");
    return pdf.open();
}

cos::Reference reference_at(const cos::Document& document, std::uint32_t number,
                            std::string_view key, std::string_view inner = "") {
    const cos::Dictionary* dict = cos::get_object(document, number)->as_dict();
    const cos::Object* value = cos::dict_get(*dict, key);
    if (!inner.empty()) value = cos::dict_get(*value->as_dict(), inner);
    return *value->as_ref();
}

TEST(WriteWidgetActions, EmptyListClearsTheSixTriggersOnly) {
    cos::Document document = one_page(
        "/A << /S /Named /N /Print >> /AA << /F 1 /U 2 /D 3 /E 4 /X 5 /Fo 6 /Bl 7 /K 8 >>");
    ASSERT_TRUE(write_widget_actions(document, "t", {}));
    EXPECT_EQ(stored_text(document, 10),
              "<</Subtype /Widget/Parent 11 0 R/Rect [0 0 9 9]/AA <</F 1/K 8>>>>");
    EXPECT_EQ(stored_text(document, 12), "<</Subtype /Widget/Parent 11 0 R/Rect [0 9 9 18]>>");

    cos::Document bare = one_page("/AA << /U 2 >>");
    ASSERT_TRUE(write_widget_actions(bare, "t", {}));
    EXPECT_EQ(stored_text(bare, 10), "<</Subtype /Widget/Parent 11 0 R/Rect [0 0 9 9]>>");
}

TEST(WriteWidgetActions, NewActionsOtherKeepsAndFirstPairCounts) {
    cos::Document document = one_page("/AA << /U 2 /Fo 6 /E 4 >>");
    const std::vector<TriggeredAction> actions{
        {T::MouseUp, A{A::JavaScript{"x"}}}, {T::Focus, A{A::Other{"Launch"}}},
        {T::MouseDown, A{A::GoTo{0}}},       {T::MouseDown, A{A::Uri{"ignored"}}},
        {T::Blur, A{A::Hide{{}, false}}},    {T::MouseExit, A{A::ResetForm{}}},
    };
    ASSERT_TRUE(write_widget_actions(document, "t", actions));
    const std::string widget = stored_text(document, 10);
    EXPECT_EQ(widget.find("/U"), std::string::npos) << widget;
    EXPECT_EQ(widget.find("/E "), std::string::npos) << widget;
    EXPECT_NE(widget.find("/Fo 6"), std::string::npos) << widget;

    EXPECT_EQ(stored_text(document, reference_at(document, 10, "A").number),
              "<</Type /Action/S /JavaScript/JS (x)>>");
    EXPECT_EQ(stored_text(document, reference_at(document, 10, "AA", "D").number),
              "<</Type /Action/S /GoTo/D [3 0 R /Fit]>>");
    EXPECT_EQ(stored_text(document, reference_at(document, 10, "AA", "Bl").number),
              "<</Type /Action/S /Hide/T []/H false>>");
    EXPECT_EQ(stored_text(document, reference_at(document, 10, "AA", "X").number),
              "<</Type /Action/S /ResetForm>>");
    // Each widget has action objects of its own.
    EXPECT_NE(reference_at(document, 10, "A"), reference_at(document, 12, "A"));
    EXPECT_NE(reference_at(document, 10, "AA", "D"), reference_at(document, 12, "AA", "D"));
}

TEST(WriteWidgetActions, EntriesOfEachKind) {
    cos::Document document = one_page("");
    const std::vector<TriggeredAction> actions{
        {T::MouseUp, A{A::Submit{"https://s.example/p"}}},
        {T::MouseDown, A{A::Named{"NextPage"}}},
        {T::MouseEnter, A{A::Uri{"https://u.example"}}},
        {T::MouseExit, A{A::ResetForm{{"a", "\xC3\xA9"}}}},
        {T::Focus, A{A::Hide{{"b"}, true}}},
    };
    ASSERT_TRUE(write_widget_actions(document, "t", actions));
    EXPECT_EQ(stored_text(document, reference_at(document, 10, "A").number),
              "<</Type /Action/S /SubmitForm/F <</FS /URL/F (https://s.example/p)>>/Flags 4>>");
    EXPECT_EQ(stored_text(document, reference_at(document, 10, "AA", "D").number),
              "<</Type /Action/S /Named/N /NextPage>>");
    EXPECT_EQ(stored_text(document, reference_at(document, 10, "AA", "E").number),
              "<</Type /Action/S /URI/URI (https://u.example)>>");
    EXPECT_EQ(stored_text(document, reference_at(document, 10, "AA", "X").number),
              "<</Type /Action/S /ResetForm/Fields [(a) <FEFF00E9>]>>");
    EXPECT_EQ(stored_text(document, reference_at(document, 10, "AA", "Fo").number),
              "<</Type /Action/S /Hide/T [(b)]/H true>>");
    // Read back as written.
    EXPECT_EQ(*read_field_actions(document, "t"), actions);
}

TEST(WriteWidgetActions, RefusalsWriteNothing) {
    cos::Document document = one_page("/AA << /U 2 >>");
    const std::string before = stored_text(document, 10);
    const std::vector<TriggeredAction> far{{T::MouseDown, A{A::GoTo{1}}}};
    const auto refused = write_widget_actions(document, "t", far);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "the document has no page 2");
    EXPECT_EQ(stored_text(document, 10), before);
    EXPECT_EQ(write_widget_actions(document, "u", {}).error(), FormError::no_such_field("u"));
}

}  // namespace
}  // namespace ts::forms
