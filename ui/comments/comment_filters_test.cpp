/*
 * Tests how the comments panel reads threads, searches, filters, sorts and offers choices, using
 * small record lists built by hand. Most tests fill a Records, take a document from it and compare
 * the positions that listed_comments returns, so the filter and sort functions are exercised the
 * way the panel combines them. Others call the helpers directly for labels, pages and the anchor
 * of a note. The last test draws the filter menu in a test frame and clicks its checkboxes.
 */
#include "ui/comments/comment_filters.hpp"

#include <gtest/gtest.h>

#include "ui/comments/comment_filter_menu.hpp"
#include "ui/comments/comment_names.hpp"
#include "ui/comments/comment_sort_menu.hpp"
#include "ui/comments/comments_panel.hpp"
#include "ui/editing/testing/item_finder.hpp"

namespace ts::ui {
namespace {

// Owns the records and the thread index of one test. It has to outlive the document made from it,
// which points to the index stored here.
struct Records {
    std::vector<annot::CommentRecord> list;
    CommentThreads threads;

    annot::CommentRecord& add(std::string subtype, std::size_t page = 0) {
        // The reference lasts until the next add, which may move the vector's elements. Tests
        // therefore finish setting one record before they add another.
        annot::CommentRecord& r = list.emplace_back();
        r.subtype = std::move(subtype);
        r.page = page;
        r.index = list.size() - 1;
        return r;
    }
    annot::CommentRecord& reply(const char* to, std::optional<std::string> state,
                                std::string text = "") {
        // A reply is linked by the name of the comment it answers, not by its position, so the
        // parent needs its `name` set for the link to work.
        annot::CommentRecord& r = add("Text");
        r.in_reply_to = to;
        r.state = std::move(state);
        r.contents = std::move(text);
        return r;
    }
    CommentsDocument document() {
        // The index reflects the records present at this moment, so a test calls this after its
        // last add or reply.
        threads = index_comment_threads(list);
        return {list, &threads, {}, 0, {}};
    }
};

TEST(CommentThreads, StatusAndCheckmarkFromTheLatestReplies) {
    // The states are given oldest first. "Marked" and "Unmarked" set the checkmark and other
    // states set the status, and for each the last one counts. In the first row the later "Marked"
    // does not replace "Accepted", and in the third a reply without a state changes nothing.
    struct Case {
        std::vector<std::optional<std::string>> states;
        const char* status;
        bool checked;
    };
    const Case cases[] = {
        {{"Accepted", "Marked"}, "Accepted", true},
        {{"Marked", "Unmarked"}, "None", false},
        {{"Rejected", "Accepted", std::nullopt}, "Accepted", false},
        {{"Unmarked", "Marked", "Completed"}, "Completed", true},
        {{"", "Marked"}, "", true},  // an empty state counts as a status
        {{}, "None", false},
    };
    for (const Case& c : cases) {
        Records r;
        r.add("Square").name = "c1";
        // A second comment with a "Rejected" reply of its own shows that replies do not leak from
        // one thread into another.
        r.add("Square").name = "other";
        for (const auto& state : c.states) r.reply("c1", state);
        r.reply("other", "Rejected");
        const CommentsDocument document = r.document();
        EXPECT_EQ(comment_status_text(document, r.list[0]), c.status);
        EXPECT_EQ(comment_checked(document, r.list[0]), c.checked);
    }
}

TEST(CommentThreads, ACommentWithoutNameHasNoReplies) {
    Records r;
    r.add("Square");
    // The empty target must not be taken for the comment above, which has no name at all.
    r.reply("", "Accepted");
    const CommentsDocument document = r.document();
    EXPECT_TRUE(comment_replies(document, r.list[0]).empty());
    EXPECT_EQ(comment_status_text(document, r.list[0]), "None");
}

TEST(CommentSearch, FoldedAuthorContentsKindOrReply) {
    Records r;
    annot::CommentRecord& a = r.add("Square");
    a.name = "a";
    a.author = "Ann Lee";
    a.contents = "Check the FIGURE";
    annot::CommentRecord& b = r.add("Highlight");
    b.name = "b";
    r.reply("b", std::nullopt, "Typo in line two");
    const CommentsDocument document = r.document();
    CommentsPanelState state;
    // Sets the search text in the shared state and lists again, so each expectation below differs
    // from the others by its query alone.
    const auto listed = [&](std::string search) {
        state.search = std::move(search);
        return listed_comments(document, state);
    };
    EXPECT_EQ(listed("figure"), std::vector<std::size_t>{0});
    EXPECT_EQ(listed("ann"), std::vector<std::size_t>{0});
    EXPECT_EQ(listed("rectangle"), std::vector<std::size_t>{0});  // the kind name
    EXPECT_EQ(listed("TYPO"), std::vector<std::size_t>{1});       // through the reply
    EXPECT_EQ(listed("   "), (std::vector<std::size_t>{0, 1}));   // blank is no query
    EXPECT_EQ(listed(" lee"), std::vector<std::size_t>{0});       // the space is searched
    // A query that is not blank is not trimmed. "Ann" begins the author's text with no space
    // before it, so nothing matches, while " lee" is found inside "Ann Lee".
    EXPECT_EQ(listed(" ann"), std::vector<std::size_t>{});
}

TEST(CommentFilters, EachHiddenListLeavesOutItsComments) {
    Records r;
    annot::CommentRecord& a = r.add("Square");
    a.name = "a";
    a.author = "Ann";
    a.colour = std::array<float, 3>{1, 0, 0};
    annot::CommentRecord& b = r.add("Highlight");
    b.name = "b";
    r.reply("a", "Accepted");
    r.reply("b", "Marked");
    const CommentsDocument document = r.document();
    struct Case {
        // A pointer to a member lets one loop fill any of the five lists.
        std::vector<std::string> CommentsPanelState::*list;
        const char* value;
        std::vector<std::size_t> listed;
    };
    // Each row names the comments left after hiding one value. Hiding "Square" leaves both,
    // because the filter compares the kind name "Rectangle" and not the subtype. The first comment
    // has a status but no checkmark and the second the reverse, so they count as "Unchecked" and
    // "None".
    const Case cases[] = {
        {&CommentsPanelState::hidden_types, "Rectangle", {1}},
        {&CommentsPanelState::hidden_types, "Square", {0, 1}},
        {&CommentsPanelState::hidden_authors, "", {0}},  // "Unknown author"
        {&CommentsPanelState::hidden_authors, "Ann", {1}},
        {&CommentsPanelState::hidden_statuses, "Accepted", {1}},
        {&CommentsPanelState::hidden_statuses, "None", {0}},
        {&CommentsPanelState::hidden_colours, "FF0000", {1}},
        {&CommentsPanelState::hidden_colours, "", {0}},
        {&CommentsPanelState::hidden_checkmarks, "Checked", {0}},
        {&CommentsPanelState::hidden_checkmarks, "Unchecked", {1}},
    };
    for (const Case& c : cases) {
        // A new state for each row keeps the hidden values from adding up.
        CommentsPanelState state;
        (state.*c.list).push_back(c.value);
        EXPECT_EQ(listed_comments(document, state), c.listed) << c.value;
    }
}

TEST(CommentSort, EachModeOnOneList) {
    Records r;
    const auto add = [&](const char* subtype, std::optional<std::string> author,
                         std::optional<std::string> date,
                         std::optional<std::array<float, 3>> colour) {
        annot::CommentRecord& c = r.add(subtype);
        c.author = std::move(author);
        c.modified = std::move(date);
        c.colour = colour;
    };
    add("Square", "bob", "D:20240105", std::array<float, 3>{1, 0, 0});      // 0
    add("Text", "Ann", std::nullopt, std::nullopt);                         // 1
    add("Ink", std::nullopt, "D:20240301", std::array<float, 3>{0, 0, 1});  // 2
    add("Highlight", "ann", "D:20231231", std::array<float, 3>{1, 0, 0});   // 3
    add("FreeText", "\xc3\x89mile", "D:20240105", std::nullopt);            // 4
    const CommentsDocument document = r.document();
    struct Case {
        CommentSortMode mode;
        std::vector<std::size_t> order;
    };
    const Case cases[] = {
        {CommentSortMode::Page, {0, 1, 2, 3, 4}},
        // No author first; "Ann" and "ann" are equal and keep their order;
        // "émile" after every ASCII letter.
        {CommentSortMode::Author, {2, 1, 3, 0, 4}},
        // Newest first, equal dates in list order, undated last.
        {CommentSortMode::Date, {2, 0, 4, 3, 1}},
        // Drawing, Highlight, Note, Rectangle, Text box.
        {CommentSortMode::Type, {2, 3, 1, 0, 4}},
        // Uncoloured first, then 0000FF, FF0000.
        {CommentSortMode::Colour, {1, 4, 2, 0, 3}},
    };
    for (const Case& c : cases) {
        CommentsPanelState state;
        state.sort_mode = c.mode;
        EXPECT_EQ(listed_comments(document, state), c.order) << static_cast<int>(c.mode);
    }
    // Neither comes before the other, which is how a strict order says that "Ann" and "ann" are
    // equal.
    EXPECT_FALSE(author_sort_less(r.list[1], r.list[3]));
    EXPECT_FALSE(author_sort_less(r.list[3], r.list[1]));
    // Being dated is enough to come first, however old the date is.
    EXPECT_TRUE(date_sort_less(r.list[3], r.list[1]));
    EXPECT_TRUE(colour_sort_less(r.list[1], r.list[0]));
    EXPECT_TRUE(type_sort_less(r.list[2], r.list[3]));
}

TEST(CommentChoices, SortedOnceEachWithTheFirstColour) {
    Records r;
    const auto add = [&](const char* subtype, std::optional<std::string> author,
                         std::optional<std::array<float, 3>> colour) {
        annot::CommentRecord& c = r.add(subtype);
        c.author = std::move(author);
        c.colour = colour;
    };
    add("Square", "Ann", std::array<float, 3>{1, 0, 0});
    // The green channel is 0.001 * 255 = 0.255, which falls to 00 in the key. The entry merges
    // with the one above and must keep that one's exact colour, as the last check confirms.
    add("FreeText", std::nullopt, std::array<float, 3>{1, 0.001f, 0});  // same key FF0000
    add("Square", "Ann", std::nullopt);
    add("Highlight", "Bob", std::array<float, 3>{0, 0, 1});
    // No comment is named "x", yet the record still counts as a reply because its target is set.
    r.reply("x", std::nullopt).author = "Zed";  // replies give no choices
    const CommentChoices choices = comment_filter_choices(r.list);
    // The two squares give one "Rectangle", and the order is that of the kind names, not of the
    // subtypes.
    EXPECT_EQ(choices.types, (std::vector<std::string>{"Highlight", "Rectangle", "Text box"}));
    EXPECT_EQ(choices.authors, (std::vector<std::string>{"", "Ann", "Bob"}));
    ASSERT_EQ(choices.colours.size(), 3u);
    EXPECT_EQ(choices.colours[0].key, "");
    EXPECT_FALSE(choices.colours[0].colour);
    EXPECT_EQ(choices.colours[1].key, "0000FF");
    EXPECT_EQ(choices.colours[2].key, "FF0000");
    EXPECT_EQ(choices.colours[2].colour, (std::array<float, 3>{1, 0, 0}));
}

TEST(CommentChoices, ColourRowsNamedBySwatchElseByKey) {
    const auto label = [](std::optional<std::array<float, 3>> colour) {
        return colour_filter_label({colour_key(colour), colour});
    };
    EXPECT_EQ(label(std::array<float, 3>{0.995f, 0.95f, 0.01f}), "Yellow");
    // The key cuts fractions off: 0.97 * 255 = 247.35 gives F7, and 0.94 * 255 = 239.7 gives EF,
    // where rounding would give F0.
    EXPECT_EQ(label(std::array<float, 3>{0.97f, 0.94f, 0.0f}), "#F7EF00");  // red off by 0.03
    EXPECT_EQ(label(std::array<float, 3>{1.0f, 0.4f, 0.0f}), "#FF6600");
    EXPECT_EQ(label(std::array<float, 3>{0.5f, 0.5f, 0.5f}), "Gray");
    EXPECT_EQ(label(std::nullopt), "No colour");
}

TEST(CommentChoices, CollapseAllTakesEveryCommentPageOnce) {
    Records r;
    r.add("Square", 5);
    r.add("Square", 2);
    r.reply("x", std::nullopt).page = 5;
    // The pages 5, 2 and 5 come out in ascending order with the repeated one dropped.
    EXPECT_EQ(all_comment_pages(r.list), (std::vector<std::uint64_t>{2, 5}));
}

TEST(CommentNote, AnchorNearTheShownTopRightCorner) {
    struct Case {
        std::uint16_t rotation;
        double x;
        double y;
    };
    // The anchor lies 44 left of the shown right edge and 24 below the shown top. Unturned that is
    // 612 - 44 = 568 and 792 - 24 = 768. Turned by 180 degrees, the shown top right corner is the
    // page's own origin, which leaves 44 and 24.
    const Case cases[] = {{0, 568, 768}, {180, 44, 24}};
    for (const Case& c : cases) {
        const PageInfo page{0, 0, 612, 792, 612, 792, c.rotation, ""};
        const annot::Point at = note_anchor(page);
        EXPECT_NEAR(at.x, c.x, 1e-3) << c.rotation;
        EXPECT_NEAR(at.y, c.y, 1e-3) << c.rotation;
    }
    // Turned a quarter: shown 792 wide and 612 high.
    const annot::Point turned = note_anchor({0, 0, 612, 792, 792, 612, 90, ""});
    // The shown distance from the top becomes the page's x, 24. The shown x of 792 - 44 = 748
    // becomes its y.
    EXPECT_NEAR(turned.x, 612.0 * 24 / 612, 1e-3);
    EXPECT_NEAR(turned.y, 792 - 792.0 * (1 - 748.0 / 792), 1e-3);
}

TEST(CommentFilterMenu, AnAuthorNamedLikeAStatusHasACheckboxOfItsOwn) {
    testing::WidgetFrame ui(false, ImVec2(300, 500));
    CommentChoices choices;
    choices.authors = {"None"};
    CommentsPanelState state;
    // The menu is drawn through this function, which refers to `state` itself, so a click's effect
    // can be read there afterwards.
    testing::ItemFinder finder(ui, [&] { comment_filter_menu(choices, state); });
    // Down the check boxes' column.
    const std::vector<ImVec2> rows = finder.items_down(16.0f, 0.0f, 400.0f);
    // The author, the five statuses, the two checkmarks.
    ASSERT_EQ(rows.size(), 8u);
    // With no types or colours among the choices, the author's box comes first and the status
    // "None" right after it. Both carry the same text, so without the authors' own ID scope they
    // would share one ID.
    finder.click(rows[1]);
    EXPECT_EQ(state.hidden_statuses, std::vector<std::string>{"None"}) << "the status unticks";
    EXPECT_TRUE(state.hidden_authors.empty());
    finder.click(rows[0]);
    EXPECT_EQ(state.hidden_authors, std::vector<std::string>{"None"}) << "and the author";
    // The click on the author must leave the status list as the first click made it.
    EXPECT_EQ(state.hidden_statuses, std::vector<std::string>{"None"});
}

}  // namespace
}  // namespace ts::ui
