/*
 * Places a picture file or a PDF page in a document as an XObject, turns typed lines into list-box
 * values, and refreshes a session's XFA fields from its document. The functions share no state
 * beyond what the caller passes in. Placing adds to the given document and reports failures as
 * EngineError, with a kind that tells an unusable PDF from a page that couldn't be placed.
 */
#include "engine/picture_sources.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "base/white_space.hpp"
#include "cos/open.hpp"
#include "create/images_to_pdf.hpp"
#include "engine/adapters/xfa.hpp"
#include "engine/open_session.hpp"
#include "engine/source_documents.hpp"
#include "engine/xfa_data_merge.hpp"
#include "organize/page_forms.hpp"
#include "xfa/form_state.hpp"

namespace ts::engine {
namespace {

constexpr std::size_t kPictureHeaderWindow = 1024;
// Removal notes are recognised by this prefix alone, so a note worded differently is dropped with
// the others when the layout goes.
constexpr std::string_view kRemovedNote = "XFA removed: ";

}  // namespace

bool looks_like_pdf_file(const cos::Bytes& bytes) {
    // The marker has five bytes, so anything shorter can't hold it. It must also end inside the
    // window: offset 1019 is the last one that fits.
    if (bytes.size() <= 4) return false;
    const std::string_view head(reinterpret_cast<const char*>(bytes.data()),
                                std::min(bytes.size(), kPictureHeaderWindow));
    return head.find("%PDF-") != std::string_view::npos;
}

std::expected<PlacedPicture, EngineError> picture_file_as_xobject(cos::Document& document,
                                                                  const PictureSource& source) {
    // The content decides, not the extension in the name. A PDF whose marker comes too late is
    // therefore handed to the image importer and gets its error.
    if (looks_like_pdf_file(*source.bytes)) {
        // No password is supplied, so a PDF that needs one fails here and is reported under its
        // file name.
        cos::PdfResult<cos::Document> pdf =
            cos::load_document(source.bytes, cos::OpenCredentials::password(), kSourceDecodeLimit);
        if (!pdf) {
            return std::unexpected(
                EngineError::with_text(EngineError::Kind::CouldNotUse,
                                       fmt::format("{}: {}", source.name, pdf.error().message())));
        }
        // Pages count from 0; a number past the last page comes back as an Organize error.
        auto page = organize::pages_as_form_xobjects(document, *pdf, source.page);
        if (!page) {
            return std::unexpected(
                EngineError::with_text(EngineError::Kind::Organize, page.error().message()));
        }
        return PlacedPicture{page->reference.number, page->reference.generation, page->width,
                             page->height, true};
    }
    auto image = create::import_image_xobject(document, source.name, *source.bytes);
    if (!image) return std::unexpected(EngineError::other(image.error().file, image.error().text));
    return PlacedPicture{image->reference.number, image->reference.generation, image->width,
                         image->height, false};
}

std::optional<std::string> next_option_line(std::string_view& rest,
                                            std::span<const forms::FieldOption> options) {
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // Advances before the blank check, so blank lines are used up too. Without a newline the
        // rest becomes empty, which ends the loop on the next call or pass.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // Trimming also removes the '\r' of Windows line ends: "Red\r\nBlue" yields "Red" and then
        // "Blue".
        line = base::trim_white_space(line);
        if (!line.empty()) return find_named_entry(options, line);
    }
    return std::nullopt;
}

void update_xfa_state(Session& session) {
    // Without an editable document nothing is touched, not even an existing layout.
    if (!session.document) return;
    std::optional<XfaLayout> layout = xfa::read_xfa_layout_warnings(*session.document);
    auto is_removed_note = [](const std::string& note) { return note.starts_with(kRemovedNote); };
    if (!layout) {
        session.xfa_layout.reset();
        session.script_session.reset();
        // Notes about a layout that is gone no longer apply, but those saying the form was removed
        // still do.
        std::erase_if(session.xfa_notes,
                      [&](const std::string& note) { return !is_removed_note(note); });
        return;
    }
    // The form has come back, for instance through an undo, so its removal notes are out of date.
    // Scripts are loaded unless they are already there or switched off.
    if (!session.xfa_layout) {
        std::erase_if(session.xfa_notes, is_removed_note);
        if (!session.script_session && !session.scripts_off) {
            session.script_session = xfa_template_with_scripts(*session.document);
        }
    }
    // Stored last, because the test above needs to know whether the session had a layout before
    // this update.
    session.xfa_layout = std::move(layout);
}

}  // namespace ts::engine
