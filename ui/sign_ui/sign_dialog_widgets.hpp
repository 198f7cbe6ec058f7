#pragma once
// The pieces the digital-ID dialog, the sign page and the certificate
// viewer share: the title, the red error line, the masked field and the
// two-column grid.
#include <optional>
#include <string>
#include <string_view>

#include "ui/sign_ui/sign_state.hpp"

namespace ts::ui {

inline constexpr Color32 kSignErrorRed{215, 55, 63, 255};

// The translated title at 18 points "semibold", 4 points, a separator, 8.
void dialog_heading(std::string_view english);
// tr(error) in red and 4 points of space; nothing when unset or empty.
void dialog_error_line(const std::optional<std::string>& error);

// A one-line masked field whose editing buffers are wiped with the signing
// under way; true when Enter left it.
bool secret_field(SignState& sign, const char* id, std::string& text, float width);
// A one-line text field with an optional hint, `limit` characters at most
// (0: none).
void plain_field(const char* id, std::string& text, float width, std::string_view hint = {},
                 std::size_t limit = 0);

// A two-column grid (label, control) while it lives.
class FormGrid {
  public:
    FormGrid(const char* id, float across, float down);
    ~FormGrid();
    FormGrid(const FormGrid&) = delete;
    FormGrid& operator=(const FormGrid&) = delete;
    // Starts a row with the translated label.
    void row(std::string_view english_label);
    bool open() const { return open_; }

  private:
    bool open_ = false;
};

}  // namespace ts::ui
