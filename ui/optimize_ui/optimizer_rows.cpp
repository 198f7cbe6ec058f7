/*
 * Draws the image settings of the optimizer dialog as immediate-mode ImGui rows, so each call both
 * paints a control and writes a user's change straight into the caller's options.
 * image_settings_group builds one section: the downsampling row edits the two ppi values,
 * keep_threshold_at_target then repairs their order, and the compression row edits kind and
 * quality. Nothing is stored here between frames; the options passed in by reference are the only
 * state. Labels go through tr when drawn, and control IDs stay untranslated.
 */
#include "ui/optimize_ui/optimizer_rows.hpp"

#include <imgui.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/i18n/translate.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/control_row.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {

namespace {

// The order must match OptimizerTab, since the strip casts between index and enumerator: a click
// on index 2 becomes DiscardUserData.
constexpr std::string_view kOptimizerTabNames[] = {"Images", "Discard Objects", "Discard User Data",
                                                   "Clean Up"};

// "JPEG" is the format's name in every language.
std::string compression_face(optimize::ImageCompression compression) {
    if (compression == optimize::ImageCompression::Jpeg) return "JPEG";
    return std::string(tr(optimize::image_compression_label(compression)));
}

// Used both to reserve room in the row and to size the field; if the two differed, the row would
// wrap at the wrong place.
constexpr float kPpiFieldWidth = 90.0f;

// Edits the value in place. AlwaysClamp applies the limits to typed numbers as well as to drags,
// so typing 5 gives kMinPpi, 9.
bool ppi_field(const char* id, double& ppi, bool enabled) {
    ImGui::BeginDisabled(!enabled);
    ImGui::SetNextItemWidth(kPpiFieldWidth);
    const bool changed = ImGui::DragScalar(id, ImGuiDataType_Double, &ppi, 1.0f, &kMinPpi, &kMaxPpi,
                                           "%.0f ppi", ImGuiSliderFlags_AlwaysClamp);
    ImGui::EndDisabled();
    return changed;
}

// Leaves the cursor on the same line, so the caller must draw its control next. The frame padding
// lines the text up with that control's own text.
void row_label(std::string_view english) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(imgui_text(tr(english)).c_str());
    ImGui::SameLine();
}

}  // namespace

void optimizer_tab_strip(OptimizerTab& tab) {
    std::vector<std::string_view> labels;
    for (const std::string_view name : kOptimizerTabNames) labels.push_back(tr(name));
    if (const auto clicked = toggle_text_tabs(labels, static_cast<std::size_t>(tab)))
        tab = static_cast<OptimizerTab>(*clicked);
}

void downsampling_row(bool& downsample, double& target_ppi, double& above_ppi) {
    // One sentence with two fields in it, wrapped at the dialog's edge where
    // a translation is longer.
    ControlRow row(-1.0f, RowWrap::AtStart);
    const std::string_view check = tr("Bicubic downsampling to");
    // Each width is announced before its item is drawn, because the row has to decide on wrapping
    // while the cursor can still move. Text measured here must be the same text drawn next.
    row.place(themed_control_width(check));
    add_themed_checkbox(check, downsample);
    row.place(kPpiFieldWidth);
    ppi_field("##target-ppi", target_ppi, downsample);
    const std::string_view above = tr("for images above");
    row.place(label_width(above));
    std::string storage;
    ImGui::TextUnformatted(std::string(text_for_imgui(above, storage)).c_str());
    row.place(kPpiFieldWidth);
    ppi_field("##above-ppi", above_ppi, downsample);
}

// Raising the target pulls the threshold along: with a target of 300, a threshold of 225 becomes
// 300, while lowering the target leaves it alone. NaN needs its own test because every less-than
// comparison with it is false.
void keep_threshold_at_target(optimize::ImageOptions& images) {
    if (std::isnan(images.above_ppi) || images.above_ppi < images.target_ppi)
        images.above_ppi = images.target_ppi;
}

// A linear search by absolute distance, seeded with the first entry, so the table must not be
// empty. The differences are taken as int because they can be negative.
std::string_view nearest_quality_word(std::uint8_t quality) {
    const optimize::QualityWord* nearest = &optimize::quality_words[0];
    for (const optimize::QualityWord& word : optimize::quality_words) {
        // Strictly nearer only, so the lower word keeps a tie.
        if (std::abs(int{word.quality} - int{quality}) <
            std::abs(int{nearest->quality} - int{quality}))
            nearest = &word;
    }
    return nearest->word;
}

void compression_choices(optimize::ImageOptions& images) {
    using optimize::ImageCompression;
    for (const ImageCompression kind :
         {ImageCompression::Jpeg, ImageCompression::Zip, ImageCompression::RetainExisting}) {
        if (!ImGui::Selectable(imgui_label(compression_face(kind)).c_str(),
                               images.compression == kind))
            continue;
        // Only JPEG carries a quality: coming from another kind it starts at 60.
        if (kind == ImageCompression::Jpeg && images.compression != ImageCompression::Jpeg)
            images.quality = 60;
        // Assigned last, because the test above needs the previous kind. Picking JPEG again
        // therefore keeps a quality of, say, 80, while coming from Zip resets it.
        images.compression = kind;
    }
}

// An entry is marked only on an exact match. A quality between two words shows the nearest one on
// the closed list but marks none here, and the number stays as it is until a word is picked.
void jpeg_quality_choices(std::uint8_t& quality) {
    for (const optimize::QualityWord& word : optimize::quality_words) {
        if (ImGui::Selectable(imgui_label(tr(word.word)).c_str(), quality == word.quality))
            quality = word.quality;
    }
}

void compression_row(optimize::ImageOptions& images, std::string_view key) {
    row_label("Compression");
    ImGui::SetNextItemWidth(150.0f);
    const std::string compression_id = "##" + std::string(key) + "-compression";
    // EndCombo may be called only when BeginCombo returned true, so it stays inside the branch.
    if (ImGui::BeginCombo(compression_id.c_str(), compression_face(images.compression).c_str())) {
        compression_choices(images);
        ImGui::EndCombo();
    }
    // Tested after the list has run, so switching away from JPEG hides the quality list in the
    // same frame.
    if (images.compression != optimize::ImageCompression::Jpeg) return;
    ImGui::SameLine();
    row_label("Quality");
    ImGui::SetNextItemWidth(120.0f);
    const std::string quality_id = "##" + std::string(key) + "-quality";
    const std::string face(tr(nearest_quality_word(images.quality)));
    if (ImGui::BeginCombo(quality_id.c_str(), imgui_text(face).c_str())) {
        jpeg_quality_choices(images.quality);
        ImGui::EndCombo();
    }
}

void image_settings_group(std::string_view key, std::string_view title,
                          optimize::ImageOptions& images) {
    const ThemePalette palette = theme_palette(ImGui::GetCurrentContext());
    card_text(tr(title), semibold_font(13.0f), palette.text_primary);
    // The ppi fields use the same fixed IDs in every section; without this scope two sections in
    // one window would clash and ImGui would mix up their input.
    ImGui::PushID(std::string(key).c_str());
    downsampling_row(images.downsample, images.target_ppi, images.above_ppi);
    // Runs right after the fields so that a threshold edited below the target is corrected within
    // the same frame.
    keep_threshold_at_target(images);
    compression_row(images, key);
    ImGui::PopID();
    vertical_gap(8.0f);
}

}  // namespace ts::ui
