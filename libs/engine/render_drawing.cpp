/*
 * Produces the bytes a session is rendered from and remembers how they were made, so that the next
 * step can reuse them. follow_drawing first compares the document with the copy kept from the last
 * drawing; if only page dictionaries changed and their annotation lists did not, the changed pages
 * are appended to the last drawn bytes. In other cases the comments are drawn anew with the
 * appearance cache. session_render_source stores the resulting drawing in the session, where it
 * becomes the base for the next comparison.
 */
#include "engine/render_drawing.hpp"

#include <optional>
#include <vector>

#include "cos/incremental_save.hpp"
#include "cos/open.hpp"
#include "cos/security_setup.hpp"
#include "engine/object_difference.hpp"
#include "engine/open_session.hpp"
#include "engine/session_refresh.hpp"

namespace ts::engine {
namespace {

// Documents read and written in the clear, from their own bytes.
bool unprotected(const cos::Document& document) {
    // with_pages_of opens the drawn bytes without a password and appends plain objects, so one of
    // these being set rules out reuse.
    return !document.security && !document.new_security && !document.security_changed &&
           !document.rewrite_required;
}

const cos::Dictionary* page_dictionary(const cos::Object& object) {
    const cos::Dictionary* dict = object.as_dict();
    return dict && cos::dict_get_name(*dict, "Type") == "Page" ? dict : nullptr;
}

// The objects `now` differs in from the document last drawn, when each is a
// page that existed then and lists the same annotations: the drawing of the
// comments is then the same.
std::optional<std::vector<std::uint32_t>> pages_changed_alone(const cos::Document& drawn_from,
                                                              const cos::Document& now) {
    if (drawn_from.file_bytes != now.file_bytes || !unprotected(drawn_from) || !unprotected(now) ||
        !cos::dictionaries_equal(drawn_from.trailer, now.trailer)) {
        return std::nullopt;
    }
    // An empty list is a valid answer too: nothing changed, and the last drawing can be used as it
    // is.
    std::vector<std::uint32_t> numbers = differing_object_numbers(drawn_from, now);
    for (const std::uint32_t number : numbers) {
        // The drawing numbered its new streams from next_number on.
        if (number >= drawn_from.next_number) return std::nullopt;
        const cos::SharedObject before = cos::get_object(drawn_from, number);
        const cos::SharedObject after = cos::get_object(now, number);
        const cos::Dictionary* old_page = page_dictionary(*before);
        const cos::Dictionary* new_page = page_dictionary(*after);
        // Any changed object that isn't a page on both sides, such as an annotation, forces a new
        // drawing. That includes an /Annots array stored as an object of its own.
        if (!old_page || !new_page) return std::nullopt;
        const cos::Object* old_annots = cos::dict_get(*old_page, "Annots");
        const cos::Object* new_annots = cos::dict_get(*new_page, "Annots");
        // Two pages that both lack /Annots match; if only one has it, the listing changed.
        if (!old_annots || !new_annots) {
            if (old_annots || new_annots) return std::nullopt;
        } else if (!cos::objects_equal(*old_annots, *new_annots)) {
            return std::nullopt;
        }
    }
    return numbers;
}

// The drawn bytes with the changed pages appended as they are in `now`.
std::optional<cos::SharedBytes> with_pages_of(const cos::SharedBytes& drawn,
                                              const cos::Document& now,
                                              const std::vector<std::uint32_t>& pages) {
    if (pages.empty()) return drawn;
    // Starts from the drawn bytes and not from `now`, so the appearances already drawn in them are
    // carried along. Failing to load or write them gives nullopt, which leads follow_drawing to
    // draw anew.
    cos::PdfResult<cos::Document> loaded = cos::load_document(
        drawn, cos::OpenCredentials::password(std::nullopt), cos::kFullDecodeLimit);
    if (!loaded) return std::nullopt;
    for (const std::uint32_t page : pages) {
        cos::set_object(*loaded, page, cos::object_generation(now, page),
                        cos::clone_object(*cos::get_object(now, page)));
    }
    cos::PdfResult<cos::Bytes> written = cos::save_update(*loaded, refresh_save_options());
    if (!written) return std::nullopt;
    return cos::share_bytes(std::move(*written));
}

}  // namespace

std::shared_ptr<const RenderDrawing> drawing_after_page_changes(
    const RenderDrawing& last, const cos::Document& now, const cos::SharedBytes& file_bytes) {
    const auto pages = pages_changed_alone(last.drawn_from, now);
    if (!pages) return nullptr;
    // If the last pass drew nothing, the document's current bytes already hold the changed pages
    // and there is nothing to append to.
    const std::optional<cos::SharedBytes> bytes =
        last.drew ? with_pages_of(last.bytes, now, *pages) : file_bytes;
    if (!bytes) return nullptr;
    // The copy of `now` becomes the new base, so the next step is compared with this one and not
    // with the first drawing.
    return std::make_shared<const RenderDrawing>(
        RenderDrawing{cos::copy_document(now), *bytes, last.drew});
}

// `now` must hold a document. The bytes are returned even when no drawing is kept.
DrawnSource draw_render_source(std::optional<cos::Document>& now, annot::AppearanceCache& cache,
                               const cos::SharedBytes& file_bytes) {
    // Copied before make_render_source, which gets `now` as a mutable argument; the kept copy has
    // to show the document as it was before the pass.
    cos::Document drawn_from = cos::copy_document(*now);
    // A growing count is the sign of a failed pass: 2 warnings before and 3 after mean that no
    // drawing is kept.
    const std::size_t warnings = now->warnings->size();
    cos::SharedBytes bytes = make_render_source(now, cache, file_bytes);
    // A pass that left comments undrawn, or could not write them, is made
    // again next time.
    if (cache.pass_cut_short || now->warnings->size() != warnings) return {bytes, nullptr};
    const bool drew = bytes != file_bytes;
    return {bytes, std::make_shared<const RenderDrawing>(
                       RenderDrawing{std::move(drawn_from), bytes, drew})};
}

DrawnSource follow_drawing(const RenderDrawing* last, std::optional<cos::Document>& now,
                           annot::SharedAppearanceCache& appearances,
                           const cos::SharedBytes& file_bytes) {
    if (last) {
        if (auto next = drawing_after_page_changes(*last, *now, file_bytes)) {
            // The bytes are taken out first because the return statement moves `next` away.
            cos::SharedBytes bytes = next->bytes;
            return {std::move(bytes), std::move(next)};
        }
    }
    // The shared cache is read-only, so the pass works on a copy, which then replaces it; other
    // holders of the old cache keep it unchanged. The reuse path above leaves the cache alone.
    annot::AppearanceCache cache = appearances ? *appearances : annot::AppearanceCache{};
    DrawnSource drawn = draw_render_source(now, cache, file_bytes);
    appearances = std::make_shared<const annot::AppearanceCache>(std::move(cache));
    return drawn;
}

cos::SharedBytes session_render_source(Session& session, const cos::SharedBytes& file_bytes) {
    if (!session.document) {
        // Without a document the old drawing is dropped, so a document set later isn't compared
        // with it.
        session.render_drawing.reset();
        return file_bytes;
    }
    DrawnSource drawn = follow_drawing(session.render_drawing.get(), session.document,
                                       session.appearance_cache, file_bytes);
    // Replaced only after follow_drawing has returned, since that call reads the old drawing
    // through a plain pointer. A null here makes the next call draw anew.
    session.render_drawing = std::move(drawn.drawing);
    return drawn.bytes;
}

}  // namespace ts::engine
