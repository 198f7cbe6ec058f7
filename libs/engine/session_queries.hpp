#pragma once
// Small questions the interface asks about an open session: its protection,
// its title, what a page holds, how a drag maps into page space. They read
// the session and never change its document.
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "create/image_export.hpp"
#include "edit/page_images.hpp"
#include "edit/page_objects.hpp"
#include "edit/text_regions.hpp"
#include "engine/document_edit.hpp"
#include "engine/engine.hpp"
#include "engine/engine_error.hpp"
#include "measure/measurements.hpp"
#include "measure/snapping.hpp"
#include "organize/page_boxes.hpp"

namespace ts::engine {

struct EncryptionInfo {
    std::string label;  // "RC4, 40-bit", "AES, 256-bit", "Attachments only", ...
    std::uint32_t permissions = 0;
    bool full_access = false;
    bool owner_access = false;
    bool security_changed = false;
};

// The protection the document is saved with (the new one after a change in
// this session); none when not editable or not protected.
std::optional<EncryptionInfo> encryption_info(const Session& session);

// Comments of the session's summary whose subtype is exactly "Redact".
std::uint64_t count_redaction_marks(const Session& session);

// What page questions answer for a session without an editable document.
inline constexpr std::string_view kUnreadableDocument = "the document can't be read";

// Empty when not editable or unreadable.
std::vector<organize::PageBoxes> page_boxes(const Session& session);
// The repairs made while opening and the warnings added since.
std::vector<std::string> repair_log(const Session& session);
// Empty when not editable or on any error.
std::vector<edit::ImagePlacement> page_images(const Session& session, std::uint64_t page);
std::vector<edit::TextRegion> page_text_regions(const Session& session, std::uint64_t page);

using SharedTextRegions = std::shared_ptr<const std::vector<edit::TextRegion>>;

// The page's text regions, read once per page and document state: the
// session keeps the last page's list until the document changes. The lock
// is held only to look at or fill that slot, never while reading.
std::expected<SharedTextRegions, EngineError> cached_text_regions(const Session& session,
                                                                  std::uint64_t page);
// The page's regions if the session holds them for its current document,
// else none; it never reads the page.
SharedTextRegions held_text_regions(const Session& session, std::uint64_t page);
// How often cached_text_regions has read a page in this process, so callers
// that keep its results can be shown to read each page once.
std::uint64_t text_region_reads();

std::expected<std::vector<edit::PageObject>, std::string> page_objects(const Session& session,
                                                                       std::uint64_t page);

// One placed image as a file; `image` counts the page's placements from 0.
std::expected<create::ImageFile, std::string> save_image_as(const Session& session,
                                                            std::uint64_t page,
                                                            std::uint64_t image);

// The document's Title when its viewer preferences ask for it and it is a
// real title, else the file name.
std::string document_title(const Session& session);

// The edit that fixes one accessibility finding (the checker's rule number),
// with the user's text where the fix needs one.
std::expected<DocumentEdit, std::string> accessibility_fix_edit(
    const Session& session, std::uint32_t finding, std::optional<std::string_view> text);

struct PageMove {
    double dx = 0;
    double dy = 0;
    friend bool operator==(const PageMove&, const PageMove&) = default;
};

// A drag of (dx, dy) on the shown page as a move in the page's own space: the
// drag is taken as a share of the shown size, turned back by the page's
// rotation and scaled to its box; y grows upward.
std::expected<PageMove, std::string> page_move_delta(const Session& session, std::uint64_t page,
                                                     double dx, double dy);

// The measure tool's questions, answered by the measurement library; without
// an editable document "the document can't be read".
std::expected<measure::SnapGeometry, std::string> measurement_snap_geometry(const Session& session,
                                                                            std::uint64_t page);
// The measurement annotation at that address, its kind from /IT.
std::expected<measure::Measurement, std::string> measurement_info(const Session& session,
                                                                  std::uint64_t page,
                                                                  std::uint64_t annotation);
// A scale from two points a known distance apart.
std::expected<measure::MeasureScale, std::string> calibrate_measurement(
    const Session& session, const std::vector<measure::Point>& points, double known_distance,
    std::string_view unit, std::uint8_t precision);
std::expected<measure::MeasureResult, std::string> measure_geometry(
    const Session& session, std::uint64_t page, const std::vector<measure::Point>& points,
    measure::MeasureKind kind, const measure::MeasureScale& scale);
// Points between the page's user space and the page as shown (page points
// from its top-left corner).
std::expected<measure::Point, std::string> shown_point_to_user(const Session& session,
                                                               std::uint64_t page,
                                                               measure::Point point);
std::expected<measure::Point, std::string> user_point_to_shown(const Session& session,
                                                               std::uint64_t page,
                                                               measure::Point point);

}  // namespace ts::engine
