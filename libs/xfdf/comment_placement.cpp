/*
 * Places imported comments on PDF pages, finds them again by name, and parses coordinate lists. A
 * page's annotation list is loaded on first use; from then on `store` and `append_to_page` change
 * that working list, and `finish` writes the changed lists back, while `store` puts the comment
 * object itself into the document at once. Lookups by name read the document and not the working
 * lists, so `finish` has to come between a store and a lookup.
 */
#include "xfdf/comment_placement.hpp"

#include <charconv>
#include <cmath>
#include <limits>

#include "annot/redraw.hpp"
#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "cos/object_dictionary.hpp"
#include "cos/page_tree.hpp"
#include "forms/names.hpp"

namespace ts::xfdf {
namespace {

constexpr std::int64_t kInvisibleHiddenNoView = 1 | 2 | 32;
constexpr std::int64_t kLocked = 128;

// The /NM of a comment when it is a text string; names do not count here.
std::optional<std::string> string_name(const cos::Document& document, const cos::Dictionary& dict) {
    const cos::Object* nm = cos::dict_get(dict, "NM");
    if (nm == nullptr) return std::nullopt;
    const cos::SharedObject value = cos::resolve_object(document, *nm);
    if (const cos::PdfString* text = value->as_string())
        return cos::decode_text_string(text->bytes);
    return std::nullopt;
}

// A Redact stays whatever its flags say; other subtypes stay when bit 128 of /F is set. /F may be
// a real: 132.0 becomes 132, and 132 & 128 is nonzero, so that comment is locked.
bool is_kept(const cos::Dictionary& dict) {
    const cos::Object* subtype = cos::dict_get(dict, "Subtype");
    if (subtype != nullptr && subtype->is_name("Redact")) return true;
    const auto flags = whole_number(cos::dict_get(dict, "F"));
    return flags && (*flags & 0xFF & kLocked) != 0;
}

// Only a /Parent written as a reference counts, since the result is the key under which `store`
// looks up the pop-ups of a comment it replaces.
std::optional<cos::Reference> popup_parent(const cos::Dictionary& dict) {
    const cos::Object* subtype = cos::dict_get(dict, "Subtype");
    if (subtype == nullptr || !subtype->is_name("Popup")) return std::nullopt;
    const cos::Object* parent = cos::dict_get(dict, "Parent");
    if (parent == nullptr || parent->as_ref() == nullptr) return std::nullopt;
    return *parent->as_ref();
}

// /NM of a listed comment as text for finding: a name or a text string.
std::optional<std::string> any_name(const cos::Document& document, const cos::Dictionary& dict) {
    const cos::Object* nm = cos::dict_get(dict, "NM");
    if (nm == nullptr) return std::nullopt;
    const cos::SharedObject value = cos::resolve_object(document, *nm);
    // Taking a name object here separates lookup from replacement: a listed /NM /n is found by the
    // text n, but `string_name` ignores it, so `store` does not replace that comment.
    if (const cos::Name* name = value->as_name()) return forms::name_bytes_to_string(name->bytes);
    if (const cos::PdfString* text = value->as_string())
        return cos::decode_text_string(text->bytes);
    return std::nullopt;
}

// Calls `take` with each indirectly listed comment's /NM text and Reference,
// pages in order; stops when `take` answers true.
template <class Take>
void scan_named_comments(const cos::Document& document, Take&& take) {
    for (const cos::PageEntry& page : cos::collect_pages(document)) {
        const cos::Object* annots = cos::dict_get(page.dict, "Annots");
        if (annots == nullptr) continue;
        const cos::SharedObject list = cos::resolve_object(document, *annots);
        if (list->as_array() == nullptr) continue;
        for (const cos::Object& element : *list->as_array()) {
            const cos::Reference* ref = element.as_ref();
            if (ref == nullptr) continue;
            auto loaded = cos::load_object(document, ref->number);
            if (!loaded) continue;
            const auto dict = dictionary_copy(**loaded);
            if (!dict) continue;
            const auto text = any_name(document, *dict);
            if (text && take(*text, *ref)) return;
        }
    }
}

// Stores `dict` into the object `number`, keeping a stream a stream.
cos::PdfResult<void> update_dictionary(cos::Document& document, cos::Reference target,
                                       auto&& change) {
    cos::Object object = *cos::get_object(document, target.number);
    cos::Dictionary* dict = dictionary_of(object);
    if (dict == nullptr) return std::unexpected(cos::PdfError::not_dictionary(target));
    change(*dict);
    cos::set_object(document, target.number, target.generation, std::move(object));
    return {};
}

}  // namespace

std::optional<std::int64_t> whole_number(const cos::Object* value) {
    if (value == nullptr) return std::nullopt;
    if (const std::int64_t* i = value->as_int()) return *i;
    const double* d = value->as_real();
    if (d == nullptr || !std::isfinite(*d) || std::trunc(*d) != *d) return std::nullopt;
    // 2^63 is exact as a double while the largest int64 is not, hence `>=` for the upper bound and
    // `<` for the lower one: -2^63 itself still converts. Without the bounds the cast would be
    // undefined for values such as 1e300, which gives the int64 maximum instead.
    constexpr double kLimit = 9223372036854775808.0;  // 2^63
    if (*d >= kLimit) return std::numeric_limits<std::int64_t>::max();
    if (*d < -kLimit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(*d);
}

// Comments read from the page and comments just placed both pass through here, so a locked one
// stored earlier in an import also resists a later one of the same name. `dict` is empty for an
// element that is direct or leads to no dictionary; it is carried along unchanged.
void CommentPlacement::list_element(PageWork& work, cos::Object element,
                                    const std::optional<cos::Dictionary>& dict) {
    // Positions serve as indexes into `annots`, so entries are appended or flagged removed, never
    // erased; erasing would shift what `by_name` and `popups_by_parent` point at.
    const std::size_t position = work.annots.size();
    Listed listed{std::move(element)};
    if (dict) {
        listed.kept = is_kept(*dict);
        if (auto parent = popup_parent(*dict)) work.popups_by_parent[*parent].push_back(position);
    }
    work.annots.push_back(std::move(listed));
}

CommentPlacement::PageWork& CommentPlacement::page_work(cos::Reference page) {
    // std::map does not move its nodes, so the returned reference stays valid when other pages are
    // added. A page that is no dictionary gets an entry too, with `is_dictionary` false for the
    // callers to test.
    auto [found, inserted] = pages_.try_emplace(page.number);
    PageWork& work = found->second;
    if (!inserted) return work;
    work.page = page;
    const auto dict = dictionary_copy(*cos::get_object(document_, page.number));
    work.is_dictionary = dict.has_value();
    if (!dict) return work;
    const cos::Object* annots = cos::dict_get(*dict, "Annots");
    if (annots == nullptr) return work;
    // False for a missing /Annots as well as for one held by reference; in both cases
    // `append_to_page` adds nothing until a `store` has made the list a direct one.
    work.annots_direct = annots->as_array() != nullptr;
    const cos::SharedObject list = cos::resolve_object(document_, *annots);
    if (list->as_array() == nullptr) return work;
    for (const cos::Object& element : *list->as_array()) {
        std::optional<cos::Dictionary> listed;
        if (const cos::Reference* ref = element.as_ref()) {
            listed = dictionary_copy(*cos::get_object(document_, ref->number));
            if (listed) {
                // The size before `list_element` appends is the index this element is about to
                // get. Only referenced elements enter `by_name`, which lets `store` dereference
                // `as_ref()` on what it finds there.
                if (auto text = string_name(document_, *listed)) {
                    work.by_name[*text].push_back(work.annots.size());
                }
            }
        }
        list_element(work, element, listed);
    }
    return work;
}

// Same-named comments that may go are dropped together with their pop-ups, and the first of them
// lends its object number, so references to it elsewhere reach the new comment. Dropped means
// unlisted: the other objects are not deleted here.
cos::PdfResult<cos::Reference> CommentPlacement::store(cos::Reference page,
                                                       cos::Dictionary comment) {
    const cos::Object* subtype = cos::dict_get(comment, "Subtype");
    if (subtype != nullptr && subtype->is_name("Redact")) {
        // A redaction mark the user cannot see could never be reviewed.
        const auto flags = whole_number(cos::dict_get(comment, "F"));
        // Only the three hiding bits, 35 in all, are cleared: 36 becomes 4.
        if (flags && (*flags & kInvisibleHiddenNoView) != 0) {
            cos::dict_set(comment, "F", cos::Object::integer(*flags & ~kInvisibleHiddenNoView));
        }
    }
    std::optional<std::string> name;
    if (const cos::Object* nm = cos::dict_get(comment, "NM"); nm && nm->as_string()) {
        name = cos::decode_text_string(nm->as_string()->bytes);
    }

    PageWork& work = page_work(page);
    std::vector<cos::Reference> replaced;
    bool stayed = false;
    if (name) {
        if (auto same = work.by_name.find(*name); same != work.by_name.end()) {
            // The loop goes on after meeting a kept comment. With a locked and an unlocked comment
            // both named n1, the new one takes over the unlocked one's object but comes out
            // without a name.
            for (const std::size_t position : same->second) {
                Listed& listed = work.annots[position];
                if (listed.removed) continue;
                if (listed.kept) {
                    stayed = true;
                    continue;
                }
                listed.removed = true;
                replaced.push_back(*listed.element.as_ref());
            }
        }
        // The kept comment goes on owning the name. Resetting `name` also keeps the new one out of
        // `by_name`, so a later arrival cannot replace it.
        if (stayed) {
            cos::dict_remove(comment, "NM");
            name.reset();
        }
    }
    for (const cos::Reference& old : replaced) {
        if (auto popups = work.popups_by_parent.find(old); popups != work.popups_by_parent.end()) {
            for (const std::size_t position : popups->second) work.annots[position].removed = true;
        }
    }

    cos::Reference stored;
    if (replaced.empty()) {
        stored = {cos::add_object(document_, comment), 0};
    } else {
        stored = replaced.front();
        cos::set_object(document_, stored.number, stored.generation, comment);
    }
    // A comment without a drawable appearance is still a comment.
    (void)annot::regenerate_comment_appearance(document_, stored);

    if (name) {
        auto& positions = work.by_name[*name];
        // Only live positions matter; dropping the replaced ones keeps the
        // index as small as the page.
        std::erase_if(positions, [&](std::size_t p) { return work.annots[p].removed; });
        // Has to precede `list_element` below, which appends at exactly this index.
        positions.push_back(work.annots.size());
    }
    list_element(work, cos::Object(stored), comment);
    work.rewrite = true;
    names_.reset();
    if (!work.is_dictionary) return std::unexpected(cos::PdfError::not_dictionary(page));
    // `finish` will write a direct array whatever was there before, so pop-ups may be appended to
    // this page from here on.
    work.annots_direct = true;
    return stored;
}

cos::PdfResult<void> CommentPlacement::append_to_page(cos::Reference page, std::uint32_t number) {
    PageWork& work = page_work(page);
    if (!work.is_dictionary) return std::unexpected(cos::PdfError::not_dictionary(page));
    if (!work.annots_direct) return {};
    list_element(work, cos::Object(cos::Reference{number, 0}),
                 dictionary_copy(*cos::get_object(document_, number)));
    work.rewrite = true;
    names_.reset();
    return {};
}

// Unchanged pages are skipped, and a written page is no longer marked for rewriting, while its
// working list stays loaded for further stores. Pages go in object-number order, and the first
// failure ends the loop with the later ones unwritten.
cos::PdfResult<void> CommentPlacement::finish() {
    for (auto& [number, work] : pages_) {
        if (!work.rewrite) continue;
        cos::Array annots;
        annots.reserve(work.annots.size());
        for (const Listed& listed : work.annots) {
            if (!listed.removed) annots.push_back(listed.element);
        }
        auto written = update_dictionary(document_, work.page, [&](cos::Dictionary& dict) {
            cos::dict_set(dict, "Annots", cos::Object(std::move(annots)));
        });
        if (!written) return written;
        work.rewrite = false;
    }
    return {};
}

std::optional<cos::Reference> CommentPlacement::find_by_name(const std::string& text) {
    if (!names_) {
        names_.emplace();
        scan_named_comments(document_, [&](const std::string& name, cos::Reference ref) {
            // `try_emplace` keeps the first entry for a name, which matches `find_comment_by_name`
            // stopping at its first hit; answering false makes the scan cover the whole document.
            names_->try_emplace(name, ref);
            return false;
        });
    }
    const auto found = names_->find(text);
    if (found == names_->end()) return std::nullopt;
    return found->second;
}

cos::PdfResult<cos::Reference> store_imported_comment(cos::Document& document, cos::Reference page,
                                                      cos::Dictionary comment) {
    CommentPlacement placement(document);
    auto stored = placement.store(page, std::move(comment));
    if (!stored) return stored;
    if (auto written = placement.finish(); !written) return std::unexpected(written.error());
    return stored;
}

std::optional<cos::Reference> find_comment_by_name(const cos::Document& document,
                                                   std::string_view text) {
    std::optional<cos::Reference> found;
    scan_named_comments(document, [&](const std::string& name, cos::Reference ref) {
        if (name != text) return false;
        found = ref;
        return true;
    });
    return found;
}

cos::PdfResult<void> set_comment_popup(cos::Document& document, cos::Reference comment,
                                       std::uint32_t popup) {
    return update_dictionary(document, comment, [&](cos::Dictionary& dict) {
        cos::dict_set(dict, "Popup", cos::Object(cos::Reference{popup, 0}));
    });
}

cos::PdfResult<void> append_to_page_annots(cos::Document& document, cos::Reference page,
                                           std::uint32_t number) {
    CommentPlacement placement(document);
    if (auto appended = placement.append_to_page(page, number); !appended) return appended;
    return placement.finish();
}

std::optional<double> parse_xfdf_number(std::string_view text) {
    std::string_view digits = text;
    // std::from_chars refuses a leading plus, so it is taken off here. A second sign is refused,
    // or +-1 would read as -1.
    if (digits.starts_with('+')) {
        digits.remove_prefix(1);
        if (digits.starts_with('-') || digits.starts_with('+')) return std::nullopt;
    }
    // from_chars would also take "nan(...)" and hexadecimal never; only the
    // characters of plain decimals and the words inf, infinity and nan pass.
    for (const char c : digits) {
        const bool plain = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' ||
                           (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!plain) return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                              std::chars_format::general);
    // The whole text has to be used up: 0x10 stops after the 0 and is refused. Empty text and
    // values beyond the range of a double, such as 1e999, fail through `error`.
    if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

std::vector<double> parse_number_list(std::string_view text) {
    std::vector<double> numbers;
    std::size_t start = 0;
    while (start <= text.size()) {
        // A comma always cuts, so 1,000 gives 1 and 0. A tab does not: two digits with a tab
        // between them are one piece, which fails as a whole.
        const std::size_t cut = text.find_first_of(",; ", start);
        const std::size_t stop = cut == std::string_view::npos ? text.size() : cut;
        std::string_view piece = text.substr(start, stop - start);
        piece = base::trim_white_space(piece);
        if (!piece.empty()) {
            if (auto number = parse_xfdf_number(piece)) numbers.push_back(*number);
        }
        if (cut == std::string_view::npos) break;
        start = cut + 1;
    }
    return numbers;
}

cos::Object rect_array(double a, double b, double c, double d) {
    return cos::Object(cos::Array{cos::Object::real(a), cos::Object::real(b), cos::Object::real(c),
                                  cos::Object::real(d)});
}

}  // namespace ts::xfdf
