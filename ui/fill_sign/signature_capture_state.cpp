/*
 * Builds a capture state from a name or a saved graphic, decides whether the shown tab holds
 * something to save, and turns that tab into a graphic. Beyond the state passed in, the functions
 * share nothing, and `tab` decides which fields count, so leftovers on another tab neither enable
 * Apply nor get saved. Ask signature_capture_usable before saving: captured_signature_graphic
 * returns a graphic for blank text or single points too.
 */
#include "ui/fill_sign/signature_capture_state.hpp"

#include <algorithm>

#include "base/utf8.hpp"
#include "base/white_space.hpp"

namespace ts::ui {

namespace {

bool has_line(const Strokes& strokes) {
    return std::any_of(strokes.begin(), strokes.end(),
                       [](const auto& stroke) { return stroke.size() > 1; });
}

// Counts code points, not bytes: next_code_point moves `pos` on, so a two-byte "é" adds one.
std::size_t character_count(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count) base::next_code_point(text, pos);
    return count;
}

}  // namespace

SignatureCaptureState typed_signature_from_name(bool initials, std::string_view name) {
    SignatureCaptureState state;
    state.initials = initials;
    if (!initials) {
        state.text = std::string(base::trim_white_space(name));
        return state;
    }
    // "ada  lovelace byron" gives "alb": the second space merely sets the flag again.
    bool word_start = true;
    for (std::size_t pos = 0; pos < name.size();) {
        const char32_t c = base::next_code_point(name, pos);
        if (base::is_white_space(c)) {
            word_start = true;
            continue;
        }
        if (word_start) base::append_utf8(state.text, c);
        word_start = false;
    }
    return state;
}

SignatureCaptureState capture_from_saved_graphic(bool initials, const SignGraphic& saved) {
    SignatureCaptureState state;
    state.initials = initials;
    state.changing = true;
    if (const auto* drawn = std::get_if<DrawnGraphic>(&saved)) {
        state.tab = SignatureCaptureTab::Draw;
        state.strokes = drawn->strokes;
    } else if (const auto* typed = std::get_if<TypedGraphic>(&saved)) {
        state.tab = SignatureCaptureTab::Type;
        state.text = typed->text;
    } else {
        state.tab = SignatureCaptureTab::Image;
        state.picture = std::get<ImageGraphic>(saved).picture;
    }
    return state;
}

bool signature_capture_usable(const SignatureCaptureState& state) {
    switch (state.tab) {
        case SignatureCaptureTab::Scan: {
            const PhotoScan* scan = state.scan ? &*state.scan : nullptr;
            // A running or queued scan, or a frame still being dragged, means the result may not
            // match the frame any more.
            return scan && !scan->running && !scan->queued && scan->drag == FrameDrag::None &&
                   scan->result_final && scan->result;
        }
        case SignatureCaptureTab::Image:
            return state.picture.has_value();
        case SignatureCaptureTab::Draw:
            return has_line(state.strokes);
        case SignatureCaptureTab::Type:
            return !base::trim_white_space(state.text).empty() &&
                   character_count(state.text) <= kMaxTypedSignatureCharacters;
    }
    return false;
}

std::optional<SignGraphic> captured_signature_graphic(const SignatureCaptureState& state) {
    switch (state.tab) {
        case SignatureCaptureTab::Scan:
            if (!signature_capture_usable(state)) return std::nullopt;
            // The check above guarantees both the scan and its result, so neither dereference can
            // fail.
            return ImageGraphic{*state.scan->result};
        case SignatureCaptureTab::Image:
            if (!state.picture) return std::nullopt;
            return ImageGraphic{*state.picture};
        case SignatureCaptureTab::Draw:
            return DrawnGraphic{state.strokes};
        case SignatureCaptureTab::Type:
            return TypedGraphic{std::string(base::trim_white_space(state.text))};
    }
    return std::nullopt;
}

void undo_signature_stroke(Strokes& strokes) {
    // For line, line, point, point: both points go, then the second line, and the first stays.
    // With points alone the list ends up empty.
    while (!strokes.empty()) {
        const bool line = strokes.back().size() > 1;
        strokes.pop_back();
        if (line) return;
    }
}

}  // namespace ts::ui
