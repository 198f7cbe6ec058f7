/*
 * Builds the findings and turns them into readable text in two passes. The first pass puts the
 * what text into the template, the second fills the remaining named placeholders, and both the
 * English and the translated text go through the same two functions. A finding therefore keeps its
 * raw template and arguments beside the filled text. The dictionary reader at the end stands apart
 * and supplies trimmed strings to rules.
 */
#include "a11y/checker_findings.hpp"

#include "base/white_space.hpp"

namespace ts::a11y {

std::string fill_template(std::string_view text, const std::vector<FindingArgument>& arguments) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t open = text.find('{', pos);
        // On either break pos still marks the end of the last handled placeholder, so the final
        // append keeps everything after it.
        if (open == std::string_view::npos) break;
        const std::size_t close = text.find('}', open);
        if (close == std::string_view::npos) break;
        out.append(text.substr(pos, open - pos));
        // Runs from the first "{" to the nearest "}" and keeps both braces, so argument names must
        // include them as well.
        const std::string_view placeholder = text.substr(open, close - open + 1);
        const FindingArgument* match = nullptr;
        for (const FindingArgument& argument : arguments) {
            if (argument.first == placeholder) {
                match = &argument;
                break;
            }
        }
        out.append(match != nullptr ? std::string_view(match->second) : placeholder);
        pos = close + 1;
    }
    out.append(text.substr(std::min(pos, text.size())));
    return out;
}

std::string replace_what(std::string_view text, std::string_view replacement) {
    static constexpr std::string_view kWhat = "{what}";
    std::string out;
    std::size_t pos = 0;
    for (std::size_t hit = text.find(kWhat); hit != std::string_view::npos;
         hit = text.find(kWhat, pos)) {
        out.append(text.substr(pos, hit - pos));
        out.append(replacement);
        // Steps past the marker in the source text, so a replacement that itself contains "{what}"
        // can't cause an endless loop.
        pos = hit + kWhat.size();
    }
    out.append(text.substr(pos));
    return out;
}

std::vector<CheckerFinding> single_finding(std::string_view text) {
    CheckerFinding finding;
    finding.text = std::string(text);
    finding.template_ = std::string(text);
    return {std::move(finding)};
}

CheckerFinding make_what_finding(std::optional<std::uint64_t> page, std::string_view text,
                                 std::string_view what, std::vector<FindingArgument> arguments) {
    CheckerFinding finding;
    finding.template_ = std::string(text);
    // Placeholders inside the what text are filled too, because it is inserted before the
    // arguments are applied.
    finding.text = fill_template(replace_what(text, what), arguments);
    // Added after filling, so that fill_finding_text can find the what text and translate it.
    arguments.emplace_back("{what}", std::string(what));
    finding.arguments = std::move(arguments);
    finding.page = page;
    return finding;
}

std::string fill_finding_text(const CheckerFinding& finding, const Translate& translate) {
    std::string text = translate(finding.template_);
    for (const FindingArgument& argument : finding.arguments) {
        if (argument.first == "{what}") {
            text = replace_what(text, translate(argument.second));
            break;
        }
    }
    return fill_template(text, finding.arguments);
}

std::optional<std::string> dict_get_text(const cos::Document& document, const cos::Dictionary& dict,
                                         std::string_view key) {
    const cos::Object* value = cos::dict_get(dict, key);
    if (value == nullptr) return std::nullopt;
    const cos::SharedObject resolved = cos::resolve_object(document, *value);
    const cos::PdfString* string = resolved->as_string();
    if (string == nullptr) return std::nullopt;
    // The trimmed view points into this string, so it must stay alive until the copy is returned.
    const std::string decoded = cos::decode_text_string(string->bytes);
    const std::string_view trimmed = base::trim_white_space(decoded);
    if (trimmed.empty()) return std::nullopt;
    return std::string(trimmed);
}

}  // namespace ts::a11y
