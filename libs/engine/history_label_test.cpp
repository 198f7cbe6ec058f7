/*
 * Checks the undo labels from two sides: each kind of edit with default content, and selected
 * edits whose content changes the wording. Text, value and template are compared separately,
 * because labels that look alike can differ in how they were built. Comment labels and the
 * placeholder filling are also tested directly. The last test leaves labels aside and covers
 * copying an edit that contains other edits.
 */
#include "engine/history_label.hpp"

#include <gtest/gtest.h>

#include <utility>

namespace ts::engine {
namespace {

// Builds one edit for each index in the sequence. The indexes are deduced from the argument, so
// the caller passes only an index sequence of the wanted length.
template <std::size_t... I>
std::vector<DocumentEdit> default_edits(std::index_sequence<I...>) {
    // The pack expands to one element for each alternative, made with empty braces, in the order
    // of the variant. A kind that can't be made that way would stop this from compiling.
    return {DocumentEdit(std::variant_alternative_t<I, DocumentEditVariant>{})...};
}

// Every kind with its payload left at the defaults (no pages, flags off,
// empty names), in kind order.
TEST(HistoryLabel, EveryKindWithDefaultPayload) {
    // The position is the index of the kind, so a new kind needs its text at the same place. Empty
    // page lists give plurals, an empty key or name leaves a trailing space as in "Change ", and a
    // batch without a label gives an empty text. Choices made by number start at 0, hence "Measure
    // distance" and "Set status None".
    const std::vector<std::string> expected = {"Rotate pages",
                                               "Delete pages",
                                               "Move pages",
                                               "Reverse pages",
                                               "Insert blank page",
                                               "Duplicate pages",
                                               "Replace pages",
                                               "Set page boxes",
                                               "Set page transitions",
                                               "Change ",
                                               "Insert pages from ",
                                               "Add bookmark",
                                               "Rename bookmark",
                                               "Delete bookmark",
                                               "Move bookmark",
                                               "Set bookmark destination",
                                               "New bookmarks from structure",
                                               "Number pages",
                                               "Measure distance",
                                               "Set measurement scale",
                                               "Add sticky note",
                                               "Add stamp",
                                               "Delete comment",
                                               "Edit comment",
                                               "Reply",
                                               "Set status None",
                                               "Erase",
                                               "Replace text",
                                               "Remove checkmark",
                                               "Unlock comment",
                                               "Move comment",
                                               "Resize comment",
                                               "Change comment properties",
                                               "Change comment properties",
                                               "Change comment properties",
                                               "Change comment properties",
                                               "Fill in ",
                                               "Clear form",
                                               "Add field",
                                               "Change field properties",
                                               "Set the image of ",
                                               "Duplicate field",
                                               "Delete field",
                                               "Set tab order",
                                               "Change initial view",
                                               "Automatically tag text",
                                               "Set alternate text",
                                               "Tag form fields",
                                               "Change tag properties",
                                               "Move object",
                                               "Mark figure as decorative",
                                               "Mark content as artifact",
                                               "Delete document JavaScript",
                                               "Edit script of ",
                                               "Save as PDF/A-2b",
                                               "Run JavaScript",
                                               "Run form script",
                                               "Recognize text",
                                               "Edit text",
                                               "Move image",
                                               "Move objects",
                                               "Edit text",
                                               "Load document font",
                                               "Set tab order",
                                               "Add header & footer",
                                               "Add watermark",
                                               "Add background",
                                               "Remove header & footer",
                                               "Add text",
                                               "Add image",
                                               "Edit content",
                                               "Delete content",
                                               "Replace image",
                                               "Apply redactions",
                                               "Remove redaction marks",
                                               "Add link",
                                               "Change link properties",
                                               "Delete link",
                                               "Remove all links",
                                               "Create links",
                                               "Import ",
                                               "Remove hidden information",
                                               "Sanitize document",
                                               "Convert to a static form",
                                               "Flatten",
                                               "Flatten Fill & Sign",
                                               "Protect with password",
                                               "Remove security",
                                               "",
                                               "Detect form fields"};
    // Must hold before the loop, which reads `expected` at each kind's index. It also fails when a
    // kind is added without its text.
    ASSERT_EQ(expected.size(), kDocumentEditKinds);
    const auto edits = default_edits(std::make_index_sequence<kDocumentEditKinds>());
    for (std::size_t i = 0; i < kDocumentEditKinds; ++i) {
        // Several kinds share a text, so the printed index tells which one failed.
        EXPECT_EQ(history_label(edits[i]).text, expected[i]) << "kind " << i;
    }
}

// One edit with the three parts its label must have.
struct LabelCase {
    DocumentEdit edit;
    std::string text;
    // Empty for labels that were not made from a template with a placeholder.
    std::optional<std::string> value;
    // Equal to the text when there is no value, otherwise still with its braces.
    std::string template_text;
};

TEST(HistoryLabel, PayloadChoosesTheForm) {
    annot::NewComment arrow;
    // No ending at the start and an open arrow at the end is the one combination labelled as an
    // arrow.
    arrow.kind = annot::kinds::Line{annot::LineEnding::None, annot::LineEnding::OpenArrow, {}, {}};
    annot::NewComment cloud;
    // The flag set here turns the polygon's label into a cloud.
    cloud.kind = annot::kinds::Polygon{true, {}};
    // "Title" and "title" give nearly the same text, but only the second carries a value and the
    // general template. The names with braces show that an inserted value is kept letter for
    // letter. RemoveDecoration with 7 covers the fallback for numbers above 1, and the single
    // pages and the single link candidate cover the singular.
    const std::vector<LabelCase> cases = {
        {edits::RotatePages{{3}, 90}, "Rotate page", {}, "Rotate page"},
        {edits::RotatePages{{1, 2}, 90}, "Rotate pages", {}, "Rotate pages"},
        {edits::SetPageBoxes{{}, {0}, BoxKind::CropBox}, "Crop page", {}, "Crop page"},
        {edits::SetPageBoxes{{}, {0, 1}, BoxKind::CropBox}, "Crop pages", {}, "Crop pages"},
        {edits::SetInfo{"Title", "x"}, "Change Title", {}, "Change Title"},
        {edits::SetInfo{"title", "x"}, "Change title", "title", "Change {key}"},
        {edits::FillField{"a{b}c", {}}, "Fill in a{b}c", "a{b}c", "Fill in {name}"},
        {edits::Batch{"Split {x} and {y}", {}}, "Split {x} and {y}", "Split {x} and {y}",
         "{batch}"},
        {edits::SaveAsPdfA{true}, "Save as PDF/A-3b", "PDF/A-3b", "Save as {level}"},
        {edits::AddComment{arrow}, "Add arrow", {}, "Add arrow"},
        {edits::AddComment{cloud}, "Add cloud", {}, "Add cloud"},
        {edits::ImageOperation{edits::ImageDelete{}, 0, 0}, "Delete image", {}, "Delete image"},
        {edits::Flatten{true, false}, "Flatten comments", {}, "Flatten comments"},
        {edits::Flatten{false, true}, "Flatten form fields", {}, "Flatten form fields"},
        {edits::RemoveDecoration{7}, "Remove background", {}, "Remove background"},
        {edits::CreateLinks{{WebLinkCandidate{}}, {}}, "Create link", {}, "Create link"},
    };
    for (const LabelCase& c : cases) {
        const HistoryLabel label = history_label(c.edit);
        EXPECT_EQ(label.text, c.text);
        // An unset value and an empty one are different here: a label without a placeholder must
        // have none at all.
        EXPECT_EQ(label.value, c.value) << c.text;
        // Compared on its own because the text alone can't show whether it was filled from a
        // template.
        EXPECT_EQ(label.template_text, c.template_text) << c.text;
    }
}

TEST(HistoryLabel, CommentKinds) {
    namespace kinds = annot::kinds;
    using annot::LineEnding;
    // The line with a square start shows that an open arrow at the end is not enough for "Add
    // arrow". Strikethrough, squiggly underline and dot check positions past the first in their
    // tables, where a wrong order would show. A polygon left at its defaults has the cloud flag
    // off.
    const std::vector<std::pair<annot::NewCommentKind, std::string_view>> cases = {
        {kinds::StickyNote{}, "Add sticky note"},
        {kinds::TextMarkup{annot::MarkupStyle::StrikeOut, {}}, "Add strikethrough"},
        {kinds::TextMarkup{annot::MarkupStyle::Squiggly, {}}, "Add squiggly underline"},
        {kinds::Rectangle{}, "Add rectangle"},
        {kinds::Line{}, "Add line"},
        {kinds::Line{LineEnding::Square, LineEnding::OpenArrow, {}, {}}, "Add line"},
        {kinds::Typewriter{}, "Add text"},
        {kinds::FillSignMark{annot::FillSignSymbol::Dot, {}, {}}, "Add dot"},
        {kinds::TypedSignature{}, "Add signature"},
        {kinds::PictureStamp{}, "Add stamp"},
        {kinds::RedactionMark{}, "Add redaction mark"},
        {kinds::Polygon{}, "Add polygon"},
        {kinds::FileAttachment{}, "Add file attachment"},
    };
    for (const auto& [kind, label] : cases) {
        // Only the kind is set and the rest of the comment stays at its defaults, since the label
        // depends on the kind alone.
        annot::NewComment comment;
        comment.kind = kind;
        EXPECT_EQ(annotation_history_label(comment), label);
    }
}

TEST(HistoryLabel, PlaceholderFilling) {
    // The inserted "{x}" is not taken for another placeholder.
    EXPECT_EQ(fill_history_placeholders("Fill in {name}", "{x}"), "Fill in {x}");
    // No value is not the same as an empty one: the placeholder stays instead of disappearing.
    EXPECT_EQ(fill_history_placeholders("Fill in {name}", std::nullopt), "Fill in {name}");
    // The closing brace is at 2 and the opening one at 6, so there is no pair to replace and the
    // value is dropped.
    EXPECT_EQ(fill_history_placeholders("a } b { c", "v"), "a } b { c");
    EXPECT_EQ(fill_history_placeholders("no braces", "v"), "no braces");
    // The first pair is at 0 and 2; what follows it, "{b}", is copied without being filled.
    EXPECT_EQ(fill_history_placeholders("{a}{b}", "v"), "v{b}");
}

TEST(DocumentEdit, CloneSharesBytesAndKeepsNestedEdits) {
    // Kept in a variable so that the copied edit's data can be compared with it at the end.
    auto bytes = cos::share_bytes(cos::Bytes{1, 2, 3});
    // The batch holds two edits of different kinds, one with data and one without, so the copy has
    // to carry both the nested kinds and their content.
    DocumentEdit batch =
        edits::Batch{"b", {edits::ImportData{"d.xml", bytes}, edits::SanitizeDocument{}}};
    DocumentEdit copy = batch;
    // Refers into the copy and not into the original batch, so the checks below look at what
    // copying produced.
    const auto& nested = copy.as<edits::Batch>()->edits;
    // Stops the test before the elements are read if the nested list was lost.
    ASSERT_EQ(nested.size(), 2u);
    EXPECT_EQ(nested[0].as<edits::ImportData>()->data, bytes);
    // 82 is the position of SanitizeDocument in the variant, counted from 0, the same place its
    // text has in the list of default labels above. Adding or removing a kind ahead of it changes
    // this number.
    EXPECT_EQ(nested[1].index(), 82u);
}

}  // namespace
}  // namespace ts::engine
