// After an edit, the widgets whose new appearance shows a character as "?"
// are reported once: those the edit drew, never those drawn by an earlier
// step, nor after a step that did not touch them.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/edit_history.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "forms/testing/page_form.hpp"

namespace ts::engine {
namespace {

using Reported = std::tuple<std::string, std::uint64_t, char32_t>;  // field, page, character

std::vector<Reported> reported(const Session& session) {
    std::vector<Reported> widgets;
    for (const UndrawnWidget& widget : session.undrawn_widgets)
        widgets.emplace_back(widget.field_name.value_or("-"), widget.page, widget.undrawn);
    return widgets;
}

DocumentEdit fill(const char* field, const char* text) {
    return edits::FillField{field, forms::FieldValue{forms::FieldValue::Text{text}}};
}

TEST(UndrawnWidgetReport, OnlyTheWidgetsAnEditDrewAreReported) {
    forms::testing::PageForm form;
    form.fields = "10 0 R 11 0 R";
    form.annots = "10 0 R 11 0 R";
    form.objects = {
        {10, forms::testing::merged_widget("name", "20 150 180 170", "/FT /Tx /V (old)")},
        {11, forms::testing::merged_widget("other", "20 100 180 120", "/FT /Tx /V (old)")}};
    Engine engine;
    const DocumentId id = testing::open_in(engine, testing::shared(form.pdf().finish()));
    const Session& session = *find_session(engine, id);

    struct Step {
        const char* name;
        DocumentEdit edit;
        std::vector<Reported> expected;
    };
    const Step steps[] = {
        {"a character the font lacks", fill("name", "\u4e2d"), {{"name", 0, U'\u4e2d'}}},
        {"another field, drawable", fill("other", "plain"), {}},
        {"a turned page", edits::RotatePages{{0}, 90}, {}},
        {"another field, undrawable", fill("other", "\u0f40"), {{"other", 0, U'\u0F40'}}},
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(apply_to_document(engine, id, step.edit)) << step.name;
        EXPECT_EQ(reported(session), step.expected) << step.name;
    }
}

}  // namespace
}  // namespace ts::engine
