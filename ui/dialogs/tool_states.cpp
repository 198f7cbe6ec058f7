#include "ui/dialogs/tool_states.hpp"

#include "base/utf8.hpp"
#include "base/white_space.hpp"

namespace ts::ui {

SignatureCapture typed_signature_from_name(bool initials, std::string_view name) {
    if (!initials) return {false, std::string(base::trim_white_space(name)), std::nullopt};
    std::string letters;
    bool word_start = true;
    for (std::size_t pos = 0; pos < name.size();) {
        const char32_t c = base::next_code_point(name, pos);
        if (base::is_white_space(c)) {
            word_start = true;
            continue;
        }
        if (word_start) base::append_utf8(letters, c);
        word_start = false;
    }
    return {true, letters, std::nullopt};
}

}  // namespace ts::ui
