/*
 * Keeps the fixed facts about the checker's rules in parallel tables and hands them out by number.
 * A rule number is the position in the category, label, name and help tables, so an entry must be
 * added, moved or removed at the same place in all four. The category number found for a rule is
 * in turn the position in the table of category names. The lookup functions check their argument,
 * so a number out of range gives category 0 or an empty text instead of a read past the table.
 */
#include "a11y/checker_rules.hpp"

#include <array>

namespace ts::a11y {
namespace {

// Rules 0 to 7 are in category 0, 8 to 16 in 1, 17 and 18 in 2, 19 to 23 in 3, 24 to 28 in 4, 29
// and 30 in 5, and 31 in 6. If kCheckerRuleCount grows and no value is added here, the code still
// compiles and the new rule silently gets category 0.
constexpr std::array<std::uint8_t, kCheckerRuleCount> kRuleCategories = {
    0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 5, 5, 6};

// The report prints these in its first column after passing them to the translator. The English
// wording is what the translator is given, so rewording an entry changes the text it has to know.
// A missing entry at the end would compile and give an empty label.
constexpr std::array<std::string_view, kCheckerRuleCount> kRuleLabels = {
    "Accessibility permission flag",
    "Image-only PDF",
    "Tagged PDF",
    "Logical Reading Order",
    "Primary language",
    "Title",
    "Bookmarks",
    "Color contrast",
    "Tagged content",
    "Tagged annotations",
    "Tab order",
    "Character encoding",
    "Tagged multimedia",
    "Screen flicker",
    "Scripts",
    "Timed responses",
    "Navigation links",
    "Tagged form fields",
    "Field descriptions",
    "Figures alternate text",
    "Nested alternate text",
    "Associated with content",
    "Hides annotation",
    "Other elements alternate text",
    "Rows",
    "TH and TD",
    "Headers",
    "Regularity",
    "Summary",
    "List items",
    "Lbl and LBody",
    "Appropriate nesting",
};

// Longer wording for the report's description column, where the findings follow it. Rule 9, for
// instance, has the label "Tagged annotations" and the name "All annotations are tagged".
constexpr std::array<std::string_view, kCheckerRuleCount> kRuleNames = {
    "Accessibility permission flag is set",
    "Document is not image-only PDF",
    "Document is tagged PDF",
    "Document structure provides a logical reading order",
    "Text language is specified",
    "Document title is showing in title bar",
    "Bookmarks are present in large documents",
    "Document has appropriate color contrast",
    "All page content is tagged",
    "All annotations are tagged",
    "Tab order is consistent with structure order",
    "Reliable character encoding is provided",
    "All multimedia objects are tagged",
    "Page will not cause screen flicker",
    "No inaccessible scripts",
    "Page does not require timed responses",
    "Navigation links are not repetitive",
    "All form fields are tagged",
    "All form fields have description",
    "Figures require alternate text",
    "Alternate text that will never be read",
    "Alternate text must be associated with some content",
    "Alternate text should not hide annotation",
    "Other elements that require alternate text",
    "TR must be a child of Table, THead, TBody, or TFoot",
    "TH and TD must be children of TR",
    "Tables should have headers",
    "Tables must contain the same number of columns in each row and rows in each column",
    "Tables must have a summary",
    "LI must be a child of L",
    "Lbl and LBody must be children of LI",
    "Appropriate nesting",
};

// Most entries are several string literals that the compiler joins, and a comma ends the entry. A
// comma lost between two entries would merge them, move every later text down by one rule and
// leave the last one empty, all without a compile error. Joining adds no space, so a literal that
// continues on the next line has to end with its own. The HTML report does not print these texts.
constexpr std::array<std::string_view, kCheckerRuleCount> kRuleHelp = {
    "Security settings must allow assistive technology to read the content (\"Enable text access "
    "for screen reader devices\"). Change the document's security to allow it.",
    "Pages that are only pictures of text can't be read aloud or searched. Recognize text (OCR) to "
    "add a text layer.",
    "Tags give the document a logical structure that assistive technology follows. Tag the "
    "document (Automatically tag PDF).",
    "Check that the tags read in the order a sighted reader would. Use the Reading Order tool or "
    "the Tags panel to correct it.",
    "Screen readers choose their voice from the document's language. Set it in Document Properties "
    "> Advanced > Language.",
    "The window should show a meaningful title rather than the file name. Set a title and Initial "
    "View > Show: Document Title.",
    "Documents of more than 20 pages need bookmarks for navigation. Add bookmarks for the main "
    "sections.",
    "Text must contrast enough with its background for people with low vision. Check the colours "
    "by eye or with a contrast tool.",
    "Everything on a page must be tagged or marked as an artifact (decoration, headers, footers). "
    "Tag the untagged content.",
    "Comments, links and fields must be in the tag tree to be announced. Tag the annotations.",
    "Pages with links, comments or fields should tab in structure order. The fix sets each page's "
    "tab order to Use Document Structure.",
    "Fonts must map their characters to Unicode so text can be read and copied. Fix the fonts or "
    "recreate the PDF.",
    "Video, sound and rich media must be tagged to be announced. Tag the multimedia annotations.",
    "Animation that flashes can cause seizures. Check scripts and media for flicker.",
    "Scripted content must be usable with a keyboard and assistive technology. Check the "
    "document's scripts.",
    "People may need more time to respond. Check that nothing has a time limit.",
    "Repeated navigation links should be skippable. Check links that appear on every page.",
    "Form fields must be in the tag tree (Form tags) to be announced. Tag the form fields.",
    "Each field needs a tooltip that says what to enter. Add one in Field Properties > General > "
    "Tooltip.",
    "Pictures need alternate text that describes them, or must be marked decorative. Add alternate "
    "text to each figure.",
    "Alternate text inside an element that already has alternate text is never read. Remove the "
    "inner alternate text.",
    "Alternate text on an element without page content is never reached. Remove it or attach the "
    "element to content.",
    "Alternate text on an element that contains a link or field hides that annotation from "
    "assistive technology. Move the alternate text.",
    "Formulas and similar non-text elements need alternate text. Add alternate text to them.",
    "Table rows belong directly in a table or its head, body or foot. Fix the table's tags.",
    "Table cells belong in a row. Fix the table's tags.",
    "Header cells (TH) tell listeners what each column or row holds. Mark the header cells.",
    "Irregular tables confuse cell navigation. Give every row the same number of cells (counting "
    "spans).",
    "A summary describes the table's purpose and layout. Add a Summary attribute to each table.",
    "List items belong in a list. Fix the list's tags.",
    "List labels and bodies belong in a list item. Fix the list's tags.",
    "Heading levels shouldn't skip (an H1 followed by an H3). Retag the headings.",
};

// The order is also the order of the report's sections, since the report counts the categories up
// from 0.
constexpr std::array<std::string_view, kRuleCategoryCount> kCategoryNames = {
    "Document", "Page Content", "Forms", "Alternate Text", "Tables", "Lists", "Headings"};

}  // namespace

// Selects rules 0 to 31 except 7, "Color contrast", so 31 rules in all. A rule added at the end of
// the tables becomes part of the default by itself once kCheckerRuleCount is raised.
CheckerOptions default_checker_rules() {
    CheckerOptions options;
    for (std::uint8_t rule = 0; rule < kCheckerRuleCount; ++rule) {
        if (rule != 7) options.rules.insert(rule);
    }
    return options;
}

// The fallback 0 is also the real category "Document", so rule_category(32) looks just like
// rule_category(0). A caller that has to tell them apart must compare with kCheckerRuleCount
// first, as the report does.
std::uint8_t rule_category(std::uint8_t rule) {
    return rule < kCheckerRuleCount ? kRuleCategories[rule] : 0;
}
// The view points at a string literal, so it stays valid for the whole run. An empty result means
// the number is no rule, as every label in the table has text.
std::string_view rule_label(std::uint8_t rule) {
    return rule < kCheckerRuleCount ? kRuleLabels[rule] : std::string_view{};
}
// Same bounds and lifetime as rule_label, for the longer wording.
std::string_view rule_name(std::uint8_t rule) {
    return rule < kCheckerRuleCount ? kRuleNames[rule] : std::string_view{};
}
// Returns the English text untranslated; showing it in another language is up to the caller.
std::string_view rule_help(std::uint8_t rule) {
    return rule < kCheckerRuleCount ? kRuleHelp[rule] : std::string_view{};
}
// Takes a category number, not a rule number: for rule 17 pass rule_category(17), which is 2, to
// get "Forms". Passing 17 itself is out of range and gives an empty view.
std::string_view rule_category_name(std::uint8_t category) {
    return category < kRuleCategoryCount ? kCategoryNames[category] : std::string_view{};
}

}  // namespace ts::a11y
