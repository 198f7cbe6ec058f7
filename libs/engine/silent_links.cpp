#include "engine/silent_links.hpp"

#include "annot/comment_model.hpp"

namespace ts::engine {

std::shared_ptr<const render::SilentAnnotations> silent_links(const Session& session,
                                                              const cos::SharedBytes& bytes) {
    // Only links already read are listed: reading them here would cost each
    // refresh of a file whose links nothing looks at a reading of all of them.
    if (!session.document || !session.cached_links) return nullptr;
    const cos::Document& document = *session.document;
    const auto pages = annot::page_entries(document);
    if (!pages) return nullptr;
    auto silent = std::make_shared<render::SilentAnnotations>();
    silent->bytes = bytes;
    annot::PageAnnots annots;
    std::optional<std::size_t> annots_page;
    // Links come page by page in /Annots order, so each list is ascending.
    // A link is left out unless the document still holds it at its position:
    // a drawing that reads it costs time, one that skips another annotation
    // would be wrong.
    for (const annot::LinkInfo& link : *session.cached_links) {
        if (link.drawn || !link.id || link.page >= (*pages)->size()) continue;
        if (annots_page != link.page) {
            annots = annot::page_annots(document, (**pages)[link.page].dict);
            annots_page = link.page;
        }
        if (link.index >= annots.size()) continue;
        const cos::Reference* held = annots[link.index].as_ref();
        if (!held || *held != *link.id) continue;
        if (silent->positions.size() <= link.page) silent->positions.resize(link.page + 1);
        silent->positions[link.page].push_back(static_cast<std::uint32_t>(link.index));
    }
    return silent;
}

}  // namespace ts::engine
