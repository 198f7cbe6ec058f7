/*
 * Loads a page's content streams under size, operation and nesting limits, joins and parses them,
 * and works out where added items are placed on the page. Loading and parsing are separate steps:
 * the load decodes the streams and joins them, and the parse then runs whichever limit checks the
 * load put off. A reread after edits can keep the earlier parse when the edits changed only
 * numbers. Locating added items uses its own load and parse, then follows the graphics state
 * through the operations of the joined content. The first limit passed or malformed item ends the
 * work with an error.
 */
#include "edit/selection_content.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "content/content_parser.hpp"
#include "content/content_scan.hpp"
#include "content/joined_content.hpp"
#include "content/number_edits.hpp"
#include "content/operands.hpp"
#include "content/splice.hpp"
#include "cos/page_tree.hpp"
#include "cos/stream.hpp"
#include "edit/added_items.hpp"
#include "edit/page_content_list.hpp"
#include "edit/geometry_limits.hpp"

namespace ts::edit {
namespace {

// The limit itself is accepted, for either sign. NaN and both infinities fail whatever the limit
// is.
bool selection_finite_within(double value, double limit) {
    return std::isfinite(value) && std::abs(value) <= limit;
}

// Bounds the size of all six numbers, translation included, by one limit. It says nothing about
// whether the matrix can be inverted.
bool sound_matrix(const cos::Matrix& m) {
    return selection_finite_within(m.a, kMatrixLimit) && selection_finite_within(m.b, kMatrixLimit) &&
           selection_finite_within(m.c, kMatrixLimit) && selection_finite_within(m.d, kMatrixLimit) &&
           selection_finite_within(m.e, kMatrixLimit) && selection_finite_within(m.f, kMatrixLimit);
}

// Array elements are returned unresolved, so a reference stays a reference; locate_added_items
// later matches on it. Anything that is not an array becomes a single entry, and load_parts
// reports it if it is no stream. The flag is only ever set to true, so the caller must start it at
// false.
std::vector<cos::Object> contents_entries(const cos::Document& document,
                                          const cos::Object& contents, bool& too_many) {
    const cos::SharedObject resolved = cos::resolve_object(document, contents);
    if (const cos::Array* array = resolved ? resolved->as_array() : nullptr) {
        if (array->size() > kSelectionContentStreams) {
            too_many = true;
            return {};
        }
        return std::vector<cos::Object>(array->begin(), array->end());
    }
    return {contents};
}

// Counts operations and open "q" levels across the page's streams.
struct ContentBudget {
    // Counts down as load_parts decodes streams, while the two counters below count up from zero.
    std::size_t bytes = kSelectionContentBytes;
    std::size_t operations = 0;
    std::size_t depth = 0;
};

// One operation against the page's operation and nesting limits.
EditResult<void> count_operation(std::string_view op, ContentBudget& budget) {
    // The count goes up before the test, so exactly kSelectionOperations operations are accepted
    // and the next one fails.
    if (++budget.operations > kSelectionOperations) {
        return edit_failure("this page has too many content operations for group selection");
    }
    if (op == "q") {
        ++budget.depth;
    } else if (op == "Q" && budget.depth > 0) {
        // A Q with nothing open is counted as an operation but leaves the depth at zero, so it
        // cannot wrap the unsigned counter. "Q Q q" ends at depth 1.
        --budget.depth;
    }
    if (budget.depth > kSelectionDepth) {
        return edit_failure("the page graphics state is nested too deeply");
    }
    return {};
}

// Scans one stream without keeping its operations. The budget belongs to the caller: passing the
// same one for several streams makes a q left open in the first still count in the next.
EditResult<void> check_stream(const cos::Bytes& data, ContentBudget& budget) {
    const std::size_t end = data.size();
    // The callback can only answer whether to go on, so the error itself is carried out through
    // this variable.
    std::optional<EditError> failure;
    content::scan_content(data, std::span(&end, 1), [&](const content::OperationView& view) {
        if (auto counted = count_operation(view.op, budget); !counted) {
            failure = counted.error();
            return false;
        }
        return true;
    });
    if (failure) return std::unexpected(*failure);
    return {};
}

// Both the object and its TSAdded value may be a dictionary or a stream, whose dictionary is then
// used. The result is a copy, so it does not depend on the objects resolved here.
EditResult<cos::Dictionary> added_description(const cos::Document& document,
                                              cos::Reference stream) {
    const cos::SharedObject object = cos::get_object(document, stream.number);
    const cos::Dictionary* dict = nullptr;
    if (object && object->as_stream()) dict = &object->as_stream()->dict;
    if (object && object->as_dict()) dict = object->as_dict();
    const cos::Object* given = dict ? cos::dict_get(*dict, "TSAdded") : nullptr;
    const cos::SharedObject value = given ? cos::resolve_object(document, *given) : nullptr;
    if (value && value->as_dict()) return *value->as_dict();
    if (value && value->as_stream()) return value->as_stream()->dict;
    return edit_failure("an added item has no parameters");
}

// Checks an added item's geometry and gathers it in one record. Here base is the matrix in force
// before the item's own cm, and placement is the matrix of that cm.
EditResult<AddedItemPlacement> build_placement(const cos::Document& document, cos::Reference stream,
                                               std::size_t part, std::size_t operation,
                                               const cos::Matrix& base,
                                               const cos::Matrix& placement) {
    auto description = added_description(document, stream);
    if (!description) return std::unexpected(description.error());
    const auto invalid = [] { return edit_failure("an added item has invalid geometry"); };
    // Without a MoveOrigin entry the item's origin is its present placement. An entry that is
    // there but is not a matrix is an error, not a reason to fall back.
    cos::Matrix origin = placement;
    if (const cos::Object* given = cos::dict_get(*description, "MoveOrigin")) {
        const cos::SharedObject value = cos::resolve_object(document, *given);
        const cos::Array* array = value ? value->as_array() : nullptr;
        const auto matrix = array ? content::operands_matrix(*array) : std::nullopt;
        if (!matrix) return invalid();
        origin = *matrix;
    }
    const cos::Object* given_rect = cos::dict_get(*description, "Rect");
    const cos::SharedObject rect_value =
        given_rect ? cos::resolve_object(document, *given_rect) : nullptr;
    const cos::Array* rect_array = rect_value ? rect_value->as_array() : nullptr;
    if (!rect_array) return edit_failure("an added item has no rectangle");
    std::vector<double> numbers;
    for (const cos::Object& element : *rect_array) {
        const auto number = content::operand_number(element);
        if (!number) return invalid();
        numbers.push_back(*number);
    }
    // Arrays of three or five numbers are refused. Corners in the wrong order are refused below by
    // sound_rect, not swapped: [10 0 5 8] fails because 10 is not less than 5.
    if (numbers.size() != 4) return invalid();
    const cos::Rect rect{numbers[0], numbers[1], numbers[2], numbers[3]};
    if (!sound_matrix(placement) || !sound_matrix(origin) || !sound_matrix(base) ||
        !sound_rect(rect, kRectLimit)) {
        return invalid();
    }
    // The origin applies first and the base second. With an origin that shifts x by 10 and a base
    // that doubles, x = 1 lands at (1 + 10) * 2 = 22.
    const cos::Matrix m = content::multiply_matrix(origin, base);
    // The lookups above point into the description, so it is moved out only after the last of them
    // has been read.
    return AddedItemPlacement{.description = std::move(*description),
                              .bounds = content::transform_rect(m, rect),
                              .rect = rect,
                              .move_origin = origin,
                              .base_matrix = base,
                              .placement_matrix = placement,
                              .part = part,
                              .operation = operation};
}

}  // namespace

// The comparisons are strict, so a rectangle with no width or height fails: {0, 0, 10, 0} is
// refused. It stands outside the unnamed namespaces, which gives it external linkage.
bool sound_rect(const cos::Rect& rect, double limit) {
    return selection_finite_within(rect.x0, limit) && selection_finite_within(rect.y0, limit) &&
           selection_finite_within(rect.x1, limit) && selection_finite_within(rect.y1, limit) && rect.x0 < rect.x1 &&
           rect.y0 < rect.y1;
}

namespace {

// The limits are checked stream by stream as each is decoded; with
// `check_operations` false the operation limits are left to the caller.
EditResult<std::vector<ContentPart>> load_parts(const cos::Document& document,
                                                const cos::Dictionary& page,
                                                bool check_operations) {
    const cos::Object* contents = cos::dict_get(page, "Contents");
    // A page without /Contents is a valid empty page, not an error.
    if (!contents) return std::vector<ContentPart>{};
    bool too_many = false;
    std::vector<cos::Object> entries = contents_entries(document, *contents, too_many);
    if (too_many) {
        return edit_failure("this page has too many content streams to select objects together");
    }
    std::vector<ContentPart> parts;
    parts.reserve(entries.size());
    // One budget serves the whole loop, so many small streams together meet the same limits as one
    // large stream.
    ContentBudget budget;
    for (cos::Object& entry : entries) {
        const cos::SharedObject object = cos::resolve_object(document, entry);
        const cos::Stream* stream = object ? object->as_stream() : nullptr;
        if (!stream) return edit_failure("a page content stream is missing");
        // The decoder is given the smaller of what the page has left and what one stream may use.
        // With 3 units left and 2 allowed per stream, it may produce 2.
        auto data = cos::decode_stream(*stream, std::min(budget.bytes, kSelectionStreamBytes));
        if (!data) return edit_failure("the page content cannot be decoded within its size limit");
        // This test also protects the subtraction below, which would wrap round if the stream were
        // larger than the remaining budget.
        if (data->size() > budget.bytes) {
            return edit_failure("the page content is too large for group selection");
        }
        budget.bytes -= data->size();
        if (check_operations) {
            if (auto checked = check_stream(*data, budget); !checked) {
                return std::unexpected(checked.error());
            }
        }
        // The entry is moved only now, after it has been resolved. It is stored as it stood in
        // /Contents, next to its decoded bytes.
        parts.push_back(ContentPart{std::move(entry), std::move(*data)});
    }
    return parts;
}

// Whether the text and image readers, which take /Contents as
// page_contents_elements lists it, see the same parts.
bool same_entries(const cos::Document& document, const cos::Dictionary& page,
                  std::span<const ContentPart> parts) {
    const std::vector<cos::Object> elements = page_contents_elements(document, page);
    // The sizes must agree before the loop, which indexes both lists with one counter.
    if (elements.size() != parts.size()) return false;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (!cos::objects_equal(elements[i], parts[i].object)) return false;
    }
    return true;
}

}  // namespace

EditResult<std::vector<ContentPart>> load_selection_content(const cos::Document& document,
                                                            std::uint64_t page) {
    const std::vector<cos::PageEntry> pages = cos::collect_pages(document);
    // Page numbers start at zero, so a page equal to the count is already out of range.
    if (page >= pages.size()) return std::unexpected(EditError::page_not_found(page));
    return load_parts(document, pages[page].dict, true);
}

namespace {

// The page's parts loaded as the selection loads them, before any parse.
struct LoadedPage {
    // load_page fills in everything except parsed, which stays empty until parse_loaded runs.
    SelectionPage page;
    bool one_part = false;  // /Contents is one stream (or an array of one)
};

EditResult<LoadedPage> load_page(const cos::Document& document, std::uint64_t page) {
    std::vector<cos::PageEntry> pages = cos::collect_pages(document);
    if (page >= pages.size()) return std::unexpected(EditError::page_not_found(page));
    LoadedPage out{SelectionPage{std::move(pages[page]), {}, {}, {}, false}, false};
    SelectionPage& read = out.page;
    // A missing /Contents and an empty array both give false. A value that is not an array gives
    // true even if it is no stream, but load_parts then fails before the flag is used.
    out.one_part = [&] {
        const cos::Object* contents = cos::dict_get(read.entry.dict, "Contents");
        if (!contents) return false;
        const cos::SharedObject resolved = cos::resolve_object(document, *contents);
        const cos::Array* array = resolved ? resolved->as_array() : nullptr;
        return !array || array->size() == 1;
    }();
    // One stream parsed whole lists the operations its own scan would, so
    // its operation limits are checked as that parse goes; several streams
    // are scanned one by one, as a comment or operands can run across the
    // joins.
    auto parts = load_parts(document, read.entry.dict, !out.one_part);
    if (!parts) return std::unexpected(parts.error());
    read.parts = std::move(*parts);
    // When the lists differ, the joined content comes from a separate read of the page, so it need
    // not match read.parts. The result is recorded because parse_loaded and reread_selection_page
    // both depend on it.
    const bool shared = same_entries(document, read.entry.dict, read.parts);
    read.parts_read_alike = shared;
    read.joined =
        page_content_of(shared ? read.parts : read_page_content(document, read.entry.dict));
    return out;
}

// load_page leaves the operation limits unchecked for a page with one part, so each path here that
// handles such a page has to check them.
EditResult<void> parse_loaded(LoadedPage& loaded) {
    SelectionPage& out = loaded.page;
    if (!loaded.one_part || out.parts.empty() || !out.parts_read_alike) {
        // The joined content of this page may differ from its single part, so the part is scanned
        // by itself before the joined content is parsed.
        if (loaded.one_part && !out.parts.empty()) {
            ContentBudget budget;
            if (auto checked = check_stream(out.parts.front().data, budget); !checked) {
                return std::unexpected(checked.error());
            }
        }
        out.parsed = content::parse_content(out.joined.bytes, out.joined.stream_ends);
        return {};
    }
    ContentBudget budget;
    std::optional<EditError> failure;
    out.parsed = content::parse_content_checked(
        out.joined.bytes, out.joined.stream_ends, [&](const content::OperationView& view) {
            if (auto counted = count_operation(view.op, budget); !counted) {
                failure = counted.error();
                return false;
            }
            return true;
        });
    // A passed limit is reported ahead of any parse error, since stopping the callback is what
    // ended the parse.
    if (failure) return std::unexpected(*failure);
    // Refused before any operation was shown: the scan alone finds whether
    // a limit is passed first.
    if (out.parsed.error) {
        // The scan starts from a fresh budget, so nothing is counted twice. If it finds no limit
        // passed, the function still succeeds and the parse error stays in out.parsed for the
        // caller to see.
        ContentBudget scanned;
        if (auto checked = check_stream(out.parts.front().data, scanned); !checked) {
            return std::unexpected(checked.error());
        }
    }
    return {};
}

// Whether `now` is `before` with the edits made.
bool edited_from(const PageContent& now, const PageContent& before,
                 std::span<const content::ContentEdit> edits) {
    // Applies the edits to the old content and compares the whole result. The stream ends must
    // match too, as equal bytes could be divided between streams differently.
    const PageContent edited = content::join_with_spaces(
        content::splice_content_streams(before, {edits.begin(), edits.end()}));
    return now.bytes == edited.bytes && now.stream_ends == edited.stream_ends;
}

}  // namespace

EditResult<SelectionPage> read_selection_page(const cos::Document& document, std::uint64_t page) {
    auto loaded = load_page(document, page);
    if (!loaded) return std::unexpected(loaded.error());
    if (auto parsed = parse_loaded(*loaded); !parsed) {
        return std::unexpected(parsed.error());
    }
    // The page is a member of the result and not a local variable, so without std::move it would
    // be copied.
    return std::move(loaded->page);
}

// Takes the earlier page by value because its parse may be updated and handed on. The edits must
// be given against the content of that earlier page.
EditResult<SelectionPage> reread_selection_page(const cos::Document& document, std::uint64_t page,
                                                SelectionPage before,
                                                std::span<const content::ContentEdit> edits) {
    auto loaded = load_page(document, page);
    if (!loaded) return std::unexpected(loaded.error());
    SelectionPage& now = loaded->page;
    // Both read as one stream, parsed whole under the limits, and the
    // content now read is exactly the old one with the edits: the old
    // parse, which passed those limits, carries over where the edits only
    // rewrote numbers, as the same operations pass them again.
    const bool one_stream_each = before.parts_read_alike && before.parts.size() == 1 &&
                                 loaded->one_part && now.parts_read_alike && now.parts.size() == 1;
    // The order matters: the old parse is touched only once the new bytes are known to be the old
    // ones with the edits made. If the last test fails, the old page is dropped and the new
    // content is parsed in full below.
    if (one_stream_each && edited_from(now.joined, before.joined, edits) &&
        content::reparse_number_edits(before.parsed, before.joined, edits)) {
        now.parsed = std::move(before.parsed);
        return std::move(now);
    }
    if (auto parsed = parse_loaded(*loaded); !parsed) return std::unexpected(parsed.error());
    return std::move(now);
}

EditResult<AddedItemLayout> locate_added_items(const cos::Document& document, std::uint64_t page) {
    const std::vector<AddedItem> items = page_added_items(document, page);
    // The layout is empty in its content and part ends as well, even if the page has streams of
    // its own.
    if (items.empty()) return AddedItemLayout{};
    auto parts = load_selection_content(document, page);
    if (!parts) return std::unexpected(parts.error());
    // These views point into the decoded parts, which must stay in place until the pieces are
    // joined.
    std::vector<std::string_view> pieces;
    for (const ContentPart& part : *parts) {
        pieces.emplace_back(reinterpret_cast<const char*>(part.data.data()), part.data.size());
    }
    content::JoinedContent joined = content::join_strs_with_spaces(pieces);
    const content::ParsedContent parsed = content::parse_content(joined.bytes, joined.stream_ends);
    if (parsed.error) return edit_failure("the page content is too large for group selection");
    std::set<cos::Reference> added;
    for (const AddedItem& item : items) added.insert(item.stream);

    // The first operation of an added item's stream, and the matrix in force just before it.
    struct Opening {
        std::size_t operation;
        cos::Matrix matrix;
    };
    // Both maps are keyed by part index and not by reference, so placements come out in stream
    // order whatever order the items were listed in.
    std::map<std::size_t, Opening> openings;
    std::map<std::size_t, AddedItemPlacement> placements;
    cos::Matrix current;
    std::vector<cos::Matrix> saved;
    const auto unsupported = [] {
        return edit_failure("an added item has an unsupported placement");
    };
    for (std::size_t i = 0; i < parsed.operations.size(); ++i) {
        const content::Operation& operation = parsed.operations[i];
        const std::size_t part = content::content_stream_at(joined, operation.start);
        // An operation's end is one past its last byte, so the last byte is at end - 1; the zero
        // case keeps the subtraction from wrapping. Comparing both parts catches an operation
        // whose operands began in an earlier stream.
        const std::size_t last_part =
            content::content_stream_at(joined, operation.end == 0 ? 0 : operation.end - 1);
        const bool one_part = part == last_part;
        const cos::Reference* ref = part < parts->size() ? (*parts)[part].object.as_ref() : nullptr;
        // An added stream must open with q and then cm. If its q is operation 40, its cm has to be
        // operation 41, and 41 is the index stored in the placement. Later operations of that
        // stream match neither branch and only affect the graphics state below.
        if (ref && added.contains(*ref)) {
            const auto opening = openings.find(part);
            if (opening == openings.end()) {
                if (!one_part || operation.op != "q") return unsupported();
                openings.emplace(part, Opening{i, current});
            } else if (i == opening->second.operation + 1) {
                if (!one_part || operation.op != "cm") return unsupported();
                const auto matrix = content::trailing_operands_matrix(operation.operands);
                if (!matrix) return edit_failure("an added item has invalid geometry");
                auto placement =
                    build_placement(document, *ref, part, i, opening->second.matrix, *matrix);
                if (!placement) return std::unexpected(placement.error());
                placements.insert_or_assign(part, std::move(*placement));
            }
        }
        // The state is followed through every stream, as a cm in page content before an added item
        // changes where that item lands. A Q with nothing saved is ignored.
        if (operation.op == "Q") {
            if (!saved.empty()) {
                current = saved.back();
                saved.pop_back();
            }
        } else if (operation.op == "q") {
            if (saved.size() >= kSelectionDepth) {
                return edit_failure("the page graphics state is nested too deeply");
            }
            saved.push_back(current);
        } else if (operation.op == "cm") {
            // Outside the opening of an added item, a cm without a usable matrix is skipped and
            // leaves the current one in force.
            if (const auto matrix = content::trailing_operands_matrix(operation.operands)) {
                current = content::multiply_matrix(*matrix, current);
            }
        }
    }
    // Catches an item whose stream has no operations, or only its opening q: the operation after
    // that q lies in another part, so no placement was recorded.
    if (placements.size() != items.size()) return edit_failure("an added item has no placement");
    // The joined content is given away only here, as the loop above still looks up stream
    // positions in it.
    AddedItemLayout layout{.content = std::move(joined.bytes),
                           .part_ends = std::move(joined.stream_ends),
                           .placements = {}};
    for (auto& [part, placement] : placements) layout.placements.push_back(std::move(placement));
    return layout;
}

}  // namespace ts::edit
