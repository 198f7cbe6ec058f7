#pragma once
// The fonts MuPDF's structured text (`mutool draw -F stext`) names, each
// with the characters it draws, in the order it lists them.
#include <string>
#include <utility>
#include <vector>

namespace ts::xfa::testing {

inline std::vector<std::pair<std::string, std::string>> stext_fonts(const std::string& stext) {
    std::vector<std::pair<std::string, std::string>> fonts;
    for (std::size_t at = stext.find("<font name=\""); at != std::string::npos;
         at = stext.find("<font name=\"", at + 1)) {
        const std::size_t name = at + 12;
        const std::size_t end = stext.find('"', name);
        std::string chars;
        const std::size_t close = stext.find("</font>", end);
        for (std::size_t c = stext.find(" c=\"", end); c < close; c = stext.find(" c=\"", c + 1))
            chars += stext.substr(c + 4, stext.find('"', c + 4) - c - 4);
        fonts.emplace_back(stext.substr(name, end - name), chars);
    }
    return fonts;
}

}  // namespace ts::xfa::testing
