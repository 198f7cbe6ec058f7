/*
 * Returns no edit for any arrangement request, whatever session, widgets or operation code the
 * caller passes.
 */
#include "ui/standins/prepare_form.hpp"

namespace ts::ui {

std::optional<engine::DocumentEdit> arrange_fields_command(const engine::Session*,
                                                           std::span<const SelectedWidget>,
                                                           std::uint8_t) {
    return std::nullopt;
}

}  // namespace ts::ui
