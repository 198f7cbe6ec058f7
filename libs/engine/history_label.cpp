/*
 * Maps an edit to the label of its undo step. history_label visits the edit's variant, and the
 * handler for its kind returns a fixed text, picks one by count or payload, or fills a template
 * with a name; added comments go through annotation_history_label. A label holds the finished
 * text, an optional value and the template. Without a value, text and template are the same. The
 * template is kept as a view, so it has to come from a literal or a static table and not from the
 * edit.
 */
#include "engine/history_label.hpp"

#include <array>

#include "base/overloaded.hpp"

namespace ts::engine {
namespace {

// Stores the text twice, as an owned string and as the template view. Passing text built at run
// time would leave the view dangling once that string is gone.
HistoryLabel plain(std::string_view text) { return {std::string(text), std::nullopt, text}; }

// Takes the count first, which keeps the handlers below short, and hands it to count_label last.
HistoryLabel by_count(std::size_t count, std::string_view one, std::string_view many) {
    return count_label(one, many, count);
}

// For "Fill in {name}" and "Qty" the text becomes "Fill in Qty", while the template and the value
// "Qty" stay available separately.
HistoryLabel with_value(std::string_view template_text, std::string value) {
    HistoryLabel label{{}, std::move(value), template_text};
    // Reads the value from the label because the parameter was moved from in the line above.
    label.text = fill_history_placeholders(template_text, label.value);
    return label;
}

// A table lookup that can't run past the end: with three texts, index 2 gives the last one and
// index 3 gives `otherwise`. A negative number converted to the index becomes very large and gets
// `otherwise` as well.
template <std::size_t N>
std::string_view pick(const std::array<std::string_view, N>& texts, std::size_t index,
                      std::string_view otherwise) {
    return index < N ? texts[index] : otherwise;
}

}  // namespace

HistoryLabel count_label(std::string_view singular, std::string_view plural, std::uint64_t count) {
    // A count of 0 takes the plural. The number itself does not appear in the label, which
    // therefore has no value to fill in.
    return plain(count == 1 ? singular : plural);
}

std::string fill_history_placeholders(std::string_view template_text,
                                      const std::optional<std::string>& value) {
    // Without a value the placeholder stays in the text, braces included.
    if (!value) return std::string(template_text);
    std::size_t open = template_text.find('{');
    // Searched from the start of the template, not from the opening brace, so a closing brace that
    // comes first makes the check below return the template unchanged.
    std::size_t close = template_text.find('}');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
        return std::string(template_text);
    }
    // In "Fill in {name}" the braces are at 8 and 13: the first 8 characters are kept, the value
    // is added, and the rest from 14 on is empty.
    std::string out(template_text.substr(0, open));
    out += *value;
    // When the closing brace is the last character, the start equals the length, which substr
    // accepts and answers with an empty view. Only the first placeholder is replaced; a later one
    // is copied as it stands.
    out += template_text.substr(close + 1);
    return out;
}

// Kinds whose label depends on a setting are handled first and return early; the others are looked
// up by their position in the variant.
std::string_view annotation_history_label(const annot::NewComment& comment) {
    namespace kinds = annot::kinds;
    // The order must follow the values of the markup style, which is used as the index.
    static constexpr std::array<std::string_view, 4> kMarkup = {
        "Add highlight", "Add underline", "Add strikethrough", "Add squiggly underline"};
    // Ordered by the values of the symbol, in the same way.
    static constexpr std::array<std::string_view, 4> kMarks = {"Add checkmark", "Add cross",
                                                               "Add dot", "Add line"};
    // One entry for each alternative of the comment kind, in the variant's order. Kinds that
    // return earlier keep their entry here too, since leaving one out would shift the labels after
    // it. Different kinds may share a text, as the repeated signature and stamp entries do.
    static constexpr std::array<std::string_view, 19> kLabels = {
        "Add sticky note", "Add highlight",      "Add rectangle",      "Add oval",
        "Add line",        "Add drawing",        "Add text box",       "Add text",
        "Add checkmark",   "Add signature",      "Add stamp",          "Add signature",
        "Add stamp",       "Add redaction mark", "Add polygon",        "Add connected lines",
        "Add callout",     "Add inserted text",  "Add file attachment"};
    const auto& kind = comment.kind;
    if (const auto* markup = std::get_if<kinds::TextMarkup>(&kind)) {
        // A style outside the table is labelled as a highlight.
        return pick(kMarkup, static_cast<std::size_t>(markup->style), "Add highlight");
    }
    if (const auto* mark = std::get_if<kinds::FillSignMark>(&kind)) {
        return pick(kMarks, static_cast<std::size_t>(mark->symbol), "Add checkmark");
    }
    if (const auto* line = std::get_if<kinds::Line>(&kind)) {
        // Only a plain start with an open arrow at the end counts as an arrow. A line with a
        // square start and the same end is still "Add line", and so is one whose arrow is at the
        // start.
        const bool arrow =
            line->start == annot::LineEnding::None && line->end == annot::LineEnding::OpenArrow;
        return arrow ? "Add arrow" : "Add line";
    }
    if (const auto* polygon = std::get_if<kinds::Polygon>(&kind)) {
        return polygon->cloud ? "Add cloud" : "Add polygon";
    }
    // This lookup has no fallback, so a new comment kind needs its entry in kLabels at the
    // matching position.
    return kLabels[kind.index()];
}

// There is no catch-all handler: std::visit needs one that accepts each alternative, so a new kind
// of edit without a label does not compile. The handlers are chosen by type, so their order here
// is free and need not follow the variant.
HistoryLabel history_label(const DocumentEdit& edit) {
    using namespace edits;
    // Indexed by the measurement's kind: 0 is distance, 1 perimeter, and 2 or more area.
    static constexpr std::array<std::string_view, 3> kMeasure = {
        "Measure distance", "Measure perimeter", "Measure area"};
    // Indexed by the status number from 0 to 4; higher numbers read as Completed.
    static constexpr std::array<std::string_view, 5> kStatus = {
        "Set status None", "Set status Accepted", "Set status Rejected", "Set status Cancelled",
        "Set status Completed"};
    // Follows the order of the alternatives in the image operation, whose index is used without a
    // fallback. A new operation needs its text at the same position.
    static constexpr std::array<std::string_view, 6> kImage = {
        "Move image", "Rotate image", "Flip image", "Crop image", "Replace image", "Delete image"};
    // A Batch brings its own label as the value of a template that is nothing but a placeholder.
    // Braces inside that label are kept, because the inserted value is not searched again.
    return std::visit(
        base::Overloaded{
            [](const RotatePages& e) {
                // Only the number of pages matters: one page gives the singular, while two pages
                // or an empty list give the plural.
                return by_count(e.pages.size(), "Rotate page", "Rotate pages");
            },
            [](const DeletePages& e) {
                return by_count(e.pages.size(), "Delete page", "Delete pages");
            },
            [](const MovePages& e) { return by_count(e.pages.size(), "Move page", "Move pages"); },
            [](const ReversePages&) { return plain("Reverse pages"); },
            [](const InsertBlankPage&) { return plain("Insert blank page"); },
            [](const DuplicatePages& e) {
                return by_count(e.pages.size(), "Duplicate page", "Duplicate pages");
            },
            [](const ReplacePages& e) {
                return by_count(e.pages.size(), "Replace page", "Replace pages");
            },
            [](const SetPageBoxes& e) {
                // Only the crop box has a label of its own, counted by pages; a change to another
                // box is named in general terms whatever the count.
                if (e.box == BoxKind::CropBox)
                    return by_count(e.pages.size(), "Crop page", "Crop pages");
                return plain("Set page boxes");
            },
            [](const SetPageTransitions&) { return plain("Set page transitions"); },
            [](const SetInfo& e) {
                // The four standard keys have complete texts of their own and so carry no value.
                // The comparison is exact: "title" falls through to the general template and reads
                // "Change title", with "title" as its value.
                if (e.key == "Title") return plain("Change Title");
                if (e.key == "Author") return plain("Change Author");
                if (e.key == "Subject") return plain("Change Subject");
                if (e.key == "Keywords") return plain("Change Keywords");
                return with_value("Change {key}", e.key);
            },
            [](const InsertPagesFrom& e) {
                // The source's name is inserted as it is; an empty one leaves the text ending in a
                // space.
                return with_value("Insert pages from {name}", e.source_name);
            },
            [](const AddBookmark&) { return plain("Add bookmark"); },
            [](const RenameBookmark&) { return plain("Rename bookmark"); },
            [](const DeleteBookmark&) { return plain("Delete bookmark"); },
            [](const MoveBookmark&) { return plain("Move bookmark"); },
            [](const SetBookmarkDestination&) { return plain("Set bookmark destination"); },
            [](const BookmarksFromStructure&) { return plain("New bookmarks from structure"); },
            [](const NumberPages&) { return plain("Number pages"); },
            [](const AddMeasurement& e) { return plain(pick(kMeasure, e.kind, "Measure area")); },
            [](const SetMeasurementScale&) { return plain("Set measurement scale"); },
            [](const AddComment& e) { return plain(annotation_history_label(e.comment)); },
            [](const AddStamp&) { return plain("Add stamp"); },
            [](const DeleteComment&) { return plain("Delete comment"); },
            [](const EditComment&) { return plain("Edit comment"); },
            [](const Reply&) { return plain("Reply"); },
            [](const SetStatus& e) {
                return plain(pick(kStatus, e.status, "Set status Completed"));
            },
            [](const Erase&) { return plain("Erase"); },
            [](const ReplaceText&) { return plain("Replace text"); },
            [](const SetCheckmark& e) {
                return plain(e.marked ? "Mark with checkmark" : "Remove checkmark");
            },
            [](const SetLocked& e) { return plain(e.locked ? "Lock comment" : "Unlock comment"); },
            [](const MoveComment&) { return plain("Move comment"); },
            [](const ResizeComment&) { return plain("Resize comment"); },
            [](const SetCommentProperties&) { return plain("Change comment properties"); },
            [](const SetFillColour&) { return plain("Change comment properties"); },
            [](const SetFontSize&) { return plain("Change comment properties"); },
            [](const SetNoteProperties&) { return plain("Change comment properties"); },
            [](const FillField& e) { return with_value("Fill in {name}", e.name); },
            [](const ClearForm&) { return plain("Clear form"); },
            [](const AddField&) { return plain("Add field"); },
            [](const SetFieldProperties&) { return plain("Change field properties"); },
            [](const SetFieldImage& e) { return with_value("Set the image of {name}", e.name); },
            [](const DuplicateField&) { return plain("Duplicate field"); },
            [](const DeleteField&) { return plain("Delete field"); },
            [](const SetPagesTabOrder&) { return plain("Set tab order"); },
            [](const SetInitialView&) { return plain("Change initial view"); },
            [](const AutoTagText&) { return plain("Automatically tag text"); },
            [](const SetAlternateText&) { return plain("Set alternate text"); },
            [](const TagFormFields&) { return plain("Tag form fields"); },
            [](const SetTagProperty&) { return plain("Change tag properties"); },
            [](const MoveTag&) { return plain("Move object"); },
            [](const MarkFigureDecorative&) { return plain("Mark figure as decorative"); },
            [](const MarkContentArtifact&) { return plain("Mark content as artifact"); },
            [](const SetDocumentJavaScript& e) {
                // A missing script stands for deletion, so the label depends on whether there is
                // one and not on its content.
                return plain(e.script ? "Edit document JavaScript" : "Delete document JavaScript");
            },
            [](const SetFieldScript& e) { return with_value("Edit script of {name}", e.name); },
            [](const SaveAsPdfA& e) {
                // The level is passed as a value, which keeps the template the same for both
                // levels.
                return with_value("Save as {level}", e.part3 ? "PDF/A-3b" : "PDF/A-2b");
            },
            [](const RunJavaScript&) { return plain("Run JavaScript"); },
            [](const RunFormScript&) { return plain("Run form script"); },
            [](const RecognizeText&) { return plain("Recognize text"); },
            [](const DetectFormFields&) { return plain("Detect form fields"); },
            [](const EditLiveText&) { return plain("Edit text"); },
            [](const ImageOperation& e) { return plain(kImage[e.operation.index()]); },
            [](const MoveObjects& e) {
                // Counts the moved objects, in the same way as pages are counted above.
                return by_count(e.objects.size(), "Move object", "Move objects");
            },
            [](const EditParagraphText&) { return plain("Edit text"); },
            [](const LoadDocumentFont&) { return plain("Load document font"); },
            [](const MoveFieldInTabOrder&) { return plain("Set tab order"); },
            [](const AddHeaderFooter& e) {
                // The update flag separates changing an existing decoration from adding one; the
                // watermark and background handlers follow the same pattern.
                return plain(e.update ? "Update header & footer" : "Add header & footer");
            },
            [](const AddWatermark& e) {
                return plain(e.update ? "Update watermark" : "Add watermark");
            },
            [](const AddBackground& e) {
                return plain(e.update ? "Update background" : "Add background");
            },
            [](const RemoveDecoration& e) {
                // 0 is the header and footer, 1 the watermark, and any other number reads as the
                // background.
                if (e.which == 0) return plain("Remove header & footer");
                if (e.which == 1) return plain("Remove watermark");
                return plain("Remove background");
            },
            [](const AddText&) { return plain("Add text"); },
            [](const AddImage&) { return plain("Add image"); },
            [](const EditAddedItem&) { return plain("Edit content"); },
            [](const DeleteAddedItem&) { return plain("Delete content"); },
            [](const ReplaceAddedImage&) { return plain("Replace image"); },
            [](const ApplyRedactions&) { return plain("Apply redactions"); },
            [](const RemoveRedactionMarks&) { return plain("Remove redaction marks"); },
            [](const AddLink&) { return plain("Add link"); },
            [](const EditLink&) { return plain("Change link properties"); },
            [](const DeleteLink&) { return plain("Delete link"); },
            [](const RemoveAllLinks&) { return plain("Remove all links"); },
            [](const CreateLinks& e) {
                // Counts the candidates the edit carries.
                return by_count(e.candidates.size(), "Create link", "Create links");
            },
            [](const ImportData& e) { return with_value("Import {name}", e.name); },
            [](const RemoveHiddenInformation&) { return plain("Remove hidden information"); },
            [](const SanitizeDocument&) { return plain("Sanitize document"); },
            [](const ConvertToStaticForm&) { return plain("Convert to a static form"); },
            [](const Flatten& e) {
                // Only one flag alone gets a specific text. Both flags set and both flags off end
                // in the general "Flatten".
                if (e.comments && !e.form_fields) return plain("Flatten comments");
                if (e.form_fields && !e.comments) return plain("Flatten form fields");
                return plain("Flatten");
            },
            [](const FlattenFillSign&) { return plain("Flatten Fill & Sign"); },
            [](const ProtectWithPassword&) { return plain("Protect with password"); },
            [](const RemoveSecurity&) { return plain("Remove security"); },
            [](const Batch& e) { return with_value("{batch}", e.label); },
        },
        edit.kind);
}

}  // namespace ts::engine
