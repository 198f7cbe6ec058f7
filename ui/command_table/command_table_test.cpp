// The command table against the lists it is made from: which rows each
// menu holds and in what order, each class's members, and the shortcuts
// with their written forms.
#include "ui/command_table/command_table.hpp"

#include <gtest/gtest.h>
#include <imgui.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "ui/toolkit/headless_test_support.hpp"

namespace ts::ui {
namespace {

std::vector<std::string_view> menu_rows(std::string_view menu) {
    std::vector<std::string_view> ids;
    for (const CommandEntry& entry : command_table()) {
        if (entry.menu == menu) ids.push_back(entry.id);
    }
    return ids;
}

std::set<std::string_view> with_requirement(Requirement requirement) {
    std::set<std::string_view> ids;
    for (const CommandEntry& entry : command_table()) {
        if (entry.requirement == requirement) ids.insert(entry.id);
    }
    return ids;
}

TEST(CommandTable, IdsAreUniqueAndFoundExactly) {
    std::set<std::string_view> ids;
    for (const CommandEntry& entry : command_table()) {
        EXPECT_TRUE(ids.insert(entry.id).second) << entry.id;
        EXPECT_EQ(find_command(entry.id), &entry);
        EXPECT_FALSE(entry.label.empty()) << entry.id;
        EXPECT_FALSE(entry.icon.empty()) << entry.id;
    }
    EXPECT_EQ(ids.size(), 201u);
    for (std::string_view near : {"File.open", "file.open ", " file.open", "file", ""}) {
        EXPECT_EQ(find_command(near), nullptr) << near;
    }
}

TEST(CommandTable, MenusHoldTheirRowsInOrder) {
    const std::map<std::string_view, std::vector<std::string_view>> menus = {
        {"File",
         {"file.open", "file.open_recent", "file.pin_folder", "create.blank", "create.file",
          "create.multiple", "create.multiple_separate", "create.images", "create.clipboard",
          "page.combine", "file.save", "file.save_as", "file.close", "file.close_all",
          "file.revert", "print.dialog", "file.properties", "file.word_count", "export.image",
          "optimize.reduce", "optimize.advanced", "export.text", "export.docx", "export.pptx",
          "export.html", "export.rtf", "export.all_images", "protect.password",
          "protect.remove", "protect.properties"}},
        {"Edit",
         {"edit.undo", "edit.redo", "edit.find", "edit.advanced_search", "edit.copy",
          "edit.column_select", "edit.snapshot", "form.clear", "app.preferences"}},
        {"Pages",
         {"page.organize", "bookmark.add", "bookmark.from_structure", "page.rotate",
          "page.rotate_ccw", "page.delete", "page.insert_blank", "page.rotate_dialog",
          "page.duplicate", "page.reverse", "page.crop", "page.boxes", "page.insert",
          "page.replace", "page.extract", "page.split", "page.number"}},
        {"View",
         {"view.palette", "view.marquee_zoom", "view.full_screen", "view.read_mode",
          "view.next_tab", "view.previous_tab", "view.focus_page_input", "ui.dock.reset",
          "comment.list", "form.fields", "sign.panel"}},
        {"Help",
         {"help.shortcuts", "help.discord", "help.app_page", "help.github", "help.website",
          "help.check_updates", "help.about"}},
    };
    std::size_t in_menus = 0;
    for (const auto& [menu, ids] : menus) {
        EXPECT_EQ(menu_rows(menu), ids) << menu;
        in_menus += ids.size();
    }
    std::size_t with_menu = 0;
    for (const CommandEntry& entry : command_table()) with_menu += entry.menu ? 1 : 0;
    EXPECT_EQ(with_menu, in_menus) << "a row names a menu that is not one of the five";
    EXPECT_EQ(find_command("file.save_as")->label, "Save as…");
    EXPECT_EQ(find_command("help.discord")->label, "Join the Brimwick Discord");
}

TEST(CommandTable, ToolCommandsSayWhatTheyDo) {
    const std::pair<std::string_view, std::string_view> labels[] = {
        {"edit.bates", "Add Bates numbering…"},
        {"edit.header_footer", "Add header & footer…"},
        {"edit.header_footer.update", "Update header & footer…"},
        {"edit.header_footer.remove", "Remove header & footer"},
        {"edit.watermark", "Add watermark…"},
        {"edit.image", "Add image…"},
        {"form.merge_data", "Merge data files into spreadsheet…"},
        {"comment.summarize", "Summarize comments"},
    };
    for (const auto& [id, label] : labels) {
        const CommandEntry* entry = find_command(id);
        ASSERT_NE(entry, nullptr) << id;
        EXPECT_EQ(entry->label, label) << id;
    }
}

TEST(CommandTable, RowsFollowTheirNeighbours) {
    // Spot checks of the order of the whole table, across menu and tool rows.
    const std::vector<std::string_view> in_order = {
        "file.open", "file.open_recent", "file.clear_recent", "file.pin_folder", "create.blank",
        "measure.distance", "measure.export", "page.copy", "page.paste", "create.file",
        "edit.undo", "view.palette", "view.layout.single", "view.marquee_zoom", "edit.copy",
        "view.theme.dark", "comment.list", "comment.note", "comment.eraser", "form.fields",
        "redact.sanitize", "sign.fill.initials.change", "export.image", "app.preferences",
        "tools.js_console", "a11y.tags", "export.all_images", "edit.background.remove",
        "protect.password", "protect.unlock", "page.organize", "page.number", "help.shortcuts",
        "help.about"};
    const auto table = command_table();
    std::size_t last = 0;
    for (std::string_view id : in_order) {
        const CommandEntry* entry = find_command(id);
        ASSERT_NE(entry, nullptr) << id;
        const auto index = static_cast<std::size_t>(entry - table.data());
        EXPECT_GE(index, last) << id;
        last = index;
    }
    EXPECT_EQ(table.front().id, "file.open");
    EXPECT_EQ(table.back().id, "help.about");
}

TEST(CommandTable, RequirementClassesHoldTheirMembers) {
    using R = Requirement;
    const std::map<R, std::set<std::string_view>> small = {
        {R::HeaderFooterPresent, {"edit.header_footer.update", "edit.header_footer.remove"}},
        {R::WatermarkPresent, {"edit.watermark.update", "edit.watermark.remove"}},
        {R::BackgroundPresent, {"edit.background.update", "edit.background.remove"}},
        {R::FillForms, {"form.clear"}},
        {R::CommentsPresent, {"comment.flatten", "comment.export", "comment.summarize"}},
        {R::FormFieldsPresent,
         {"form.import_data", "form.export_data", "form.flatten", "form.tab_order.row",
          "form.tab_order.column", "form.tab_order.structure", "form.field.properties"}},
        {R::RedactionMarksPresent, {"redact.apply", "redact.clear"}},
        {R::Protect, {"protect.password"}},
        {R::Encrypted, {"protect.remove"}},
        {R::Restricted, {"protect.unlock"}},
        {R::CanUndo, {"file.revert", "edit.undo"}},
        {R::CanRedo, {"edit.redo"}},
        {R::TwoPageView, {"view.layout.cover"}},
        {R::CopyContent,
         {"file.word_count", "edit.copy", "edit.snapshot", "export.image", "export.text",
          "export.docx", "export.pptx", "export.html", "export.rtf", "export.all_images"}},
    };
    for (const auto& [requirement, ids] : small) {
        EXPECT_EQ(with_requirement(requirement), ids) << static_cast<int>(requirement);
    }
    const std::map<R, std::size_t> sizes = {{R::Always, 36},         {R::Document, 47},
                                            {R::PageChanges, 18},    {R::ContentChanges, 32},
                                            {R::Annotate, 32}};
    for (const auto& [requirement, size] : sizes) {
        EXPECT_EQ(with_requirement(requirement).size(), size) << static_cast<int>(requirement);
    }
    const auto always = with_requirement(R::Always);
    for (std::string_view id : {"file.open", "view.next_tab", "ui.dock.reset", "form.merge_data",
                                "sign.fill.initials.change", "ocr.recognize_batch",
                                "help.check_updates", "app.preferences"}) {
        EXPECT_TRUE(always.contains(id)) << id;
    }
    const auto document = with_requirement(R::Document);
    for (std::string_view id : {"measure.info", "page.copy", "file.close_all", "view.read_mode",
                                "redact.properties", "tools.js_console", "page.organize"}) {
        EXPECT_TRUE(document.contains(id)) << id;
    }
    const auto pages = with_requirement(R::PageChanges);
    for (const CommandEntry& entry : command_table()) {
        if (entry.menu == "Pages" && entry.id != "page.organize" && !entry.id.starts_with("book")) {
            EXPECT_TRUE(pages.contains(entry.id)) << entry.id;
        }
    }
    EXPECT_EQ(with_requirement(R::Annotate),
              (std::set<std::string_view>{
                  "measure.distance", "measure.perimeter", "measure.area", "measure.scale",
                  "comment.note", "comment.freetext", "comment.highlight", "comment.underline",
                  "comment.strikeout", "comment.squiggly", "comment.ink", "comment.line",
                  "comment.arrow", "comment.square", "comment.circle", "comment.polygon",
                  "comment.polyline", "comment.cloud", "comment.callout", "comment.caret",
                  "comment.replace", "comment.attach", "comment.eraser", "comment.stamp",
                  "sign.fill.text", "sign.fill.check", "sign.fill.cross", "sign.fill.dot",
                  "sign.fill.line", "sign.fill.date", "sign.fill.signature",
                  "sign.fill.initials"}));
    const auto content = with_requirement(R::ContentChanges);
    for (std::string_view id : {"form.add.text", "form.add.signature", "tools.document_js",
                                "edit.header_footer", "edit.background", "redact.sanitize"}) {
        EXPECT_TRUE(content.contains(id)) << id;
    }
}

TEST(CommandTable, ShortcutsAndTheirWrittenForms) {
    struct Row {
        std::string_view id;
        std::string_view written;
        std::string_view mac;
    };
    const std::vector<Row> rows = {
        {"file.open", "Ctrl+O", "⌘O"},
        {"file.save", "Ctrl+S", "⌘S"},
        {"file.save_as", "Ctrl+Shift+S", "⇧⌘S"},
        {"file.close", "Ctrl+W", "⌘W"},
        {"file.close_all", "Ctrl+Shift+W", "⇧⌘W"},
        {"print.dialog", "Ctrl+P", "⌘P"},
        {"file.properties", "Ctrl+D", "⌘D"},
        {"edit.undo", "Ctrl+Z", "⌘Z"},
        {"edit.redo", "Ctrl+Shift+Z", "⇧⌘Z"},
        {"edit.find", "Ctrl+F", "⌘F"},
        {"edit.advanced_search", "Ctrl+Shift+F", "⇧⌘F"},
        {"view.palette", "Ctrl+K", "⌘K"},
        {"view.fit_visible", "Ctrl+3", "⌘3"},
        {"view.full_screen", "Ctrl+L", "⌘L"},
        {"view.read_mode", "Ctrl+H", "⌃⌘H"},
        {"view.next_tab", "Ctrl+Tab", "⌃Tab"},
        {"view.previous_tab", "Ctrl+Shift+Tab", "⌃⇧Tab"},
        {"view.previous_view", "Ctrl+[", "⌘["},
        {"view.next_view", "Ctrl+]", "⌘]"},
        {"view.focus_page_input", "Ctrl+Shift+N", "⇧⌘N"},
        {"app.preferences", "Ctrl+,", "⌘,"},
        {"tools.js_console", "Ctrl+J", "⌘J"},
        {"bookmark.add", "Ctrl+B", "⌘B"},
    };
    std::set<std::string_view> expected;
    for (const Row& row : rows) expected.insert(row.id);
    std::set<std::string_view> keyed;
    for (const CommandEntry& entry : command_table()) {
        if (entry.shortcut) keyed.insert(entry.id);
        EXPECT_EQ(entry.while_typing, entry.id != "edit.undo" && entry.id != "edit.redo")
            << entry.id;
    }
    EXPECT_EQ(keyed, expected);

    testing::HeadlessImGui ui;
    for (const Row& row : rows) {
        EXPECT_EQ(shortcut_text(ui.context(), *find_command(row.id)->shortcut), row.written);
    }
    ImGui::GetIO().ConfigMacOSXBehaviors = true;
    for (const Row& row : rows) {
        EXPECT_EQ(shortcut_text(ui.context(), *find_command(row.id)->shortcut), row.mac);
    }
    ImGui::GetIO().ConfigMacOSXBehaviors = false;
    EXPECT_FALSE(find_command("edit.copy")->shortcut);
}

}  // namespace
}  // namespace ts::ui
