/*
 * Walks the pages' /Annots arrays and lists links, attachments and comments in a StructureSummary.
 * collect drives the walk and read_annotation sorts each annotation by subtype: links get their
 * target from link_target, and the other kept subtypes become comments through comment_of, file
 * attachments among them. One WalkBudget is shared by the whole walk, and each list stops growing
 * at the list cap of the context. The comments are sorted once at the end, so a record's stored
 * page and annotation indexes, not its place in the list, tell where it came from.
 */
#include "inspect/annotations.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/id_table.hpp"
#include "base/utf8.hpp"
#include "cos/object.hpp"
#include "inspect/array_walk.hpp"
#include "inspect/attachments.hpp"
#include "inspect/destinations.hpp"
#include "inspect/list_reserve.hpp"
#include "inspect/object_id.hpp"
#include "inspect/object_readers.hpp"
#include "inspect/value_readers.hpp"

namespace ts::inspect {

namespace {

// Subtypes that are neither comments nor links.
constexpr std::string_view kIgnoredSubtypes[] = {
    "3D", "Popup", "Movie", "Widget", "Screen", "TrapNet", "RichMedia", "Watermark", "PrinterMark"};

// The fallback that keeps a link listed under its action's name when the action has no reader here
// or its parts can't be read.
LinkTarget other(std::string action) { return LinkTarget{LinkTarget::Other{std::move(action)}}; }

// A PDF text string of at most `limit` raw bytes decoding to 1 to `limit` bytes.
std::optional<std::string> bounded_text(InspectContext& context, ObjectView string,
                                        std::size_t limit) {
    const std::string_view raw = string_bytes(context.fz(), string);
    // The raw size is tested before decoding, so an overlong string is not decoded at all.
    if (string.kind != ObjectKind::String || raw.size() > limit) return std::nullopt;
    std::string text = cos::decode_text_string(raw);
    // Decoding can change the length, so the limit is applied again to the result.
    if (text.empty() || text.size() > limit) return std::nullopt;
    return text;
}

// The file a remote go-to names; none gives Other.
std::optional<std::string> remote_file(InspectContext& context, ObjectView action) {
    // With /FS set to URL, here or in the file dictionary below, /F holds a URL and not a file
    // name.
    if (dict_name_text(context, action, "FS") == "URL") return std::nullopt;
    const std::optional<ObjectView> file = resolved_entry(context, action, "F");
    if (!file) return std::nullopt;
    if (file->kind == ObjectKind::String) return bounded_text(context, *file, kRemoteFileBytes);
    if (file->kind != ObjectKind::Dictionary) return std::nullopt;
    if (dict_name_text(context, *file, "FS") == "URL") return std::nullopt;
    // /UF wins over /F. A /UF that is too long, raw or decoded, falls through to /F, but one that
    // decodes to nothing ends the search without a file.
    if (const std::optional<ObjectView> unicode = resolved_entry(context, *file, "UF");
        unicode && unicode->kind == ObjectKind::String &&
        string_bytes(context.fz(), *unicode).size() <= kRemoteFileBytes) {
        const std::string decoded = cos::decode_text_string(string_bytes(context.fz(), *unicode));
        if (decoded.empty()) return std::nullopt;
        if (decoded.size() <= kRemoteFileBytes) return decoded;
    }
    const std::optional<ObjectView> plain = resolved_entry(context, *file, "F");
    if (!plain) return std::nullopt;
    return bounded_text(context, *plain, kRemoteFileBytes);
}

// The destination in the other file; none gives Other.
std::optional<RemoteDestination> remote_destination(InspectContext& context, ObjectView action) {
    fz_context* ctx = context.fz();
    const std::optional<ObjectView> dest = resolved_entry(context, action, "D");
    // A missing /D is no failure: the file alone is a usable target. An unreadable /D gives none
    // instead, which turns the whole link into Other.
    if (!dest) return RemoteDestination{};
    if (dest->kind == ObjectKind::Array) {
        const std::size_t length = array_length(ctx, *dest);
        if (length == 0) return std::nullopt;
        // The page must be a number from 0 up, since the page objects of another file can't be
        // referred to from this one.
        const std::optional<std::int64_t> page =
            object_integer(context, array_element(ctx, *dest, 0));
        if (!page || *page < 0) return std::nullopt;
        // Stays empty when the second element is missing or no name; the destination is still kept
        // with its page.
        std::optional<std::string_view> view_name;
        if (length > 1) {
            const ObjectView name = resolve_or_self(context, array_element(ctx, *dest, 1));
            if (name.kind == ObjectKind::Name) view_name = name_bytes(ctx, name);
        }
        const auto parameters = destination_parameters(context, *dest);
        return RemoteDestination{
            RemoteDestination::Explicit{*page, destination_view(view_name, parameters)}};
    }
    if (dest->kind == ObjectKind::Name) {
        const std::string_view raw = name_bytes(ctx, *dest);
        // Checked before and after the conversion, which can change the length.
        if (raw.size() > kRemoteNameBytes) return std::nullopt;
        std::string name = base::utf8_lossy(raw);
        if (name.empty() || name.size() > kRemoteNameBytes) return std::nullopt;
        return RemoteDestination{RemoteDestination::Named{std::move(name)}};
    }
    // Whatever is neither array nor name must be a string here; bounded_text refuses the other
    // kinds.
    if (std::optional<std::string> name = bounded_text(context, *dest, kRemoteNameBytes))
        return RemoteDestination{RemoteDestination::Named{std::move(*name)}};
    return std::nullopt;
}

// Both the file and the destination must be readable; if either fails, the link is listed as Other
// and not dropped.
LinkTarget remote_go_to(InspectContext& context, ObjectView action) {
    std::optional<std::string> file = remote_file(context, action);
    if (!file) return other("GoToR");
    std::optional<RemoteDestination> destination = remote_destination(context, action);
    if (!destination) return other("GoToR");
    // Stays empty when /NewWindow is missing or no boolean, so an unstated choice can be told from
    // false.
    std::optional<bool> new_window;
    if (const std::optional<ObjectView> flag = resolved_entry(context, action, "NewWindow");
        flag && flag->kind == ObjectKind::Boolean)
        new_window = bool_value(context.fz(), *flag);
    return LinkTarget{
        LinkTarget::RemoteGoTo{std::move(*file), std::move(*destination), new_window}};
}

// Reads /State as mode names, each followed by the layers it applies to: [/ON 5 0 R 6 0 R /Toggle
// 7 0 R] gives On for 5 and 6 and Toggle for 7. References before the first mode name are dropped.
// No input makes this fail; without a usable /State the list of states is empty.
LinkTarget layer_state(InspectContext& context, ObjectView action) {
    fz_context* ctx = context.fz();
    LinkTarget::SetOcgState result;
    if (const std::optional<ObjectView> state = resolved_entry(context, action, "State");
        state && state->kind == ObjectKind::Array) {
        // The mode of the last mode name; none after any other name.
        bool mode_set = false;
        OcgStateMode mode = OcgStateMode::On;
        // The cap counts array elements, mode names included, not the states listed.
        const std::size_t count = std::min(array_length(ctx, *state), kLayerStateElements);
        for (std::size_t i = 0; i < count; ++i) {
            const ObjectView element = array_element(ctx, *state, i);
            if (element.kind == ObjectKind::Name) {
                const std::string_view name = name_bytes(ctx, element);
                // An unknown name also reaches the Toggle branch below, but mode_set is then
                // false, so that mode is not used until a known name sets it afresh.
                mode_set = name == "ON" || name == "OFF" || name == "Toggle";
                if (name == "ON")
                    mode = OcgStateMode::On;
                else if (name == "OFF")
                    mode = OcgStateMode::Off;
                else
                    mode = OcgStateMode::Toggle;
            } else if (is_reference(element) && mode_set) {
                // The layer is recorded by its object id without being followed.
                result.states.emplace_back(mode, reference_id(ctx, element));
            }
        }
    }
    const std::optional<ObjectView> preserve = resolved_entry(context, action, "PreserveRB");
    // /PreserveRB counts as true when it is missing or not a boolean, which is its default in PDF.
    result.preserve_radio_groups =
        preserve && preserve->kind == ObjectKind::Boolean ? bool_value(ctx, *preserve) : true;
    return LinkTarget{std::move(result)};
}

// The target of a link annotation; none drops the link.
std::optional<LinkTarget> link_target(InspectContext& context, ObjectView annot,
                                      StructureSummary& summary) {
    // /Dest is tried before /A. When it is present but leads nowhere the link is dropped, and the
    // action is not tried.
    if (const std::optional<ObjectView> dest = dict_entry(context, annot, "Dest")) {
        std::optional<Destination> found = resolve_destination(context, *dest);
        if (!found) return std::nullopt;
        return LinkTarget{LinkTarget::GoTo{std::move(*found)}};
    }
    const std::optional<ObjectView> action_entry = dict_entry(context, annot, "A");
    const std::optional<ObjectView> action =
        action_entry ? object_dictionary(context, *action_entry) : std::nullopt;
    if (!action) return std::nullopt;
    const std::optional<std::string> kind = dict_name_text(context, *action, "S");
    if (!kind) return std::nullopt;
    if (*kind == "URI") {
        const std::optional<ObjectView> uri = dict_entry(context, *action, "URI");
        const std::optional<std::string_view> bytes =
            uri ? object_string_bytes(context, *uri) : std::nullopt;
        if (!bytes) return std::nullopt;
        return LinkTarget{LinkTarget::Uri{base::utf8_lossy(*bytes)}};
    }
    if (*kind == "GoTo") {
        const std::optional<ObjectView> dest = dict_entry(context, *action, "D");
        std::optional<Destination> found =
            dest ? resolve_destination(context, *dest) : std::nullopt;
        // A local go-to that can't be resolved drops the link, unlike a remote one, which becomes
        // Other.
        if (!found) return std::nullopt;
        return LinkTarget{LinkTarget::GoTo{std::move(*found)}};
    }
    if (*kind == "GoToR") return remote_go_to(context, *action);
    if (*kind == "SetOCGState") return layer_state(context, *action);
    // Sets the document-wide flag and goes on, so the link itself is still listed as Other.
    if (*kind == "JavaScript") summary.has_javascript = true;
    return other(*kind);
}

// Integers and reals as numbers, anything else as 0; elements not followed.
std::vector<float> numbers_of(InspectContext& context, ObjectView array, WalkBudget& budget) {
    fz_context* ctx = context.fz();
    std::vector<float> values;
    // Each element costs one unit of the walk's budget. When the budget runs out the result is
    // short, so callers must go by its size and not by the array's length.
    for (std::size_t i = 0, n = array_length(ctx, array); i < n && budget.take(); ++i)
        values.push_back(real_value(ctx, array_element(ctx, array, i)));
    return values;
}

// Takes the three tokens before the first rg operator of a default appearance string as red, green
// and blue: "0 0 1 rg /Helv 12 Tf" gives {0, 0, 1}. Without an rg, or with fewer than three tokens
// before it, there is no colour.
std::optional<std::array<float, 3>> free_text_colour(std::string_view appearance) {
    std::vector<std::string_view> tokens;
    for (std::size_t pos = 0; pos < appearance.size();) {
        const std::size_t begin = appearance.find_first_not_of(" \t\r\n\f\v", pos);
        if (begin == std::string_view::npos) break;
        // At the last token find_first_of gives npos, which the minimum turns into the end of the
        // text.
        const std::size_t end =
            std::min(appearance.find_first_of(" \t\r\n\f\v", begin), appearance.size());
        tokens.push_back(appearance.substr(begin, end - begin));
        pos = end;
    }
    const auto rg = std::find(tokens.begin(), tokens.end(), "rg");
    // The distance test must come before the loop, which reads from rg - 3.
    if (rg == tokens.end() || rg - tokens.begin() < 3) return std::nullopt;
    std::array<float, 3> colour{};
    for (int i = 0; i < 3; ++i) {
        // strtof needs a terminated string, which a view into the middle of the text is not.
        const std::string token(*(rg - 3 + i));
        char* end = nullptr;
        const float value = std::strtof(token.c_str(), &end);
        // A token counts only if strtof used all of it, so "0.5x" gives 0 and not 0.5.
        colour[i] = end == token.c_str() + token.size() && !token.empty() ? value : 0.0f;
    }
    return colour;
}

// The entries a comment's record reads, looked up in one pass over the
// annotation: its record is made for each of many thousands of comments.
enum CommentKey : std::size_t {
    kRect,
    kColour,
    kAppearanceText,
    kQuadPoints,
    kReplyTo,
    kFillSignFlag,
    kSubject,
    kIconName,
    kPictureImage,
    kIntent,
    kAuthor,
    kContents,
    kModified,
    // The annotation's own /NM, which replies point at; the icon's /Name is kIconName.
    kName,
    kState,
    kFlags
};
// The order must match CommentKey, whose values index both this table and the entries looked up
// with it: kReplyTo is 4 and "IRT" is the fifth key. A new key needs the same place in both, and
// the size of 16 raised with it.
constexpr EntryKeys kCommentKeys{std::array<std::string_view, 16>{
    "Rect", "C", "DA", "QuadPoints", "IRT", "TSFillSign", "Subj", "Name", "TSPictureImage", "IT",
    "T", "Contents", "M", "NM", "State", "F"}};
using CommentEntries = std::array<std::optional<ObjectView>, kCommentKeys.size()>;

// Follows an entry that may be a reference, so that its kind can be tested; a missing entry stays
// missing.
std::optional<ObjectView> resolved(InspectContext& context,
                                   const std::optional<ObjectView>& entry) {
    if (!entry) return std::nullopt;
    return resolve_or_self(context, *entry);
}

// /TSFillSign set to true decides for any subtype. Failing that, each subtype has its own sign:
// ink its subject, a stamp its icon name, free text its intent. Other subtypes are then no mark.
bool fill_and_sign_mark(InspectContext& context, const CommentEntries& entries,
                        std::string_view subtype) {
    fz_context* ctx = context.fz();
    const auto is_true = [&](CommentKey key) {
        const std::optional<ObjectView> value = resolved(context, entries[key]);
        return value && value->kind == ObjectKind::Boolean && bool_value(ctx, *value);
    };
    if (is_true(kFillSignFlag)) return true;
    // A missing subject compares unequal to the text, so it gives false without a test of its own.
    if (subtype == "Ink") return entry_text(context, entries[kSubject]) == "Signature";
    if (subtype == "Stamp") {
        const std::optional<std::string> name = entry_name_text(context, entries[kIconName]);
        if (!name) return false;
        if (*name == "TSDot" || *name == "TSLine" || *name == "TSCheck" || *name == "TSCross" ||
            *name == "TSTypedSignature")
            return true;
        // These two names count only together with a true /TSPictureImage, while the names above
        // are enough alone.
        if (*name == "TSCustomSignature" || *name == "TSCustomInitials")
            return is_true(kPictureImage);
        return false;
    }
    if (subtype == "FreeText")
        return entry_name_text(context, entries[kIntent]) == "FreeTextTypeWriter";
    return false;
}

// Makes each CR, and each CR LF pair, a single LF: "a\r\nb\rc" becomes "a\nb\nc".
std::string with_line_feeds(std::string text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
            continue;
        }
        out += '\n';
        // Skips the LF of a pair, which would otherwise give a second line break.
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
    return out;
}

// Builds the record from entries fetched in one lookup. Optional parts that are missing or of the
// wrong kind are left out and don't drop the comment. The budget is drawn on only for the numbers
// of /C and /QuadPoints.
InspectComment comment_of(InspectContext& context, ObjectView annot, std::string subtype,
                          std::size_t page_index, std::size_t annotation_index,
                          WalkBudget& budget) {
    fz_context* ctx = context.fz();
    CommentEntries entries;
    dict_get_each(ctx, annot, kCommentKeys, entries);
    InspectComment comment;
    comment.page_index = page_index;
    comment.annotation_index = annotation_index;
    comment.rect = array_rect(ctx, resolved(context, entries[kRect]).value_or(ObjectView{}));
    // Only an RGB colour is taken: a /C of one number (grey) or four (CMYK) leaves the colour
    // unset.
    if (const std::optional<ObjectView> colour = resolved(context, entries[kColour]);
        colour && colour->kind == ObjectKind::Array && array_length(ctx, *colour) == 3) {
        const std::vector<float> values = numbers_of(context, *colour, budget);
        // There can be fewer than three values if the budget ran out while reading them.
        if (values.size() == 3)
            comment.colour = std::array<float, 3>{values[0], values[1], values[2]};
    }
    if (subtype == "FreeText") {
        if (const std::optional<std::string> appearance =
                entry_text(context, entries[kAppearanceText])) {
            // In free text a colour from /DA replaces the one from /C; without one, /C stands.
            if (const auto colour = free_text_colour(*appearance)) comment.colour = colour;
        }
    }
    if (const std::optional<ObjectView> quads = resolved(context, entries[kQuadPoints]);
        quads && quads->kind == ObjectKind::Array) {
        const std::vector<float> values = numbers_of(context, *quads, budget);
        // Eight numbers make one quad, and a remainder is dropped: 20 numbers give two quads.
        for (std::size_t i = 0; i + 8 <= values.size(); i += 8) {
            std::array<float, 8> quad;
            std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(i), 8, quad.begin());
            comment.quad_points.push_back(quad);
        }
    }
    if (const std::optional<ObjectView>& parent = entries[kReplyTo]) {
        // The parent is kept as its /NM text and not as an object id, to be matched with the name
        // of another record.
        if (const std::optional<ObjectView> dict = object_dictionary(context, *parent))
            comment.in_reply_to = dict_text(context, *dict, "NM");
    }
    comment.fill_and_sign_mark = fill_and_sign_mark(context, entries, subtype);
    comment.author = entry_text(context, entries[kAuthor]);
    if (std::optional<std::string> contents = entry_text(context, entries[kContents]))
        comment.contents = with_line_feeds(std::move(*contents));
    if (const std::optional<std::string> modified = entry_text(context, entries[kModified]))
        comment.modified = format_pdf_date(*modified);
    comment.name = entry_text(context, entries[kName]);
    comment.state = entry_text(context, entries[kState]);
    comment.intent = entry_name_text(context, entries[kIntent]);
    const std::optional<ObjectView> flags = resolved(context, entries[kFlags]);
    // 128 is bit 8 of /F, the Locked flag in PDF: 132, Print and Locked together, gives true and 4
    // gives false.
    comment.locked =
        flags && flags->kind == ObjectKind::Integer && (integer_value(ctx, *flags) & 128) != 0;
    // Moved last, because the tests above still read it.
    comment.subtype = std::move(subtype);
    return comment;
}

// IEEE total order as a signed integer key.
std::int32_t total_order_key(float value) {
    // The bits of negative floats grow with their magnitude, so the lower 31 are flipped to
    // reverse them: -1 becomes 0xC07FFFFF and -2 becomes 0xBFFFFFFF, which is smaller as a signed
    // number. A NaN gets a fixed place too, so the sort's comparison stays consistent, which
    // comparing floats directly would not ensure.
    std::int32_t bits = std::bit_cast<std::int32_t>(value);
    return bits < 0 ? bits ^ 0x7FFF'FFFF : bits;
}

// Page order, then top edge downwards, equal edges in the order read. The
// records are large, so small keys are sorted and each record is then moved
// once along the cycles of the order, without a second buffer of records.
void sort_comments(std::vector<InspectComment>& comments) {
    struct Key {
        std::size_t page;
        std::int32_t top;
        // Where the record stood before sorting; after the sort, keys[i].index names the record
        // that belongs at i.
        std::size_t index;
    };
    std::vector<Key> keys;
    keys.reserve(comments.size());
    for (std::size_t i = 0; i < comments.size(); ++i)
        keys.push_back({comments[i].page_index, total_order_key(comments[i].rect[3]), i});
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.page != b.page) return a.page < b.page;
        // y grows upwards on a PDF page, so the larger top edge comes first.
        return a.top > b.top;
    });
    std::vector<bool> placed(comments.size());
    for (std::size_t start = 0; start < comments.size(); ++start) {
        // Skips records that an earlier cycle has placed or that already stand right; going round
        // a finished cycle again would move its records out of place.
        if (placed[start] || keys[start].index == start) continue;
        // Taking out the first record leaves a gap that the loop fills from record to record until
        // the cycle closes. With indexes 2, 0, 1, record 0 is held, 2 moves to 0, 1 moves to 2,
        // and the held one goes to 1.
        InspectComment held = std::move(comments[start]);
        for (std::size_t at = start;;) {
            placed[at] = true;
            const std::size_t from = keys[at].index;
            if (from == start) {
                comments[at] = std::move(held);
                break;
            }
            comments[at] = std::move(comments[from]);
            at = from;
        }
    }
}

// Whether the links and attachments are listed with the comments.
enum class AnnotationLists { All, CommentsOnly };

// What reading an annotation listed, so that a page listing the same object
// again can skip what would only be dropped.
enum class AnnotationListing { Nothing, Comment, LinkOrAttachment };

// Reports what kind of annotation this is, not whether a record was added: a link dropped for want
// of a target, or by the cap, still gives LinkOrAttachment. The subtype decides which lists can
// take it, and collect uses the answer when another page lists the same object.
AnnotationListing read_annotation(InspectContext& context, ObjectView element,
                                  std::size_t page_index, std::size_t annotation_index,
                                  StructureSummary& summary, WalkBudget& budget,
                                  AnnotationLists lists) {
    const std::optional<ObjectView> annot = object_dictionary(context, element);
    if (!annot) return AnnotationListing::Nothing;
    // An annotation without /Subtype is a comment of no known kind, listed
    // as other readers list it.
    std::string subtype = dict_name_text(context, *annot, "Subtype").value_or(std::string());
    if (std::find(std::begin(kIgnoredSubtypes), std::end(kIgnoredSubtypes), subtype) !=
        std::end(kIgnoredSubtypes))
        return AnnotationListing::Nothing;
    const std::size_t cap = context.limits().list_cap;
    const bool all = lists == AnnotationLists::All;
    if (subtype == "Link") {
        if (!all) return AnnotationListing::LinkOrAttachment;
        const std::optional<ObjectView> rect = dict_entry(context, *annot, "Rect");
        // Tested before link_target, so a link that can't be listed is not resolved.
        if (!rect || summary.links.size() >= cap) return AnnotationListing::LinkOrAttachment;
        std::optional<LinkTarget> target = link_target(context, *annot, summary);
        if (!target) return AnnotationListing::LinkOrAttachment;
        summary.links.push_back(
            InspectLink{std::move(*target), page_index, annotation_index,
                        array_rect(context.fz(), resolve_or_self(context, *rect))});
        return AnnotationListing::LinkOrAttachment;
    }
    const bool attachment = subtype == "FileAttachment";
    // An attachment with a file is listed here and then goes on to become a comment too. A full
    // attachment list, or a missing /FS, stops only this part.
    if (all && attachment && summary.attachments.size() < cap) {
        if (const std::optional<ObjectView> file = dict_entry(context, *annot, "FS")) {
            summary.attachments.push_back(attachment_entry(
                context, dict_text(context, *annot, "Contents").value_or("attachment"), *file,
                AttachmentLocator{AttachmentLocator::Annotation{page_index, annotation_index}}));
        }
    }
    // An attachment is reported as such although it is also a comment: collect may skip known
    // comments once their list is full, but the attachment list could still have room.
    const AnnotationListing listing =
        attachment ? AnnotationListing::LinkOrAttachment : AnnotationListing::Comment;
    // Tested before comment_of, which is the costly step and draws on the budget.
    if (summary.comments.size() >= cap) return listing;
    summary.comments.push_back(
        comment_of(context, *annot, std::move(subtype), page_index, annotation_index, budget));
    return listing;
}

// Goes through the pages in order and through each /Annots array in order, adding to the lists
// already in the summary. Two memories avoid repeated work: walked holds the arrays already read,
// and listed holds the kind of each referenced annotation already seen.
void collect(InspectContext& context, StructureSummary& summary, AnnotationLists lists) {
    fz_context* ctx = context.fz();
    // One budget for all pages, not one for each, so the total work is bounded however the
    // annotations are spread.
    WalkBudget budget = context.new_walk();
    // An /Annots array that several pages share is read once, for the first
    // of them: read again it would only repeat the same annotations.
    std::unordered_set<const void*> walked;
    // Pages may list the same annotation objects: one listed again is read
    // again only when it can still add a record under its new page.
    base::IdTable<AnnotationListing> listed;
    const std::size_t cap = context.limits().list_cap;
    for (std::size_t page_index = 0; page_index < context.page_ids.size(); ++page_index) {
        // All three lists must be full, since with one still open a later page can add to it.
        if (summary.comments.size() >= cap && summary.links.size() >= cap &&
            summary.attachments.size() >= cap)
            break;
        const ObjectId id = context.page_ids[page_index];
        // A page listed twice is read once, under its last index.
        if (context.page_index.at(id) != page_index) continue;
        const std::optional<ObjectView>& entry = context.page_entries()[page_index].annots;
        if (!entry) continue;
        const ObjectView annots = resolve_or_self(context, *entry);
        if (annots.kind != ObjectKind::Array) continue;
        // The array is remembered after any reference to it has been followed, so pages that point
        // to the same array count as sharing it.
        if (!walked.insert(identity(annots)).second) continue;
        reserve_for(summary.comments, array_length(ctx, annots), cap);
        walk_elements(ctx, annots, [&](std::size_t i, const ObjectView& element) {
            // Each element costs a unit before it is looked at, so ignored and repeated ones count
            // too.
            if (!budget.take()) return false;
            const bool referenced = is_reference(element);
            // Only a reference has an id to be remembered by; a dictionary written directly in the
            // array is read wherever it is met. This id is the annotation's and hides the page's
            // id of the same name.
            const ObjectId id = referenced ? reference_id(ctx, element) : ObjectId{};
            if (referenced) {
                // A known comment is read again while the list has room, so an annotation on two
                // pages gives a record for each. It is skipped once the comments are full, and an
                // annotation that gave nothing is skipped at once.
                const AnnotationListing* known = listed.find(id.number, id.generation);
                if (known &&
                    (*known == AnnotationListing::Nothing ||
                     (*known == AnnotationListing::Comment && summary.comments.size() >= cap)))
                    return true;
            }
            const AnnotationListing listing =
                read_annotation(context, element, page_index, i, summary, budget, lists);
            // The kind depends on the object and on the lists wanted, not on the page or on how
            // full the lists are, so the first answer holds for later pages.
            if (referenced) listed.try_emplace(id.number, id.generation, listing);
            return true;
        });
        // Ends the page loop as well, but what was gathered so far is still sorted below.
        if (budget.spent()) break;
    }
    // Sorting comes after the cap has been applied, so page and array order decide which comments
    // are kept, and the top edge only how they are arranged.
    sort_comments(summary.comments);
}

}  // namespace

// Fills all three lists, and sets has_javascript when a link read on the way runs a script.
void collect_annotations(InspectContext& context, StructureSummary& summary) {
    collect(context, summary, AnnotationLists::All);
}

// Leaves the links and attachments of the summary as they are. Link actions are not read, so
// has_javascript is not set here either; file attachments still appear as comments.
void collect_comments(InspectContext& context, StructureSummary& summary) {
    collect(context, summary, AnnotationLists::CommentsOnly);
}

}  // namespace ts::inspect
