// The About dialog's tables: their title rows fit their columns.
#include "ui/dialogs/about_dialog.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <string>
#include <string_view>
#include <vector>

#include "ui/theme/testing/widget_frame.hpp"
#include "ui/toolkit/font_id.hpp"
#include "ui/toolkit/text.hpp"

namespace ts::ui {
namespace {

// The table drawn last frame inside the child area named `child`.
ImGuiTable* table_in(std::string_view child) {
    ImGuiContext& g = *ImGui::GetCurrentContext();
    for (int i = 0; i < g.Tables.GetMapSize(); ++i) {
        ImGuiTable* table = g.Tables.TryGetMapData(i);
        if (table != nullptr && table->OuterWindow != nullptr &&
            std::string_view(table->OuterWindow->Name).find(child) != std::string_view::npos)
            return table;
    }
    return nullptr;
}

// A copy built without model data shows the Models table's title row, each
// title as wide as its column: a header row's own widgets do not widen the
// toolkit's fitted columns, which had cut "Company" down to "Co".
TEST(AboutDialog, TheModelTitlesFitTheirColumnsWithoutModelRows) {
    testing::WidgetFrame ui(false, ImVec2(900, 600));
    set_about_tab(ui.context(), 2);
    DialogFrame outcome;
    const auto body = [&] { about_body(ui.context(), outcome, {}, {}); };
    for (int i = 0; i < 3; ++i) ui.frame(body);
    const ImGuiTable* table = table_in("credits_models");
    ASSERT_NE(table, nullptr);
    const std::vector<std::string_view> titles = {
        "Company", "Model", "Version", "Commits", "% of all commits", "Lines +/\u2212"};
    ASSERT_EQ(table->ColumnsCount, static_cast<int>(titles.size()));
    for (int column = 0; column < table->ColumnsCount; ++column) {
        const float title = text_size(semibold_font(13.0f), titles[column]).x;
        EXPECT_GE(table->Columns[column].WidthGiven + 0.5f, title) << titles[column];
    }
}

}  // namespace
}  // namespace ts::ui
