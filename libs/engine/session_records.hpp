#pragma once
// Plain records a session holds for its history, form scripts and caches.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cos/document.hpp"
#include "cos/snapshot.hpp"
#include "edit/text_regions.hpp"

namespace ts::engine {

// What the interface calls an undo or redo step: the shown text, the value
// put into its placeholder, and the English template it was made from (so the
// interface can translate the template and fill in the value itself).
struct HistoryLabel {
    std::string text;
    std::optional<std::string> value;
    std::string_view template_text;
    friend bool operator==(const HistoryLabel&, const HistoryLabel&) = default;
};

// What the session refreshes after an edit, undo or redo.
enum class RefreshKind { Full, Info, Comments, Forms, Links, Content };

// One thing a document's scripts asked the interface to do.
struct ScriptRequest {
    struct NameList {
        std::vector<std::string> names;
        friend bool operator==(const NameList&, const NameList&) = default;
    };
    struct Print {
        friend bool operator==(const Print&, const Print&) = default;
    };
    struct GoToPage {
        std::uint64_t page = 0;  // from 0
        friend bool operator==(const GoToPage&, const GoToPage&) = default;
    };
    struct OpenAddress {
        std::string address;
        friend bool operator==(const OpenAddress&, const OpenAddress&) = default;
    };
    struct SubmitForm {
        std::string address;
        friend bool operator==(const SubmitForm&, const SubmitForm&) = default;
    };
    struct SetFocus {
        std::string field;
        friend bool operator==(const SetFocus&, const SetFocus&) = default;
    };
    struct Beep {
        friend bool operator==(const Beep&, const Beep&) = default;
    };
    struct Save {
        friend bool operator==(const Save&, const Save&) = default;
    };
    // In kind order 0 to 7.
    std::variant<NameList, Print, GoToPage, OpenAddress, SubmitForm, SetFocus, Beep, Save> value;
    friend bool operator==(const ScriptRequest&, const ScriptRequest&) = default;
};

// What a document's scripts left for the interface: texts to show the user,
// console lines, requests and errors.
struct ScriptEffects {
    std::vector<std::string> messages;
    std::vector<std::string> console_lines;
    std::vector<ScriptRequest> requests;
    std::vector<std::string> errors;
    bool empty() const {
        return messages.empty() && console_lines.empty() && requests.empty() && errors.empty();
    }
    friend bool operator==(const ScriptEffects&, const ScriptEffects&) = default;
};

struct ProtectionPasswords {
    std::optional<std::string> open;
    std::optional<std::string> permissions;
    friend bool operator==(const ProtectionPasswords&, const ProtectionPasswords&) = default;
};

// One undo or redo record: the session's document and protection passwords
// before the step was applied (for a redo record: before it was undone).
struct HistoryStep {
    HistoryLabel label;
    cos::Document previous_document;
    ProtectionPasswords previous_protection;
    RefreshKind refresh = RefreshKind::Full;
    // The step changes no link (edit_keeps_links), either way it is taken.
    bool keeps_links = false;
};

// A form-field widget whose new appearance could not draw a character.
struct UndrawnWidget {
    std::optional<std::string> field_name;
    std::uint64_t page = 0;
    char32_t undrawn = 0;
    bool needs_appearance = false;
};

// The text regions of at most one page, with the state they were read from.
struct TextRegionCache {
    std::mutex lock;
    std::optional<cos::DocumentSnapshot> snapshot;
    std::uint64_t page = 0;
    std::shared_ptr<const std::vector<edit::TextRegion>> regions;
};

}  // namespace ts::engine
