/*
 * Prepares the dragging of a picture stamp: the decoded picture on one side, and on the other the
 * document saved without that stamp, to be drawn as the background. The public functions pass the
 * session's document and options to prepare_drag and turn exceptions into error text.
 * preview_render_pool then renders from the stored background. The helpers at the end consume
 * errors and styles handed to them as rvalues.
 */
#include "engine/picture_stamp_drag.hpp"

#include <cmath>
#include <exception>

#include "annot/delete_comment.hpp"
#include "annot/picture_stamps.hpp"
#include "cos/incremental_save.hpp"
#include "create/image_export.hpp"
#include "engine/session_refresh.hpp"
#include "render/page_renderer.hpp"

namespace ts::engine {

namespace {

// /Width or /Height as a whole number (an integer, or a real without a
// fraction); 0 for anything else.
double stamp_image_side(const cos::Dictionary& image, std::string_view key) {
    const cos::Object* value = cos::dict_get(image, key);
    if (!value) return 0;
    // 200 and 200.0 both give 200, while 200.5 gives 0, which prepare_drag then refuses as smaller
    // than 1. The finite test is needed because trunc leaves infinity unchanged and it would pass
    // as whole.
    if (const auto integer = value->as_int()) return static_cast<double>(*integer);
    if (const auto real = value->as_real();
        real && std::isfinite(*real) && std::trunc(*real) == *real)
        return *real;
    return 0;
}

// Has three outcomes: an error text, an empty optional when the comment isn't a picture stamp that
// can be dragged, or the filled drag. All reads use the session's document, and the stamp is
// deleted from a copy afterwards.
std::expected<std::optional<PictureStampDrag>, std::string> prepare_drag(
    const std::optional<cos::Document>& session_document, const render::RenderOptions& options,
    std::uint64_t page, std::uint64_t index) {
    if (!session_document) return std::unexpected("the document can't be read");
    const cos::Document& document = *session_document;
    auto picture = annot::read_picture_stamp(document, page, index);
    if (!picture) return std::unexpected(annot_error_message(std::move(picture.error())));
    if (!*picture) return std::nullopt;
    const cos::SharedObject object = cos::get_object(document, (*picture)->number);
    const cos::Stream* image = object ? object->as_stream() : nullptr;
    if (!image) return std::unexpected("the signature image is damaged");
    // Checked from the dictionary before any image data is decoded.
    const double width = stamp_image_side(image->dict, "Width");
    const double height = stamp_image_side(image->dict, "Height");
    // The sides are doubles, so the product can't overflow as an integer would. A missing or
    // fractional side arrives as 0 and is refused here with the same message as one that is too
    // large.
    if (width < 1 || height < 1 || width > kMaxSignatureSide || height > kMaxSignatureSide ||
        width * height > static_cast<double>(kMaxSignaturePixels))
        return std::unexpected(signature_image_error_message(
            SignatureImageError{SignatureImageError::Kind::PreviewTooLarge, {}}));
    // The image is exported as a file and decoded again from those bytes, so it passes through
    // decode_signature_image with that function's own errors.
    auto file = create::export_image_xobject(document, (*picture)->number);
    if (!file) return std::unexpected(std::move(file.error()));
    auto decoded = decode_signature_image(*file->bytes);
    if (!decoded) return std::unexpected(signature_image_error_message(std::move(decoded.error())));
    PictureStampDrag drag;
    drag.picture = std::move(*decoded);
    drag.page = page;
    drag.opacity = take_comment_opacity(annot::read_comment_style(document, page, index));
    auto rotation = annot::read_picture_rotation(document, page, index);
    if (!rotation) return std::unexpected(annot_error_message(std::move(rotation.error())));
    drag.picture_rotation = static_cast<std::uint16_t>(*rotation);
    // The stamp must vanish from the background, or it would show at its old place while the
    // picture moves. Deleting from a copy leaves the session's document and its comment numbering
    // as they were.
    cos::Document without = document;
    if (auto deleted = annot::delete_comment(without, page, index); !deleted)
        return std::unexpected(annot_error_message(std::move(deleted.error())));
    cos::PdfResult<cos::Bytes> written = cos::save_update(without, refresh_save_options());
    if (!written) return std::unexpected(pdf_error_message(std::move(written.error())));
    drag.background = cos::share_bytes(std::move(*written));
    // Kept with the drag so that the background is rendered with the options in force when the
    // drag began.
    drag.options = options;
    return drag;
}

}  // namespace

std::expected<std::optional<PictureStampDrag>, std::string> begin_picture_stamp_drag(
    const Session& session, std::uint64_t page, std::uint64_t index) {
    return begin_picture_stamp_drag(session.document, session.render_options, page, index);
}

std::expected<std::optional<PictureStampDrag>, std::string> begin_picture_stamp_drag(
    const std::optional<cos::Document>& document, const render::RenderOptions& options,
    std::uint64_t page, std::uint64_t index) {
    // Callers get each failure as a value: anything thrown while reading, decoding or saving
    // becomes text here.
    try {
        return prepare_drag(document, options, page, index);
    } catch (...) {
        // The comparison needs the exact fallback text of panic_message; if that wording changes,
        // the user sees it instead of "unknown error".
        std::string text = render::panic_message(std::current_exception());
        return std::unexpected(text == "unknown panic" ? "unknown error" : text);
    }
}

// Needs a drag filled by begin_picture_stamp_drag, whose background holds the document without the
// stamp.
renderpool::RenderPool preview_render_pool(const PictureStampDrag& drag) {
    return renderpool::start_render_pool(drag.background, 1, drag.options, false);
}

// Moves the error into a local that dies with the call, so the caller's object must not be used
// afterwards. pdf_error_message and take_comment_opacity work the same way.
std::string annot_error_message(annot::AnnotError&& error) {
    const annot::AnnotError taken = std::move(error);
    return taken.message();
}

std::string pdf_error_message(cos::PdfError&& error) {
    const cos::PdfError taken = std::move(error);
    return taken.message();
}

float take_comment_opacity(std::optional<annot::CommentStyle>&& style) {
    const std::optional<annot::CommentStyle> taken = std::move(style);
    // A missing style or a non-finite opacity counts as fully opaque; std::clamp would let NaN
    // through. Other values are limited, so 1.5 becomes 1 and -0.2 becomes 0.
    if (!taken || !std::isfinite(taken->opacity)) return 1.0f;
    return static_cast<float>(std::clamp(taken->opacity, 0.0, 1.0));
}

}  // namespace ts::engine
