/*
 * Adds marked streams to a page's /Contents array and takes them off again by decoration kind.
 * Appending lists the page's streams, asks the wrapping analysis whether they must be enclosed in
 * a save/restore pair, stores the new streams as objects and hands the finished list to
 * set_page_contents. Removal filters the list by mark, drops wrapper pairs left at its end and
 * stores the page through the same function. No state is kept here between calls, so marks and
 * wrapper bytes are what a later removal has to go by.
 */
#include "edit/page_layers.hpp"

#include <algorithm>
#include <optional>
#include <string_view>

#include "cos/object_dictionary.hpp"
#include "cos/page_tree.hpp"
#include "cos/stream.hpp"
#include "edit/content_wrapping.hpp"
#include "edit/page_content_list.hpp"
#include "edit/wrapper_streams.hpp"

namespace ts::edit {
namespace {

// Wrapper candidates are small; anything larger is neither opener nor closer.
constexpr std::size_t kWrapperDecodeLimit = 64 * 1024;

// Where the opener goes, as an index into the list before any insertion, and what the closer must
// end besides the opener's own save.
struct WrapPlan {
    std::size_t opener_at = 0;
    std::size_t open_marked_content = 0;
    std::size_t open_saves = 0;
};

// An absent mark equals neither marker, so an unmarked stream ends the leading run.
bool is_leading_decoration(const std::optional<std::string>& mark) {
    return mark == decoration_marker(DecorationKind::Watermark) ||
           mark == decoration_marker(DecorationKind::Background);
}

// An empty result means that the layer can follow the content as it stands.
std::optional<WrapPlan> plan_wrapper(const cos::Document& document,
                                     const std::vector<cos::Object>& contents) {
    const WrapAnalysis analysis = analyse_content_wrapping(document, contents);
    if (const auto* analysed = std::get_if<ContentAnalysed>(&analysis)) {
        if (!analysed->needs_wrap) return std::nullopt;
        return WrapPlan{analysed->insert_at, analysed->open_marked_content, 0};
    }
    const auto& unbalanced = std::get<ContentUnbalanced>(analysis);
    std::size_t leading = 0;
    // Leading watermarks and backgrounds stay outside the wrapper. For Background, Watermark, "Q 0
    // g" the loop stops at 2 and the opener goes in front of the third stream.
    while (leading < contents.size() &&
           is_leading_decoration(read_stream_mark(document, contents[leading]))) {
        ++leading;
    }
    // Covers an empty list as well as one made up of leading decorations alone: there is no page
    // content to enclose.
    if (leading >= contents.size()) return std::nullopt;
    return WrapPlan{leading, unbalanced.open_marked_content, unbalanced.open_saves};
}

// A PDF stream has to be an indirect object, so /Contents receives a reference to it, with
// generation 0 for the new object.
cos::Object add_stream(cos::Document& document, cos::Stream stream) {
    return cos::Object(
        cos::Reference{cos::add_object(document, cos::Object(std::move(stream))), 0});
}

cos::Bytes bytes_of(std::string_view text) { return cos::Bytes(text.begin(), text.end()); }

std::optional<cos::Bytes> decode_wrapper(const cos::Document& document,
                                         const cos::Object& element) {
    // Holds the object that the stream pointer below looks into, so it must outlive the decoding.
    const cos::SharedObject object = cos::resolve_object(document, element);
    const cos::Stream* stream = object->as_stream();
    if (!stream) return std::nullopt;
    cos::PdfResult<cos::Bytes> data = cos::decode_stream(*stream, kWrapperDecodeLimit);
    if (!data) return std::nullopt;
    return std::move(*data);
}

// The wrapper pairs of content that does not read as balanced: the wrapper
// streams alone, openers pushed and closers popping them. Hostile pages with
// endless wrapper-marked streams stop the scan at the analysis' own limits
// (what is left is not unwrapped, which only keeps a harmless q ... Q).
std::vector<std::pair<std::size_t, std::size_t>> scan_wrapper_pairs(
    const cos::Document& document, const std::vector<cos::Object>& kept) {
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    // Indices of openers still waiting for a closer. The latest is matched first, so nested
    // wrappers pair from the inside out.
    std::vector<std::size_t> openers;
    std::size_t decoded = 0;
    for (std::size_t i = 0; i < kept.size() && i < kWrapMaxStreams; ++i) {
        if (!is_wrap_stream(document, kept[i])) continue;
        std::optional<cos::Bytes> data = decode_wrapper(document, kept[i]);
        if (!data) continue;
        decoded += data->size();
        // The budget covers all wrapper streams together. Pairs found before it runs out are still
        // returned.
        if (decoded > kWrapDecodeBudget) break;
        // An opener has one fixed spelling and is compared byte for byte; a closer varies with the
        // number of EMC and Q operators it holds, so a predicate recognises it.
        if (std::string_view(reinterpret_cast<const char*>(data->data()), data->size()) ==
            kWrapOpener) {
            openers.push_back(i);
        } else if (is_wrap_closer(*data) && !openers.empty()) {
            pairs.emplace_back(openers.back(), i);
            openers.pop_back();
        }
    }
    return pairs;
}

// Drops the wrappers that no layer follows any more, from the end backwards.
std::vector<cos::Object> drop_trailing_wrappers(const cos::Document& document,
                                                std::vector<cos::Object> kept) {
    const WrapAnalysis analysis = analyse_content_wrapping(document, kept);
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    if (const auto* analysed = std::get_if<ContentAnalysed>(&analysis)) {
        pairs = analysed->wrapper_pairs;
    } else {
        pairs = scan_wrapper_pairs(document, kept);
    }
    std::vector<std::optional<std::size_t>> opener_of(kept.size());
    // Indexed by closer, because the walk below starts at the end and meets a closer before its
    // opener.
    for (const auto& [opener, closer] : pairs) opener_of[closer] = opener;
    std::vector<bool> removed(kept.size(), false);
    // Stops at the first stream that is neither removed already nor a paired closer. In [opener,
    // page, closer] index 2 removes 2 and 0, then index 1 ends the walk. In [opener, page, closer,
    // layer] index 3 ends it at once and the wrapper stays.
    for (std::size_t i = kept.size(); i-- > 0;) {
        if (removed[i]) continue;
        if (!opener_of[i]) break;
        removed[i] = true;
        removed[*opener_of[i]] = true;
    }
    std::vector<cos::Object> out;
    out.reserve(kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (!removed[i]) out.push_back(std::move(kept[i]));
    }
    return out;
}

}  // namespace

EditResult<void> set_page_contents(cos::Document& document, cos::Reference page,
                                   std::vector<cos::Object> contents) {
    // Edits a clone and stores it last, so a refused page leaves the document as it was.
    cos::Object copy = cos::clone_object(*cos::get_object(document, page.number));
    cos::Dictionary* dict = copy.as_stream() ? &copy.as_stream()->dict : copy.as_dict();
    // Object 0 is never a page: storing under it would write the free entry.
    if (!dict || page.number == 0) {
        return std::unexpected(EditError::pdf(cos::PdfError::not_dictionary(page)));
    }
    // Replaces the entry whatever its form. An array object that /Contents referred to is not
    // written, which matters when other pages share it.
    cos::dict_set(*dict, "Contents", cos::Object(cos::Array(std::move(contents))));
    cos::set_object(document, page.number, page.generation, std::move(copy));
    return {};
}

EditResult<void> append_page_content(cos::Document& document, cos::Reference page,
                                     std::string_view name, cos::Bytes content, bool behind) {
    {
        // Checked before any stream is added, so that a refusal leaves no unused objects behind.
        const cos::SharedObject page_object = cos::get_object(document, page.number);
        if (page.number == 0 || (!page_object->as_dict() && !page_object->as_stream())) {
            return std::unexpected(EditError::pdf(cos::PdfError::not_dictionary(page)));
        }
    }
    EditResult<std::vector<cos::Object>> listed = page_content_list(document, page);
    if (!listed) return std::unexpected(listed.error());
    std::vector<cos::Object> contents = std::move(*listed);

    // A layer placed behind is drawn before the page's own content, so nothing that content leaves
    // open can reach it.
    const std::optional<WrapPlan> wrap = behind ? std::nullopt : plan_wrapper(document, contents);
    const cos::Object layer =
        add_stream(document, cos::new_flate_stream(mark_dictionary(name), content));
    if (wrap) {
        const cos::Object opener = add_stream(
            document, cos::new_stream(mark_dictionary(kWrapMark), bytes_of(kWrapOpener)));
        const cos::Object closer = add_stream(
            document,
            cos::new_stream(mark_dictionary(kWrapMark),
                            wrap_closer_bytes(wrap->open_marked_content, wrap->open_saves)));
        // Inserts the opener, then appends the closer, and the layer follows below. With [A, B]
        // and opener_at 1 the result is [A, opener, B, closer, layer].
        const std::size_t at = std::min(wrap->opener_at, contents.size());
        contents.insert(contents.begin() + static_cast<std::ptrdiff_t>(at), opener);
        contents.push_back(closer);
    }
    if (behind) {
        contents.insert(contents.begin(), layer);
    } else {
        contents.push_back(layer);
    }
    return set_page_contents(document, page, std::move(contents));
}

EditResult<std::uint64_t> remove_page_decorations(cos::Document& document,
                                                  std::span<const std::uint64_t> pages,
                                                  DecorationKind kind) {
    std::vector<cos::PageEntry> entries = cos::collect_pages(document);
    // Kept apart from the loop that edits, so a bad index anywhere in the list fails before the
    // first page is touched.
    for (std::uint64_t index : pages) {
        if (index >= entries.size()) return std::unexpected(EditError::page_not_found(index));
    }
    const std::string_view marker = decoration_marker(kind);
    std::uint64_t removed = 0;
    for (std::uint64_t index : pages) {
        cos::Reference page{entries[index].number, entries[index].generation};
        // Read afresh: the same page may be listed twice.
        const cos::SharedObject current = cos::get_object(document, page.number);
        // Number 0 marks a page written directly inside its parent's /Kids; it has no object to
        // fetch, so its dictionary comes from the collected entry.
        const cos::Dictionary* dict =
            page.number == 0 ? &entries[index].dict : dictionary_of(*current);
        if (!dict) continue;
        std::vector<cos::Object> contents = page_contents_elements(document, *dict);
        std::vector<cos::Object> kept;
        kept.reserve(contents.size());
        for (cos::Object& element : contents) {
            if (read_stream_mark(document, element) != marker) kept.push_back(std::move(element));
        }
        // Moving elements out does not shorten the vector, so its size is still the original
        // count.
        const std::size_t dropped = contents.size() - kept.size();
        // A page without such a layer is not stored again. This also covers a page listed twice:
        // its second turn finds nothing and adds nothing to the count.
        if (dropped == 0) continue;
        if (page.number == 0) {
            // Only now is the page changed: it first needs an object of its own.
            entries = cos::pages_with_objects(document, std::span(&index, 1));
            page = {entries[index].number, entries[index].generation};
        }
        std::vector<cos::Object> remaining = drop_trailing_wrappers(document, std::move(kept));
        if (auto stored = set_page_contents(document, page, std::move(remaining)); !stored) {
            return std::unexpected(stored.error());
        }
        removed += dropped;
    }
    return removed;
}

}  // namespace ts::edit
