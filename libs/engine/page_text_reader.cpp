/*
 * Builds a renderer with the text reading function plugged in, then runs a text request for one
 * page and turns the outcome into the text or an error message.
 */
#include "engine/page_text_reader.hpp"

#include "text/page_text_extraction.hpp"

namespace ts::engine {

render::PageRenderer page_text_renderer(const cos::SharedBytes& bytes,
                                        const std::optional<std::string>& password) {
    render::RenderOptions options;
    if (password) options.password = std::make_shared<const std::string>(*password);
    return render::new_page_renderer(bytes, std::move(options), &text::read_request_text);
}

std::expected<std::shared_ptr<const render::PageText>, std::string> read_page_text(
    render::PageRenderer& renderer, std::uint64_t page) {
    render::RenderRequest request;
    request.page = page;
    request.want_text = true;
    render::RenderResult result = render::run_render_request(renderer, request);
    if (result.error) return std::unexpected(std::move(*result.error));
    // A page without text gives an empty object, so a caller can dereference a successful result
    // without a null check.
    if (!result.page_text) return std::make_shared<const render::PageText>();
    return std::move(result.page_text);
}

}  // namespace ts::engine
