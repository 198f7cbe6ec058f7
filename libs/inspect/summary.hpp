#pragma once
// The structure summary of one document and the records of its lists. Plain
// data: a default-made summary is the empty one every pass starts from.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "inspect/object_id.hpp"

namespace ts::inspect {

// x0, y0, x1, y1.
using Rect = std::array<float, 4>;
// Four (x, y) points.
using Quad = std::array<double, 8>;

struct SummaryPage {
    std::string label;            // decimal page number until page labels replace it
    Rect box{};                   // the crop box cut to the media box, default user space
    std::array<float, 2> size{};  // displayed width and height in points
    std::uint16_t rotation = 0;   // 0, 90, 180 or 270
    // The page object the page is drawn from; number 0 for a page written
    // directly into its parent's /Kids. Edits name pages through it.
    ObjectId object{};

    friend bool operator==(const SummaryPage&, const SummaryPage&) = default;
};

struct DestinationView {
    struct Xyz {
        std::optional<float> left, top, zoom;
        friend bool operator==(const Xyz&, const Xyz&) = default;
    };
    struct Fit {
        friend bool operator==(const Fit&, const Fit&) = default;
    };
    struct FitH {
        std::optional<float> top;
        friend bool operator==(const FitH&, const FitH&) = default;
    };
    struct FitV {
        std::optional<float> left;
        friend bool operator==(const FitV&, const FitV&) = default;
    };
    // Normalised: left <= right, bottom <= top.
    struct FitR {
        float left = 0, bottom = 0, right = 0, top = 0;
        friend bool operator==(const FitR&, const FitR&) = default;
    };
    // An unrecognised view name, or one whose numbers do not suffice.
    struct Other {
        friend bool operator==(const Other&, const Other&) = default;
    };

    std::variant<Xyz, Fit, FitH, FitV, FitR, Other> value = Other{};

    friend bool operator==(const DestinationView&, const DestinationView&) = default;
};

struct Destination {
    std::size_t page_index = 0;
    DestinationView view;

    friend bool operator==(const Destination&, const Destination&) = default;
};

// Where a file specification lives, for reading the attachment.
struct AttachmentLocator {
    // A key of the catalog's /Names /EmbeddedFiles tree, and the pair's
    // position in the flattened tree: keys may repeat (Name keys all read
    // as ""), so the position tells equal keys apart.
    struct Named {
        std::string key;
        std::size_t position = 0;
        friend bool operator==(const Named&, const Named&) = default;
    };
    struct Annotation {
        std::size_t page_index = 0;
        std::size_t annotation_index = 0;  // position in the page's /Annots
        friend bool operator==(const Annotation&, const Annotation&) = default;
    };

    std::variant<Named, Annotation> value;

    friend bool operator==(const AttachmentLocator&, const AttachmentLocator&) = default;
};

struct AttachmentEntry {
    std::optional<std::uint64_t> size;
    std::string name;
    std::optional<std::string> description;
    AttachmentLocator locator;

    friend bool operator==(const AttachmentEntry&, const AttachmentEntry&) = default;
};

// One markup annotation. The annotation layer's comment list uses this
// record too.
struct InspectComment {
    std::string subtype;
    std::size_t page_index = 0;
    std::size_t annotation_index = 0;  // every /Annots element counts
    Rect rect{};
    std::optional<std::array<float, 3>> colour;
    std::vector<std::array<float, 8>> quad_points;
    std::optional<std::string> author;
    std::optional<std::string> contents;
    std::optional<std::string> modified;
    std::optional<std::string> name;
    std::optional<std::string> in_reply_to;
    std::optional<std::string> state;
    std::optional<std::string> intent;
    bool locked = false;
    bool fill_and_sign_mark = false;

    friend bool operator==(const InspectComment&, const InspectComment&) = default;
};

enum class OcgStateMode { On, Off, Toggle };

// Where a remote go-to leads in the other file.
struct RemoteDestination {
    struct None {
        friend bool operator==(const None&, const None&) = default;
    };
    struct Named {
        std::string name;  // 1 to 1024 bytes
        friend bool operator==(const Named&, const Named&) = default;
    };
    struct Explicit {
        std::int64_t page = 0;  // 0-based, never negative
        DestinationView view;
        friend bool operator==(const Explicit&, const Explicit&) = default;
    };

    std::variant<None, Named, Explicit> value = None{};

    friend bool operator==(const RemoteDestination&, const RemoteDestination&) = default;
};

struct LinkTarget {
    struct GoTo {
        Destination destination;
        friend bool operator==(const GoTo&, const GoTo&) = default;
    };
    struct Uri {
        std::string uri;
        friend bool operator==(const Uri&, const Uri&) = default;
    };
    struct SetOcgState {
        std::vector<std::pair<OcgStateMode, ObjectId>> states;
        bool preserve_radio_groups = false;
        friend bool operator==(const SetOcgState&, const SetOcgState&) = default;
    };
    struct RemoteGoTo {
        std::string file;  // 1 to 4096 bytes
        RemoteDestination destination;
        std::optional<bool> new_window;
        friend bool operator==(const RemoteGoTo&, const RemoteGoTo&) = default;
    };
    // Every other action type, JavaScript included; possibly empty.
    struct Other {
        std::string action;
        friend bool operator==(const Other&, const Other&) = default;
    };

    std::variant<GoTo, Uri, SetOcgState, RemoteGoTo, Other> value = Other{};

    friend bool operator==(const LinkTarget&, const LinkTarget&) = default;
};

struct InspectLink {
    LinkTarget target;
    std::size_t page_index = 0;
    std::size_t annotation_index = 0;
    Rect rect{};

    friend bool operator==(const InspectLink&, const InspectLink&) = default;
};

enum class InspectFieldKind {
    Text,
    CheckBox,
    RadioButton,
    PushButton,
    ComboBox,
    ListBox,
    Signature,
    Other
};

struct InspectField {
    std::string full_name;
    InspectFieldKind kind = InspectFieldKind::Other;
    std::optional<std::string> value;
    std::optional<std::string> alternate_name;
    std::optional<std::size_t> page_index;
    std::optional<Rect> rect;
    bool has_actions = false;

    friend bool operator==(const InspectField&, const InspectField&) = default;
};

struct OutlineNode {
    std::optional<Destination> destination;
    std::string title;
    std::vector<OutlineNode> children;
    bool open = false;

    friend bool operator==(const OutlineNode&, const OutlineNode&) = default;
};

struct LayerEntry {
    std::string name;
    std::uint32_t object_number = 0;
    std::uint16_t generation = 0;
    bool visible = false;

    friend bool operator==(const LayerEntry&, const LayerEntry&) = default;
};

// One entry of the font report (font_report.hpp), which is read on its own
// rather than with the summary.
struct FontReportEntry {
    std::string name;
    std::string subtype;
    std::optional<std::string> encoding;
    std::optional<std::string> substitute;
    std::optional<std::string> explanation;
    bool embedded = false;
    bool subset = false;

    friend bool operator==(const FontReportEntry&, const FontReportEntry&) = default;
};

enum class TransitionStyle : std::uint8_t {
    Split = 0,
    Blinds = 1,
    Box = 2,
    Wipe = 3,
    Dissolve = 4,
    Glitter = 5,
    R = 6,
    Fly = 7,
    Push = 8,
    Cover = 9,
    Uncover = 10,
    Fade = 11,
    None = 12,  // a usable /Dur but no /Trans dictionary
};

struct PageTransition {
    std::optional<float> duration;
    std::uint64_t page_index = 0;
    std::optional<std::uint16_t> direction;
    float transition_duration = 1.0f;
    float scale = 1.0f;
    bool horizontal = true;
    bool inward = true;
    bool opaque = false;
    TransitionStyle style = TransitionStyle::R;

    friend bool operator==(const PageTransition&, const PageTransition&) = default;
};

struct StructureSummary {
    std::vector<std::pair<std::string, std::string>> custom_info;
    std::string version;
    std::vector<SummaryPage> pages;
    std::vector<OutlineNode> outline;
    std::vector<InspectComment> comments;
    std::vector<InspectField> form_fields;
    std::vector<InspectLink> links;
    std::vector<LayerEntry> layers;
    std::vector<std::vector<ObjectId>> radio_groups;
    std::vector<AttachmentEntry> attachments;
    std::vector<PageTransition> transitions;
    std::vector<std::string> warnings;
    std::optional<std::string> title;
    std::optional<std::string> author;
    std::optional<std::string> subject;
    std::optional<std::string> keywords;
    std::optional<std::string> creator;
    std::optional<std::string> producer;
    std::uint64_t file_size = 0;
    bool encrypted = false;
    bool marked = false;
    bool has_javascript = false;
    bool outline_truncated = false;
    std::optional<bool> xfa_needs_rendering;

    friend bool operator==(const StructureSummary&, const StructureSummary&) = default;
};

}  // namespace ts::inspect
