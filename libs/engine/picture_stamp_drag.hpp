#pragma once
// What dragging a placed signature or initials picture needs: the picture
// itself, and the document written without the stamp, to draw underneath
// while the stamp moves. Everything is read from the session and made on a
// copy; the session is not changed.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "annot/annot_error.hpp"
#include "annot/comment_style.hpp"
#include "cos/object.hpp"
#include "engine/engine.hpp"
#include "engine/signature_image.hpp"
#include "renderpool/render_pool.hpp"

namespace ts::engine {

struct PictureStampDrag {
    SignatureImage picture;
    std::uint16_t picture_rotation = 0;  // 0, 90, 180 or 270
    std::uint64_t page = 0;
    cos::SharedBytes background = std::make_shared<const cos::Bytes>();
    render::RenderOptions options;
    float opacity = 1.0f;
};

// None when the comment is not a picture stamp; the failure's text when its
// picture or the background cannot be made.
std::expected<std::optional<PictureStampDrag>, std::string> begin_picture_stamp_drag(
    const Session& session, std::uint64_t page, std::uint64_t index);
// The same from a copy of the session's document (none: view-only) and its
// render settings, so that a worker can prepare the drag while the session
// goes on.
std::expected<std::optional<PictureStampDrag>, std::string> begin_picture_stamp_drag(
    const std::optional<cos::Document>& document, const render::RenderOptions& options,
    std::uint64_t page, std::uint64_t index);

// One worker over the background, with the session's render settings.
renderpool::RenderPool preview_render_pool(const PictureStampDrag& drag);

std::string annot_error_message(annot::AnnotError&& error);
std::string pdf_error_message(cos::PdfError&& error);
// The style's opacity in 0..1; 1 when there is no style or it is not finite.
float take_comment_opacity(std::optional<annot::CommentStyle>&& style);

}  // namespace ts::engine
