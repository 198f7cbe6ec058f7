/*
 * Converts text between the order in which it is drawn and the order in which it is typed, for
 * right-to-left scripts and for Indic vowel signs drawn before their consonants. For right-to-left
 * text, visual_to_logical builds two candidates with reorder_clusters and prefers one that
 * display_order turns back into the input, so both directions must agree on clusters and
 * mirroring. Reordering moves clusters, a character with its combining marks, so that marks stay
 * behind their base. The matra functions form a separate path that works on code points and shares
 * indic_cluster_end.
 */
#include "edit/script_order.hpp"

#include <unicode/uchar.h>

#include <algorithm>

#include "base/mirrored_bracket.hpp"
#include "base/utf8.hpp"
#include "fonts/bidi_runs.hpp"

namespace ts::edit {
namespace {

// Covers ASCII, Arabic-Indic and extended Arabic-Indic digits. Digits of other scripts, such as
// Devanagari, end up neutral.
bool is_digit(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9);
}

bool is_ltr_letter(char32_t c) {
    if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z')) return true;
    // Right-to-left letters are alphabetic too, so they have to be excluded before the property is
    // asked for. Below 0xAA the ASCII letters are the only alphabetic characters.
    return c >= 0xAA && !is_rtl_char(c) && !is_digit(c) &&
           u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC);
}

ClusterClass class_of(char32_t c) {
    if (is_digit(c)) return ClusterClass::Digit;
    if (is_rtl_char(c)) return ClusterClass::RightToLeft;
    if (is_ltr_letter(c)) return ClusterClass::LeftToRight;
    return ClusterClass::Neutral;
}

// Swaps brackets without moving anything; visual_to_logical tries this last, when its result has
// unbalanced brackets.
std::string mirror_all(std::string_view text) {
    std::string out;
    for (char32_t c : base::code_points(text)) base::append_utf8(out, base::mirrored_bracket(c));
    return out;
}

// Covers the direction marks, the embeddings and overrides at 202A to 202E, and the isolates at
// 2066 to 2069.
bool is_bidi_control(char32_t c) {
    return c == 0x200E || c == 0x200F || c == 0x061C || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

// Right-to-left letters give false: the question is whether a cluster reads from left to right.
bool is_letter_or_digit(ClusterClass c) {
    return c == ClusterClass::LeftToRight || c == ClusterClass::Digit;
}

// The range is half open. Brackets are mirrored along with the reversal because an opening bracket
// that changes sides must become a closing one. A second pass over part of the range turns that
// part back, which restore_ltr_runs and reverse_rtl_runs rely on.
void reverse_and_mirror(std::vector<TextCluster>& clusters, std::size_t begin, std::size_t end) {
    std::reverse(clusters.begin() + static_cast<std::ptrdiff_t>(begin),
                 clusters.begin() + static_cast<std::ptrdiff_t>(end));
    for (std::size_t i = begin; i < end; ++i) clusters[i] = mirror_cluster(clusters[i]);
}

// The nearest cluster that is not neutral, looking from `i` in `step`
// direction; neutral when there is none.
ClusterClass nearest_strong(const std::vector<TextCluster>& clusters, std::size_t i, int step) {
    while (true) {
        // Stepping back from index 0 would wrap the unsigned index, so the search ends here.
        if (step < 0 && i == 0) return ClusterClass::Neutral;
        i = step < 0 ? i - 1 : i + 1;
        if (i >= clusters.size()) return ClusterClass::Neutral;
        if (clusters[i].cls != ClusterClass::Neutral) return clusters[i].cls;
    }
}

// Left-to-right runs inside right-to-left text go back to reading order.
void restore_ltr_runs(std::vector<TextCluster>& clusters, RunWidth width) {
    // The caller has already reversed the whole list, so "abc" stands here as "cba" and each such
    // run is reversed once more.
    std::size_t i = 0;
    while (i < clusters.size()) {
        if (!is_letter_or_digit(clusters[i].cls)) {
            ++i;
            continue;
        }
        // Marks the last letter or digit of the run. Neutrals do not move it, so trailing spaces
        // and punctuation stay outside the reversal.
        std::size_t last = i;
        for (std::size_t j = i + 1; j < clusters.size(); ++j) {
            const ClusterClass c = clusters[j].cls;
            if (c == ClusterClass::RightToLeft) break;
            if (c == ClusterClass::Neutral) {
                // A wide run bridges neutrals. A narrow one stops at a neutral between a letter
                // and a digit, so "ab 12" is turned as two runs, whereas "ab12" has no neutral and
                // stays one.
                if (width == RunWidth::Wide) continue;
                const ClusterClass before = nearest_strong(clusters, j, -1);
                const ClusterClass after = nearest_strong(clusters, j, 1);
                if (is_letter_or_digit(before) && is_letter_or_digit(after) && before != after)
                    break;
                continue;
            }
            last = j;
        }
        reverse_and_mirror(clusters, i, last + 1);
        i = last + 1;
    }
}

// Comparing the byte length first means that a separator carrying a combining mark does not count.
bool is_number_joiner(const TextCluster& cluster) {
    return cluster.text.size() == 1 &&
           std::string_view("+,-./:").find(cluster.text[0]) != std::string_view::npos;
}

// Right-to-left runs inside left-to-right text are reversed, their numbers
// kept in reading order.
void reverse_rtl_runs(std::vector<TextCluster>& clusters, RunWidth width) {
    std::size_t i = 0;
    while (i < clusters.size()) {
        if (clusters[i].cls != ClusterClass::RightToLeft) {
            ++i;
            continue;
        }
        // The run ends at its last right-to-left cluster. In wide mode digits between two such
        // clusters are taken in, but trailing digits and neutrals are not; in narrow mode the
        // first digit ends the run.
        std::size_t last = i;
        for (std::size_t j = i + 1; j < clusters.size(); ++j) {
            const ClusterClass c = clusters[j].cls;
            if (c == ClusterClass::LeftToRight) break;
            if (c == ClusterClass::Digit && width == RunWidth::Narrow) break;
            if (c == ClusterClass::RightToLeft) last = j;
        }
        reverse_and_mirror(clusters, i, last + 1);
        // The reversal above also turned the numbers around, so each digit group is reversed
        // again.
        std::size_t k = i;
        while (k <= last) {
            if (clusters[k].cls != ClusterClass::Digit) {
                ++k;
                continue;
            }
            std::size_t group_end = k + 1;
            // A separator belongs to the group only between two digits. With it, 12.5, now
            // standing as 5.21, returns to 12.5; two separate groups would give 5.12.
            while (group_end <= last) {
                if (clusters[group_end].cls == ClusterClass::Digit) {
                    ++group_end;
                } else if (is_number_joiner(clusters[group_end]) && group_end + 1 <= last &&
                           clusters[group_end + 1].cls == ClusterClass::Digit) {
                    ++group_end;
                } else {
                    break;
                }
            }
            reverse_and_mirror(clusters, k, group_end);
            k = group_end;
        }
        i = last + 1;
    }
}

// Indic character classes.
bool is_consonant(char32_t c) {
    // The ranges run from Devanagari at 0915 to Malayalam at 0D15. Some scripts have a second
    // range for additional letters, such as 0958 to 095F.
    return (c >= 0x0915 && c <= 0x0939) || (c >= 0x0958 && c <= 0x095F) ||
           (c >= 0x0978 && c <= 0x097F) || (c >= 0x0995 && c <= 0x09B9) ||
           (c >= 0x09DC && c <= 0x09DF) || (c >= 0x0A15 && c <= 0x0A39) ||
           (c >= 0x0A59 && c <= 0x0A5E) || (c >= 0x0A95 && c <= 0x0AB9) ||
           (c >= 0x0B15 && c <= 0x0B39) || (c >= 0x0B5C && c <= 0x0B5F) ||
           (c >= 0x0B95 && c <= 0x0BB9) || (c >= 0x0C15 && c <= 0x0C39) ||
           (c >= 0x0C58 && c <= 0x0C5A) || (c >= 0x0C95 && c <= 0x0CB9) || c == 0x0CDE ||
           (c >= 0x0D15 && c <= 0x0D3A);
}
// A nukta modifies the consonant before it and so belongs to the same cluster.
bool is_nukta(char32_t c) {
    return c == 0x093C || c == 0x09BC || c == 0x0A3C || c == 0x0ABC || c == 0x0B3C;
}
// A virama removes the vowel of a consonant and ties it to the next one, which is what lets a
// cluster hold several consonants.
bool is_virama(char32_t c) {
    static constexpr char32_t viramas[] = {0x094D, 0x09CD, 0x0A4D, 0x0ACD, 0x0B4D,
                                           0x0BCD, 0x0C4D, 0x0CCD, 0x0D4D};
    return std::find(std::begin(viramas), std::end(viramas), c) != std::end(viramas);
}
// These vowel signs are typed after the consonant cluster but drawn to its left.
bool is_pre_base_sign(char32_t c) {
    static constexpr char32_t signs[] = {0x093F, 0x09BF, 0x09C7, 0x09C8, 0x0A3F, 0x0ABF, 0x0B3F,
                                         0x0BC6, 0x0BC7, 0x0BC8, 0x0D46, 0x0D47, 0x0D48};
    return std::find(std::begin(signs), std::end(signs), c) != std::end(signs);
}
// Candrabindu, anusvara and visarga in five scripts. When one directly follows a pre-base sign,
// both matra functions move it together with that sign.
bool is_travelling_sign(char32_t c) {
    return (c >= 0x0901 && c <= 0x0903) || (c >= 0x0981 && c <= 0x0983) ||
           (c >= 0x0A01 && c <= 0x0A03) || (c >= 0x0A81 && c <= 0x0A83) ||
           (c >= 0x0B01 && c <= 0x0B03);
}

std::size_t past_travelling_signs(const std::u32string& c, std::size_t i) {
    while (i < c.size() && is_travelling_sign(c[i])) ++i;
    return i;
}

std::string utf8_of(const std::u32string& chars, std::size_t begin, std::size_t end) {
    std::string out;
    for (std::size_t i = begin; i < end; ++i) base::append_utf8(out, chars[i]);
    return out;
}

std::u32string chars_of(std::string_view text) {
    const std::vector<char32_t> points = base::code_points(text);
    return std::u32string(points.begin(), points.end());
}

}  // namespace

// Digits are taken out first because numbers read from left to right even in Arabic text. The
// range ending at FEFC leaves out FEFF, the byte order mark.
bool is_rtl_char(char32_t c) {
    if ((c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9)) return false;
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFC) || (c >= 0x10800 && c <= 0x10FFF) ||
           (c >= 0x1E800 && c <= 0x1EFFF);
}

bool has_rtl_char(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (is_rtl_char(base::next_code_point(text, pos))) return true;
    }
    return false;
}

// Holds general, Hebrew and Arabic marks. The gaps matter: 05BE, 05C0 and 05C3 are Hebrew
// punctuation and must form clusters of their own. Indic signs are not included.
bool is_combining_mark(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0591 && c <= 0x05BD) || c == 0x05BF ||
           c == 0x05C1 || c == 0x05C2 || c == 0x05C4 || c == 0x05C5 || c == 0x05C7 || c == 0xFB1E ||
           (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
           (c >= 0x06D6 && c <= 0x06DC) || (c >= 0x06DF && c <= 0x06E4) || c == 0x06E7 ||
           c == 0x06E8 || (c >= 0x06EA && c <= 0x06ED) || (c >= 0xFE20 && c <= 0xFE2F);
}

std::vector<TextCluster> split_clusters(std::string_view text) {
    std::vector<TextCluster> clusters;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t begin = pos;
        const char32_t c = base::next_code_point(text, pos);
        // A mark at the very start has no base and becomes a cluster itself. Elsewhere it joins
        // the previous cluster without changing its class, and joining all cluster texts gives the
        // input again.
        if (is_combining_mark(c) && !clusters.empty()) {
            clusters.back().text.append(text.substr(begin, pos - begin));
        } else {
            clusters.push_back({std::string(text.substr(begin, pos - begin)), class_of(c)});
        }
    }
    return clusters;
}

// Marks and digits do not vote, and a tie counts as left to right.
bool is_rtl_dominant(std::string_view text) {
    std::size_t rtl = 0, ltr = 0;
    for (char32_t c : base::code_points(text)) {
        if (is_combining_mark(c) || is_digit(c)) continue;
        if (is_rtl_char(c))
            ++rtl;
        else if (is_ltr_letter(c))
            ++ltr;
    }
    return rtl > ltr;
}

std::string reorder_clusters(std::vector<TextCluster> clusters, bool rtl_base, RunWidth width) {
    // With a right-to-left base everything is reversed and the left-to-right runs are turned back.
    // If capitals stand for Hebrew letters, "12 CBA" becomes "ABC 21" and then "ABC 12". With a
    // left-to-right base just the right-to-left runs are reversed.
    if (rtl_base) {
        reverse_and_mirror(clusters, 0, clusters.size());
        restore_ltr_runs(clusters, width);
    } else {
        reverse_rtl_runs(clusters, width);
    }
    std::string out;
    for (const TextCluster& cluster : clusters) out += cluster.text;
    return out;
}

// Scanning bytes is enough, because in UTF-8 no byte of a longer character equals an ASCII
// bracket. Nesting counts as well: "([)]" fails, and empty text passes.
bool brackets_balanced(std::string_view text) {
    std::vector<char> open;
    for (char c : text) {
        if (c == '(' || c == '[' || c == '{') {
            open.push_back(c);
        } else if (c == ')' || c == ']' || c == '}') {
            const char expected = c == ')' ? '(' : c == ']' ? '[' : '{';
            if (open.empty() || open.back() != expected) return false;
            open.pop_back();
        }
    }
    return open.empty();
}

TextCluster mirror_cluster(const TextCluster& cluster) {
    // Decoding below needs at least one character.
    if (cluster.text.empty()) return cluster;
    std::size_t pos = 0;
    const char32_t first = base::next_code_point(cluster.text, pos);
    const char32_t partner = base::mirrored_bracket(first);
    if (partner == first) return cluster;
    TextCluster mirrored{std::string(), cluster.cls};
    base::append_utf8(mirrored.text, partner);
    // Marks after the bracket are carried over unchanged; `pos` stands just behind the first
    // character.
    mirrored.text.append(cluster.text, pos);
    return mirrored;
}

std::string display_order(std::string_view text) {
    std::string cleaned;
    cleaned.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t begin = pos;
        // Controls steer the order but are not drawn, so they are dropped before the runs are
        // computed.
        if (!is_bidi_control(base::next_code_point(text, pos)))
            cleaned.append(text.substr(begin, pos - begin));
    }
    if (!has_rtl_char(cleaned)) return cleaned;
    // The level comes from the whole text, so each line gets the same base direction even if its
    // own letters would suggest the other.
    const std::uint8_t level = is_rtl_dominant(cleaned) ? 1 : 0;
    std::string out;
    out.reserve(cleaned.size());
    std::size_t line_start = 0;
    // The comparison includes the size so that an empty line after a final line feed is visited
    // too; the break below then ends the loop.
    while (line_start <= cleaned.size()) {
        std::size_t line_end = cleaned.find('\n', line_start);
        if (line_end == std::string::npos) line_end = cleaned.size();
        const std::string_view line =
            std::string_view(cleaned).substr(line_start, line_end - line_start);
        for (const fonts::BidiRun& run : fonts::visual_runs(line, level)) {
            const std::string_view piece = line.substr(run.begin, run.end - run.begin);
            // An even level reads from left to right and is copied as it stands. An odd one is
            // written cluster by cluster from the end, with brackets mirrored.
            if (run.level % 2 == 0) {
                out += piece;
                continue;
            }
            const std::vector<TextCluster> clusters = split_clusters(piece);
            for (auto it = clusters.rbegin(); it != clusters.rend(); ++it)
                out += mirror_cluster(*it).text;
        }
        // Leaving before the line feed is added keeps the number of line feeds equal to that of
        // the input.
        if (line_end == cleaned.size()) break;
        out += '\n';
        line_start = line_end + 1;
    }
    return out;
}

std::string visual_to_logical(std::string_view text) {
    if (!has_rtl_char(text)) return std::string(text);
    const std::vector<TextCluster> clusters = split_clusters(text);
    const bool rtl_base = is_rtl_dominant(text);
    // Drawn text does not tell whether a word and a number beside it were one run, so both
    // readings are built. The wide one comes first and wins when both fit.
    const std::string candidates[] = {reorder_clusters(clusters, rtl_base, RunWidth::Wide),
                                      reorder_clusters(clusters, rtl_base, RunWidth::Narrow)};
    const std::string* first_kept = nullptr;
    const std::string* chosen = nullptr;
    for (const std::string& candidate : candidates) {
        // A candidate is kept only if displaying it reproduces the input exactly. Input that
        // contains direction controls cannot match, since display_order drops them, and then the
        // wide candidate is used.
        if (display_order(candidate) != text) continue;
        if (!first_kept) first_kept = &candidate;
        if (brackets_balanced(candidate)) {
            chosen = &candidate;
            break;
        }
    }
    // Preference goes to a candidate that fits and has balanced brackets, then to the first that
    // fits, then to the wide one.
    std::string result = chosen ? *chosen : first_kept ? *first_kept : candidates[0];
    // Some text has its brackets stored the other way round, as in ")a(". Mirroring is accepted
    // only when it makes them balance.
    if (!brackets_balanced(result)) {
        std::string mirrored = mirror_all(result);
        if (brackets_balanced(mirrored)) return mirrored;
    }
    return result;
}

// Returns the index just past the consonant cluster at `start`, or `start` itself when no
// consonant stands there. For 0915 094D 0937 093F from 0 the result is 3, the index of the vowel
// sign. A virama with no consonant after it is still counted, so 0915 094D gives 2.
std::size_t indic_cluster_end(const std::u32string& c, std::size_t end, std::size_t start) {
    end = std::min(end, c.size());
    std::size_t i = start;
    if (i >= end || !is_consonant(c[i])) return i;
    while (true) {
        ++i;
        if (i < end && is_nukta(c[i])) ++i;
        if (i >= end || !is_virama(c[i])) return i;
        ++i;
        // A zero-width joiner or non-joiner after the virama affects the shape only and does not
        // end the cluster.
        if (i < end && (c[i] == 0x200C || c[i] == 0x200D)) ++i;
        if (i >= end || !is_consonant(c[i])) return i;
    }
}

// Moves a pre-base sign, with the signs that travel with it, in front of its cluster. For 0915
// 093F 0902 the cluster ends at 1 and the signs at 3, giving 093F 0902 0915.
std::string matras_to_visual_order(std::string_view text) {
    const std::u32string c = chars_of(text);
    std::string out;
    std::size_t b = 0;
    while (b < c.size()) {
        if (!is_consonant(c[b])) {
            out += utf8_of(c, b, b + 1);
            ++b;
            continue;
        }
        const std::size_t e = indic_cluster_end(c, c.size(), b);
        if (e < c.size() && is_pre_base_sign(c[e])) {
            const std::size_t f = past_travelling_signs(c, e + 1);
            out += utf8_of(c, e, f) + utf8_of(c, b, e);
            b = f;
        } else {
            out += utf8_of(c, b, e);
            b = e;
        }
    }
    return out;
}

// Undoes matras_to_visual_order: 093F 0902 0915 becomes 0915 093F 0902. The input must be in drawn
// order, because in typed text such as 0915 093F 0915 the sign would move behind the second
// consonant.
std::string matras_to_logical_order(std::string_view text) {
    const std::u32string c = chars_of(text);
    std::string out;
    std::size_t b = 0;
    while (b < c.size()) {
        if (is_pre_base_sign(c[b])) {
            const std::size_t s = past_travelling_signs(c, b + 1);
            const std::size_t e = indic_cluster_end(c, c.size(), s);
            // A sign with no consonant cluster after it has nothing to move behind and is copied
            // in place.
            if (e > s) {
                out += utf8_of(c, s, e) + utf8_of(c, b, s);
                b = e;
                continue;
            }
        }
        out += utf8_of(c, b, b + 1);
        ++b;
    }
    return out;
}

}  // namespace ts::edit
