/*
 * Binds two command names to one function template that puts a Properties dialog request, with the
 * tab index as its payload, into the scope's requests; the dialog itself is drawn elsewhere.
 */
#include "ui/dialogs/properties_commands.hpp"

#include <cstdint>

#include "ui/requests/requests.hpp"

namespace ts::ui {

namespace {

// As a template argument the page gives each table row its own plain function.
template <std::uint8_t Page>
bool open_properties(Dialogs&, const AreaScope& scope, const TargetPages&) {
    scope.requests.dialog = DialogKind{Dialog::Properties, Page};
    return true;
}

constexpr AreaCommand<Dialogs> kPropertiesCommands[] = {
    {"file.properties", open_properties<0>},
    {"protect.properties", open_properties<2>},
};

}  // namespace

std::span<const AreaCommand<Dialogs>> properties_commands() { return kPropertiesCommands; }

}  // namespace ts::ui
