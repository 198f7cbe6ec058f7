#include "edit/page_images.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "base/utf8.hpp"
#include "content/content_parser.hpp"
#include "content/content_scan.hpp"
#include "content/operands.hpp"
#include "cos/page_tree.hpp"
#include "edit/form_images.hpp"
#include "edit/image_graphics_state.hpp"
#include "edit/operand_geometry.hpp"
#include "edit/text_runs.hpp"

namespace ts::edit {
namespace {

std::uint32_t held_dimension(const cos::Dictionary& dict, std::string_view key) {
    const std::optional<std::int64_t> value = cos::dict_get_int(dict, key);
    if (!value || *value < 1) return 0;
    return static_cast<std::uint32_t>(
        std::min<std::int64_t>(*value, std::numeric_limits<std::uint32_t>::max()));
}

bool finite(const cos::Matrix& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.e) && std::isfinite(m.f);
}
bool finite(const cos::Rect& r) {
    return std::isfinite(r.x0) && std::isfinite(r.y0) && std::isfinite(r.x1) && std::isfinite(r.y1);
}

// What a name of /XObject draws: its outline and own matrix; none to pass
// it over, which includes an outline that is not finite or has no area.
// Each name is read once per scan.
struct Drawable {
    std::string name;  // the placements' name
    cos::Rect outline;
    cos::Matrix own;  // the identity for an image
    std::optional<cos::Reference> object;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool is_form = false;
};
std::optional<Drawable> drawable(const cos::Document& document, std::string_view name,
                                 const cos::Object& value) {
    const cos::SharedObject object = cos::resolve_object(document, value);
    const cos::Stream* stream = object->as_stream();
    if (!stream) return std::nullopt;
    Drawable out;
    out.name = base::utf8_lossy(name);
    if (const cos::Reference* ref = value.as_ref()) out.object = *ref;
    const auto subtype = cos::dict_get_name(stream->dict, "Subtype");
    if (subtype == "Image") {
        out.outline = {0, 0, 1, 1};
        out.width = held_dimension(stream->dict, "Width");
        out.height = held_dimension(stream->dict, "Height");
        return out;
    }
    if (subtype != "Form") return std::nullopt;
    const std::optional<cos::Rect> bbox =
        written_four_numbers(document, cos::dict_get(stream->dict, "BBox"));
    if (!bbox || !finite(*bbox) || !(bbox->x0 < bbox->x1) || !(bbox->y0 < bbox->y1))
        return std::nullopt;
    out.outline = *bbox;
    out.is_form = true;
    if (const cos::Object* matrix = cos::dict_get(stream->dict, "Matrix")) {
        const std::optional<cos::Matrix> m = content::read_matrix_object(document, *matrix);
        if (!m) return std::nullopt;
        out.own = *m;
    }
    return out;
}

// At most this many placements: one per "Do" in the bytes (some may stand
// in strings or inline image data), or one per "Do" operation.
std::size_t do_count(std::span<const std::uint8_t> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::size_t count = 0;
    for (std::size_t at = text.find("Do"); at != std::string_view::npos;
         at = text.find("Do", at + 2))
        ++count;
    return count;
}
std::size_t do_count(std::span<const content::Operation> operations) {
    return static_cast<std::size_t>(
        std::ranges::count_if(operations, [](const content::Operation& operation) {
            return std::string_view(operation.op) == "Do";
        }));
}

}  // namespace

std::optional<cos::Dictionary> resolved_entry_dict(const cos::Document& document,
                                                   const cos::Dictionary& dict,
                                                   std::string_view key) {
    const cos::Object* value = cos::dict_get(dict, key);
    if (!value) return std::nullopt;
    const cos::SharedObject resolved = cos::resolve_object(document, *value);
    if (const cos::Dictionary* d = resolved->as_dict()) return *d;
    if (const cos::Stream* s = resolved->as_stream()) return s->dict;
    return std::nullopt;
}

std::size_t operation_stream_index(const PageContent& content,
                                   const content::Operation& operation) {
    return content::content_stream_at(content, operation.start);
}

EditResult<ParsedPage> parse_page(const cos::Document& document, std::size_t page) {
    EditResult<cos::PageEntry> entry = page_entry_at(document, page);
    if (!entry) return std::unexpected(entry.error());
    ParsedPage out{std::move(*entry), {}, {}, {}};
    out.parts = read_page_content(document, out.entry.dict);
    out.joined = page_content_of(out.parts);
    content::ParsedContent parsed =
        content::parse_content(out.joined.bytes, out.joined.stream_ends);
    if (parsed.error) return edit_failure(parsed.error->message());
    out.operations = std::move(parsed.operations);
    out.skipped = parsed.skipped;
    return out;
}

namespace {

// Follows the page's operations in order and notes each image or form that
// a "Do" draws; the operations come from a scan or from a parse of the
// same joined content.
class ImageFinder {
  public:
    // `most_drawn` bounds the placements, so that their list is made once.
    ImageFinder(const cos::Document& document, const cos::Dictionary& page,
                const PageContent& joined, std::size_t most_drawn)
        : document_(document),
          joined_(joined),
          state_(image_state_in(cos::page_crop_box(page, document))) {
        if (auto resources = resolved_entry_dict(document, page, "Resources")) {
            if (auto found = resolved_entry_dict(document, *resources, "XObject"))
                xobjects_ = std::move(*found);
        }
        out_.reserve(most_drawn);
    }

    void visit(std::string_view op, std::span<const cos::Object> operands, std::size_t start) {
        const std::size_t i = index_++;
        if (failed_) return;
        if (auto applied = apply_image_graphics_op(state_, op, operands); !applied) {
            failed_ = applied.error();
            return;
        }
        if (op != "Do" || operands.empty() || xobjects_.empty()) return;
        if (const cos::Name* name = operands.front().as_name()) place(name->bytes, start, i);
    }

    EditResult<std::vector<ImagePlacement>> finish() {
        if (failed_) return std::unexpected(*failed_);
        return std::move(out_);
    }

  private:
    void place(std::string_view name, std::size_t start, std::size_t i) {
        const std::optional<Drawable>& known = drawable_named(name);
        if (!known) return;
        const Drawable& drawn = *known;
        const cos::Matrix matrix =
            drawn.is_form ? content::multiply_matrix(drawn.own, state_.ctm) : state_.ctm;
        const cos::Rect bounds = content::transform_rect(matrix, drawn.outline);
        if (!finite(matrix) || !finite(bounds) || !(bounds.x1 > bounds.x0) ||
            !(bounds.y1 > bounds.y0))
            return;
        // Made in place, in the order of ImagePlacement's members.
        out_.emplace_back(intersect_boxes(bounds, state_.clip_box), state_.clip_box, drawn.name,
                          state_.clip_paths, bounds, matrix, stream_at(start), i, state_.ctm,
                          drawn.object, drawn.width, drawn.height, drawn.is_form);
    }

    // content_stream_at of the joined content; the operations come in order,
    // so the stream found last is looked at first.
    std::size_t stream_at(std::size_t start) {
        if (start >= stream_begin_ && start < stream_end_) return stream_;
        const std::vector<std::size_t>& ends = joined_.stream_ends;
        stream_ = content::content_stream_at(joined_, start);
        // The last stream also holds whatever lies past its end.
        stream_begin_ = stream_ == 0 ? 0 : ends[stream_ - 1];
        stream_end_ =
            stream_ + 1 < ends.size() ? ends[stream_] : std::numeric_limits<std::size_t>::max();
        return stream_;
    }

    // The resources cannot change during a walk, so each name is read once;
    // a page mostly draws the name it drew last, which is looked at first.
    const std::optional<Drawable>& drawable_named(std::string_view name) {
        if (last_ != drawables_.end() && last_->first == name) return last_->second;
        last_ = drawables_.find(name);
        if (last_ == drawables_.end()) {
            const cos::Object* value = cos::dict_get(xobjects_, name);
            last_ =
                drawables_.emplace(name, value ? drawable(document_, name, *value) : std::nullopt)
                    .first;
        }
        return last_->second;
    }

    const cos::Document& document_;
    const PageContent& joined_;
    cos::Dictionary xobjects_;
    ImageGraphicsState state_;
    std::vector<ImagePlacement> out_;
    using Drawables = std::map<std::string, std::optional<Drawable>, std::less<>>;
    Drawables drawables_;
    Drawables::const_iterator last_ = drawables_.end();
    std::optional<EditError> failed_;
    std::size_t index_ = 0;
    std::size_t stream_ = 0;  // the stream of the offsets from stream_begin_ up to stream_end_
    std::size_t stream_begin_ = 0;
    std::size_t stream_end_ = 0;
};

}  // namespace

EditResult<std::vector<ImagePlacement>> find_page_images(const cos::Document& document,
                                                         std::size_t page) {
    EditResult<cos::PageEntry> entry = page_entry_at(document, page);
    if (!entry) return std::unexpected(entry.error());
    const PageContent joined = page_content_of(read_page_content(document, entry->dict));
    ImageFinder finder(document, entry->dict, joined, do_count(joined.bytes));
    // The operations are looked at once each, so none is kept. After a
    // failure the scan still runs on: content past the parse budget is
    // refused as such, whatever else is wrong with it.
    const content::ContentScan scan = content::scan_content(
        joined.bytes, joined.stream_ends, [&](const content::OperationView& operation) {
            finder.visit(operation.op, operation.operands, operation.start);
            return true;
        });
    if (scan.error) return edit_failure(scan.error->message());
    return finder.finish();
}

EditResult<std::vector<ImagePlacement>> find_page_images(
    const cos::Document& document, const cos::Dictionary& page, const PageContent& joined,
    std::span<const content::Operation> operations) {
    ImageFinder finder(document, page, joined, do_count(operations));
    for (const content::Operation& operation : operations)
        finder.visit(operation.op, operation.operands, operation.start);
    return finder.finish();
}

bool image_contains_point(const ImagePlacement& placement, PathPoint point) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return false;
    const std::optional<cos::Rect>& box = placement.visible_box;
    if (!box || point.x < box->x0 || point.x > box->x1 || point.y < box->y0 || point.y > box->y1)
        return false;
    if (!placement.is_form) {
        const std::optional<cos::Matrix> inverse = invert_matrix(placement.matrix);
        if (!inverse) return false;
        const double u = inverse->a * point.x + inverse->c * point.y + inverse->e;
        const double v = inverse->b * point.x + inverse->d * point.y + inverse->f;
        if (!(u >= 0 && u <= 1 && v >= 0 && v <= 1)) return false;
    }
    return placement.clip_paths.all_of(
        [&](const ClipPath& clip) { return clip_contains(clip, point); });
}

}  // namespace ts::edit
