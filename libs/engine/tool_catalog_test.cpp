/*
 * Checks the static tool catalogue from outside, through tool_groups and tool_group. Some tests
 * pin exact content, such as group order, titles, accents and totals, so an intended change to the
 * tables needs the same change here. Others check rules over every tool: a dot in the command, an
 * icon, and a milestone exactly when the status is Planned. No state is shared between the tests.
 */
#include "engine/tool_catalog.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace ts::engine {
namespace {

using StatusKind = ToolStatus::Kind;

TEST(ToolCatalog, GroupsInOrder) {
    const char* ids[] = {
        "export",       "fill_sign",  "edit",    "create",        "combine",
        "organize",     "comment",    "scan",    "protect",       "redact",
        "compress",     "form",       "stamp",   "certificate",   "print_production",
        "measure",      "compare",    "actions", "accessibility", "standards",
        "search_index", "javascript", "ai"};
    // ASSERT rather than EXPECT, because it ends the test on a mismatch; the loop below could
    // otherwise index past the shorter list.
    ASSERT_EQ(tool_groups().size(), std::size(ids));
    for (std::size_t i = 0; i < std::size(ids); ++i) {
        EXPECT_EQ(tool_groups()[i].id, ids[i]);
        EXPECT_FALSE(tool_groups()[i].sections.empty()) << ids[i];
        // Compares two truth values: ai has to have a badge and each other group has to have none.
        EXPECT_EQ(tool_groups()[i].badge.has_value(), tool_groups()[i].id == "ai") << ids[i];
    }
    const ToolGroup& ai = tool_groups().back();
    EXPECT_EQ(ai.badge, "Optional");
    EXPECT_EQ(ai.status.kind, StatusKind::Optional);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(tool_groups()[2].status, (ToolStatus{StatusKind::Planned, "M7"}));
}

// Every group's title, icon and accent, the accent as 0xRRGGBB.
TEST(ToolCatalog, GroupTitlesIconsAndAccents) {
    struct Row {
        const char* id;
        const char* title;
        const char* icon;
        std::uint32_t accent;
    };
    // Rows are matched by position, so their order has to follow kGroups, not just their content.
    const Row rows[] = {
        {"export", "Export a PDF", "file-output", 0x3A6FE8},
        {"fill_sign", "Fill & Sign", "pen-line", 0x8E4EE6},
        {"edit", "Edit a PDF", "file-pen-line", 0xD63B8F},
        {"create", "Create a PDF", "file-plus-2", 0xE03E3E},
        {"combine", "Combine files", "files", 0x3A6FE8},
        {"organize", "Organize pages", "layout-grid", 0x2D9D5B},
        {"comment", "Add comments", "message-square-text", 0xE88A1A},
        {"scan", "Scan & OCR", "scan-text", 0x2D9D5B},
        {"protect", "Protect a PDF", "shield-check", 0x3A6FE8},
        {"redact", "Redact a PDF", "rectangle-horizontal", 0xE03E3E},
        {"compress", "Compress a PDF", "file-down", 0xE03E3E},
        {"form", "Prepare a form", "text-cursor-input", 0x8E4EE6},
        {"stamp", "Add a stamp", "stamp", 0x8E4EE6},
        {"certificate", "Use a certificate", "badge-check", 0x149CA8},
        {"print_production", "Use print production", "printer", 0x8E4EE6},
        {"measure", "Measure objects", "ruler", 0xD63B8F},
        {"compare", "Compare files", "git-compare", 0xD63B8F},
        {"actions", "Use guided actions", "list-checks", 0x8E4EE6},
        {"accessibility", "Prepare for accessibility", "accessibility", 0x8E4EE6},
        {"standards", "Apply PDF standards", "file-check", 0xE03E3E},
        {"search_index", "Add search index", "file-search", 0x2D9D5B},
        {"javascript", "Use JavaScript", "braces", 0x3A6FE8},
        {"ai", "AI assistant", "sparkles", 0xD63B8F},
    };
    ASSERT_EQ(tool_groups().size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const ToolGroup& group = tool_groups()[i];
        EXPECT_EQ(group.id, rows[i].id);
        EXPECT_EQ(group.title, rows[i].title) << rows[i].id;
        EXPECT_EQ(group.icon, rows[i].icon) << rows[i].id;
        EXPECT_EQ(group.accent, rows[i].accent) << rows[i].id;
    }
}

TEST(ToolCatalog, LookUpIsExact) {
    // Stops the test on null, as the next lines dereference the result.
    ASSERT_NE(tool_group("export"), nullptr);
    EXPECT_EQ(tool_group("export")->title, "Export a PDF");
    EXPECT_EQ(tool_group("export")->icon, "file-output");
    // Compares addresses: lookup and list have to give the same object, and index 22 is the last
    // of the 23 groups.
    EXPECT_EQ(tool_group("ai"), &tool_groups()[22]);
    // Near misses in case, length, trailing and leading space, and the empty text; each one has to
    // give null.
    for (const char* other : {"Export", "export ", "", "exports", " export"}) {
        EXPECT_EQ(tool_group(other), nullptr) << '"' << other << '"';
    }
}

TEST(ToolCatalog, SharedCommandsAreSeparateTools) {
    // Maps each command to the ids of the groups that list it. A set drops repeats within one
    // group, so only sharing between groups shows.
    std::map<std::string, std::set<std::string>> groups_of;
    for (const ToolGroup& group : tool_groups()) {
        for (const ToolSection& section : group.sections) {
            for (const Tool& tool : section.tools) {
                groups_of[std::string(tool.command)].insert(std::string(group.id));
            }
        }
    }
    using Groups = std::set<std::string>;
    // operator[] adds an empty set for an unknown command, so a renamed command fails the
    // comparison here instead of crashing.
    EXPECT_EQ(groups_of["page.rotate"], (Groups{"edit", "organize"}));
    EXPECT_EQ(groups_of["comment.stamp"], (Groups{"comment", "stamp"}));
    EXPECT_EQ(groups_of["preflight.run"], (Groups{"print_production", "standards"}));
    EXPECT_EQ(groups_of["page.boxes"], (Groups{"organize", "print_production"}));
}

TEST(ToolCatalog, GroupAndToolStatusesAreIndependent) {
    // True if a tool in any section of the group has the given status kind. The group id has to
    // exist, since the lookup result is dereferenced directly.
    const auto has_tool = [](const char* group_id, StatusKind kind) {
        for (const ToolSection& section : tool_group(group_id)->sections) {
            for (const Tool& tool : section.tools) {
                if (tool.status.kind == kind) return true;
            }
        }
        return false;
    };
    // Planned groups with Ready tools, then Ready groups with Planned tools: neither status may be
    // derived from the other.
    for (const char* id : {"edit", "protect", "print_production"}) {
        EXPECT_EQ(tool_group(id)->status.kind, StatusKind::Planned) << id;
        EXPECT_TRUE(has_tool(id, StatusKind::Ready)) << id;
    }
    for (const char* id : {"export", "scan", "compress"}) {
        EXPECT_EQ(tool_group(id)->status.kind, StatusKind::Ready) << id;
        EXPECT_TRUE(has_tool(id, StatusKind::Planned)) << id;
    }
}

TEST(ToolCatalog, SectionsToolsAndRelatedCommands) {
    const ToolGroup& edit = *tool_group("edit");
    ASSERT_EQ(edit.sections.size(), 2u);
    EXPECT_EQ(edit.sections[1].title, "Add content");
    // Index 3 counts from zero: Text, Image, Header and footer, Watermark.
    const Tool& watermark = edit.sections[1].tools[3];
    EXPECT_EQ(watermark.label, "Watermark");
    ASSERT_EQ(watermark.related_commands.size(), 2u);
    EXPECT_EQ(watermark.related_commands[0], "edit.watermark.update");
    EXPECT_EQ(watermark.related_commands[1], "edit.watermark.remove");
    const Tool& attach = edit.sections[1].tools.back();
    EXPECT_EQ(attach.command, "edit.attach");
    EXPECT_EQ(attach.status, (ToolStatus{StatusKind::Planned, "M12"}));

    std::size_t tools = 0;
    std::size_t with_related = 0;
    for (const ToolGroup& group : tool_groups()) {
        for (const ToolSection& section : group.sections) {
            for (const Tool& tool : section.tools) {
                ++tools;
                if (!tool.related_commands.empty()) ++with_related;
                EXPECT_NE(tool.command.find('.'), std::string_view::npos) << tool.label;
                EXPECT_FALSE(tool.icon.empty()) << tool.label;
                // Both sides must agree, so this catches a Planned tool with no milestone as well
                // as a Ready or Optional one that names one.
                EXPECT_EQ(tool.status.milestone.empty(), tool.status.kind != StatusKind::Planned)
                    << tool.label;
            }
        }
    }
    // Counts listings, not distinct commands: page.rotate, for one, adds two.
    EXPECT_EQ(tools, 150u);
    EXPECT_EQ(with_related, 3u);
    const ToolSection& fill = tool_group("fill_sign")->sections[0];
    EXPECT_EQ(fill.tools.back().command, "sign.fill.initials.change");
    EXPECT_EQ(tool_group("ai")->sections[0].tools[1].icon, "message-circle-reply");
}

}  // namespace
}  // namespace ts::engine
