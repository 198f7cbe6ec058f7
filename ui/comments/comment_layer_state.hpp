#pragma once
// What the comment tools keep in a tab between frames: the drag under way
// (a drawing tool's trail, a move, a resize), the shapes just drawn, and the
// requests they leave for the document view. The tab holds the record in its
// tool records, made on first use.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "annot/new_comment.hpp"
#include "ui/canvas/comment_kind.hpp"
#include "ui/canvas/page_point.hpp"
#include "ui/canvas/view_geometry.hpp"

namespace ts::ui {

// -1 the minimum edge on the screen (left, top), 1 the maximum, 0 the middle.
struct CommentResizeHandle {
    int dx = 0;
    int dy = 0;
    friend bool operator==(const CommentResizeHandle&, const CommentResizeHandle&) = default;
};

// A drawing tool's stroke or vertices in progress, in page space.
struct CommentTrail {
    CommentKind kind = CommentKind::Drawing;
    std::uint64_t page = 0;
    std::vector<PdfPoint> points;
};
struct CommentMove {
    std::uint64_t page = 0;
    std::uint64_t index = 0;
    ViewPoint press;
};
struct CommentResize {
    std::uint64_t page = 0;
    std::uint64_t index = 0;
    CommentResizeHandle handle;
    ViewPoint press;
    bool keep_aspect = false;
    float ratio = 0;  // width over height
};
using CommentDrag = std::variant<std::monostate, CommentTrail, CommentMove, CommentResize>;

// A shape just drawn, painted until the page image shows its comment.
struct DrawnShape {
    std::vector<PdfPoint> points;
    std::uint64_t page = 0;
    double time = 0;  // input time, seconds
    bool applied = false;
    CommentKind kind = CommentKind::Drawing;
};

// A comment that needs its text typed, for the comment composer.
enum class CommentTextKind : std::uint8_t {
    Note = 0,
    TextBox = 1,
    Callout = 2,
    Caret = 3,
    Replacement = 4,
    EditText = 5,
};
struct CommentTextRequest {
    CommentTextKind kind = CommentTextKind::Note;
    PdfPoint first;  // a callout's press point; a caret's height in x
    std::string text;
    std::uint64_t page = 0;
    std::uint64_t index = 0;  // the comment whose text is edited
    PdfPoint point;           // position, callout release point, caret, or edit anchor
    bool editor_open = true;
};

struct CommentLayerState {
    CommentDrag drag;
    std::vector<DrawnShape> recent_shapes;
    std::optional<CommentTextRequest> text_request;
    // The text a Replacement request replaces, one quadrilateral per line.
    std::vector<annot::Quad> replace_quads;
    std::optional<std::pair<std::uint64_t, PdfPoint>> menu_anchor;
    std::optional<std::pair<std::uint64_t, PdfPoint>> attach_at;  // where the attach tool clicked
    // Where a Fill & Sign tool clicked the page away from its items.
    std::optional<std::pair<std::uint64_t, PdfPoint>> fill_sign_at;
    bool ignore_until_release = false;
};

}  // namespace ts::ui
