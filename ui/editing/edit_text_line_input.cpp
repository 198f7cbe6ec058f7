/*
 * Lets a text edit session's paragraph be typed in place by laying a multiline ImGui field with
 * transparent text under runs that are painted at the page's own size, colour and line gap. A
 * layout snapshot is taken from the session, a font scope makes the matching font current, the
 * layouter splits the text into runs, and painting, width measuring and click placement all work
 * from those runs. The session carries state from frame to frame: text, selection, and pending
 * focus and caret requests, while a pending paste waits in the ImGui window's storage.
 * Measurements use whichever font is current, so the font scope has to be open before text is
 * measured or painted. The selection and caret request are UTF-8 byte offsets, whereas ImGui's
 * editing state counts wide characters, so offsets are converted where the two meet.
 */
#include "ui/editing/edit_text_line_input.hpp"

#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "base/utf8.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/icons.hpp"
#include "ui/toolkit/page_faces.hpp"
#include "ui/toolkit/painter.hpp"
#include "ui/toolkit/sized_font.hpp"
#include "ui/toolkit/text.hpp"

namespace ts::ui {

namespace {

constexpr const char* kMenuId = "edit-text-line-input-menu";

// Undoes the sRGB transfer curve for one channel in 0 to 1, because the luminance weights in
// caret_colour apply to linear light.
double linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// UTF-8 continuation bytes have the form 10xxxxxx, so a byte of that form cannot begin a
// character. In a text holding just "é" (C3 A9), offsets 0 and 2 are boundaries and 1 is not; an
// offset past the end is not one either.
bool on_boundary(std::string_view text, std::size_t at) {
    return at == 0 || at == text.size() ||
           (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80);
}

// The selection, when both ends lie on character boundaries of the text.
std::optional<std::pair<std::size_t, std::size_t>> whole_selection(const TextEditSession& s) {
    if (!s.selection) return std::nullopt;
    const auto [start, end] = *s.selection;
    // The offsets are stored apart from the text, so they are checked against the text as it is
    // now before a caller cuts it with substr or erase. Empty and reversed ranges count as no
    // selection.
    if (start >= end || end > s.text.size() || !on_boundary(s.text, start) ||
        !on_boundary(s.text, end))
        return std::nullopt;
    return s.selection;
}

// What the field's callback reports and serves while it is being edited.
struct FieldCallbackData {
    // Stays empty when the callback did not run in this frame, which the caller takes as a reason
    // to keep the selection it already has.
    std::optional<std::pair<std::size_t, std::size_t>> cursor_range;
    // Set by the caller to ask for a paste and cleared by the callback once served; if the
    // callback does not run, it is still true afterwards and is carried to the next frame.
    bool paste = false;
};

int field_callback(ImGuiInputTextCallbackData* data) {
    auto* d = static_cast<FieldCallbackData*>(data->UserData);
    if (d->paste) {
        // Cleared before the work so that the caller stores false again and one menu choice pastes
        // once.
        d->paste = false;
        const char* clip = ImGui::GetClipboardText();
        if (data->HasSelection()) {
            // Selecting backwards leaves the start after the end, so the lower offset is where
            // deletion begins and where the pasted text then goes.
            const int lo = std::min(data->SelectionStart, data->SelectionEnd);
            data->DeleteChars(lo, std::abs(data->SelectionEnd - data->SelectionStart));
            data->CursorPos = lo;
        }
        if (clip && *clip) data->InsertChars(data->CursorPos, clip);
        // InsertChars moves the cursor past what it inserted; collapsing the selection there
        // leaves the caret after the pasted text with nothing selected.
        data->SelectionStart = data->SelectionEnd = data->CursorPos;
    }
    // The callback's offsets are bytes of the UTF-8 text, on character boundaries.
    const auto a = static_cast<std::size_t>(std::max(0, data->SelectionStart));
    const auto b = static_cast<std::size_t>(std::max(0, data->SelectionEnd));
    // Stored in ascending order whichever way the selection was made: dragging from byte 7 back to
    // byte 3 gives {3, 7}. A bare caret gives an empty range, which the caller turns into no
    // selection.
    d->cursor_range = std::pair{std::min(a, b), std::max(a, b)};
    return 0;
}

// The caret at the field's cursor, blinking as the field's own would.
void paint_caret(ImDrawList& draw, const ImGuiInputTextState& state, std::string_view text,
                 ImVec2 origin, float line_height, ImU32 colour) {
    const ImGuiIO& io = ImGui::GetIO();
    // One blink lasts 1.2 seconds with the caret shown for the first 0.8: at 1.0 it is hidden, at
    // 1.3 the remainder is 0.1 and it shows again. A timer at or below zero keeps it visible.
    const bool visible = !io.ConfigInputTextCursorBlink || state.CursorAnim <= 0.0f ||
                         std::fmod(state.CursorAnim, 1.20f) <= 0.80f;
    if (!visible) return;
    // The field's cursor counts wide characters, so the characters before it are measured as UTF-8
    // bytes to cut the text. The minimum keeps the cut inside the text should the two lengths
    // differ.
    const std::size_t at = std::min<std::size_t>(
        text.size(),
        ImTextCountUtf8BytesFromStr(state.TextW.Data, state.TextW.Data + state.Stb.cursor));
    const std::string_view before = text.substr(0, at);
    // The caret's line is the number of line feeds before it, and its x is the width of what
    // follows the last of them. For "ab\ncd" with the cursor at byte 4, the line starts at 3, one
    // line feed is counted and "c" is measured.
    const std::size_t line_start =
        before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
    const auto lines = static_cast<float>(std::count(before.begin(), before.end(), '\n'));
    const std::string prefix(before.substr(line_start));
    const float x = ImGui::CalcTextSize(prefix.c_str()).x;
    const ImVec2 top(origin.x + x, origin.y + lines * line_height);
    draw.AddLine(ImVec2(top.x + 0.5f, top.y), ImVec2(top.x + 0.5f, top.y + line_height - 0.5f),
                 colour);
}

void paint_runs(ImDrawList& draw, const LaidOutText& laid, std::string_view text, ImVec2 origin) {
    for (const LaidOutRun& run : laid.runs) {
        const ImVec2 at(origin.x + run.offset.x, origin.y + run.offset.y);
        const char* begin = text.data() + run.start;
        const char* end = text.data() + run.end;
        // AddText appends to the draw list, so the vertex count taken beforehand marks where this
        // run's glyphs begin and keeps the slant off what was drawn earlier.
        const int first_vertex = draw.VtxBuffer.Size;
        draw.AddText(at, laid.colour, begin, end);
        if (laid.italic) slant_as_italic(&draw, first_vertex, current_font_baseline(at.y));
        if (laid.underline && run.end > run.start) {
            const float width = ImGui::CalcTextSize(begin, end).x;
            // The underline sits at 92% of the line height below the run's top, so it follows the
            // page's line gap rather than the font's metrics.
            const float y = at.y + laid.line_height * 0.92f;
            draw.AddLine(ImVec2(at.x, y), ImVec2(at.x + width, y), laid.colour);
        }
    }
}

}  // namespace

// Finds the highest top edge on each line, then divides the drop from the first line to the last
// by the number of gaps. Tops of 700 and 672 with one blank line between them give 28 / 2 = 14.
double region_line_pitch(const edit::TextRegion& region) {
    std::vector<double> tops;
    // Pieces come in text order: the line feeds are counted once.
    std::size_t counted = 0;
    std::size_t line = 0;
    for (const edit::TextPiece& piece : region.pieces) {
        const std::size_t start = std::min(piece.start, region.text.size());
        // A piece that starts before the counted position would make the count run backwards, so
        // counting begins again from the start of the text.
        if (start < counted) counted = line = 0;
        line += static_cast<std::size_t>(std::count(region.text.begin() + static_cast<long>(counted),
                                                    region.text.begin() + static_cast<long>(start),
                                                    '\n'));
        counted = start;
        // Lines that have no piece yet get minus infinity, so the first real top replaces it. A
        // blank middle line keeps that value harmlessly, since just the first and last tops are
        // read.
        if (line >= tops.size()) tops.resize(line + 1, -INFINITY);
        tops[line] = std::max(tops[line], piece.bounds.y1);
    }
    if (tops.size() < 2 || !std::isfinite(tops.front()) || !std::isfinite(tops.back())) return 0;
    const double pitch = (tops.front() - tops.back()) / static_cast<double>(tops.size() - 1);
    // Tops that do not descend give no usable gap; 0 makes the layout fall back to the font's own
    // line height.
    return std::isfinite(pitch) && pitch > 0 ? pitch : 0;
}

std::pair<std::size_t, std::size_t> word_around(std::string_view text, std::size_t at) {
    at = std::min(at, text.size());
    // Just ASCII white space separates words. The bytes of a multi-byte UTF-8 character are all
    // 0x80 or above, so this byte-wise walk cannot stop inside one.
    const auto blank = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    std::size_t start = at;
    while (start > 0 && !blank(static_cast<unsigned char>(text[start - 1]))) --start;
    std::size_t end = at;
    while (end < text.size() && !blank(static_cast<unsigned char>(text[end]))) ++end;
    return {start, end};
}

// Values chosen in the session's format win over those of the region. The face fields stay empty
// here, which means the interface's font; with_paragraph_face fills them in.
LayoutSnapshot layout_snapshot(const TextEditSession& session) {
    LayoutSnapshot snapshot;
    snapshot.size = session.format.font_size.value_or(session.region.size);
    snapshot.colour = session.format.color.value_or(session.region.colour);
    const edit::StandardFontChoice font = shown_standard_font(session);
    snapshot.bold = font.bold;
    snapshot.italic = font.italic;
    snapshot.underline = session.underline;
    snapshot.monospace = font.family == edit::StandardFamily::Courier;
    // A new size keeps the paragraph's proportion of line gap to size.
    const double pitch = region_line_pitch(session.region);
    // A pitch of 14 at size 10 becomes 28 when the size is set to 20. A region size of 0 cannot be
    // divided by, so the pitch is then kept unscaled.
    snapshot.line_pitch =
        session.region.size > 0 ? pitch * snapshot.size / session.region.size : pitch;
    return snapshot;
}

namespace {

// Guards the divisions and the font size against a zero, negative or non-finite size by standing
// in 12 units.
double shown_size(const LayoutSnapshot& snapshot) {
    return std::isfinite(snapshot.size) && snapshot.size > 0 ? snapshot.size : 12.0;
}

}  // namespace

FontId line_input_font(const LayoutSnapshot& snapshot, float layout_scale, DisplaySizeRange range) {
    // Monospace is tested first, so bold Courier is shown in the monospace family and not in the
    // semi-bold one.
    const FontFamily family = snapshot.monospace ? FontFamily::Monospace
                              : snapshot.bold    ? FontFamily::SemiBold
                                                 : FontFamily::Proportional;
    // The page's size is its em; the toolkit's is the font's line.
    const float em = static_cast<float>(shown_size(snapshot)) * std::max(layout_scale, 0.01f);
    // A face's line per em turns the em into a line size: size 12 at scale 1.5 is an em of 18, and
    // 1.2 lines per em gives 21.6. Without a face the interface family's own ratio is used.
    const float size = !snapshot.face_key.empty() && snapshot.face_line_per_em > 0
                           ? em * snapshot.face_line_per_em
                           : font_size_for_em(ImGui::GetCurrentContext(), family, em);
    // std::clamp requires its lower bound not to exceed the upper, so a range with max below min
    // collapses to min.
    return FontId{std::clamp(size, range.min, std::max(range.min, range.max)), family};
}

namespace {

// The page's own line gap at the size the text is shown in, else the
// current font's line.
float painted_line_height(const LayoutSnapshot& snapshot, float layout_scale,
                          DisplaySizeRange range) {
    // Written as a negation so that a NaN pitch also takes the fallback. That fallback reads the
    // current font, so the line input's font must already be pushed.
    if (!(snapshot.line_pitch > 0)) return ImGui::GetTextLineHeight();
    const FontId font = line_input_font(snapshot, layout_scale, range);
    const float line_per_em = !snapshot.face_key.empty() && snapshot.face_line_per_em > 0
                                  ? snapshot.face_line_per_em
                                  : font_size_for_em(ImGui::GetCurrentContext(), font.family, 1.0f);
    // The em is worked back from the clamped font size, so the line gap shrinks or grows with the
    // text when the size range limits it. Pitch 14 at size 12 with an em of 18 gives 21 pixels.
    const float em = font.size / std::max(line_per_em, 0.01f);
    return static_cast<float>(snapshot.line_pitch / shown_size(snapshot)) * em;
}

}  // namespace

LayoutSnapshot with_paragraph_face(LayoutSnapshot snapshot, std::string key, float line_per_em,
                                   float baseline_shift, float layout_scale,
                                   std::string_view text, DisplaySizeRange range) {
    // The face is tried on a copy because its fields decide the size asked for below; any failed
    // check returns the untouched snapshot.
    LayoutSnapshot faced = snapshot;
    faced.face_key = std::move(key);
    faced.face_line_per_em = line_per_em;
    faced.baseline_shift = std::isfinite(baseline_shift) ? std::clamp(baseline_shift, -0.5f, 0.5f)
                                                         : 0.0f;
    if (faced.face_key.empty() || !(line_per_em > 0)) return snapshot;
    ImGuiContext* context = ImGui::GetCurrentContext();
    const ImFont* face =
        page_face_font(context, faced.face_key, line_input_font(faced, layout_scale, range).size);
    if (!face) return snapshot;
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = base::next_code_point(text, at);
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r') continue;
        // One missing character sends the whole paragraph back to the interface's font, so a text
        // is not drawn in a mix of faces. Code points above 0xFFFF are refused before the cast,
        // which could cut them down to a different character where ImWchar has 16 bits.
        if (c > 0xFFFF || !face->FindGlyphNoFallback(static_cast<ImWchar>(c))) return snapshot;
    }
    return faced;
}

LineInputFont::LineInputFont(const LayoutSnapshot& snapshot, float layout_scale,
                             DisplaySizeRange range) {
    const FontId id = line_input_font(snapshot, layout_scale, range);
    // Without a face key, or when no usable face comes back, the scope holds a SizedFont instead.
    // Exactly one of the two is active, and the destructor tells them apart by face_.
    if (!snapshot.face_key.empty())
        face_ = page_face_font(ImGui::GetCurrentContext(), snapshot.face_key, id.size);
    if (!face_ || !(face_->FontSize > 0)) {
        face_ = nullptr;
        interface_.emplace(id);
        return;
    }
    kept_scale_ = face_->Scale;
    // PushFont works out the current size from the font's scale, so the scale has to be set first.
    // A face baked at 24 and wanted at 30 gets 1.25. The ImFont is shared, hence the kept scale.
    face_->Scale = id.size / face_->FontSize;
    ImGui::PushFont(face_);
}

LineInputFont::~LineInputFont() {
    if (!face_) return;
    // The scale goes back before PopFont because popping recomputes the size of the font beneath,
    // which may be this same face in an enclosing scope.
    face_->Scale = kept_scale_;
    ImGui::PopFont();
}

LaidOutText line_input_layouter(const LayoutSnapshot& snapshot, float layout_scale,
                                std::string_view text, float /*wrap_width*/,
                                DisplaySizeRange range) {
    LaidOutText laid;
    laid.font = line_input_font(snapshot, layout_scale, range);
    // Non-finite channels count as 0 and the rest are clamped before rounding, so 0.5 becomes 128
    // and no value spills into a neighbouring byte of the packed colour.
    const auto channel = [](double c) {
        return static_cast<int>(
            std::lround(std::clamp(std::isfinite(c) ? c : 0.0, 0.0, 1.0) * 255));
    };
    laid.colour = IM_COL32(channel(snapshot.colour[0]), channel(snapshot.colour[1]),
                           channel(snapshot.colour[2]), 255);
    laid.italic = snapshot.italic;
    laid.underline = snapshot.underline;
    laid.line_height = painted_line_height(snapshot, layout_scale, range);
    std::size_t start = 0;
    float y = 0;
    if (snapshot.baseline_shift != 0 && !snapshot.face_key.empty()) {
        // The shift is stored in ems, so the font's line size is first turned back into an em. It
        // moves the first run, and the later ones follow because they add to the same y.
        const float em = laid.font.size / std::max(snapshot.face_line_per_em, 0.01f);
        y = snapshot.baseline_shift * em;
    }
    // Yields one run more than there are line feeds: "a\n" gives {0, 1} and {2, 2}, and an empty
    // text gives {0, 0}. Callers rely on there being a first run.
    while (true) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        laid.runs.push_back({start, end, ImVec2(0, y)});
        if (end == text.size()) break;
        start = end + 1;
        y += laid.line_height;
    }
    return laid;
}

float laid_out_width(const LayoutSnapshot& snapshot, float layout_scale, std::string_view text,
                     DisplaySizeRange range) {
    // Pushed before the layout as well as the measuring, since the layouter may read the current
    // font's line height.
    const LineInputFont font(snapshot, layout_scale, range);
    const LaidOutText laid = line_input_layouter(snapshot, layout_scale, text, 0, range);
    float widest = 0;
    for (const LaidOutRun& run : laid.runs)
        widest = std::max(widest,
                          ImGui::CalcTextSize(text.data() + run.start, text.data() + run.end).x);
    return widest;
}

std::size_t laid_out_offset_at(const LaidOutText& laid, std::string_view text, ImVec2 point) {
    if (laid.runs.empty()) return 0;
    const float height = laid.line_height > 0 ? laid.line_height : 1.0f;
    // Points above the text go to the first line and points below it to the last. With a line
    // height of 20 and a first offset of 3, y = 45 gives floor(2.1), the third line.
    const auto line = static_cast<std::size_t>(
        std::clamp(std::floor((point.y - laid.runs.front().offset.y) / height), 0.0f,
                   static_cast<float>(laid.runs.size() - 1)));
    const LaidOutRun& run = laid.runs[line];
    const std::size_t end = std::min(run.end, text.size());
    std::size_t best = std::min(run.start, end);
    float best_distance = std::fabs(point.x - run.offset.x);
    // Measures from the start of the line to each boundary in turn, stepping by whole characters.
    // The strict comparison keeps the earlier boundary when two are equally near.
    for (std::size_t at = best; at < end;) {
        base::next_code_point(text, at);
        const float x =
            run.offset.x + ImGui::CalcTextSize(text.data() + run.start, text.data() + at).x;
        if (std::fabs(point.x - x) < best_distance) {
            best_distance = std::fabs(point.x - x);
            best = at;
        }
    }
    return best;
}

Color32 caret_colour(bool no_backing, Color32 text_colour, Color32 backing) {
    constexpr Color32 kBlack{0, 0, 0, 255};
    constexpr Color32 kWhite{255, 255, 255, 255};
    if (no_backing) {
        // With no backing to contrast with, the caret goes by the text's own luminance: dark text
        // gets a black caret and light text a white one.
        const double luminance = 0.2126 * linear(text_colour.r / 255.0) +
                                 0.7152 * linear(text_colour.g / 255.0) +
                                 0.0722 * linear(text_colour.b / 255.0);
        return luminance < 0.5 ? kBlack : kWhite;
    }
    // The weights add up to 1000, so the range is 0 to 255000 and the threshold lies just above
    // its middle. A grey of 128 gives 128000 and a black caret; 127 gives 127000 and a white one.
    const long brightness = 299L * backing.r + 587L * backing.g + 114L * backing.b;
    return brightness >= 127'501 ? kBlack : kWhite;
}

LineInputMenuResult line_input_menu(TextEditSession& session, bool copy_allowed) {
    LineInputMenuResult result;
    const bool can_copy = copy_allowed && session.selection.has_value();
    if (ImGui::MenuItem(imgui_label(tr("Copy")).c_str(), nullptr, false, can_copy)) {
        if (const auto range = whole_selection(session)) {
            const std::string part =
                session.text.substr(range->first, range->second - range->first);
            ImGui::SetClipboardText(part.c_str());
        }
        session.focus_request = true;
        result.close = true;
    }
    if (ImGui::MenuItem(imgui_label(tr("Cut")).c_str(), nullptr, false, can_copy)) {
        if (const auto range = whole_selection(session)) {
            const std::string part =
                session.text.substr(range->first, range->second - range->first);
            ImGui::SetClipboardText(part.c_str());
            session.text.erase(range->first, range->second - range->first);
            // The offsets named the text just erased; kept, they would point at whatever moved
            // into its place.
            session.selection.reset();
            session.focus_request = true;
        }
        result.close = true;
    }
    if (ImGui::MenuItem(imgui_label(tr("Paste and match formatting")).c_str())) {
        session.focus_request = true;
        // Just reported here: inserting needs the field's own cursor, which is reachable in its
        // callback, so the caller stores the request for a later frame.
        result.paste = true;
        result.close = true;
    }
    if (ImGui::IsItemHovered()) hover_tooltip(tr("Use this text block's formatting."));
    ImGui::Separator();
    // The switches change the edit as the Format text panel's do; the
    // underline goes into the format too, so that the commit counts it. The
    // field gets the keyboard back, so that letting it go commits the change.
    edit::StandardFontChoice font = shown_standard_font(session);
    const bool bold = ImGui::MenuItem(imgui_label(tr("Bold")).c_str(), nullptr, &font.bold);
    const bool italic = ImGui::MenuItem(imgui_label(tr("Italic")).c_str(), nullptr, &font.italic);
    if (bold || italic) choose_standard_font(session, font);
    const bool underline =
        ImGui::MenuItem(imgui_label(tr("Underline")).c_str(), nullptr, &session.underline);
    if (underline) session.format.underline = session.underline;
    if (bold || italic || underline) session.focus_request = true;
    if (result.close) ImGui::CloseCurrentPopup();
    return result;
}

// Runs once per frame: it serves pending requests, submits the field, paints over it, then takes
// the selection, the menu and finally the answer. The answer is left untouched when nothing ends
// the edit.
void edit_text_line_input(LineInputValues& v) {
    TextEditSession& session = v.session;
    const Color32 caret = caret_colour(v.no_backing, v.text_colour, v.backing);
    // Only what the layouter reads: copying the session would copy every
    // text region of the page and its content operations in every frame.
    const LayoutSnapshot snapshot = v.snapshot ? *v.snapshot : layout_snapshot(session);
    const LineInputFont font(snapshot, v.layout_scale, v.display_size);
    ImGuiStorage* storage = ImGui::GetStateStorage();
    // The same label in the same window yields the id the field itself gets, which lets its
    // editing state and keyboard focus be looked up below.
    const ImGuiID id = ImGui::GetID(kLineInputId);
    const ImGuiID paste_key = ImGui::GetID("edit-text-paste");
    FieldCallbackData callback;
    callback.paste = storage->GetBool(paste_key, false);

    // Taken and cleared at once so that focus is requested for one frame, but remembered so that a
    // loss of focus in this same frame is not read as leaving the field.
    const bool served_focus = std::exchange(session.focus_request, false);
    if (served_focus) ImGui::SetKeyboardFocusHere();
    // Tall enough for the painted lines, which keep the page's gap.
    const float line = std::max(ImGui::GetTextLineHeight(),
                                painted_line_height(snapshot, v.layout_scale, v.display_size));
    const auto lines =
        static_cast<float>(std::count(session.text.begin(), session.text.end(), '\n') + 1);
    // Room below for the lines moved down to the page's baseline.
    const float shift = std::max(
        line_input_layouter(snapshot, v.layout_scale, "", 0, v.display_size).runs.front().offset.y,
        0.0f);
    const std::string before = session.text;
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(0, 0));
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, to_imgui(v.no_backing ? Color32{} : v.backing));
    // Two lines of 21 with a shift of 3 make a height of 2 * 21 + 2 + 3 = 47.
    ImGui::InputTextMultiline(kLineInputId, &session.text,
                              ImVec2(std::max(v.box_width, 1.0f), lines * line + 2.0f + shift),
                              ImGuiInputTextFlags_CallbackAlways, field_callback, &callback);
    ImGui::PopStyleColor(2);
    ImGui::PopStyleVar();
    // These queries refer to the last submitted item, so they must directly follow the field,
    // before the menu adds items of its own.
    const bool lost_focus = ImGui::IsItemDeactivated();
    const bool hovered = ImGui::IsItemHovered();
    storage->SetBool(paste_key, callback.paste);

    // The laid-out runs over the field's hidden text, in the field's own
    // window so that they scroll and clip with it.
    ImGuiWindow* parent = ImGui::GetCurrentWindow();
    // A multiline field is a child window, and right after it is submitted it is the newest child
    // of this one. Horizontal scrolling is kept in the field's state, so it is subtracted from the
    // origin separately.
    if (!parent->DC.ChildWindows.empty()) {
        ImGuiWindow* field = parent->DC.ChildWindows.back();
        ImGuiInputTextState* state = ImGui::GetInputTextState(id);
        ImVec2 origin = field->DC.CursorStartPos;
        if (state) origin.x -= state->ScrollX;
        const LaidOutText laid = line_input_layouter(snapshot, v.layout_scale, session.text,
                                                     v.box_width, v.display_size);
        // A click goes where it lands in the text as painted (its lines keep
        // the page's gap, not the field's); a double click takes the word.
        const ImVec2 pointer = ImGui::GetIO().MousePos;
        if (hovered && ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
            session.caret_request = laid_out_offset_at(
                laid, session.text, ImVec2(pointer.x - origin.x, pointer.y - origin.y));
            session.select_word = ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left);
        }
        // The caret asked for goes in once the field holds the keyboard.
        if (session.caret_request && state && ImGui::GetActiveID() == id) {
            const std::size_t at = std::min(*session.caret_request, session.text.size());
            const auto [from, to] = session.select_word ? word_around(session.text, at)
                                                        : std::pair{at, at};
            const auto chars = [&](std::size_t bytes) {
                return ImTextCountCharsFromUtf8(session.text.data(), session.text.data() + bytes);
            };
            // The editing state counts characters, so the byte offsets are converted. For a double
            // click the selection spans the word with the cursor at its end; otherwise both ends
            // meet and nothing is selected.
            state->Stb.select_start = chars(from);
            state->Stb.cursor = state->Stb.select_end = chars(to);
            state->CursorFollow = true;
            session.caret_request.reset();
            session.select_word = false;
        }
        field->DrawList->PushClipRect(field->InnerClipRect.Min, field->InnerClipRect.Max, true);
        paint_runs(*field->DrawList, laid, session.text, origin);
        if (state && ImGui::GetActiveID() == id)
            paint_caret(*field->DrawList, *state, session.text,
                        ImVec2(origin.x, origin.y + laid.runs.front().offset.y),
                        laid.line_height, to_imgui(caret));
        field->DrawList->PopClipRect();
    }

    // While the context menu has the keyboard the callback does not run, and the earlier selection
    // survives for Copy and Cut.
    if (callback.cursor_range) {
        const auto [start, end] = *callback.cursor_range;
        session.selection = start < end ? callback.cursor_range : std::nullopt;
    }

    if ((ImGui::IsMouseReleased(ImGuiMouseButton_Right) && hovered)) ImGui::OpenPopup(kMenuId);
    bool menu_open = false;
    if (ImGui::BeginPopup(kMenuId)) {
        menu_open = true;
        const LineInputMenuResult chosen = line_input_menu(session, v.copy_allowed);
        // The field has already been submitted in this frame, so the paste is left in storage for
        // its callback to serve once the requested focus arrives.
        if (chosen.paste) storage->SetBool(paste_key, true);
        ImGui::EndPopup();
    }
    if (v.move_cursor && !menu_open && hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeAll);
    // Compared after the menu has run, so text removed by Cut asks for a repaint just as typing
    // does.
    if (session.text != before) v.repaint = true;

    // Escape is tested first and so wins over a loss of focus in the same frame. Losing focus
    // commits unless focus was just requested, the menu is open, or the caller holds the edit for
    // a tool bar, panel or page painting.
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) {
        v.answer = false;
    } else if (ImGui::GetIO().KeyCtrl &&
               (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false) ||
                ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter), false))) {
        v.answer = true;
    } else if (lost_focus && !served_focus && !menu_open && !v.hold_outside && !v.hold_painting) {
        v.answer = true;
    }
}

}  // namespace ts::ui
