#pragma once
// The information banner over a document's pages: one message about the
// document as a whole with its icon, the button row at its right end, and
// what the view does with the row's requests in the same frame.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/engine.hpp"

namespace ts::ui {

struct AreaScope;

struct BannerFacts {
    bool form_fields = false;
    bool xfa_form = false;
    bool secured = false;
    bool repaired = false;
    bool scripts_not_run = false;
    // Why an XFA form is not shown as its author made it: it could not be
    // laid out, or some of its data could not be read.
    std::string xfa_problem;
    // Prepare Form is open: the fields are being edited, not filled in.
    bool preparing_form = false;
};

BannerFacts banner_facts(const engine::Session& session);

// The message (an English source text, whose {problem} is the facts' XFA
// problem) and its icon.
struct BannerMessage {
    std::string_view text;
    std::string_view icon;
};

// The message's text as shown: translated, its placeholder filled.
std::string banner_text(const BannerMessage& message, const BannerFacts& facts);

// The one message for the facts, most pressing first; none when there is
// nothing to say.
std::optional<BannerMessage> banner_message(const BannerFacts& facts);

// What the button row asked for in one frame.
struct BannerRequests {
    std::optional<std::uint8_t> highlight;  // the new state, 0 off, 1 on
    bool console = false;
    bool security = false;
    bool unlock = false;
    bool details = false;
};

// Sets the field-highlight setting, opens the dialog a button names (the
// document properties on their Security or Advanced tab, the JavaScript
// console) or asks for the permissions password.
void apply_banner_requests(const AreaScope& scope, std::size_t tab_index,
                           const BannerRequests& requests);

// Draws the tab's banner at the top of the current window, unless the tab
// dismissed it or there is nothing to say, and acts on its requests.
void show_info_banner(const AreaScope& scope, std::size_t tab_index);

}  // namespace ts::ui
