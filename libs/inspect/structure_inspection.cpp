#include "inspect/structure_inspection.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <memory>
#include <type_traits>

#include "base/cancel_scope.hpp"
#include "cos/open.hpp"
#include "crypt/password_forms.hpp"
#include "inspect/annotations.hpp"
#include "inspect/document_properties.hpp"
#include "inspect/font_report.hpp"
#include "inspect/inspect_context.hpp"
#include "inspect/layer_source.hpp"
#include "inspect/page_records.hpp"
#include "inspect/plain_page_tree.hpp"
#include "inspect/reader_source.hpp"
#include "render/mupdf_engine.hpp"
#include "render/page_renderer.hpp"

namespace ts::inspect {

namespace {

using render::PdfOpenError;
namespace mupdf = render::mupdf;

struct EngineCloser {
    void operator()(mupdf::Engine* engine) const { mupdf::close_engine(engine); }
};
using EngineHandle = std::unique_ptr<mupdf::Engine, EngineCloser>;

struct Opened {
    EngineHandle engine;
    std::string catalog_version;
    std::optional<std::string> password;              // in the form the parser accepted
    std::chrono::steady_clock::duration open_time{};  // for a renderer taking the engine
};

std::string current_panic() { return render::panic_message(std::current_exception()); }

PdfOpenError refusal_error(mupdf::OpenRefusal refusal, bool password_given) {
    switch (refusal) {
        case mupdf::OpenRefusal::PasswordRefused:
            return password_given ? PdfOpenError::wrong_password()
                                  : PdfOpenError::password_needed();
        case mupdf::OpenRefusal::MissingIdEntry:
            return PdfOpenError::other("encryption not supported: MissingIDEntry");
        case mupdf::OpenRefusal::InvalidEncryption:
            return PdfOpenError::other("encryption not supported: InvalidEncryption");
        case mupdf::OpenRefusal::UnsupportedAlgorithm:
            return PdfOpenError::other("encryption not supported: UnsupportedAlgorithm");
        case mupdf::OpenRefusal::None:
        case mupdf::OpenRefusal::NoStructure:
            break;
    }
    return PdfOpenError::not_readable("no readable page tree or cross-reference data was found");
}

std::expected<Opened, PdfOpenError> open_once(const cos::SharedBytes& bytes,
                                              const std::optional<std::string>& password) {
    try {
        mupdf::ErrorText error;
        mupdf::OpenDetails details;
        EngineHandle engine(mupdf::open_engine(
            bytes->data(), bytes->size(), password ? password->c_str() : "", &error, &details));
        if (!engine) return std::unexpected(refusal_error(details.refusal, password.has_value()));
        return Opened{std::move(engine), details.catalog_version, password, {}};
    } catch (...) {
        return std::unexpected(
            PdfOpenError::not_readable("the parser crashed: " + current_panic()));
    }
}

// Revision 5 and 6 passwords count in their SASLprep form (RFC 4013), as
// the object layer reads them; the rendering parser takes the bytes as they
// are, so a refused password is tried once more in that form.
std::expected<Opened, PdfOpenError> open_with_renderer(const cos::SharedBytes& bytes,
                                                       const std::optional<std::string>& password) {
    std::expected<Opened, PdfOpenError> opened = open_once(bytes, password);
    if (opened || opened.error().kind() != PdfOpenError::Kind::WrongPassword) return opened;
    const std::string prepared = crypt::saslprep_password(*password);
    if (prepared == *password) return opened;
    std::expected<Opened, PdfOpenError> retried = open_once(bytes, prepared);
    return retried ? std::move(retried) : std::move(opened);
}

// The object layer's document, `loaded` or else loaded here, as an
// inspection source when it loaded without warnings; none otherwise.
std::unique_ptr<LayerSource> clean_layer_source(const cos::SharedBytes& bytes,
                                                const std::optional<std::string>& password,
                                                const cos::Document* loaded) {
    try {
        cos::PdfResult<cos::Document> document = std::unexpected(cos::PdfError::not_pdf());
        if (loaded) {
            document = cos::copy_document(*loaded);
            document->decode_limit = std::min(document->decode_limit, kInspectDecodeLimit);
        } else {
            document = cos::load_document(bytes, cos::OpenCredentials::password(password),
                                          kInspectDecodeLimit);
        }
        if (!document || !document->warnings->empty()) return nullptr;
        auto source = LayerSource::make(std::move(*document));
        if (!source) return nullptr;
        return std::move(*source);
    } catch (...) {
        return nullptr;
    }
}

std::vector<SummaryPage> records_of(const std::vector<render::PageEntry>& entries) {
    std::vector<SummaryPage> pages;
    pages.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) pages.push_back(page_record(entries[i], i));
    return pages;
}

// The entries from the object layer when its page tree is plain and every
// object the walk read reads alike in MuPDF: the rendering parser would find
// the same ones, after parsing every page again.
std::optional<PlainTreePages> layer_page_entries(LayerSource* layer, int count) {
    if (!layer || count <= 0) return std::nullopt;
    try {
        std::optional<PlainTreePages> plain =
            plain_tree_page_entries(*layer, static_cast<std::size_t>(count));
        if (layer->incomplete()) return std::nullopt;
        return plain;
    } catch (...) {
        return std::nullopt;
    }
}

struct PageRecords {
    std::vector<SummaryPage> pages;
    // Read from the object layer's plain tree: the pages are the tree's page
    // objects in walk order.
    bool from_plain_tree = false;
    // That tree is also as MuPDF's lookups by index need it.
    bool lookups_as_is = false;
    // Each page's entries, as that tree's walk read them.
    std::vector<PageEntries> page_entries;
};

std::expected<PageRecords, PdfOpenError> page_records(mupdf::Engine* engine, LayerSource* layer) {
    // A plain tree that holds exactly the pages the root claims confirms the
    // claim without MuPDF parsing every page object to check it.
    if (std::optional<PlainTreePages> plain =
            layer_page_entries(layer, mupdf::engine_page_count_hint(engine)))
        return PageRecords{records_of(plain->entries), true, plain->lookups_as_is,
                           std::move(plain->page_entries)};
    const int count = mupdf::engine_page_count(engine);
    const auto unreadable = [](std::string_view why) {
        return std::unexpected(
            PdfOpenError::not_readable(fmt::format("the page tree could not be read: {}", why)));
    };
    try {
        mupdf::ErrorText error;
        // Without MuPDF's page map each page is looked up from the root,
        // which is quadratic in a flat page tree.
        if (!mupdf::load_page_map(engine, &error)) return unreadable(error.text);
        // The count is the root's claim, which a damaged or hostile file can
        // inflate without bound: entries grow with the pages actually read.
        std::vector<render::PageEntry> entries;
        for (int i = 0; i < count; ++i) {
            if (base::cancel_requested()) return std::unexpected(PdfOpenError::cancelled());
            if (!mupdf::read_page_entry(engine, i, &entries.emplace_back(), &error))
                return unreadable(error.text);
        }
        mupdf::drop_page_map(engine);
        return PageRecords{records_of(entries), false, false, {}};
    } catch (...) {
        return unreadable(current_panic());
    }
}

StructureSummary with_pages(const std::vector<SummaryPage>& pages) {
    StructureSummary summary;
    summary.pages = pages;
    return summary;
}

// The context of the source; the page walk, and the read of each page's
// entries, are not repeated when the pages came from its plain tree, which
// such a walk lists alike (its own bounds are far beyond any such tree's).
// Those entries are taken from the records.
InspectContext layer_context(LayerSource& source, PageRecords& records) {
    if (!records.from_plain_tree || records.pages.size() > kPageTreePushes / 8)
        return build_inspect_context(source);
    InspectContext context(source, InspectLimits{});
    context.page_ids.reserve(records.pages.size());
    for (const SummaryPage& page : records.pages) context.page_ids.push_back(page.object);
    context.page_index = index_pages(context.page_ids);
    context.take_page_entries(std::move(records.page_entries));
    return context;
}

// What `read` gives from the object layer's context, when that path is
// clean. `read` takes the context and whether it is the object layer's.
template <class Read>
auto read_through_object_layer(std::unique_ptr<LayerSource> source, PageRecords& records,
                               const Read& read)
    -> std::optional<std::invoke_result_t<const Read&, InspectContext&, bool>> {
    try {
        if (!source) return std::nullopt;
        InspectContext context = layer_context(*source, records);
        if (context.page_ids.size() != records.pages.size()) return std::nullopt;
        auto result = read(context, true);
        if (source->incomplete()) return std::nullopt;
        return result;
    } catch (...) {
        return std::nullopt;
    }
}

// What `read` gives through MuPDF's object layer; else the reader's error.
template <class Read>
auto read_through_reader(const cos::SharedBytes& bytes, const std::optional<std::string>& password,
                         const Read& read)
    -> std::expected<std::invoke_result_t<const Read&, InspectContext&, bool>, std::string> {
    auto source = ReaderSource::load(bytes, password, kInspectDecodeLimit);
    if (!source) return std::unexpected(source.error().message());
    InspectContext context = build_inspect_context(**source);
    return read(context, false);
}

// What `read` gives through the object layer when that path is clean, else
// through MuPDF's; the reader's error when neither reads. `through_layer`
// tells which read it.
template <class Read>
auto read_through_sources(const cos::SharedBytes& bytes, const std::optional<std::string>& password,
                          std::unique_ptr<LayerSource> layer, PageRecords& records,
                          const Read& read, bool& through_layer)
    -> std::expected<std::invoke_result_t<const Read&, InspectContext&, bool>, std::string> {
    if (auto result = read_through_object_layer(std::move(layer), records, read)) {
        through_layer = true;
        return std::move(*result);
    }
    return read_through_reader(bytes, password, read);
}

// Fills `result` from the records' pages; its pages are theirs whatever fails.
void read_structure(const cos::SharedBytes& bytes, const std::optional<std::string>& password,
                    std::unique_ptr<LayerSource> layer, PageRecords records, FieldCarry& carry,
                    StructureSummary& result) {
    try {
        const auto properties = [&](InspectContext& context, bool through_layer) {
            StructureSummary summary = with_pages(records.pages);
            read_document_properties(context, summary, through_layer ? carry.kept : nullptr);
            return summary;
        };
        auto work = read_through_sources(bytes, password, std::move(layer), records, properties,
                                         carry.through_object_layer);
        if (!work) {
            result.warnings.push_back(fmt::format(
                "Some document structure (bookmarks, comments, fields) could not be read: {}",
                work.error()));
            result.pages = std::move(records.pages);
            return;
        }
        work->version = std::move(result.version);
        work->file_size = result.file_size;
        result = std::move(*work);
    } catch (...) {
        result.pages = std::move(records.pages);
        result.warnings.push_back(fmt::format(
            "Document structure inspection crashed and was skipped: {}", current_panic()));
    }
}

// The engine as a renderer's document of `bytes`, its page count taken
// from the records when their tree proved it; none when that fails.
render::OpenedDocument handed_document(const cos::SharedBytes& bytes, Opened& opened,
                                       const PageRecords& records) {
    try {
        render::OpenedDocument handed;
        handed.password = opened.password.value_or(std::string());
        handed.open_time = opened.open_time;
        handed.document = std::make_unique<render::RenderDocument>(bytes, opened.engine.get());
        mupdf::Engine* engine = opened.engine.release();
        if (records.lookups_as_is)
            mupdf::take_checked_page_count(engine, static_cast<int>(records.pages.size()));
        return handed;
    } catch (...) {
        return {};
    }
}

// What every reading of a document starts from: the rendering parser's
// open, the object layer's source when it can stand in for MuPDF's, and
// the page records.
struct Opening {
    Opened opened;
    std::unique_ptr<LayerSource> layer;
    PageRecords records;
};

std::expected<Opening, PdfOpenError> open_for_reading(const cos::SharedBytes& bytes,
                                                      const std::optional<std::string>& password,
                                                      const cos::Document* loaded) {
    const auto start = std::chrono::steady_clock::now();
    std::expected<Opened, PdfOpenError> opened = open_with_renderer(bytes, password);
    if (!opened) return std::unexpected(opened.error());
    opened->open_time = std::chrono::steady_clock::now() - start;
    // A document MuPDF repaired as it opened may hold other objects than the
    // object layer reads: then every page and property is read through MuPDF.
    std::unique_ptr<LayerSource> layer = mupdf::engine_was_repaired(opened->engine.get())
                                             ? nullptr
                                             : clean_layer_source(bytes, password, loaded);
    std::expected<PageRecords, PdfOpenError> records =
        page_records(opened->engine.get(), layer.get());
    if (!records) return std::unexpected(records.error());
    if (records->pages.empty())
        return std::unexpected(PdfOpenError::not_readable("the document has no pages"));
    return Opening{std::move(*opened), std::move(layer), std::move(*records)};
}

std::expected<StructureSummary, PdfOpenError> inspect(const cos::SharedBytes& bytes,
                                                      const std::optional<std::string>& password,
                                                      const cos::Document* loaded,
                                                      FieldCarry& carry,
                                                      render::OpenedDocument* handed) {
    carry.through_object_layer = false;
    std::expected<Opening, PdfOpenError> opening = open_for_reading(bytes, password, loaded);
    if (!opening) return std::unexpected(opening.error());
    Opened& opened = opening->opened;
    StructureSummary result;
    result.version = document_version(*bytes, opened.catalog_version);
    result.file_size = bytes->size();
    if (handed) *handed = handed_document(bytes, opened, opening->records);
    opened.engine.reset();
    read_structure(bytes, opened.password, std::move(opening->layer), std::move(opening->records),
                   carry, result);
    return result;
}

std::expected<std::vector<FontReportEntry>, PdfOpenError> inspect_font_report(
    const cos::SharedBytes& bytes, const std::optional<std::string>& password,
    const cos::Document* loaded) {
    std::expected<Opening, PdfOpenError> opening = open_for_reading(bytes, password, loaded);
    if (!opening) return std::unexpected(opening.error());
    opening->opened.engine.reset();
    try {
        const auto fonts = [](InspectContext& context, bool) {
            std::vector<FontReportEntry> entries;
            collect_font_report(context, entries);
            return entries;
        };
        bool through_layer = false;
        auto entries =
            read_through_sources(bytes, opening->opened.password, std::move(opening->layer),
                                 opening->records, fonts, through_layer);
        // As in the summary, what cannot be read lists nothing.
        return entries ? std::move(*entries) : std::vector<FontReportEntry>();
    } catch (...) {
        return std::vector<FontReportEntry>();
    }
}

}  // namespace

std::expected<std::vector<InspectComment>, PdfOpenError> inspect_comments(
    const cos::SharedBytes& bytes, const std::optional<std::string>& password,
    const cos::Document& loaded) {
    std::expected<Opening, PdfOpenError> opening = open_for_reading(bytes, password, &loaded);
    if (!opening) return std::unexpected(opening.error());
    opening->opened.engine.reset();
    try {
        const auto comments = [&opening](InspectContext& context, bool) {
            StructureSummary summary = with_pages(opening->records.pages);
            collect_comments(context, summary);
            return std::move(summary.comments);
        };
        bool through_layer = false;
        auto listed =
            read_through_sources(bytes, opening->opened.password, std::move(opening->layer),
                                 opening->records, comments, through_layer);
        // As in the summary, what cannot be read lists nothing.
        return listed ? std::move(*listed) : std::vector<InspectComment>();
    } catch (...) {
        return std::vector<InspectComment>();
    }
}

std::expected<StructureSummary, PdfOpenError> inspect_structure(
    const cos::SharedBytes& bytes, const std::optional<std::string>& password) {
    FieldCarry none;
    return inspect(bytes, password, nullptr, none, nullptr);
}

std::expected<StructureSummary, PdfOpenError> inspect_structure(
    const cos::SharedBytes& bytes, const std::optional<std::string>& password,
    const cos::Document& loaded) {
    FieldCarry none;
    return inspect(bytes, password, &loaded, none, nullptr);
}

std::expected<StructureSummary, PdfOpenError> inspect_structure(
    const cos::SharedBytes& bytes, const std::optional<std::string>& password,
    const cos::Document& loaded, FieldCarry& carry, render::OpenedDocument* opened) {
    return inspect(bytes, password, &loaded, carry, opened);
}

std::expected<std::vector<FontReportEntry>, PdfOpenError> inspect_fonts(
    const cos::SharedBytes& bytes, const std::optional<std::string>& password) {
    return inspect_font_report(bytes, password, nullptr);
}

std::expected<std::vector<FontReportEntry>, PdfOpenError> inspect_fonts(
    const cos::SharedBytes& bytes, const std::optional<std::string>& password,
    const cos::Document& loaded) {
    return inspect_font_report(bytes, password, &loaded);
}

std::expected<std::vector<SummaryPage>, PdfOpenError> rendered_pages(
    const cos::SharedBytes& bytes, const std::optional<std::string>& password) {
    std::expected<Opened, PdfOpenError> opened = open_with_renderer(bytes, password);
    if (!opened) return std::unexpected(opened.error());
    std::expected<PageRecords, PdfOpenError> records = page_records(opened->engine.get(), nullptr);
    if (!records) return std::unexpected(records.error());
    return std::move(records->pages);
}

std::expected<void, PdfOpenError> open_pdf_guarded(const cos::SharedBytes& bytes,
                                                   const std::optional<std::string>& password,
                                                   std::uint64_t expected_pages) {
    std::expected<Opened, PdfOpenError> opened = open_with_renderer(bytes, password);
    if (!opened) return std::unexpected(opened.error());
    const int actual = mupdf::engine_page_count(opened->engine.get());
    if (actual < 0 || static_cast<std::uint64_t>(actual) != expected_pages)
        return std::unexpected(PdfOpenError::not_readable(
            fmt::format("the edit changed the page count from {} to {}", expected_pages, actual)));
    return {};
}

}  // namespace ts::inspect
