// The texts and buttons of a Combine card: which buttons a file or page
// card offers, names fitted to the card, and file sizes.
#include "ui/combine_grid/card_text.hpp"

#include <gtest/gtest.h>

namespace ts::ui {
namespace {

using namespace combine_action;

// Joins the labels with commas, so that one comparison checks both which buttons there are and
// their order.
std::string labels(const std::vector<CardButton>& buttons) {
    std::string text;
    for (const CardButton& button : buttons) text += (text.empty() ? "" : ",") + button.label;
    return text;
}

// The page counts lie on either side of the limits 2 and 2000. The locked and unreadable files
// take 5 pages, within those limits, so their missing Expand button comes from the state of the
// file and not from the count.
TEST(CombineCardText, ButtonsFollowTheFileAndTheCard) {
    CombineEntry ready;
    ready.id = 4;
    ready.name = "a.pdf";
    CombineEntry locked = ready;
    locked.protection = Protection::NeedsPassword;
    CombineEntry broken = ready;
    broken.problem = "damaged";
    struct Case {
        std::string what;
        CardKind kind;
        const CombineEntry* entry;
        TakenPages taken;
        bool message;
        std::string buttons;
    };
    const std::vector<Case> cases = {
        {"one page", CardKind::File, &ready, std::uint64_t{1}, false, "Remove a.pdf,Preview"},
        {"two pages", CardKind::File, &ready, std::uint64_t{2}, false,
         "Expand,Remove a.pdf,Preview"},
        {"2000 pages", CardKind::File, &ready, std::uint64_t{2000}, false,
         "Expand,Remove a.pdf,Preview"},
        {"2001 pages", CardKind::File, &ready, std::uint64_t{2001}, false, "Remove a.pdf,Preview"},
        {"bad range", CardKind::File, &ready, std::string("No pages selected"), true,
         "Remove a.pdf"},
        {"locked", CardKind::File, &locked, std::uint64_t{5}, true, "Remove a.pdf"},
        {"unreadable", CardKind::File, &broken, std::uint64_t{5}, true, "Remove a.pdf"},
        {"page", CardKind::Page, &ready, std::uint64_t{5}, false, "Collapse,Remove page,Preview"},
        {"page without size", CardKind::Page, &ready, std::uint64_t{5}, true,
         "Collapse,Remove page"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(labels(card_buttons(c.kind, *c.entry, c.taken, 3, c.message)), c.buttons)
            << c.what;
    const auto page = card_buttons(CardKind::Page, ready, std::uint64_t{5}, 3, false);
    // Index 1 is "Remove page", after "Collapse". The pair holds the entry's id 4 and the slot 3
    // passed above.
    const auto* remove = std::get_if<RemovePages>(&page[1].action.kind);
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->page, (std::pair<std::uint64_t, std::uint64_t>{4, 3}));
    // Three buttons: 26 × 3 + 2 × 2 + 8 = 90. One button has no gap: 26 + 8 = 34.
    EXPECT_FLOAT_EQ(hover_bar_width(3), 90.0f);
    EXPECT_FLOAT_EQ(hover_bar_width(1), 34.0f);
}

TEST(CombineCardText, NamesKeepShortExtensionsWhenShortened) {
    // Every character is 1 wide; the ellipsis counts 1.
    const auto width_at_most = [](std::size_t most) {
        return [most](std::string_view text) {
            std::size_t characters = 0;
            // Counts the bytes that don't continue a UTF-8 sequence, so a two-byte "é" is 1 wide.
            for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
            return characters <= most;
        };
    };
    struct Case {
        std::string name;
        std::size_t width;
        std::string shown;
    };
    // "a-very-" (7), the ellipsis (1) and ".pdf" (4) fill 12 exactly. ".backup7" has 8 bytes, too
    // long to be kept as an extension, so it is cut with the rest. "report.pdf" at width 2 shows
    // the shortest form, although that is 5 wide.
    const std::vector<Case> cases = {
        {"short.pdf", 20, "short.pdf"},
        {"a-very-long-report-name.pdf", 12, "a-very-\u2026.pdf"},
        {"archive.backup7", 8, "archive\u2026"},
        {".hiddenfile", 5, ".hid\u2026"},
        {"report.pdf", 2, "\u2026.pdf"},
        {"r\u00e9sum\u00e9-final.pdf", 9, "r\u00e9su\u2026.pdf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fitted_name(c.name, width_at_most(c.width)), c.shown) << c.name;
}

}  // namespace
}  // namespace ts::ui
