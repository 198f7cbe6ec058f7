/*
 * Turns a document name into a file name in one pass: strip the suffix, cut and replace
 * characters, trim the ends, then guard against empty and reserved names.
 */
#include "winprint/job_file_name.hpp"

#include <unicode/uchar.h>

#include <array>
#include <string_view>

#include "base/utf8.hpp"

namespace ts::winprint {

namespace {

constexpr std::size_t kJobNameCharacters = 100;

bool kept_in_job_name(char32_t c) {
    if (c == ' ' || c == '(' || c == ')' || c == '-' || c == '.' || c == '_') return true;
    return u_isalnum(static_cast<UChar32>(c)) != 0;
}

// Compares only the part before the first dot, without trailing blanks and in capitals:
// "con.backup" is tested as "CON" and is reserved, while "COM10" has five characters and is not.
bool reserved_device_name(std::string_view name) {
    std::string stem(name.substr(0, name.find('.')));
    while (!stem.empty() && (stem.back() == ' ' || stem.back() == '\t' || stem.back() == '\n' ||
                             stem.back() == '\r' || stem.back() == '\f' || stem.back() == '\v'))
        stem.pop_back();
    for (char& c : stem)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    constexpr std::array<std::string_view, 4> kDevices{"CON", "PRN", "AUX", "NUL"};
    for (const std::string_view device : kDevices)
        if (stem == device) return true;
    return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) &&
           stem[3] >= '0' && stem[3] <= '9';
}

}  // namespace

std::string job_file_name(std::string_view document_name) {
    // Only these two spellings are removed, so "Report.Pdf" becomes "Report.Pdf.pdf".
    if (document_name.ends_with(".pdf") || document_name.ends_with(".PDF"))
        document_name.remove_suffix(4);
    std::string cleaned;
    std::size_t pos = 0;
    // Counts code points of the input, not bytes, while pos moves on by each one's encoded length.
    for (std::size_t count = 0; count < kJobNameCharacters && pos < document_name.size(); ++count) {
        const char32_t c = base::next_code_point(document_name, pos);
        if (kept_in_job_name(c))
            base::append_utf8(cleaned, c);
        else
            cleaned += '_';
    }
    while (!cleaned.empty() && (cleaned.back() == '.' || cleaned.back() == ' ')) cleaned.pop_back();
    // For a name of nothing but blanks and dots, cleaned is already empty here and "Print.pdf" is
    // returned below.
    const std::size_t first = cleaned.find_first_not_of(' ');
    cleaned.erase(0, first == std::string::npos ? cleaned.size() : first);
    if (cleaned.empty()) return "Print.pdf";
    return (reserved_device_name(cleaned) ? "_" : "") + cleaned + ".pdf";
}

}  // namespace ts::winprint
