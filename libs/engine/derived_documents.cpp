/*
 * Builds new PDFs from an open session or from chosen files and returns their bytes, which pass
 * through prepare_with_clock for a full rewrite and a trial reopening; chosen files that already
 * are PDFs keep their own bytes until they are combined. Work on a session comes in two halves: a
 * source function finds the session and copies what is needed, then the second half works from
 * that copy and its clock hook without an engine. Errors of the organize and create libraries are
 * turned into EngineError on the way out, and the first one ends the job. The bookmark list and
 * the stamp date line only read state and make no PDF.
 */
#include "engine/derived_documents.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <deque>
#include <exception>
#include <memory>
#include <unordered_map>

#include "base/white_space.hpp"
#include "cos/open.hpp"
#include "cos/writer.hpp"
#include "create/text_decode.hpp"
#include "create/text_to_pdf.hpp"
#include "crypt/security_handler.hpp"
#include "engine/save_session.hpp"
#include "engine/source_documents.hpp"
#include "inspect/structure_inspection.hpp"
#include "organize/combine.hpp"
#include "organize/outline_entries.hpp"
#include "organize/page_refs.hpp"
#include "print/page_range.hpp"

namespace ts::engine {
namespace {

using Kind = EngineError::Kind;

// Decode limit for the trial load in prepare_with_clock, 2^30.
constexpr std::uint64_t kReopenDecodeLimit = 1'073'741'824;
// Page size for PDFs made from text, in points: at 72 to the inch, 612 by 792 is 8.5 by 11 inches.
// Text files and comment summaries both use it.
constexpr double kLetterWidth = 612;
constexpr double kLetterHeight = 792;
constexpr double kTextSize = 11;

std::unexpected<EngineError> organize_failed(const organize::OrganizeError& error) {
    return fail(Kind::Organize, error.message());
}

// Unlike an organize error, a create error carries the file it concerns, so both parts are kept
// instead of one message.
std::unexpected<EngineError> create_failed(const create::CreateError& error) {
    return std::unexpected(EngineError::other(error.file, error.text));
}

// The editable document of the session, when its permissions allow cutting
// pages out of it (owner access, or modify or assemble).
std::expected<const cos::Document*, EngineError> cuttable_document(Engine& engine, DocumentId id,
                                                                   std::string_view doing) {
    // The checks run from general to specific: no session, then no editable document (with the
    // reason stored at opening, or an empty text), then permissions. The pointer returned points
    // into the session, so callers copy the document before handing it to other work.
    Session* session = find_session(engine, id);
    if (!session) return std::unexpected(EngineError::of(Kind::NoSuchDocument));
    if (!session->document) return fail(Kind::NotEditable, session->edit_error.value_or(""));
    const cos::Document& document = *session->document;
    // A document without security has no permission bits to ask and is accepted as it is.
    if (document.security) {
        const crypt::Permissions permissions = crypt::permission_bits(*document.security);
        // Either bit is enough, because the mask is tested against zero: a file that allows
        // assembling but not modifying can still be cut. `doing` becomes the text of the refusal.
        if (!permissions.full_access &&
            (permissions.bits & (crypt::kPermModify | crypt::kPermAssemble)) == 0) {
            return fail(Kind::NotPermitted, std::string(doing));
        }
    }
    return &document;
}

// Zero-based pages of the half-open run [start, end): 3 and 6 give 3, 4, 5. Needs start <= end,
// since the unsigned difference passed to reserve would otherwise wrap to a huge number.
std::vector<std::uint64_t> page_run(std::uint64_t start, std::uint64_t end) {
    std::vector<std::uint64_t> pages;
    pages.reserve(end - start);
    for (std::uint64_t page = start; page < end; ++page) pages.push_back(page);
    return pages;
}

}  // namespace

// The bytes are returned only after two separate readers accept them: the document loader, then
// the inspector, which is also given the page count to expect. That count comes from the document
// in memory, not from the rewritten bytes, so the comparison is with what was meant to be written.
std::expected<cos::SharedBytes, EngineError> prepare_with_clock(
    const std::function<std::int64_t()>& now_hook, const cos::Document& document) {
    auto bytes = rewrite_to_bytes(now_hook, document);
    if (!bytes) return std::unexpected(bytes.error());
    auto count = organize::count_pages(document);
    if (!count) return organize_failed(count.error());
    // No password is supplied, so a rewrite that could not be opened without one ends here as
    // ReopenFailed. The loaded document itself is dropped; only success matters.
    if (auto reopened = cos::load_document(*bytes, cos::OpenCredentials::password(std::nullopt),
                                           kReopenDecodeLimit);
        !reopened) {
        return fail(Kind::ReopenFailed, reopened.error().message());
    }
    if (auto checked = inspect::open_pdf_guarded(*bytes, std::nullopt, *count); !checked) {
        return fail(Kind::ReopenFailed, checked.error().message());
    }
    return *bytes;
}

namespace {

// Steps before `done` of `total` are finished; false when the caller stops.
bool go_on(const SplitProgress& progress, std::uint64_t done, std::uint64_t total) {
    // An empty progress function means nobody is listening, and the work goes on.
    return !progress || progress(done, total);
}

// The parts from `page_count` pages on, counted as steps after `steps_before`
// of `steps_total` (the size rule's measuring comes first).
std::expected<std::vector<SplitPart>, EngineError> split_document(const SplitSource& source,
                                                                  const SplitSpec& spec,
                                                                  const SplitProgress& progress,
                                                                  std::uint64_t steps_before,
                                                                  std::uint64_t steps_total) {
    auto count = organize::count_pages(source.document);
    if (!count) return organize_failed(count.error());
    // Zero means the caller has no steps of its own, so one step per page is counted.
    if (steps_total == 0) steps_total = *count;
    std::vector<SplitPart> parts;
    for (const auto& [start, end] : organize::split_points(*count, spec)) {
        // Reported before each part is built, with the part's zero-based start as the pages
        // already done. Ten pages cut at page index 4 report (0, 10), (4, 10) and, after the loop,
        // (10, 10); after a measuring pass of ten steps the same cut reports (10, 20), (14, 20)
        // and (20, 20).
        if (!go_on(progress, steps_before + start, steps_total))
            return std::unexpected(EngineError::of(Kind::Cancelled));
        auto built = organize::build_document_from_pages(source.document, page_run(start, end));
        if (!built) return organize_failed(built.error());
        auto bytes = prepare_with_clock(source.now_hook, *built);
        if (!bytes) return std::unexpected(bytes.error());
        // The zero-based half-open run becomes a 1-based inclusive one: only the start moves. The
        // run [4, 10) is pages 5 to 10.
        parts.push_back({start + 1, end, std::move(*bytes)});
    }
    // This last report can still cancel, and then the finished parts are dropped with the error.
    if (!go_on(progress, steps_total, steps_total))
        return std::unexpected(EngineError::of(Kind::Cancelled));
    return parts;
}

// The last path component without its extension; the whole name when that
// leaves nothing.
std::string file_stem(std::string_view name) {
    // Both separators are looked for, whatever the platform, so "a/b\scan.v2.txt" gives "scan.v2".
    const std::size_t slash = name.find_last_of("/\\");
    std::string_view base = slash == std::string_view::npos ? name : name.substr(slash + 1);
    const std::size_t dot = base.rfind('.');
    // A dot in first place starts a hidden file's name, not an extension, so ".notes" stays whole.
    if (dot != std::string_view::npos && dot > 0) base = base.substr(0, dot);
    return std::string(base.empty() ? name : base);
}

// Only ASCII letters are folded, independent of the locale, so "A.PDF" matches. The length check
// comes first because size() - 4 would wrap for shorter names.
bool ends_in_pdf(std::string_view name) {
    if (name.size() < 4) return false;
    std::string tail(name.substr(name.size() - 4));
    for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return tail == ".pdf";
}

// Anything that is neither a PDF nor an image is decoded as text here, so the caller must have
// refused the Unknown kind already.
std::expected<std::pair<create::InputKind, cos::SharedBytes>, EngineError> convert(
    Engine& engine, create::InputKind kind, std::string_view name, const cos::SharedBytes& bytes) {
    if (kind == create::InputKind::Pdf) {
        // Opened without a password and only to learn whether it opens; the original bytes are
        // returned unchanged, not a rewrite.
        auto opened = open_source_bytes(name, bytes, std::nullopt);
        if (!opened) return std::unexpected(opened.error());
        return std::pair{kind, bytes};
    }
    std::expected<cos::Document, create::CreateError> made;
    if (kind == create::InputKind::Image) {
        const create::ImageInput input{name, *bytes};
        made = create::create_pdf_from_images(std::span(&input, 1), false, 72);
    } else {
        made = create::text_file_to_pdf(file_stem(name), create::decode_text_file(*bytes),
                                        kLetterWidth, kLetterHeight, kTextSize);
    }
    if (!made) return create_failed(made.error());
    auto prepared = prepare_source_document(engine, *made);
    if (!prepared) return std::unexpected(prepared.error());
    return std::pair{kind, std::move(*prepared)};
}

// Lets a side list be shorter than the inputs it goes with. The pointer is into `list` and is good
// only while the list is unchanged.
template <class T>
const T* nth_or_null(const std::vector<T>& list, std::size_t i) {
    return i < list.size() ? &list[i] : nullptr;
}

// A list that is too short and an entry left empty mean the same: no password for that input.
std::optional<std::string> password_at(const std::vector<std::optional<std::string>>& passwords,
                                       std::size_t i) {
    const std::optional<std::string>* password = nth_or_null(passwords, i);
    return password ? *password : std::nullopt;
}

// Copies field by field from the inspector's form to the one the summary text is made from. A
// field not set here keeps the record's default, so a new one must be added in this list to reach
// the summary.
annot::CommentRecord comment_record(const inspect::InspectComment& comment) {
    annot::CommentRecord record;
    record.page = comment.page_index;
    record.index = comment.annotation_index;
    record.subtype = comment.subtype;
    record.rect = comment.rect;
    record.colour = comment.colour;
    record.quads = comment.quad_points;
    record.author = comment.author;
    record.contents = comment.contents;
    record.modified = comment.modified;
    record.name = comment.name;
    record.in_reply_to = comment.in_reply_to;
    record.state = comment.state;
    record.intent = comment.intent;
    record.locked = comment.locked;
    record.fill_sign = comment.fill_and_sign_mark;
    return record;
}

// Digits at [at, at + width) of a PDF date, or 0 when they are not digits.
std::uint64_t date_field(std::string_view date, std::size_t at, std::size_t width) {
    // Also covers an empty date, for which every field reads as 0. Checking before substr matters,
    // as substr throws when its start lies past the end.
    if (date.size() < at + width) return 0;
    std::uint64_t value = 0;
    for (const char c : date.substr(at, width)) {
        // One character that is no digit makes the whole field 0, not the digits read so far.
        if (c < '0' || c > '9') return 0;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

}  // namespace

std::expected<cos::SharedBytes, EngineError> prepare_source_document(
    Engine& engine, const cos::Document& document) {
    return prepare_with_clock(engine.now_hook, document);
}

std::expected<SplitSource, EngineError> split_source(Engine& engine, DocumentId id) {
    auto document = cuttable_document(engine, id, "splitting the document");
    if (!document) return std::unexpected(document.error());
    // The copy is taken now, so later work does not depend on the pointer into the session.
    return SplitSource{cos::copy_document(**document), engine.now_hook};
}

std::expected<std::vector<SplitPart>, EngineError> split_by_rule(const SplitSource& source,
                                                                 const SplitSpec& spec,
                                                                 const SplitProgress& progress) {
    // The zeros mean no steps come before, and the total is the page count.
    return split_document(source, spec, progress, 0, 0);
}

// Pages are gathered greedily by the size each has when written alone. With a limit of 100 and
// sizes 40, 50, 30, 120, 10, the starts recorded are pages 2, 3 and 4 (zero-based), giving parts
// of pages 1-2, 3, 4 and 5. The second pass then cuts at those starts.
std::expected<std::vector<SplitPart>, EngineError> split_by_size(const SplitSource& source,
                                                                 std::uint64_t max_bytes,
                                                                 const SplitProgress& progress) {
    auto count = organize::count_pages(source.document);
    if (!count) return organize_failed(count.error());
    SplitSpec::Starts starts;
    std::uint64_t total = 0;
    for (std::uint64_t page = 0; page < *count; ++page) {
        // Measuring is the first half of the steps, hence twice the page count.
        if (!go_on(progress, page, 2 * *count))
            return std::unexpected(EngineError::of(Kind::Cancelled));
        const std::array<std::uint64_t, 1> one{page};
        auto built = organize::build_document_from_pages(source.document, one);
        if (!built) return organize_failed(built.error());
        // Only the size is wanted, so the page is written without the trial reopening that
        // finished parts get.
        auto bytes = rewrite_to_bytes(source.now_hook, *built);
        if (!bytes) return std::unexpected(bytes.error());
        const std::uint64_t size = (*bytes)->size();
        // A new part starts only when the current one holds something, so a page larger than the
        // limit gets a part of its own and page 0 is never recorded as a start. `total >
        // max_bytes` is tested first because after such a page the unsigned subtraction would wrap
        // and let the next page join.
        if (total != 0 && (total > max_bytes || size > max_bytes - total)) {
            starts.starts.push_back(page);
            total = 0;
        }
        total += size;
    }
    return split_document(source, SplitSpec{std::move(starts)}, progress, *count, 2 * *count);
}

std::expected<cos::SharedBytes, EngineError> extract_pages_as_document(
    Engine& engine, DocumentId id, const std::vector<std::uint64_t>& pages) {
    auto source = extract_source(engine, id);
    if (!source) return std::unexpected(source.error());
    // Calls the overload that takes a source, so both ways of extracting share the same steps.
    return extract_pages_as_document(*source, pages);
}

std::expected<SplitSource, EngineError> extract_source(Engine& engine, DocumentId id) {
    auto document = cuttable_document(engine, id, "extracting pages");
    if (!document) return std::unexpected(document.error());
    return SplitSource{cos::copy_document(**document), engine.now_hook};
}

std::expected<cos::SharedBytes, EngineError> extract_pages_as_document(
    const SplitSource& source, const std::vector<std::uint64_t>& pages) {
    auto built = organize::build_document_from_pages(source.document, pages);
    if (!built) return organize_failed(built.error());
    return prepare_with_clock(source.now_hook, *built);
}

std::expected<std::pair<create::InputKind, cos::SharedBytes>, EngineError> load_file_as_pdf(
    Engine& engine, std::string_view name, const cos::SharedBytes& bytes) {
    const create::InputKind kind = create::classify_input_file(name, *bytes);
    // Refused before convert, which would otherwise read the file as text.
    if (kind == create::InputKind::Unknown) {
        return fail(Kind::CouldNotUse,
                    fmt::format("{}: this file type can't be converted; use a PDF, an image or a "
                                ".txt file",
                                name));
    }
    // Conversion runs on whatever file was chosen; an exception thrown while reading it becomes an
    // error naming that file instead of leaving this function.
    try {
        return convert(engine, kind, name, bytes);
    } catch (...) {
        return fail(Kind::CouldNotUse, fmt::format("{}: the file could not be read", name));
    }
}

std::expected<cos::SharedBytes, EngineError> load_combine_input(Engine& engine,
                                                                std::string_view name,
                                                                const cos::SharedBytes& bytes) {
    const create::InputKind kind = create::classify_input_file(name, *bytes);
    // A PDF is passed on unopened, since its password comes only with combine_documents. A file of
    // unknown kind named .pdf goes the same way, so a failure to open it shows there rather than
    // as an unsupported type.
    if (kind == create::InputKind::Pdf || (kind == create::InputKind::Unknown && ends_in_pdf(name)))
        return bytes;
    auto loaded = load_file_as_pdf(engine, name, bytes);
    if (!loaded) return std::unexpected(loaded.error());
    return std::move(loaded->second);
}

std::vector<std::vector<organize::FieldNamePair>> open_combine_sources(
    const std::vector<CombineInput>& inputs,
    const std::vector<std::optional<std::string>>& passwords) {
    std::vector<cos::Document> opened;
    // For each opened document, the index of its input. If the second of three inputs does not
    // open, this is {0, 2}: the renames found for document 1 go to input 2, and input 1 keeps an
    // empty list.
    std::vector<std::size_t> input_of;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        auto document =
            open_source_bytes(inputs[i].name, inputs[i].bytes, password_at(passwords, i));
        // One unreadable input does not spoil the preview of the others, whereas combine_documents
        // fails on it.
        if (!document) continue;
        opened.push_back(std::move(*document));
        input_of.push_back(i);
    }
    // The pointers are taken only once `opened` is complete, because a growing vector moves its
    // elements.
    std::vector<const cos::Document*> documents;
    for (const cos::Document& document : opened) documents.push_back(&document);
    std::vector<std::vector<organize::FieldNamePair>> renames(inputs.size());
    std::vector<std::vector<organize::FieldNamePair>> found =
        organize::rename_clashing_fields(documents);
    for (std::size_t j = 0; j < found.size() && j < input_of.size(); ++j) {
        renames[input_of[j]] = std::move(found[j]);
    }
    return renames;
}

std::expected<cos::SharedBytes, EngineError> combine_documents(
    Engine& engine, const std::vector<CombineInput>& inputs,
    const std::vector<std::uint64_t>& source_ids,
    const std::vector<std::optional<std::string>>& passwords) {
    // A deque keeps the opened documents in place while more are added.
    std::deque<cos::Document> opened;
    // Source id to index in `opened`. Ids 7, 9, 7 open two documents and make `document_of` {0, 1,
    // 0}.
    std::unordered_map<std::uint64_t, std::size_t> opened_for_id;
    std::vector<std::size_t> document_of;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        // An input past the end of `source_ids` has no id and is opened on its own.
        const std::uint64_t* id = nth_or_null(source_ids, i);
        if (id) {
            // The document opened first for an id serves its later inputs too; their own bytes and
            // passwords are not looked at.
            if (auto known = opened_for_id.find(*id); known != opened_for_id.end()) {
                document_of.push_back(known->second);
                continue;
            }
        }
        auto document =
            open_source_bytes(inputs[i].name, inputs[i].bytes, password_at(passwords, i));
        if (!document) return std::unexpected(document.error());
        opened.push_back(std::move(*document));
        document_of.push_back(opened.size() - 1);
        if (id) opened_for_id.emplace(*id, opened.size() - 1);
    }
    std::vector<organize::CombinePart> parts;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const cos::Document& document = opened[document_of[i]];
        // The part points into `opened`, which therefore has to outlive the combining below.
        // Inputs sharing a document also carry the same index, while each keeps its own name and
        // page choice.
        organize::CombinePart part{inputs[i].name, &document, document_of[i], std::nullopt};
        const std::optional<std::string>& pages = inputs[i].pages;
        // Page text that is absent or only white space leaves `page_indices` unset, and the part
        // takes all pages.
        if (pages && !base::trim_white_space(*pages).empty()) {
            auto count = organize::count_pages(document);
            if (!count) return organize_failed(count.error());
            auto list =
                print::parse_print_page_range(*pages, *count, {}, print::PageSubset::All, false);
            if (!list) {
                // The input's name is put in front, as the range error alone would not tell which
                // of several files it concerns.
                return fail(Kind::Failed,
                            fmt::format("{}: {}", inputs[i].name, list.error().message()));
            }
            part.page_indices = std::move(*list);
        }
        parts.push_back(std::move(part));
    }
    auto combined = organize::combine_sources(parts, false);
    if (!combined) return organize_failed(combined.error());
    return prepare_source_document(engine, combined->document);
}

std::expected<cos::SharedBytes, EngineError> create_source_document(
    Engine& engine, std::span<const create::ImageInput> images, bool fixed_dpi, double dpi) {
    auto made = create::create_pdf_from_images(images, fixed_dpi, dpi);
    if (!made) return create_failed(made.error());
    return prepare_source_document(engine, *made);
}

std::expected<cos::SharedBytes, EngineError> comment_summary_document(Engine& engine, DocumentId id,
                                                                      CommentSummaryOrder order) {
    auto source = comment_summary_source(engine, id);
    if (!source) return std::unexpected(source.error());
    return comment_summary_document(*source, order);
}

std::expected<CommentSummarySource, EngineError> comment_summary_source(Engine& engine,
                                                                        DocumentId id) {
    Session* session = find_session(engine, id);
    if (!session) return std::unexpected(EngineError::of(Kind::NoSuchDocument));
    CommentSummarySource source{session->file_name, {}, engine.now_hook};
    // Comments come from the inspected structure, not the editable document, so a session that can
    // only be viewed has a summary too.
    for (const inspect::InspectComment& comment : session->structure.inspected.comments) {
        source.comments.push_back(comment_record(comment));
    }
    return source;
}

std::expected<cos::SharedBytes, EngineError> comment_summary_document(
    const CommentSummarySource& source, CommentSummaryOrder order) {
    const std::string text = comment_summary_text(source.file_name, source.comments, order);
    const std::string title = fmt::format("Summary of Comments on {}", source.file_name);
    auto made = create::text_to_pdf(title, text, kLetterWidth, kLetterHeight, kTextSize);
    if (!made) return create_failed(made.error());
    // The first of the pair made is the document. The clock comes from the source, as there is no
    // engine here.
    return prepare_with_clock(source.now_hook, made->first);
}

// An editable document is read directly; a view-only session falls back on the outline found by
// inspection. An unknown id gives an empty list, not an error.
std::vector<std::pair<std::uint64_t, std::string>> outline_entries(Engine& engine, DocumentId id) {
    std::vector<std::pair<std::uint64_t, std::string>> entries;
    Session* session = find_session(engine, id);
    if (!session) return entries;
    if (session->document) {
        // Top-level bookmarks only: the split dialog cuts at chapters.
        for (organize::OutlineEntry& entry :
             organize::read_outline_entries(*session->document, 0).entries) {
            // A bookmark that leads to no page cannot mark a cut and is left out.
            if (entry.page) entries.emplace_back(*entry.page, std::move(entry.title));
        }
    } else {
        for (const inspect::OutlineNode& node : session->structure.inspected.outline) {
            if (node.destination) entries.emplace_back(node.destination->page_index, node.title);
        }
    }
    // The stable sort keeps bookmarks of one page in outline order, and unique then keeps the
    // first of each run. Both are needed in this order, since unique only compares neighbours: (4,
    // A), (2, B), (4, C) sorts to (2, B), (4, A), (4, C) and ends as (2, B), (4, A).
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const auto& a, const auto& b) { return a.first == b.first; }),
                  entries.end());
    return entries;
}

std::string format_local_datetime(const Engine& engine, std::string_view name,
                                  const SystemClock& system) {
    std::optional<std::int64_t> now;
    std::int64_t offset = 0;
    // The time and the offset are chosen together. An offset hook is used with the engine's clock,
    // or the system's when there is none. A clock hook alone leaves the offset at 0, so the result
    // does not vary with the machine's time zone. With neither hook, both come from the system.
    if (engine.local_offset_hook) {
        offset = engine.local_offset_hook();
        now = engine.now_hook ? std::optional(engine.now_hook()) : system.seconds();
    } else if (engine.now_hook) {
        now = engine.now_hook();
    } else {
        offset = system.local_offset();
        now = system.seconds();
    }
    // The offset is added before formatting, so the date's own digits already show local time.
    const std::string date = now ? cos::pdf_date(*now + offset) : std::string();
    // Positions count from the "D:" in front: in D:20260305150700 the year is at 2, the month at
    // 6, the day at 8, the hour at 10 and the minute at 12.
    const std::uint64_t year = date_field(date, 2, 4);
    const std::uint64_t month = date_field(date, 6, 2);
    const std::uint64_t day = date_field(date, 8, 2);
    const std::uint64_t hour = date_field(date, 10, 2);
    const std::uint64_t minute = date_field(date, 12, 2);
    static constexpr std::array<std::string_view, 12> kMonths = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // A month that could not be read is 0; the clamp keeps the index within the twelve names.
    const std::string_view month_name = kMonths[std::clamp<std::uint64_t>(month, 1, 12) - 1];
    const std::string_view trimmed = base::trim_white_space(name);
    // A blank name drops the "By" part, and the line begins with "at".
    const std::string prefix = trimmed.empty() ? std::string() : fmt::format("By {} ", trimmed);
    // Twelve-hour time: hour 0 shows as 12 am, 12 as 12 pm and 15 as 3 pm. Minute and day are
    // padded to two digits, the hour is not.
    return fmt::format("{}at {}:{:02} {}, {} {:02}, {}", prefix, hour % 12 == 0 ? 12 : hour % 12,
                       minute, hour < 12 ? "am" : "pm", month_name, day, year);
}

}  // namespace ts::engine
