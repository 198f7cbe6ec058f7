/*
 * Reports no preview source, whatever session, page or stamp index it is given.
 */
#include "ui/standins/comments.hpp"

namespace ts::ui {

std::optional<StampPreviewSource> signature_item_from_file(const engine::Session&, std::uint64_t,
                                                           std::uint64_t) {
    return std::nullopt;
}

}  // namespace ts::ui
