/*
 * Finds the fonts that a document's pages draw with by following content from stream to stream.
 * For each page a FontWalk parses the page content and then the annotation appearances; walk
 * dispatches on operators, and select_font and walk_stream lead back into it for glyph procedures,
 * forms and patterns. One walk serves all pages, so the font set, the streams seen and the
 * decoding budget carry over from page to page. Any failure makes the whole answer unknown, not
 * partial.
 */
#include "preflight/used_fonts.hpp"

#include <string_view>
#include <utility>

#include "content/content_parser.hpp"
#include "content/joined_content.hpp"
#include "cos/stream.hpp"
#include "preflight/document_scan.hpp"

namespace ts::preflight {
namespace {

// The walk decodes at most this much content and looks into at most this
// many streams; past either nothing can be said.
constexpr std::uint64_t kDecodedContentBudget = cos::kFullDecodeLimit;
constexpr std::size_t kMostStreams = 100'000;

// Streams that are parsed as one piece, and the resources in which their names are looked up.
struct Content {
    std::vector<cos::Bytes> streams;
    cos::Dictionary resources;
};

class FontWalk {
  public:
    explicit FontWalk(const cos::Document& document) : document_(document) {}

    // False once something could not be read or the budget is spent.
    bool walk_page(const cos::PageEntry& page) {
        Content content{{}, subdictionary(page.dict, "Resources")};
        if (const cos::Object* entry = cos::dict_get(page.dict, "Contents")) {
            const cos::SharedObject listed = cos::resolve_object(document_, *entry);
            // Contents may be one stream or an array of them; wrapping the single entry lets one
            // loop serve both.
            const cos::Array single{*entry};
            for (const cos::Object& item : listed->as_array() ? *listed->as_array() : single) {
                const cos::SharedObject stream = cos::resolve_object(document_, item);
                // A null entry adds nothing and is passed over, but anything else that isn't a
                // stream makes the page unreadable.
                if (stream->is_null()) continue;
                if (stream->as_stream() == nullptr) return false;
                std::optional<cos::Bytes> bytes = decoded(*stream->as_stream());
                if (!bytes) return false;
                content.streams.push_back(std::move(*bytes));
            }
        }
        if (!walk(content)) return false;
        return walk_appearances(page.dict);
    }

    FontReferences fonts;

  private:
    cos::Dictionary subdictionary(const cos::Dictionary& dict, std::string_view key) const {
        const cos::Object* entry = cos::dict_get(dict, key);
        // Missing and unusable dictionaries both come back empty, so later lookups simply find
        // nothing.
        if (entry == nullptr) return {};
        return cos::resolve_dict(document_, *entry).value_or(cos::Dictionary{});
    }

    std::optional<cos::Bytes> decoded(const cos::Stream& stream) {
        // What is left of the budget is the decoding limit, which keeps the subtraction below from
        // wrapping. Page content is charged for each page that lists it, as only walk_stream
        // remembers what it has seen.
        cos::PdfResult<cos::Bytes> bytes = cos::decode_stream(stream, budget_left_);
        if (!bytes) return std::nullopt;
        budget_left_ -= bytes->size();
        return std::move(*bytes);
    }

    // A stream of content drawn from content (a form, a tiling pattern, a
    // glyph procedure), with its own resources or else those it is drawn
    // with. Images and shading patterns hold no content.
    bool walk_stream(const cos::Reference& reference, const cos::Dictionary& inherited) {
        // The reference is recorded before the stream is walked, so a form that draws itself,
        // directly or through others, ends here instead of recursing for ever.
        if (!streams_seen_.insert(reference).second) return true;
        // Checked after the insertion: stream 100,000 is still walked and the next one fails.
        if (streams_seen_.size() > kMostStreams) return false;
        const cos::SharedObject object = cos::get_object(document_, reference.number);
        const cos::Stream* stream = object->as_stream();
        // Nothing to follow is a success, not a failure; false is kept for content that should
        // have been readable.
        if (stream == nullptr || cos::dict_get_name(stream->dict, "Subtype") == "Image" ||
            cos::dict_get_int(stream->dict, "PatternType") == 2)
            return true;
        std::optional<cos::Bytes> bytes = decoded(*stream);
        if (!bytes) return false;
        Content content{{std::move(*bytes)}, {}};
        // A stream's own Resources replace the inherited ones entirely; the two are never merged.
        content.resources = cos::dict_contains(stream->dict, "Resources")
                                ? subdictionary(stream->dict, "Resources")
                                : inherited;
        return walk(content);
    }

    // The resource `name` of `kind` when it is an indirect object.
    std::optional<cos::Reference> resource(const cos::Dictionary& resources, std::string_view kind,
                                           const cos::Object& name) const {
        const cos::Name* key = name.as_name();
        if (key == nullptr) return std::nullopt;
        const cos::Dictionary named = subdictionary(resources, kind);
        const cos::Object* entry = cos::dict_get(named, key->bytes);
        const cos::Reference* reference = entry ? entry->as_ref() : nullptr;
        // Fonts and streams are tracked by reference, so a resource written directly into the
        // dictionary is treated as not found.
        return reference ? std::optional(*reference) : std::nullopt;
    }

    bool select_font(const cos::Reference& reference, const cos::Dictionary& resources) {
        // The insertion both records the font and guards against loops, since a Type3 glyph may
        // select fonts in turn, even its own.
        if (!fonts.insert(reference).second) return true;
        const cos::SharedObject font = cos::get_object(document_, reference.number);
        const cos::Dictionary* dict = font->as_dict();
        if (dict == nullptr || !cos::dict_get_name(*dict, "Subtype").has_value() ||
            *cos::dict_get_name(*dict, "Subtype") != "Type3")
            return true;
        const cos::Dictionary glyph_resources =
            cos::dict_contains(*dict, "Resources") ? subdictionary(*dict, "Resources") : resources;
        const cos::Dictionary procs = subdictionary(*dict, "CharProcs");
        // Every glyph procedure is walked, whether or not the text shows that glyph, so the set
        // may hold more fonts than are really drawn.
        for (const cos::DictEntry& entry : procs.entries) {
            const cos::Reference* proc = entry.value.as_ref();
            if (proc != nullptr && !walk_stream(*proc, glyph_resources)) return false;
        }
        return true;
    }

    bool walk(const Content& content) {
        if (content.streams.empty()) return true;
        // A page's streams form one sequence: an operand /F1 may end one stream and 12 Tf start
        // the next. The space between them keeps the tokens apart.
        const content::JoinedContent joined = content::join_with_spaces(content.streams);
        const content::ParsedContent parsed =
            content::parse_content(joined.bytes, joined.stream_ends);
        // A skipped part could have held a Tf, so an incomplete parse counts as unreadable.
        if (parsed.error || parsed.skipped != 0) return false;
        for (const content::Operation& op : parsed.operations) {
            // Keeps front() and back() below from being called on an empty list.
            if (op.operands.empty()) continue;
            std::optional<cos::Reference> found;
            if (op.op == "Tf") {
                found = resource(content.resources, "Font", op.operands.front());
                if (found && !select_font(*found, content.resources)) return false;
            } else if (op.op == "Do") {
                found = resource(content.resources, "XObject", op.operands.front());
                if (found && !walk_stream(*found, content.resources)) return false;
            } else if (op.op == "scn" || op.op == "SCN") {
                // The pattern name comes last, after any colour components, as in 0.5 0.2 /P1 scn.
                // When the last operand is a number, resource finds nothing.
                found = resource(content.resources, "Pattern", op.operands.back());
                if (found && !walk_stream(*found, content.resources)) return false;
            }
        }
        return true;
    }

    // Every appearance stream of every annotation of the page: /AP's N, R
    // and D, each a stream or a dictionary of appearance states.
    bool walk_appearances(const cos::Dictionary& page) {
        const cos::Object* annots = cos::dict_get(page, "Annots");
        if (annots == nullptr) return true;
        const cos::SharedObject list = cos::resolve_object(document_, *annots);
        if (list->as_array() == nullptr) return true;
        for (const cos::Object& annot : *list->as_array()) {
            const std::optional<cos::Dictionary> dict = cos::resolve_dict(document_, annot);
            if (!dict) continue;
            const cos::Dictionary appearances = subdictionary(*dict, "AP");
            // The kind's value is tried as a stream first and then as a dictionary of states.
            for (const cos::DictEntry& kind : appearances.entries) {
                if (const cos::Reference* stream = kind.value.as_ref();
                    stream != nullptr && cos::get_object(document_, stream->number)->as_stream()) {
                    // An appearance inherits nothing, so without Resources of its own its names
                    // lead nowhere.
                    if (!walk_stream(*stream, {})) return false;
                    continue;
                }
                const std::optional<cos::Dictionary> states =
                    cos::resolve_dict(document_, kind.value);
                if (!states) continue;
                // Every state is walked, not only the current one: with /On 5 0 R and /Off 6 0 R
                // both streams are read.
                for (const cos::DictEntry& state : states->entries) {
                    const cos::Reference* stream = state.value.as_ref();
                    if (stream != nullptr && !walk_stream(*stream, {})) return false;
                }
            }
        }
        return true;
    }

    const cos::Document& document_;
    std::uint64_t budget_left_ = kDecodedContentBudget;
    std::unordered_set<cos::Reference, ReferenceHash> streams_seen_;
};

}  // namespace

std::optional<FontReferences> drawn_fonts(const cos::Document& document,
                                          const std::vector<cos::PageEntry>& pages) {
    FontWalk walk(document);
    for (const cos::PageEntry& page : pages) {
        // A partial set would make fonts on the unread pages look undrawn, and check_object would
        // skip them. With no set at all it judges every font.
        if (!walk.walk_page(page)) return std::nullopt;
    }
    return std::move(walk.fonts);
}

}  // namespace ts::preflight
