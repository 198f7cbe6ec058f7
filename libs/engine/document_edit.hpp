/*
 * Defines a struct for each kind of edit, gathers them in one std::variant and wraps that in
 * DocumentEdit. A caller fills in a kind, which converts to a DocumentEdit by itself; the receiver
 * tells kinds apart with index() or as<Kind>(). Nothing here applies an edit or checks its values,
 * so ranges, page numbers and codes are the business of the code that does. A new kind needs its
 * struct, a place in the variant and a higher kDocumentEditKinds, and adding it at the end keeps
 * the existing numbers.
 */
#pragma once
// Every change the engine makes to an open document is one DocumentEdit: a
// plain value owning its texts and lists (file contents are shared bytes), so
// copying an edit is cheap and never refers to interface state.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "annot/new_comment.hpp"
#include "cos/document.hpp"
#include "edit/added_content.hpp"
#include "edit/header_footer.hpp"
#include "edit/page_objects.hpp"
#include "edit/text_format.hpp"
#include "edit/watermarks.hpp"
#include "engine/adapters/edit_records.hpp"
#include "engine/password_protection.hpp"
#include "engine/picture_source.hpp"
#include "engine/web_link_candidate.hpp"
#include "forms/field_creation.hpp"
#include "forms/field_property_changes.hpp"
#include "redact/hidden_info_kind.hpp"

namespace ts::inspect {
// A declaration is enough because the list of these is held through a std::shared_ptr, which keeps
// the deleter it was given when made. Code that builds or reads the list needs the full type.
struct SummaryPage;
}

namespace ts::engine {

using Pages = std::vector<std::uint64_t>;
using OutlinePath = std::vector<std::uint64_t>;  // child indices from the outline root
using Quad = std::array<double, 8>;

// A PDF object number with its generation. The default 0 names no element, since object 0 is never
// in use in a PDF file.
struct ElementId {
    std::uint32_t number = 0;
    std::uint16_t generation = 0;
};

// Declared ahead of the kinds because Batch holds a vector of edits, while the full type needs the
// variant of all kinds.
struct DocumentEdit;

namespace edits {

struct RotatePages {
    Pages pages;
    std::int64_t degrees = 0;
};
struct DeletePages {
    Pages pages;
};
struct MovePages {
    Pages pages;
    std::uint64_t to = 0;
};
struct ReversePages {
    Pages pages;
};
struct InsertBlankPage {
    std::uint64_t at = 0;
    // In points, 72 to the inch: 612 x 792 is 8.5 x 11 inches, US Letter.
    double width = 612;
    double height = 792;
};
struct DuplicatePages {
    // Optional because 0 is itself a valid position and could not also mean that none was given.
    std::optional<std::uint64_t> insert_at;
    Pages pages;
};
struct ReplacePages {
    Pages pages;
    std::string source_name;
    Pages source_pages;
    cos::SharedBytes source;
};
struct SetPageBoxes {
    BoxChange change;
    Pages pages;
    BoxKind box = BoxKind::MediaBox;
};
// An absent member here is an order to remove the entry, not to leave it alone. To change only the
// transition, the edit must also carry the current display time, or /Dur is lost.
struct SetPageTransitions {
    Pages pages;
    std::optional<PageTransition> transition;  // none: remove /Trans
    std::optional<float> display_time;         // seconds; none: remove /Dur
};
struct SetInfo {
    std::string key;
    std::string value;
};
struct InsertPagesFrom {
    std::string source_name;
    // None and an empty list are different values, unlike in ReplacePages, where the list is
    // always given.
    std::optional<Pages> source_pages;
    cos::SharedBytes source;
    std::uint64_t at = 0;
    bool keep_field_names = false;
    // The source as an open session read it, when `source` needs a password
    // to be read again; the pages are then taken from it. Memory only.
    std::shared_ptr<const cos::Document> source_document;
};
// The parent is a path from the root: {2, 0} is child 0 of the root's child 2, and an empty path
// is the root itself, which makes a top-level bookmark.
struct AddBookmark {
    OutlinePath parent;
    std::string title;
    std::uint64_t index = 0;
    std::uint64_t page = 0;
};
struct RenameBookmark {
    OutlinePath path;
    std::string title;
};
struct DeleteBookmark {
    OutlinePath path;
};
// path names the entry to move; to_parent and index together name its new place.
struct MoveBookmark {
    OutlinePath path;
    OutlinePath to_parent;
    std::uint64_t index = 0;
};
struct SetBookmarkDestination {
    OutlinePath path;
    std::uint64_t page = 0;
};
// Has no members: holding this alternative is the whole request, as with the other empty kinds
// below.
struct BookmarksFromStructure {};
// Names its pages by two ends, so it covers one unbroken run, where kinds with a Pages list can
// pick scattered pages.
struct NumberPages {
    std::string prefix;
    std::uint64_t first_page = 0;
    std::uint64_t last_page = 0;
    std::uint32_t start = 1;
    std::uint8_t style = 0;
};
struct AddMeasurement {
    CommentStyle style;
    std::vector<Point> points;
    MeasureScale scale;
    std::string label;
    std::string author;
    std::uint64_t page = 0;
    std::uint8_t kind = 0;  // 0 distance, 1 perimeter, 2 area
};
struct SetMeasurementScale {
    std::string name;
    MeasureScale scale;
    std::uint64_t page = 0;
    Rect area;
};
struct AddComment {
    annot::NewComment comment;
};
struct AddStamp {
    std::string contents;
    PictureSource picture;
    std::string author;
    std::uint64_t page = 0;
    Rect rectangle;
};
// A comment is addressed by page and position, not by a lasting identity. The pair is meaningful
// only for the document as it stood when the edit was made, so a list of deletions has to allow
// for positions that shift.
struct DeleteComment {
    std::uint64_t page = 0;
    std::uint64_t index = 0;
};
struct EditComment {
    std::string text;
    std::uint64_t page = 0;
    std::uint64_t index = 0;
};
struct Reply {
    std::string text;
    std::string author;
    std::uint64_t page = 0;
    std::uint64_t index = 0;
};
struct SetStatus {
    std::string author;
    std::uint64_t page = 0;
    std::uint64_t index = 0;
    std::uint8_t status = 0;
};
struct Erase {
    std::vector<Point> path;
    std::uint64_t page = 0;
    std::uint64_t index = 0;
    double width = 0;
};
// One edit stands for two comments, the strike and the caret, each with its own style. Each Quad
// is eight numbers, the x and y of four corners.
struct ReplaceText {
    CommentStyle strike_style;
    CommentStyle caret_style;
    std::vector<Quad> quads;
    std::string selected_text;
    std::string new_text;
    std::string author;  // of both comments
    std::uint64_t page = 0;
};
// Carries the state wanted rather than a request to toggle, so applying it twice ends the same way
// as once. SetLocked works alike.
struct SetCheckmark {
    std::string author;
    std::uint64_t page = 0;
    std::uint64_t index = 0;
    bool marked = false;
};
struct SetLocked {
    std::uint64_t page = 0;
    std::uint64_t index = 0;
    bool locked = false;
};
// dx and dy are relative, so applying the edit twice moves the comment twice; ResizeComment gives
// the final rectangle instead.
struct MoveComment {
    std::uint64_t page = 0;
    std::uint64_t index = 0;
    double dx = 0;
    double dy = 0;
};
struct ResizeComment {
    Rect rectangle;
    std::uint64_t page = 0;
    std::uint64_t index = 0;
};
// Each property is optional so that a value not given differs from a real one such as opacity 0 or
// border width 0.
struct SetCommentProperties {
    std::optional<Rgb> colour;
    std::optional<double> opacity;
    std::optional<double> border_width;
    std::optional<std::vector<std::uint8_t>> line_endings;  // line-ending codes 0-9
    std::uint64_t page = 0;
    std::uint64_t index = 0;
};
struct SetFillColour {
    std::optional<Rgb> colour;
    std::uint64_t page = 0;
    std::uint64_t index = 0;
};
struct SetFontSize {
    std::uint64_t page = 0;
    std::uint64_t index = 0;
    double size = 0;
};
struct SetNoteProperties {
    std::optional<std::string> author;
    std::optional<std::string> subject;
    std::uint64_t page = 0;
    std::uint64_t index = 0;
    std::optional<std::uint8_t> icon;  // none leaves a comment of any kind without an icon
};
struct FillField {
    std::string name;
    FieldValue value;
};
// The names are optional so that giving no list differs from giving an empty one.
struct ClearForm {
    std::optional<std::vector<std::string>> names;
};
struct AddField {
    std::optional<std::string> name;
    forms::NewFieldKind definition;
    std::uint64_t page = 0;
    Rect rectangle;
};
struct SetFieldProperties {
    std::string name;
    forms::FieldPropertyChanges changes;
};
struct SetFieldImage {
    std::string name;
    cos::SharedBytes image;
};
struct DuplicateField {
    std::string name;
    Pages pages;
};
struct DeleteField {
    std::string name;
};
struct SetPagesTabOrder {
    Pages pages;
    std::uint8_t order = 0;
};
struct SetInitialView {
    InitialView view;
};
struct AutoTagText {};
struct SetAlternateText {
    std::optional<std::string> text;
    std::uint32_t element = 0;
};
struct TagFormFields {};
struct SetTagProperty {
    std::optional<std::string> text;
    ElementId element;
    std::uint8_t property = 0;
};
// The new place is described by a neighbour, so the edit names no parent; after chooses the side.
struct MoveTag {
    ElementId element;
    ElementId sibling;
    bool after = false;
};
struct MarkFigureDecorative {
    std::uint32_t element = 0;
};
struct MarkContentArtifact {
    ElementId element;
};
// A missing script and an empty one are different values, so whoever builds the edit has to choose
// between them. The same holds for SetFieldScript.
struct SetDocumentJavaScript {
    std::string name;
    std::optional<std::string> script;
};
struct SetFieldScript {
    std::string name;
    std::string action;
    std::optional<std::string> script;
};
struct SaveAsPdfA {
    bool part3 = false;
};
// Holds no script text, only names paired with field values. A vector keeps their order and allows
// a name to occur twice.
struct RunJavaScript {
    std::vector<std::pair<std::string, FieldValue>> values;
};
struct RunFormScript {
    std::string node;
    std::string event;
};
// The words arrive already recognised and placed, for one page, so the edit holds no picture to
// read them from.
struct RecognizeText {
    std::vector<PlacedWord> words;
    std::uint64_t page = 0;
};
struct EditLiveText {
    std::string text;
    std::uint64_t page = 0;
    std::uint64_t region = 0;
};

// What an ImageOperation does to one image placement.
struct ImageMove {
    Rect to;
};
// Unsigned, so one quarter back is written as 3 quarters forward: 3 * 90 = 270 degrees.
struct ImageRotate {
    std::uint32_t quarter_turns = 0;
};
struct ImageFlip {
    bool vertical = false;
};
// Has the same member as ImageMove; the separate type is what tells the two apart in the variant.
struct ImageCrop {
    Rect to;
};
struct ImageReplace {
    cos::SharedBytes bytes;
    std::string name;
};
struct ImageDelete {};
using ImageOp =
    std::variant<ImageMove, ImageRotate, ImageFlip, ImageCrop, ImageReplace, ImageDelete>;

// The operations are nested in a variant of their own and share one edit kind. Adding one to
// ImageOp leaves kDocumentEditKinds and the kind numbers unchanged, but code that visits ImageOp
// has to handle it.
struct ImageOperation {
    ImageOp operation;
    std::uint64_t page = 0;
    std::uint64_t image = 0;
};
struct MoveObjects {
    std::vector<edit::ObjectKey> objects;
    std::uint64_t page = 0;
    double dx = 0;
    double dy = 0;
};
struct EditParagraphText {
    edit::TextFormat details;
    std::string text;
    std::uint64_t page = 0;
    std::uint64_t paragraph = 0;
};
struct LoadDocumentFont {
    cos::SharedBytes font;
    std::uint64_t page = 0;
};
struct MoveFieldInTabOrder {
    std::string name;
    std::uint8_t direction = 0;
};
struct AddHeaderFooter {
    Pages pages;
    edit::HeaderFooterSettings settings;
    bool update = false;
};
struct AddWatermark {
    Pages pages;
    edit::WatermarkSettings settings;  // its graphic is set from `picture`
    std::optional<PictureSource> picture;
    bool update = false;
};
struct AddBackground {
    Pages pages;
    std::optional<PictureSource> picture;
    edit::BackgroundSettings settings;  // its graphic is set from `picture`
    bool update = false;
};
struct RemoveDecoration {
    std::uint8_t which = 0;
};  // 0 header and footer, 1 watermark, 2 background
struct AddText {
    edit::AddedContent content;
    std::uint64_t page = 0;
};
struct AddImage {
    std::optional<Rect> placement;
    std::string name;
    cos::SharedBytes image;
    std::uint64_t page = 0;
};
// Carries the item's whole content, so a caller changing one detail has to fill in the rest as
// well.
struct EditAddedItem {
    edit::AddedContent content;
    std::uint64_t page = 0;
    std::uint64_t item_index = 0;
};
struct DeleteAddedItem {
    std::uint64_t page = 0;
    std::uint64_t item_index = 0;
};
struct ReplaceAddedImage {
    std::string name;
    cos::SharedBytes image;
    std::uint64_t page = 0;
    std::uint64_t item_index = 0;
};
// None and an empty list are distinct here. Don't carry over the convention of DetectFormFields
// below, where an empty list means every page.
struct ApplyRedactions {
    std::optional<Pages> pages;
};
struct RemoveRedactionMarks {};
struct AddLink {
    LinkTarget target;
    LinkAppearance appearance;
    std::uint64_t page = 0;
    Rect rectangle;
};
// Each part is optional on its own, so a link can be moved without restating its target or
// appearance.
struct EditLink {
    std::optional<Rect> rectangle;
    std::optional<LinkTarget> target;
    std::optional<LinkAppearance> appearance;
    std::uint64_t page = 0;
    std::uint64_t index = 0;
};
struct DeleteLink {
    std::uint64_t page = 0;
    std::uint64_t index = 0;
};
struct RemoveAllLinks {
    std::optional<Pages> pages;
};
// All the candidates get the one appearance; links that should look different need separate edits.
struct CreateLinks {
    std::vector<WebLinkCandidate> candidates;
    LinkAppearance appearance;
};
struct ImportData {
    std::string name;
    cos::SharedBytes data;
};
struct RemoveHiddenInformation {
    std::vector<redact::HiddenInfoKind> kinds;
};
struct SanitizeDocument {};
struct ConvertToStaticForm {};
// Both flags start false, so a default-built Flatten asks for neither.
struct Flatten {
    bool comments = false;
    bool form_fields = false;
};
struct FlattenFillSign {};
struct ProtectWithPassword {
    PasswordProtection protection;
};
struct RemoveSecurity {};
// std::vector may be declared with a type that is still incomplete, as DocumentEdit is here,
// provided it is complete before the vector is used. Since a Batch is itself a kind, batches can
// be nested, and code that walks edits has to recurse.
struct Batch {
    std::string label;
    std::vector<DocumentEdit> edits;
};
// The fields found on the pages (empty: every page) created in one step.
// The pages are measured and drawn as the document stood when the edit was
// made: from its page list and its bytes, with its password.
struct DetectFormFields {
    std::vector<std::uint64_t> pages;
    // Shared and const: copies of the edit point to one snapshot, which lives as long as any of
    // them and which they can't change through this pointer.
    std::shared_ptr<const std::vector<inspect::SummaryPage>> shown;
    cos::SharedBytes drawn;
    std::shared_ptr<const std::string> password;
};

}  // namespace edits

// The alternatives in their fixed order; index() is the kind's number.
using DocumentEditVariant = std::variant<
    edits::RotatePages, edits::DeletePages, edits::MovePages, edits::ReversePages,
    edits::InsertBlankPage, edits::DuplicatePages, edits::ReplacePages, edits::SetPageBoxes,
    edits::SetPageTransitions, edits::SetInfo, edits::InsertPagesFrom, edits::AddBookmark,
    edits::RenameBookmark, edits::DeleteBookmark, edits::MoveBookmark,
    edits::SetBookmarkDestination, edits::BookmarksFromStructure, edits::NumberPages,
    edits::AddMeasurement, edits::SetMeasurementScale, edits::AddComment, edits::AddStamp,
    edits::DeleteComment, edits::EditComment, edits::Reply, edits::SetStatus, edits::Erase,
    edits::ReplaceText, edits::SetCheckmark, edits::SetLocked, edits::MoveComment,
    edits::ResizeComment, edits::SetCommentProperties, edits::SetFillColour, edits::SetFontSize,
    edits::SetNoteProperties, edits::FillField, edits::ClearForm, edits::AddField,
    edits::SetFieldProperties, edits::SetFieldImage, edits::DuplicateField, edits::DeleteField,
    edits::SetPagesTabOrder, edits::SetInitialView, edits::AutoTagText, edits::SetAlternateText,
    edits::TagFormFields, edits::SetTagProperty, edits::MoveTag, edits::MarkFigureDecorative,
    edits::MarkContentArtifact, edits::SetDocumentJavaScript, edits::SetFieldScript,
    edits::SaveAsPdfA, edits::RunJavaScript, edits::RunFormScript, edits::RecognizeText,
    edits::EditLiveText, edits::ImageOperation, edits::MoveObjects, edits::EditParagraphText,
    edits::LoadDocumentFont, edits::MoveFieldInTabOrder, edits::AddHeaderFooter,
    edits::AddWatermark, edits::AddBackground, edits::RemoveDecoration, edits::AddText,
    edits::AddImage, edits::EditAddedItem, edits::DeleteAddedItem, edits::ReplaceAddedImage,
    edits::ApplyRedactions, edits::RemoveRedactionMarks, edits::AddLink, edits::EditLink,
    edits::DeleteLink, edits::RemoveAllLinks, edits::CreateLinks, edits::ImportData,
    edits::RemoveHiddenInformation, edits::SanitizeDocument, edits::ConvertToStaticForm,
    edits::Flatten, edits::FlattenFillSign, edits::ProtectWithPassword, edits::RemoveSecurity,
    edits::Batch, edits::DetectFormFields>;

// Kinds are numbered from 0, RotatePages, to 89, DetectFormFields. The assertion below catches a
// kind added or removed without changing this count, but not two kinds swapped, which would
// compile and silently renumber both.
inline constexpr std::size_t kDocumentEditKinds = 90;
static_assert(std::variant_size_v<DocumentEditVariant> == kDocumentEditKinds);

// There is no default constructor, so an edit always starts from a chosen kind, never as an
// accidental RotatePages, the variant's first alternative. The converting constructor excludes
// DocumentEdit itself, so copying a non-const edit reaches the copy constructor instead of the
// template.
struct DocumentEdit {
    DocumentEditVariant kind;

    // Constructs the named alternative in place: choosing it by overload
    // resolution over every kind would be compiled again in each caller.
    template <class Kind>
    requires(!std::is_same_v<std::remove_cvref_t<Kind>, DocumentEdit> &&
             std::is_constructible_v<DocumentEditVariant, Kind>) DocumentEdit(Kind&& edit)
        : kind(std::in_place_type<std::remove_cvref_t<Kind>>, std::forward<Kind>(edit)) {}
    // Copying, moving and destroying visit every kind; they are compiled
    // once, in document_edit.cpp, rather than in every file that holds an
    // edit (the kinds' names alone made each such object file tens of MB).
    DocumentEdit(const DocumentEdit&);
    // noexcept matters to containers: a growing std::vector, such as the one in Batch, then moves
    // its edits instead of copying them. The edit moved from keeps its kind, with its contents
    // moved out.
    DocumentEdit(DocumentEdit&&) noexcept;
    DocumentEdit& operator=(const DocumentEdit&);
    DocumentEdit& operator=(DocumentEdit&&) noexcept;
    ~DocumentEdit();

    std::size_t index() const { return kind.index(); }
    template <class Kind>
    const Kind* as() const {
        // Null when the edit is of another kind, so test the result before using it. The pointer
        // leads into this edit and must not outlive it or an assignment to it. Asking for a type
        // that is not an alternative doesn't compile.
        return std::get_if<Kind>(&kind);
    }
};

}  // namespace ts::engine
