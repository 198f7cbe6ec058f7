/*
 * Picks a font program for the open paragraph's text and reports its vertical metrics. The driver
 * is called as the editor draws; when the document, edit count, page or region differs from the
 * last search, it copies the document and hands the lookup to a worker, which answers through a
 * channel. Later calls poll that channel without waiting, keep the answer in a record held per
 * ImGui context, and offer the program to the page faces. The lookup itself touches no interface
 * state, so it can run off the interface's thread.
 */
#include "ui/editing/paragraph_face.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <imgui.h>

#include <functional>
#include <utility>

#include "base/utf8.hpp"
#include "cos/page_tree.hpp"
#include "edit/source_font.hpp"
#include "fonts/font_loader.hpp"
#include "fonts/freetype_face.hpp"
#include "fonts/system_font_match.hpp"
#include "js/script_channel.hpp"
#include "ui/editing/editing_tab_record.hpp"
#include "ui/toolkit/memory.hpp"

namespace ts::ui {

namespace {

std::string_view after_subset_tag(std::string_view name) {
    const std::size_t plus = name.find('+');
    // Only a plus at index 6 ends a tag: "ABCDEF+Times" gives "Times", while "A+B" or a name
    // without a plus comes back whole.
    return plus == 6 ? name.substr(plus + 1) : name;
}

// The family a base font name gives fontconfig: "Times" of "Times-Roman"
// and of "ABCDEF+Times,Bold".
std::string family_of(std::string_view base_font) {
    const std::string_view name = after_subset_tag(base_font);
    return std::string(name.substr(0, name.find_first_of("-,")));
}

// The program's ascender to descender, and its ascender, over its em when
// FreeType opens it with a Unicode map that has every character of the text
// but white space (the atlas draws from that map, and its build fails on a
// face it can't open); nothing otherwise.
struct FaceMetrics {
    float line_per_em = 1.0f;
    float ascender = 0.8f;
};
std::optional<FaceMetrics> metrics_if_it_draws(const std::vector<std::uint8_t>& program,
                                               std::string_view text) {
    std::optional<fonts::FreetypeFace> face = fonts::FreetypeFace::open(program);
    // The map must be selected before the loop, as FT_Get_Char_Index looks characters up in the
    // current one.
    if (!face || FT_Select_Charmap(face->get(), FT_ENCODING_UNICODE) != 0) return std::nullopt;
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = base::next_code_point(text, at);
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r') continue;
        // Index 0 is FreeType's missing glyph, so a single absent character rejects the whole
        // face.
        if (FT_Get_Char_Index(face->get(), c) == 0) return std::nullopt;
    }
    const FT_FaceRec_& rec = *face->get();
    // FreeType's descender is normally negative, so subtracting it adds the depth: 1901 and -483
    // make 2384, about 1.164 over an em of 2048.
    const float line = static_cast<float>(rec.ascender - rec.descender);
    // Bitmap-only faces have an em of 0, which would be divided by below.
    if (rec.units_per_EM == 0 || !(line > 0)) return std::nullopt;
    const auto em = static_cast<float>(rec.units_per_EM);
    return FaceMetrics{line / em, static_cast<float>(rec.ascender) / em};
}

// The page's fonts and the resource name of the first of that base name.
struct PageFontEntry {
    cos::Dictionary page_fonts;
    std::string resource;
    fonts::PdfFont font;
};
std::optional<PageFontEntry> page_font_named(const cos::Document& document, std::uint64_t page,
                                             std::string_view base_font) {
    const auto pages = cos::shared_pages(document);
    if (!pages || page >= pages->size()) return std::nullopt;
    const cos::Object* resources_value = cos::dict_get((*pages)[page].dict, "Resources");
    if (!resources_value) return std::nullopt;
    const std::optional<cos::Dictionary> resources = cos::resolve_dict(document, *resources_value);
    const cos::Object* fonts_value = resources ? cos::dict_get(*resources, "Font") : nullptr;
    std::optional<cos::Dictionary> page_fonts =
        fonts_value ? cos::resolve_dict(document, *fonts_value) : std::nullopt;
    if (!page_fonts) return std::nullopt;
    for (const cos::DictEntry& entry : page_fonts->entries) {
        const std::optional<cos::Dictionary> dict = edit::font_entry_dict(document, entry.value);
        if (!dict) continue;
        fonts::PdfFont font = fonts::load_pdf_font(document, *dict);
        // The full name is compared, subset tag included, so "ABCDEF+Times" is not found under
        // "Times".
        if (font.base_font == base_font)
            return PageFontEntry{std::move(*page_fonts), entry.key, std::move(font)};
    }
    return std::nullopt;
}

using FaceAnswer = std::optional<ParagraphFace>;

// What one answer holds for. The text being typed is not part of it, so typing alone starts no new
// search.
struct FaceSearchKey {
    engine::DocumentId document = 0;
    std::uint64_t edit = 0;
    std::uint64_t page = 0;
    std::uint64_t region = 0;
    bool operator==(const FaceSearchKey&) const = default;
};

struct FaceSearch {
    std::optional<FaceSearchKey> key;
    // Set only while an answer is awaited.
    std::optional<js::ChannelReceiver<FaceAnswer>> receiver;
    renderpool::WorkerThread worker;  // dropping it never waits
    // Stays empty when nothing was found; the key is kept, so the same paragraph is not searched
    // again.
    std::optional<ParagraphFace> face;
};

FaceSearch& face_search(ImGuiContext* context) {
    static const ImGuiID id = memory_id("tessolan-paragraph-face");
    auto& held =
        memory_get_or_insert<std::shared_ptr<FaceSearch>>(context, id, MemoryLife::Context);
    if (!held) held = std::make_shared<FaceSearch>();
    return *held;
}

}  // namespace

std::optional<ParagraphFace> find_paragraph_face(const cos::Document& document,
                                                 std::uint64_t page, std::string_view base_font,
                                                 bool bold, bool italic, std::string_view text) {
    const std::optional<PageFontEntry> entry = page_font_named(document, page, base_font);
    std::optional<float> page_ascent;
    // Taken before the program is chosen, so a system match also carries the page font's ascent.
    if (entry) page_ascent = static_cast<float>(entry->font.ascent);
    if (entry)
        if (auto program = edit::embedded_font_program_for_editing(document, entry->page_fonts,
                                                                   entry->resource))
            if (const auto metrics = metrics_if_it_draws(*program, text)) {
                auto shared =
                    std::make_shared<const std::vector<std::uint8_t>>(std::move(*program));
                // Hashes the bytes now owned by shared, as program has been moved from. The hash
                // gives different programs under one base name, such as those of two documents,
                // separate keys.
                const std::size_t hash = std::hash<std::string_view>{}(std::string_view(
                    reinterpret_cast<const char*>(shared->data()), shared->size()));
                return ParagraphFace{
                    "embedded " + std::string(base_font) + " " + std::to_string(hash), shared,
                    std::string(after_subset_tag(base_font)), true, metrics->line_per_em,
                    metrics->ascender, page_ascent};
            }
    // The family drops any style suffix, so bold and italic are passed separately.
    std::optional<fonts::SystemFace> match =
        fonts::match_system_font_for_drawing(family_of(base_font), bold, italic);
    if (!match || !match->program) return std::nullopt;
    const auto metrics = metrics_if_it_draws(*match->program, text);
    if (!metrics) return std::nullopt;
    return ParagraphFace{"system " + match->postscript, match->program, match->family, false,
                         metrics->line_per_em, metrics->ascender, page_ascent};
}

const ParagraphFace* drive_paragraph_face(const DocumentTab& tab, const engine::Session& session) {
    ImGuiContext* context = ImGui::GetCurrentContext();
    FaceSearch& search = face_search(context);
    // Leaves the search as it is, so reopening the same paragraph with no edit between reuses its
    // answer.
    if (!tool_record<EditingTabRecord>(tab).text_edit || !session.document) return nullptr;
    const TextEditSession& edit = *tool_record<EditingTabRecord>(tab).text_edit;
    const FaceSearchKey key{session.id, session.edit_count, edit.page, edit.paragraph};
    if (search.key != key) {
        // Drops the old receiver too, so a late answer for the former key cannot land in this
        // record.
        search = FaceSearch{};
        search.key = key;
        auto [sender, receiver] = js::make_channel<FaceAnswer>();
        search.receiver.emplace(std::move(receiver));
        // The worker reads its own copy, as the session's document may change or close while it
        // runs.
        auto copy = std::make_shared<cos::Document>(cos::copy_document(*session.document));
        auto work = [copy, page = edit.page, base = edit.region.base_font, bold = edit.region.bold,
                     italic = edit.region.italic, text = edit.region.text]() {
            return find_paragraph_face(*copy, page, base, bold, italic, text);
        };
        // Shared because both the worker's callable and the fallback below send through it.
        auto shared_sender = std::make_shared<decltype(sender)>(std::move(sender));
        auto started = renderpool::start_worker_thread(
            "tessolan-paragraph-face", [work, shared_sender]() { shared_sender->send(work()); });
        // Without a thread the search runs here and holds up this frame; its answer is then ready
        // for the poll below.
        if (started) search.worker = std::move(*started);
        else shared_sender->send(work());
    }
    if (search.receiver) {
        std::optional<FaceAnswer> answer;
        // A deadline of now makes this a poll. Any status but TimedOut ends the wait, including a
        // channel closed without an answer.
        if (search.receiver->receive(std::chrono::steady_clock::now(), answer) !=
            js::ReceiveStatus::TimedOut) {
            search.receiver.reset();
            // The outer optional says whether an answer arrived, the inner whether a face was
            // found.
            if (answer && *answer) search.face = std::move(**answer);
        }
    }
    if (!search.face) return nullptr;
    // Checked on each call because the page faces may let a program go at an atlas rebuild; it is
    // then offered again.
    if (!has_page_face(context, search.face->key))
        offer_page_face(context, search.face->key, search.face->program);
    // Points into the context's record, so it holds only until a call with another key replaces
    // the search.
    return &*search.face;
}

}  // namespace ts::ui
