#include "annot/redraw.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "annot/appearance.hpp"
#include "annot/appearance_writer.hpp"
#include "annot/comment_model.hpp"
#include "annot/resolved_entries.hpp"
#include "annot/undrawable.hpp"
#include "base/id_table.hpp"
#include "base/utf8.hpp"
#include "cos/writer.hpp"
#include "fonts/undrawn_marker.hpp"
#include "fonts/win_ansi.hpp"

namespace ts::annot {
namespace {

std::uint64_t cache_key(cos::Reference id) {
    return (std::uint64_t{id.number} << 16) | id.generation;
}

cos::Dictionary annotation_dict(const cos::Document& document, std::uint32_t number) {
    const cos::SharedObject object = cos::get_object(document, number);
    const cos::Dictionary* dict = dictionary_of(*object);
    return dict ? *dict : cos::Dictionary{};
}

// /AP, followed, as a dictionary (a stream's dictionary serves).
std::optional<cos::Dictionary> appearance_dict(const cos::Document& document,
                                               const cos::Dictionary& comment) {
    const cos::Object* ap = cos::dict_get(comment, "AP");
    if (!ap) return std::nullopt;
    return cos::resolve_dict(document, *ap);
}

bool has_own_appearance(const cos::Document& document, const cos::Dictionary& comment) {
    const auto ap = appearance_dict(document, comment);
    return ap && cos::dict_contains(*ap, "N");
}

// `faces_document` takes the fonts of the fallback faces text may need.
BuiltAppearance build_within(const cos::Document& document, const cos::Dictionary& comment,
                             std::size_t max_content, cos::Document* faces_document = nullptr) {
    BuiltAppearance built =
        build_appearance_within(resolved_entries(document, comment), max_content, faces_document);
    if (!built.stream || !cos::dict_contains(comment, "TSPicture")) return built;
    // A picture stamp turned by a quarter or half turn keeps its turn.
    if (const auto ap = appearance_dict(document, comment)) {
        if (const cos::Object* normal = cos::dict_get(*ap, "N")) {
            const cos::SharedObject stream = cos::resolve_object(document, *normal);
            if (const cos::Stream* s = stream->as_stream()) {
                if (const cos::Object* matrix = cos::dict_get(s->dict, "Matrix")) {
                    cos::dict_set(built.stream->dict, "Matrix", cos::clone_object(*matrix));
                }
            }
        }
    }
    return built;
}

}  // namespace

AnnotResult<void> check_comment_redrawable(const cos::Document& document,
                                           const cos::Dictionary& comment) {
    if (!has_own_appearance(document, comment)) return {};
    if (fonts::read_undrawn_marker(comment)) return {};
    const auto undrawable = first_undrawable_in_comment(resolved_entries(document, comment));
    if (!undrawable) return {};
    return std::unexpected(AnnotError{AnnotError::Undrawable{fmt::format(
        "Tessolan can't redraw this comment: the standard fonts can't draw \"{}\" (U+{:04X}) in "
        "{}, which would then show as ? (the comment was left as it is)",
        fonts::escape_char(undrawable->character),
        static_cast<std::uint32_t>(undrawable->character), undrawable->field)}});
}

std::optional<cos::Stream> build_comment_appearance(const cos::Document& document,
                                                    const cos::Dictionary& comment) {
    return build_within(document, comment, kMaxAppearanceContent).stream;
}

namespace {

// The appearance's /BBox when it reaches past the comment's /Rect (a kind
// drawn from its points whose /Rect does not hold them): the comment's
// /Rect must grow to it, or a reader would squeeze the drawing into /Rect.
std::optional<cos::Array> grown_rect(const cos::Dictionary& comment,
                                     const cos::Object& appearance) {
    const cos::Stream* stream = appearance.as_stream();
    if (!stream || cos::dict_contains(stream->dict, "Matrix")) return std::nullopt;
    const auto bbox = number_array(stream->dict, "BBox");
    const auto rect = number_array(comment, "Rect");
    if (!bbox || !rect || bbox->size() != 4 || rect->size() != 4) return std::nullopt;
    const std::array<double, 4> normal{
        std::min((*rect)[0], (*rect)[2]), std::min((*rect)[1], (*rect)[3]),
        std::max((*rect)[0], (*rect)[2]), std::max((*rect)[1], (*rect)[3])};
    // Icons are drawn in a box of their own: only a box holding /Rect grows it.
    const bool holds_rect = (*bbox)[0] <= normal[0] && (*bbox)[1] <= normal[1] &&
                            (*bbox)[2] >= normal[2] && (*bbox)[3] >= normal[3];
    if (!holds_rect || std::equal(normal.begin(), normal.end(), bbox->begin())) {
        return std::nullopt;
    }
    cos::Array grown;
    for (double v : *bbox) grown.push_back(cos::Object::real(v));
    return grown;
}

// Object numbers of the appearances one pass has stored, by the appearance
// held, so that comments drawn alike name one stream.
using StoredAppearances = std::unordered_map<const cos::Object*, std::uint32_t>;

// As store_comment_appearance, for an appearance held shared; one already in
// `stored` is named again rather than added.
AnnotResult<void> store_shared_appearance(cos::Document& document, cos::Reference annot,
                                          const cos::Dictionary& comment,
                                          cos::SharedObject appearance,
                                          StoredAppearances* stored = nullptr) {
    const std::optional<UndrawableText> undrawable = first_undrawable_in_comment(comment);
    cos::Dictionary ap = appearance_dict(document, comment).value_or(cos::Dictionary{});
    const cos::SharedObject present = cos::get_object(document, annot.number);
    if (!dictionary_of(*present)) {
        return std::unexpected(AnnotError{AnnotError::Pdf{cos::PdfError::not_dictionary(annot)}});
    }
    std::optional<cos::Array> rect = grown_rect(comment, *appearance);
    const auto known = stored ? stored->find(appearance.get()) : StoredAppearances::iterator{};
    std::uint32_t number = 0;
    if (stored && known != stored->end()) {
        number = known->second;
    } else {
        const cos::Object* held = appearance.get();
        number = cos::add_object(document, std::move(appearance));
        if (stored) stored->emplace(held, number);
    }
    cos::dict_remove(ap, "D");
    cos::dict_remove(ap, "R");
    cos::dict_set(ap, "N", cos::Object(cos::Reference{number, 0}));
    cos::Object updated = cos::clone_object(*present);
    cos::Dictionary& dict = updated.as_dict() ? *updated.as_dict() : updated.as_stream()->dict;
    cos::dict_set(dict, "AP", cos::Object(std::move(ap)));
    if (rect) cos::dict_set(dict, "Rect", cos::Object(std::move(*rect)));
    cos::dict_remove(dict, "AS");
    fonts::set_undrawn_marker(dict,
                              undrawable ? std::optional(undrawable->character) : std::nullopt);
    cos::set_object(document, annot.number, annot.generation, std::move(updated));
    return {};
}

// The written dictionary of an appearance; empty when it can't be written.
cos::Bytes written_dictionary(const cos::Stream& stream) {
    cos::Bytes out;
    if (!cos::write_dictionary(stream.dict, out)) out.clear();
    return out;
}

bool same_appearance(const cos::Stream& a, const cos::Stream& b) {
    if (!std::ranges::equal(a.raw_bytes(), b.raw_bytes())) return false;
    const cos::Bytes written = written_dictionary(a);
    return !written.empty() && written == written_dictionary(b);
}

// Appearances built in one pass, by a hash of their bytes, so that the many
// comments a file draws alike (notes of one icon and colour) share one
// stream. A picture stamp's appearance is turned in place, so it is never
// shared.
class AlikeAppearances {
  public:
    cos::SharedObject share(const cos::Dictionary& comment, cos::SharedObject stream) {
        if (cos::dict_contains(comment, "TSPicture")) return stream;
        const cos::Stream& built = *stream->as_stream();
        const std::span<const std::uint8_t> bytes = built.raw_bytes();
        const std::size_t hash = std::hash<std::string_view>{}(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        const auto [first, last] = built_.equal_range(hash);
        for (auto it = first; it != last; ++it)
            if (same_appearance(*it->second->as_stream(), built)) return it->second;
        built_.emplace(hash, stream);
        return stream;
    }

  private:
    std::unordered_multimap<std::size_t, cos::SharedObject> built_;
};

// A text box whose text needs the fallback faces: its appearance refers to
// fonts embedded into one document, so it is drawn for that document alone.
bool draws_in_fallback_faces(const cos::Dictionary& comment) {
    if (cos::dict_get_name(comment, "Subtype") != "FreeText") return false;
    const cos::Object* value = cos::dict_get(comment, "Contents");
    const cos::PdfString* string = value ? value->as_string() : nullptr;
    return string && fonts::first_unencodable_char(cos::decode_text_string(string->bytes));
}

}  // namespace

AnnotResult<void> store_comment_appearance(cos::Document& document, cos::Reference annot,
                                           const cos::Dictionary& comment, cos::Stream appearance) {
    return store_shared_appearance(document, annot, comment,
                                   std::make_shared<const cos::Object>(std::move(appearance)));
}

AnnotResult<void> rebuild_comment_appearance(cos::Document& document, cos::Reference annot) {
    const cos::Dictionary comment = annotation_dict(document, annot.number);
    const std::optional<std::string_view> subtype = cos::dict_get_name(comment, "Subtype");
    auto stream = build_within(document, comment, kMaxAppearanceContent, &document).stream;
    if (!stream) {
        return std::unexpected(
            AnnotError{AnnotError::CannotRestyle{subtype ? base::utf8_lossy(*subtype) : ""}});
    }
    return store_comment_appearance(document, annot, comment, std::move(*stream));
}

AnnotResult<void> regenerate_comment_appearance(cos::Document& document, cos::Reference annot) {
    if (auto checked = check_comment_redrawable(document, annotation_dict(document, annot.number));
        !checked) {
        return checked;
    }
    return rebuild_comment_appearance(document, annot);
}

AnnotResult<void> regenerate_or_restore(cos::Document& document, cos::Reference annot,
                                        const cos::Dictionary& previous) {
    auto redrawn = regenerate_comment_appearance(document, annot);
    if (!redrawn) cos::set_object(document, annot.number, annot.generation, previous);
    return redrawn;
}

std::optional<cos::Document> draw_missing_appearances(const cos::Document& document,
                                                      AppearanceCache& cache,
                                                      std::uint64_t pass_content) {
    cache.pass_cut_short = false;
    const auto pages = page_entries(document);
    if (!pages) return std::nullopt;
    struct Drawn {
        cos::Reference id;
        cos::SharedObject stream;
    };
    // Every appearance is built before the first is stored: storing one
    // takes a new object number, whose search reads every object of the
    // file, and finds the comments already read by then.
    std::vector<Drawn> appearances;
    std::vector<cos::Reference> in_fallback_faces;  // drawn into the copy, uncached
    std::uint64_t drawn = 0;
    // An annotation listed many times (by one page or several) is looked at
    // once: a file repeating one reference would otherwise store one stream
    // per listing.
    base::IdSet seen;
    AlikeAppearances alike;
    for (const cos::PageEntry& page : **pages) {
        for (const cos::Object& element : page_annots(document, page.dict)) {
            const cos::Reference* id = element.as_ref();
            if (!id || !seen.insert(id->number, id->generation)) continue;
            const cos::SharedObject object = cos::get_object(document, id->number);
            const cos::Dictionary* found = dictionary_of(*object);
            if (!found) continue;
            const cos::Dictionary& comment = *found;
            const std::optional<std::string_view> subtype = cos::dict_get_name(comment, "Subtype");
            if (!subtype || *subtype == "Popup" || *subtype == "Link" || *subtype == "Widget") {
                continue;
            }
            if (has_own_appearance(document, comment)) continue;
            if (draws_in_fallback_faces(comment)) {
                in_fallback_faces.push_back(*id);
                continue;
            }
            if (const auto hit = cache.streams.find(cache_key(*id)); hit != cache.streams.end()) {
                if (hit->second.comment == object) {
                    appearances.push_back({*id, hit->second.stream});
                    continue;
                }
                // Drawn from a comment an edit has since replaced.
                const std::uint64_t size = hit->second.stream->as_stream()->raw_bytes().size();
                cache.total -= std::min(cache.total, size);
                cache.streams.erase(hit);
            }
            if (drawn >= pass_content) {
                cache.pass_cut_short = true;
                continue;
            }
            const std::size_t room = static_cast<std::size_t>(
                std::min<std::uint64_t>(kMaxAppearanceContent, pass_content - drawn));
            BuiltAppearance built = build_within(document, comment, room);
            drawn += built.content_size;
            if (!built.stream) {
                if (room < kMaxAppearanceContent) cache.pass_cut_short = true;
                continue;
            }
            if (cache.streams.size() >= kAppearanceCacheEntries) {
                cache.streams.clear();
                cache.total = 0;
            }
            const std::uint64_t total = cache.total + built.stream->raw_bytes().size();
            cos::SharedObject stream =
                alike.share(comment, std::make_shared<const cos::Object>(std::move(*built.stream)));
            if (total <= kAppearanceCacheBytes) {
                cache.total = total;
                cache.streams.insert_or_assign(cache_key(*id), CachedAppearance{object, stream});
            }
            appearances.push_back({*id, std::move(stream)});
        }
    }
    if (appearances.empty() && in_fallback_faces.empty()) return std::nullopt;
    cos::Document copy = cos::copy_document(document);
    StoredAppearances stored;
    for (Drawn& appearance : appearances) {
        const cos::SharedObject object = cos::get_object(document, appearance.id.number);
        const cos::Dictionary* comment = dictionary_of(*object);
        // A comment that cannot be stored stays without appearance.
        if (comment)
            (void)store_shared_appearance(copy, appearance.id, *comment,
                                          std::move(appearance.stream), &stored);
    }
    for (const cos::Reference id : in_fallback_faces) {
        const cos::SharedObject object = cos::get_object(document, id.number);
        const cos::Dictionary* comment = dictionary_of(*object);
        if (!comment) continue;
        if (drawn >= pass_content) {
            cache.pass_cut_short = true;
            continue;
        }
        const std::size_t room = static_cast<std::size_t>(
            std::min<std::uint64_t>(kMaxAppearanceContent, pass_content - drawn));
        BuiltAppearance built = build_within(document, *comment, room, &copy);
        drawn += built.content_size;
        if (built.stream)
            (void)store_comment_appearance(copy, id, *comment, std::move(*built.stream));
    }
    return copy;
}

}  // namespace ts::annot
