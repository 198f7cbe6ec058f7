/*
 * Answers questions about an open session for its callers: encryption, page contents, titles and
 * measurements. Most functions first check that the session has a document, then pass the work to
 * another library and turn its error into text; the simple listings return an empty result instead
 * of an error. Text regions are the exception, since they are kept in a cache that the session
 * points to, under a lock. Nothing here edits the document: accessibility_fix_edit only builds an
 * edit and hands it back.
 */
#include "engine/session_queries.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>

#include "a11y/checker_rules.hpp"
#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "cos/snapshot.hpp"
#include "engine/permission_queries.hpp"
#include "engine/text_checks.hpp"
#include "forms/names.hpp"
#include "measure/measure_page.hpp"
#include "organize/document_info.hpp"
#include "organize/initial_view.hpp"

namespace ts::engine {
namespace {

// One tally for the whole program, counting reads that the cache could not answer, failed reads
// included. Relaxed order is enough because no other data depends on it.
std::atomic<std::uint64_t> text_region_read_count{0};

std::string encryption_label(const crypt::EncryptParams& params) {
    // Before version 4 there are no crypt filters to consult, so the key length alone picks the
    // label: 40 gives the 40-bit one and 128 the other.
    if (params.v < 4) return params.length <= 40 ? "RC4, 40-bit" : "RC4, 128-bit";
    // From version 4 on, the method belongs to the filter that the streams name, so that name is
    // looked up among the document's filters.
    const auto filter = std::find_if(
        params.crypt_filters.begin(), params.crypt_filters.end(),
        [&](const crypt::CryptFilterEntry& entry) { return entry.name == params.stream_filter; });
    // A stream filter that is not in the list gets the same label as one whose method is None: the
    // document's ordinary streams are not encrypted by it.
    if (filter == params.crypt_filters.end()) return "Attachments only";
    switch (filter->method) {
        case crypt::CryptMethod::V2:
            return "RC4, 128-bit";
        case crypt::CryptMethod::AESV2:
            return "AES, 128-bit";
        case crypt::CryptMethod::AESV3:
            return "AES, 256-bit";
        case crypt::CryptMethod::None:
            break;
    }
    return "Attachments only";
}

bool has_white_space(std::string_view text) {
    // next_code_point moves `pos` forward itself, so the loop has no step of its own. Reading
    // whole code points also finds white space outside ASCII.
    for (std::size_t pos = 0; pos < text.size();) {
        if (is_white_space(base::next_code_point(text, pos))) return true;
    }
    return false;
}

// Titles that only name a placeholder or a browser-made address.
bool is_real_title(std::string_view title) {
    if (title.empty()) return false;
    const std::string lowered = forms::lower_case(title);
    if (lowered == "untitled") return false;
    // White space is tested before the prefixes, so "About: our work" counts as a title while
    // "about:blank" does not.
    if (has_white_space(title)) return true;
    return !lowered.starts_with("about:") && !lowered.starts_with("blob:") &&
           !lowered.starts_with("data:");
}

std::string strip_suffix(std::string text, std::string_view suffix) {
    if (text.ends_with(suffix)) text.resize(text.size() - suffix.size());
    return text;
}

template <class T, class E>
std::expected<T, std::string> as_text(std::expected<T, E> result) {
    if (result) return std::move(*result);
    return std::unexpected(result.error().message());
}

// Measuring errors give their words through text(), so the functions below that return a Measured
// value all pass through here.
template <class T>
std::expected<T, std::string> measured_text(measure::Measured<T> result) {
    if (result) return std::move(*result);
    return std::unexpected(result.error().text());
}

}  // namespace

std::optional<EncryptionInfo> encryption_info(const Session& session) {
    if (!session.document) return std::nullopt;
    const cos::Document& document = *session.document;
    const bool changed = document.security_changed;
    // While a security change is waiting, the new handler is described instead of the file's own.
    // If the change removes encryption, the new handler is null and the answer is nothing.
    const cos::SharedSecurityHandler& handler = changed ? document.new_security : document.security;
    if (!handler) return std::nullopt;
    const crypt::Permissions permissions = handler_permissions(handler);
    // Full access is reported only for the security the file was opened with. A changed handler
    // reports false, even if its permissions allow everything.
    const bool owner = !changed && permissions.full_access;
    return EncryptionInfo{encryption_label(handler->params),
                          static_cast<std::uint32_t>(permissions.bits), owner, owner, changed};
}

std::uint64_t count_redaction_marks(const Session& session) {
    // Counts from the inspected structure, not from the document, so no check for a document is
    // needed and the count is as recent as that structure.
    const auto& comments = session.structure.inspected.comments;
    return static_cast<std::uint64_t>(
        std::count_if(comments.begin(), comments.end(),
                      [](const inspect::InspectComment& c) { return c.subtype == "Redact"; }));
}

std::vector<organize::PageBoxes> page_boxes(const Session& session) {
    // No document and a failed read both give an empty list, so a caller cannot tell them apart.
    if (!session.document) return {};
    return organize::read_page_boxes(*session.document)
        .value_or(std::vector<organize::PageBoxes>{});
}

std::vector<std::string> repair_log(const Session& session) {
    if (!session.document) return {};
    return *session.document->warnings;
}

std::vector<edit::ImagePlacement> page_images(const Session& session, std::uint64_t page) {
    if (!session.document) return {};
    return edit::find_page_images(*session.document, page)
        .value_or(std::vector<edit::ImagePlacement>{});
}

// Returns a copy of the regions, and an empty list on any error. Callers that want the error or
// the shared list use cached_text_regions.
std::vector<edit::TextRegion> page_text_regions(const Session& session, std::uint64_t page) {
    const auto regions = cached_text_regions(session, page);
    if (!regions) return {};
    return **regions;
}

// Looks in the cache without ever reading the page. Null means a miss, while a page without text
// is a non-null empty list.
SharedTextRegions held_text_regions(const Session& session, std::uint64_t page) {
    if (!session.document) return nullptr;
    TextRegionCache& cache = *session.text_region_cache;
    const std::lock_guard hold(cache.lock);
    // The cache holds one page at a time. Comparing the snapshot with the document as it is now
    // makes an edit turn into a miss, so nothing has to clear the cache. The shared pointer keeps
    // a returned list alive after the cache moves to another page.
    if (cache.regions && cache.page == page && cache.snapshot &&
        cos::same_as_snapshot(*cache.snapshot, *session.document)) {
        return cache.regions;
    }
    return nullptr;
}

std::expected<SharedTextRegions, EngineError> cached_text_regions(const Session& session,
                                                                  std::uint64_t page) {
    if (!session.document) {
        return std::unexpected(
            EngineError::with_text(EngineError::Kind::Message, std::string(kUnreadableDocument)));
    }
    const cos::Document& document = *session.document;
    TextRegionCache& cache = *session.text_region_cache;
    // This call takes and releases the lock itself, so it must run before the lock is taken below.
    // The page is then read without the lock, so two threads that both miss may both read it, and
    // the later one's result stays in the cache.
    if (SharedTextRegions held = held_text_regions(session, page)) return held;
    text_region_read_count.fetch_add(1, std::memory_order_relaxed);
    auto read = edit::read_text_regions(document, page);
    // A failed read returns before the cache is touched, so the entry held before stays and the
    // next call tries again.
    if (!read) {
        return std::unexpected(
            EngineError::with_text(EngineError::Kind::Edit, read.error().message()));
    }
    auto regions = std::make_shared<const std::vector<edit::TextRegion>>(std::move(*read));
    cos::DocumentSnapshot snapshot = cos::snapshot_state(document);
    // Snapshot, page and regions change together under the lock, so held_text_regions cannot pair
    // one page's regions with another page's number.
    const std::lock_guard hold(cache.lock);
    cache.snapshot = std::move(snapshot);
    cache.page = page;
    cache.regions = regions;
    return regions;
}

// A caller can compare this before and after a query: an unchanged number means that no page was
// read in between.
std::uint64_t text_region_reads() { return text_region_read_count.load(std::memory_order_relaxed); }

std::expected<std::vector<edit::PageObject>, std::string> page_objects(const Session& session,
                                                                       std::uint64_t page) {
    if (!session.document) return std::unexpected(std::string(kUnreadableDocument));
    auto objects = edit::page_object_list(*session.document, page);
    if (!objects) return std::unexpected(objects.error().message());
    return std::move(*objects);
}

std::expected<create::ImageFile, std::string> save_image_as(const Session& session,
                                                            std::uint64_t page,
                                                            std::uint64_t image) {
    if (!session.document) return std::unexpected(std::string(kUnreadableDocument));
    // Permission is checked before the page is searched, so a document that forbids copying gives
    // that answer whatever page or image is asked for.
    if (auto allowed = check_copy_permission(session); !allowed) {
        return std::unexpected(allowed.error().message());
    }
    // `image` is a zero-based index into the list that page_images returns. A page that cannot be
    // read gives an empty list, and so ends in the message below.
    const std::vector<edit::ImagePlacement> placements = page_images(session, page);
    if (image >= placements.size()) {
        // Numbers are shown from 1, so page 0 and image 2 read as "page 1 has no image 3".
        return std::unexpected(fmt::format("page {} has no image {}", page + 1, image + 1));
    }
    const edit::ImagePlacement& placement = placements[image];
    // Form artwork is listed with the images and keeps its index, so it is refused here and not
    // filtered out, which would shift the indexes after it.
    if (placement.is_form) {
        return std::unexpected(
            "grouped Form artwork is not a bitmap; Save Image As is only available for raster "
            "images");
    }
    if (!placement.object) return std::unexpected("the image has no object");
    return create::export_image_xobject(*session.document, placement.object->number);
}

std::string document_title(const Session& session) {
    // The Info title is used only if the document asks for it to be displayed. An empty title, a
    // placeholder such as " Untitled " or a browser address falls back to the file name.
    if (session.document && organize::display_doc_title(*session.document)) {
        const std::string title =
            organize::document_info_text(*session.document, "Title").value_or("");
        const std::string_view trimmed = base::trim_white_space(title);
        if (is_real_title(trimmed)) return std::string(trimmed);
    }
    return session.file_name;
}

// `finding` is the number of a checker rule, and `text` is what the user typed, if anything. The
// edit is returned for the caller to apply.
std::expected<DocumentEdit, std::string> accessibility_fix_edit(
    const Session& session, std::uint32_t finding, std::optional<std::string_view> text) {
    const std::string given(base::trim_white_space(text.value_or("")));
    // The fixes below start from the view the document has now and change one field, so its other
    // opening settings are kept.
    const InitialView view =
        session.document ? organize::read_initial_view(*session.document) : InitialView{};
    switch (finding) {
        case 4: {
            // The language has no fallback, unlike the title below, so blank text is refused.
            if (given.empty()) {
                return std::unexpected("give the document language (for example en-US)");
            }
            edits::SetInitialView edit{view};
            edit.view.lang = given;
            return DocumentEdit(std::move(edit));
        }
        case 5: {
            std::string title = given;
            // The title falls back in order: the text given, the document's own Info title, then
            // the file name.
            if (title.empty() && session.document) {
                const std::string info =
                    organize::document_info_text(*session.document, "Title").value_or("");
                title = base::trim_white_space(info);
            }
            if (title.empty()) {
                // Only these two spellings are removed, one after the other: "report.pdf" and
                // "report.PDF" both give "report", while "report.Pdf" stays whole.
                title = strip_suffix(strip_suffix(session.file_name, ".pdf"), ".PDF");
            }
            edits::SetInitialView show_title{view};
            show_title.view.display_doc_title = true;
            // Both parts are needed, since document_title ignores the Info title until the display
            // flag is set. The batch makes them one edit.
            return DocumentEdit(
                edits::Batch{"Set document title",
                             {DocumentEdit(edits::SetInfo{"Title", std::move(title)}),
                              DocumentEdit(std::move(show_title))}});
        }
        case 10: {
            edits::SetPagesTabOrder edit;
            // Every page is listed, including any that already has the right order.
            for (std::uint64_t page = 0; page < session.structure.inspected.pages.size(); ++page) {
                edit.pages.push_back(page);
            }
            edit.order = 2;  // structure order
            return DocumentEdit(std::move(edit));
        }
        default:
            break;
    }
    // The range is checked before the number is narrowed to eight bits for rule_name. Without
    // that, 256 would wrap to 0 and name the wrong rule.
    if (finding >= a11y::kCheckerRuleCount) {
        return std::unexpected(fmt::format("\"rule {}\" has no automatic fix", finding));
    }
    return std::unexpected(fmt::format("\"{}\" has no automatic fix",
                                       a11y::rule_name(static_cast<std::uint8_t>(finding))));
}

// Turns a move on the shown page into one in the page's own units. The move becomes a fraction of
// the shown size, is turned back by the page's rotation, then scaled by the page box with y
// flipped, since page coordinates grow upward. With rotation 90, size 792 by 612 and box 0 0 612
// 792, a move of 79.2 to the right gives fx 0.1, gx 0 and gy -0.1, so the result is 0 across and
// 79.2 up.
std::expected<PageMove, std::string> page_move_delta(const Session& session, std::uint64_t page,
                                                     double dx, double dy) {
    const std::vector<inspect::SummaryPage>& pages = session.structure.inspected.pages;
    if (page >= pages.size()) return std::unexpected("the page no longer exists");
    const inspect::SummaryPage& entry = pages[page];
    // The lower bound keeps a page with zero width or height from dividing by zero.
    const double fx = dx / std::max<double>(entry.size[0], 0.001);
    const double fy = dy / std::max<double>(entry.size[1], 0.001);
    double gx = fx;
    double gy = fy;
    switch (entry.rotation) {
        case 90:
            gx = fy;
            gy = -fx;
            break;
        case 180:
            gx = -fx;
            gy = -fy;
            break;
        case 270:
            gx = -fy;
            gy = fx;
            break;
        // Any rotation other than 90, 180 or 270 is treated as upright.
        default:
            break;
    }
    const PageMove move{gx * (double{entry.box[2]} - entry.box[0]),
                        -gy * (double{entry.box[3]} - entry.box[1])};
    // Checked on the result, so it catches NaN or infinite input as well as a page box with no
    // area that turns a real move into none.
    if (!std::isfinite(move.dx) || !std::isfinite(move.dy) || (move.dx == 0 && move.dy == 0)) {
        return std::unexpected("the move must be finite and non-zero");
    }
    return move;
}

std::expected<measure::SnapGeometry, std::string> measurement_snap_geometry(const Session& session,
                                                                            std::uint64_t page) {
    if (!session.document) return std::unexpected(std::string(kUnreadableDocument));
    return measured_text(measure::snap_geometry(*session.document, page));
}

std::expected<measure::Measurement, std::string> measurement_info(const Session& session,
                                                                  std::uint64_t page,
                                                                  std::uint64_t annotation) {
    if (!session.document) return std::unexpected(std::string(kUnreadableDocument));
    auto found = measure::fetch_measurement_annotation(*session.document, page, annotation);
    if (!found) return std::unexpected(found.error().text());
    // The annotation exists by now but may be of another kind, in which case it is reported as no
    // measurement at all.
    const auto kind = measure::measure_kind_of(found->dict);
    if (!kind) return std::unexpected(std::string("measurement annotation does not exist"));
    return measured_text(measure::read_measurement_annotation(*session.document, found->dict, *kind,
                                                              page, annotation));
}

std::expected<measure::MeasureScale, std::string> calibrate_measurement(
    const Session& session, const std::vector<measure::Point>& points, double known_distance,
    std::string_view unit, std::uint8_t precision) {
    // Calibration uses only the points and the known distance; the document is required but not
    // read.
    if (!session.document) return std::unexpected(std::string(kUnreadableDocument));
    if (points.size() != 2) {
        return std::unexpected(std::string("calibration needs two distinct points"));
    }
    return measured_text(
        measure::calibrate_from_distance(points[0], points[1], known_distance, unit, precision));
}

std::expected<measure::MeasureResult, std::string> measure_geometry(
    const Session& session, std::uint64_t page, const std::vector<measure::Point>& points,
    measure::MeasureKind kind, const measure::MeasureScale& scale) {
    if (!session.document) return std::unexpected(std::string(kUnreadableDocument));
    // Looked up only to reject a bad page number or an unreadable page. The measurement itself
    // comes from the points and the scale alone.
    if (auto found = measure::measurement_page(*session.document, page); !found) {
        return std::unexpected(found.error().text());
    }
    return measured_text(measure::compute_measurement(kind, points, scale));
}

std::expected<measure::Point, std::string> shown_point_to_user(const Session& session,
                                                               std::uint64_t page,
                                                               measure::Point point) {
    if (!session.document) return std::unexpected(std::string(kUnreadableDocument));
    // Goes from view to page coordinates; user_point_to_shown makes the opposite trip for the same
    // page.
    return measured_text(measure::view_to_page_point(*session.document, page, point));
}

std::expected<measure::Point, std::string> user_point_to_shown(const Session& session,
                                                               std::uint64_t page,
                                                               measure::Point point) {
    if (!session.document) return std::unexpected(std::string(kUnreadableDocument));
    return measured_text(measure::page_to_view_point(*session.document, page, point));
}

}  // namespace ts::engine
