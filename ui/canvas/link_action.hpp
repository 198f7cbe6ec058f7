#pragma once
// What a followed link does, its hover tip, and what the document view does
// when the user follows it.
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "ui/canvas/destination.hpp"
#include "ui/canvas/page_info.hpp"
#include "ui/canvas/view_state.hpp"

namespace ts::ui {

enum class LayerSwitch : std::uint8_t { On, Off, Toggle };

// One visibility change of an optional-content group, addressed by its object.
struct LayerChange {
    std::uint32_t object_number = 0;
    std::uint16_t generation = 0;
    LayerSwitch change = LayerSwitch::On;
    friend bool operator==(const LayerChange&, const LayerChange&) = default;
};

struct LinkAction {
    struct GoToPage {
        Destination destination;
        std::uint64_t page = 0;
        friend bool operator==(const GoToPage&, const GoToPage&) = default;
    };
    struct Uri {
        std::string address;
        friend bool operator==(const Uri&, const Uri&) = default;
    };
    struct SetLayers {
        std::vector<LayerChange> changes;
        std::uint8_t flags = 0;  // bit 0: keep radio-button groups exclusive
        friend bool operator==(const SetLayers&, const SetLayers&) = default;
    };
    // Where a linked file opens: nowhere given, a position, a page, or a name.
    struct FilePosition {
        std::uint64_t page = 0;
        Destination destination;
        friend bool operator==(const FilePosition&, const FilePosition&) = default;
    };
    struct FilePage {
        std::uint64_t page = 0;
        friend bool operator==(const FilePage&, const FilePage&) = default;
    };
    struct FileNamed {
        std::string name;
        friend bool operator==(const FileNamed&, const FileNamed&) = default;
    };
    struct GoToFile {
        std::string file;
        std::variant<std::monostate, FilePosition, FilePage, FileNamed> destination;
        friend bool operator==(const GoToFile&, const GoToFile&) = default;
    };
    struct Unsupported {
        std::string action_type;  // the PDF action type name
        friend bool operator==(const Unsupported&, const Unsupported&) = default;
    };

    std::variant<GoToPage, Uri, SetLayers, GoToFile, Unsupported> kind;
    friend bool operator==(const LinkAction&, const LinkAction&) = default;
};

// A text for the interface: an English source text to translate and fill, or
// a text of the document shown as it is.
struct DisplayText {
    std::string text;
    bool translate = false;
    std::vector<std::pair<std::string, std::string>> values;  // placeholder name → value
    friend bool operator==(const DisplayText&, const DisplayText&) = default;
};

// The tip shown while the pointer rests on the link.
DisplayText link_tip(const LinkAction& action, std::span<const PageInfo> pages);

// What following a link left to do after the view moved (if it did).
struct LinkFollowed {  // the view went to the destination
    friend bool operator==(const LinkFollowed&, const LinkFollowed&) = default;
};
using LinkOutcome = std::variant<LinkFollowed, DisplayText, LinkAction::SetLayers, LinkAction::Uri,
                                 LinkAction::GoToFile>;

// Performs what the view itself can: a page link goes to its destination
// (recording the history); the layer changes, addresses and linked files
// are handed back for the application; everything else becomes a notice.
LinkOutcome follow_link(ViewState& view, const LinkAction& action, std::span<const PageInfo> pages);

}  // namespace ts::ui
