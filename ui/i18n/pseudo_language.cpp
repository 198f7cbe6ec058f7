/*
 * Builds a lengthened, accented and bracketed form of a text by rule, without a catalog. An atomic
 * flag, first set from the environment, tells lookups whether to show that form. One function
 * returns the result by value, while the other keeps it in a locked map for callers that need a
 * lasting view.
 */
#include "ui/i18n/pseudo_language.hpp"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "ui/i18n/catalog.hpp"

namespace ts::ui {

namespace {

// Accented forms of the ASCII letters that have one in Latin-1 or Latin
// Extended-A, which the interface fonts draw.
std::string_view accented(char c) {
    switch (c) {
        case 'a':
            return "á";
        case 'c':
            return "ç";
        case 'e':
            return "é";
        case 'i':
            return "í";
        case 'n':
            return "ñ";
        case 'o':
            return "ö";
        case 's':
            return "š";
        case 'u':
            return "ü";
        case 'y':
            return "ý";
        case 'z':
            return "ž";
        case 'A':
            return "Å";
        case 'C':
            return "Ç";
        case 'E':
            return "É";
        case 'I':
            return "Í";
        case 'N':
            return "Ñ";
        case 'O':
            return "Ö";
        case 'S':
            return "Š";
        case 'U':
            return "Ü";
        case 'Y':
            return "Ý";
        case 'Z':
            return "Ž";
        default:
            // An empty view means the character has no accented form and is copied as it is.
            return {};
    }
}

bool utf8_continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::atomic<bool>& pseudo_language_flag() {
    // The variable is read on the first use of the flag, even if that is a store, so a value set
    // by a test is not overwritten later.
    static std::atomic<bool> active = [] {
        const char* code = std::getenv("TESSOLAN_LANGUAGE");
        return code != nullptr && std::string_view(code) == "qps";
    }();
    return active;
}

}  // namespace

// Relaxed order is enough, as the flag publishes no other data.
bool pseudo_language_active() { return pseudo_language_flag().load(std::memory_order_relaxed); }

void set_pseudo_language_active(bool active) {
    pseudo_language_flag().store(active, std::memory_order_relaxed);
}

std::string pseudo_translation(std::string_view source) {
    if (source.empty()) return {};
    std::string out = "[";
    std::size_t characters = 0;
    for (std::size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        if (c == '{') {
            // A placeholder is filled in later by its name: copied whole.
            const std::size_t close = source.find('}', i + 1);
            // Without a closing brace the "{" is handled below like any other character.
            if (close != std::string_view::npos) {
                out.append(source.substr(i, close - i + 1));
                // Counts the bytes of the whole placeholder, braces included, so "{name}" adds 6
                // whatever value fills it later.
                characters += close - i + 1;
                // The loop's own increment then steps past the closing brace.
                i = close;
                continue;
            }
        }
        // Counts characters, not bytes: the three bytes of "…" add one.
        if (!utf8_continuation_byte(c)) ++characters;
        const std::string_view replacement = accented(c);
        if (replacement.empty()) {
            out += c;
        } else {
            out.append(replacement);
        }
    }
    // 40 % longer, rounded up, so that even a one-letter text grows.
    const std::size_t padding = (characters * 2 + 4) / 5;
    // The space is part of the padding, hence one tilde fewer. "Open…" has 5 characters, so the
    // padding is (10 + 4) / 5 = 2: a space and one tilde.
    out += ' ';
    out.append(padding > 0 ? padding - 1 : 0, '~');
    out += ']';
    return out;
}

std::string_view interned_pseudo_translation(std::string_view source) {
    // Node-based: a stored text keeps its address while others are added.
    static std::mutex mutex;
    static auto* const texts = new TextMap<std::string>;
    const std::lock_guard lock(mutex);
    // Lookup and insertion happen under one lock, so two threads asking for the same new text get
    // the same stored string.
    if (const std::string* found = catalog_lookup(*texts, source)) return *found;
    return texts->emplace(std::string(source), pseudo_translation(source)).first->second;
}

}  // namespace ts::ui
