/*
 * Recovers the text of marked contents from page content streams and connects it to the structure
 * tree. An interpreter replays a page's operators, follows the text position and files the decoded
 * characters under the innermost marked-content id; a cache keeps the resulting map for each page.
 * One entry point lists the contents of a single tag. The other walks the whole tree for headings,
 * resolving mapped types and choosing a text for each heading found. The heading walk shares one
 * budget and one set of visited references across its recursive methods, which is what ends it on
 * cyclic or very large trees.
 */
#include "a11y/marked_text.hpp"

#include <cmath>
#include <memory>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "content/content_parser.hpp"
#include "content/operands.hpp"
#include "cos/page_tree.hpp"
#include "fonts/char_codes.hpp"
#include "fonts/font_loader.hpp"
#include "fonts/tounicode.hpp"

namespace ts::a11y {
namespace {

// Beyond this depth a save is only counted, so unbalanced content cannot grow the stack without
// limit.
constexpr std::size_t kMaxSavedStates = 256;
// Bounds the recursion of walk and content_refs, which pass one depth along.
constexpr std::uint64_t kMaxHeadingDepth = 256;
constexpr std::uint64_t kMaxHeadingCalls = 1'000'000;

// The part of the state that q saves and Q restores. The text and line matrices and the open
// marked contents are kept outside it and are not affected by either.
struct TextState {
    cos::Matrix ctm;
    // The resource name from the last Tf. It is set even if no such font could be loaded, so
    // has_font must be asked before it is used.
    std::optional<std::string> font;
    double size = 0;
    double char_spacing = 0;
    double word_spacing = 0;
    // Horizontal scaling as a factor, so an operand of 50 is stored as 0.5.
    double scale = 1.0;
    double leading = 0;
};

struct Point {
    double x = 0, y = 0;
};

// The end point is where the last glyph shown for this id stopped, with the current transformation
// applied. It outlives a single show operator, so a gap between two operators can be judged as
// well.
struct McidText {
    std::string text;
    std::optional<Point> end;
};

// Counts from the end, with 1 for the last operand, so surplus leading operands are ignored: of 9
// 3 4, position 2 gives 3 and position 1 gives 4. from_end must be at least 1.
std::optional<double> number_at(const std::vector<cos::Object>& operands, std::size_t from_end) {
    if (operands.size() < from_end) return std::nullopt;
    return content::operand_number(operands[operands.size() - from_end]);
}

bool starts_with_space(std::string_view text) { return !text.empty() && text.front() == ' '; }
bool ends_with_space(std::string_view text) { return !text.empty() && text.back() == ' '; }

// Whether the gap between the last glyph's end and this glyph's origin reads
// as a word break.
bool gap_needs_space(const Point& origin, const Point& end, const cos::Matrix& m, double size,
                     double scale) {
    // The gap is known in transformed coordinates. Dividing by the determinant inverts the
    // matrix's linear part and brings the gap back to text space, where it can be compared with
    // the font size under any rotation or zoom.
    const double det = m.a * m.d - m.b * m.c;
    // A matrix that cannot be inverted gives no usable distance, so the gap is taken as a word
    // break.
    if (!std::isfinite(det) || std::fabs(det) < 1e-12) return true;
    const double ux = origin.x - end.x;
    const double uy = origin.y - end.y;
    const double dx = (m.d * ux - m.c * uy) / det;
    const double dy = (-m.b * ux + m.a * uy) / det;
    if (!std::isfinite(dx) || !std::isfinite(dy)) return true;
    // A shift across the line of more than half the font size means another line: more than 6 at
    // size 12.
    if (std::fabs(dy) > 0.5 * std::fabs(size)) return true;
    const double s = scale * size;
    // With a negative size or scale the text runs the other way, so the sign is turned to make
    // forward positive.
    const double d = s < 0 ? -dx : dx;
    // At size 10 and scale 1, a forward gap of 2.5 is a break and 1.5 is not. A step back of 3
    // passes as tight spacing, while a step back of 11 is a jump and counts as a break.
    return d > 0.2 * std::fabs(s) || d < -std::fabs(s);
}

// Holds the state of one pass over one page. Text accumulates in mcids_ while run steps through
// the operators in order.
class PageInterpreter {
  public:
    PageInterpreter(const cos::Document& document, const cos::Dictionary& page)
        : document_(document) {
        // Copies the two resource dictionaries needed later. A missing or wrongly typed one
        // becomes empty, so lookups find nothing and need no separate check.
        if (const cos::Object* res = cos::dict_get(page, "Resources")) {
            const cos::SharedObject resources = cos::resolve_object(document, *res);
            if (const cos::Dictionary* dict = dictionary_of(*resources)) {
                fonts_dict_ = sub_dictionary(*dict, "Font");
                properties_ = sub_dictionary(*dict, "Properties");
            }
        }
    }

    // Ids that received no text are left out of the result, so callers treat a missing id as
    // having no text. The strings are moved out, which makes an interpreter good for a single run.
    PageTextMap run(const cos::Bytes& bytes) {
        const content::ParsedContent parsed = content::parse_content(bytes, {});
        for (const content::Operation& op : parsed.operations) step(op);
        PageTextMap texts;
        for (auto& [mcid, entry] : mcids_) {
            if (!entry.text.empty()) texts.emplace(mcid, std::move(entry.text));
        }
        return texts;
    }

  private:
    cos::Dictionary sub_dictionary(const cos::Dictionary& from, std::string_view key) const {
        const cos::Object* value = cos::dict_get(from, key);
        if (value == nullptr) return {};
        const cos::SharedObject resolved = cos::resolve_object(document_, *value);
        if (const cos::Dictionary* dict = dictionary_of(*resolved)) return *dict;
        return {};
    }

    // The offset is applied in the line's own coordinates and from the start of the current line,
    // not from the last glyph. Both matrices must change together, as glyph advances move the text
    // matrix alone.
    void next_line(double tx, double ty) {
        line_matrix_ = content::multiply_matrix(cos::Matrix{1, 0, 0, 1, tx, ty}, line_matrix_);
        text_matrix_ = line_matrix_;
    }

    void select_font(const std::vector<cos::Object>& operands) {
        // Cleared first, so a Tf without a valid name leaves no font and the text after it is
        // ignored.
        state_.font.reset();
        if (!operands.empty() && operands[0].as_name() != nullptr) {
            const std::string& name = operands[0].as_name()->bytes;
            state_.font = name;
            // Fonts are loaded once for each name. A name that gave no dictionary is not
            // remembered and is looked up again at the next Tf.
            if (!fonts_.contains(name)) {
                if (const cos::Object* entry = cos::dict_get(fonts_dict_, name)) {
                    const cos::SharedObject resolved = cos::resolve_object(document_, *entry);
                    if (const cos::Dictionary* dict = dictionary_of(*resolved)) {
                        fonts_.emplace(name, fonts::load_pdf_font(document_, *dict));
                    }
                }
            }
        }
        if (operands.size() >= 2) {
            // An unusable size operand leaves the previous size in force.
            if (const auto size = content::operand_number(operands[1])) state_.size = *size;
        }
    }

    bool has_font() const { return state_.font && fonts_.contains(*state_.font); }

    // Searches from the innermost marked content outwards and skips those without an id. Text in a
    // plain BMC inside a BDC with id 3 is therefore credited to 3.
    std::optional<std::int64_t> current_mcid() const {
        for (auto it = marked_.rbegin(); it != marked_.rend(); ++it) {
            if (*it) return *it;
        }
        return std::nullopt;
    }

    // Handles a string one character code at a time. The gap is tested at the glyph's origin,
    // before the advance, and the end point is recorded after it. Without an id the position still
    // advances, because later text depends on it.
    void show(const cos::Object& operand) {
        const cos::PdfString* string = operand.as_string();
        if (string == nullptr || !has_font()) return;
        const auto font = fonts_.find(*state_.font);
        const std::optional<std::int64_t> mcid = current_mcid();
        McidText* target = mcid ? &mcids_[*mcid] : nullptr;
        for (const fonts::CharCode& code : fonts::split_codes(font->second, string->bytes)) {
            const cos::Matrix m = content::multiply_matrix(text_matrix_, state_.ctm);
            if (target != nullptr) {
                const std::optional<std::string> text =
                    fonts::tounicode_lookup(font->second.to_unicode, code.code);
                // Codes without a Unicode mapping add no text but still move the end point. The
                // size limit is tested before appending, so the text may pass it by one addition.
                if (text && !text->empty() && target->text.size() <= kMaxMcidTextBytes) {
                    // A space is added only between two pieces that do not already have one at the
                    // joint, and only once an end point is known.
                    if (!target->text.empty() && target->end && !ends_with_space(target->text) &&
                        !starts_with_space(*text) &&
                        gap_needs_space({m.e, m.f}, *target->end, m, state_.size, state_.scale)) {
                        target->text.push_back(' ');
                    }
                    target->text += *text;
                }
            }
            // Word spacing applies to the single-byte code 32, as the PDF format defines it. A
            // two-byte code with the value 32 gets none.
            const double word = (code.length == 1 && code.code == 32) ? state_.word_spacing : 0;
            // With a width of 0.5, size 12, character spacing 1 and scale 0.5 the advance is (6 +
            // 1) * 0.5 = 3.5.
            const double tx = (fonts::char_width(font->second, code.code) * state_.size +
                               state_.char_spacing + word) *
                              state_.scale;
            text_matrix_ = content::multiply_matrix(cos::Matrix{1, 0, 0, 1, tx, 0}, text_matrix_);
            if (target != nullptr) {
                const cos::Matrix after = content::multiply_matrix(text_matrix_, state_.ctm);
                target->end = Point{after.e, after.f};
            }
        }
    }

    // Applies one operator to the state. Operators not named here have no effect on text position
    // or marked content and fall through.
    void step(const content::Operation& op) {
        const std::string_view name = op.op;
        const auto& operands = op.operands;
        if (name == "q") {
            // Counted saves keep the pairs matched. After 258 q operators, 256 states are stored
            // and 2 are counted; the first two Q operators only lower the count, and the third
            // restores a state.
            if (saved_.size() >= kMaxSavedStates) {
                ++extra_saves_;
            } else {
                saved_.push_back(state_);
            }
        } else if (name == "Q") {
            if (extra_saves_ > 0) {
                --extra_saves_;
            } else if (!saved_.empty()) {
                state_ = std::move(saved_.back());
                saved_.pop_back();
            }
        } else if (name == "cm") {
            if (const auto m = content::trailing_operands_matrix(operands)) {
                state_.ctm = content::multiply_matrix(*m, state_.ctm);
            }
        } else if (name == "BT") {
            text_matrix_ = line_matrix_ = cos::Matrix{};
        } else if (name == "Tc") {
            // A missing or non-numeric operand resets the spacing to 0 and does not keep the old
            // value. Tw, Tz and TL likewise fall back to their defaults.
            state_.char_spacing = number_at(operands, 1).value_or(0);
        } else if (name == "Tw") {
            state_.word_spacing = number_at(operands, 1).value_or(0);
        } else if (name == "Tz") {
            state_.scale =
                number_at(operands, 1).transform([](double v) { return v / 100; }).value_or(1.0);
        } else if (name == "TL") {
            state_.leading = number_at(operands, 1).value_or(0);
        } else if (name == "Tf") {
            select_font(operands);
        } else if (name == "Td" || name == "TD") {
            const auto tx = number_at(operands, 2);
            const auto ty = number_at(operands, 1);
            if (tx && ty) {
                next_line(*tx, *ty);
                // The leading is the negated vertical move, so TD with 0 -14 sets 14 and a
                // following T* goes down by another 14.
                if (name == "TD") state_.leading = -*ty;
            }
        } else if (name == "T*") {
            next_line(0, -state_.leading);
        } else if (name == "Tm") {
            if (const auto m = content::trailing_operands_matrix(operands)) {
                // Tm replaces both matrices, whereas Td builds on the current line.
                text_matrix_ = line_matrix_ = *m;
            }
        } else if (name == "Tj") {
            if (!operands.empty()) show(operands.back());
        } else if (name == "'") {
            next_line(0, -state_.leading);
            if (!operands.empty()) show(operands.back());
        } else if (name == "\"") {
            // The operands are word spacing, character spacing and the string. Both spacings must
            // be set before the string is shown, as its advances use them. With fewer operands
            // they stay as they were, but the line still moves.
            if (operands.size() >= 3) {
                if (const auto aw = content::operand_number(operands[0])) state_.word_spacing = *aw;
                if (const auto ac = content::operand_number(operands[1])) state_.char_spacing = *ac;
            }
            next_line(0, -state_.leading);
            if (!operands.empty()) show(operands.back());
        } else if (name == "TJ") {
            // Without a usable font the whole operator counts for nothing.
            if (operands.empty() || operands[0].as_array() == nullptr || !has_font()) return;
            for (const cos::Object& item : *operands[0].as_array()) {
                if (item.as_string() != nullptr) {
                    show(item);
                } else if (const auto n = content::operand_number(item)) {
                    // Numbers are thousandths of the font size and are subtracted. At size 12,
                    // -250 moves 3 units forward, which exceeds the 2.4 limit of the gap test and
                    // so yields a space before the next string.
                    const double tx = -*n / 1000 * state_.size * state_.scale;
                    text_matrix_ =
                        content::multiply_matrix(cos::Matrix{1, 0, 0, 1, tx, 0}, text_matrix_);
                }
            }
        } else if (name == "BMC") {
            // An empty entry is pushed even though BMC has no id, so that the matching EMC removes
            // this entry and not an outer one.
            marked_.emplace_back();
        } else if (name == "BDC") {
            marked_.push_back(bdc_mcid(document_, properties_, operands));
        } else if (name == "EMC") {
            // A surplus EMC is ignored.
            if (!marked_.empty()) marked_.pop_back();
        }
    }

    const cos::Document& document_;
    cos::Dictionary fonts_dict_;
    cos::Dictionary properties_;
    // Loaded fonts by resource name. The names are valid for this page's resources only.
    std::unordered_map<std::string, fonts::PdfFont> fonts_;
    TextState state_;
    std::vector<TextState> saved_;
    std::uint64_t extra_saves_ = 0;
    // text_matrix_ moves with each glyph, while line_matrix_ stays at the start of the line as the
    // base for the next line move.
    cos::Matrix text_matrix_;
    cos::Matrix line_matrix_;
    // One entry for each open BMC or BDC, innermost last, empty where there is no id.
    std::vector<std::optional<std::int64_t>> marked_;
    std::unordered_map<std::int64_t, McidText> mcids_;
};

// The page is empty if neither the content item nor an enclosing element names one.
struct ContentRef {
    std::optional<cos::Reference> page;
    std::int64_t mcid = 0;
};

std::optional<cos::Reference> page_entry(const cos::Dictionary& dict) {
    const cos::Object* pg = cos::dict_get(dict, "Pg");
    if (pg == nullptr || pg->as_ref() == nullptr) return std::nullopt;
    return *pg->as_ref();
}

// An MCR dictionary's content reference, when its MCID is an integer.
std::optional<ContentRef> mcr_ref(const cos::Dictionary& dict, std::optional<cos::Reference> page) {
    const cos::Object* type = cos::dict_get(dict, "Type");
    if (type == nullptr || !type->is_name("MCR")) return std::nullopt;
    const cos::Object* mcid = cos::dict_get(dict, "MCID");
    const auto value = mcid ? cos::object_to_int(*mcid) : std::nullopt;
    if (!value) return std::nullopt;
    // The dictionary's own Pg takes precedence over the page inherited from the element.
    return ContentRef{page_entry(dict).or_else([&] { return page; }), *value};
}

// The tag's own marked contents; child elements are not entered.
std::vector<ContentRef> tag_content_refs(const cos::Document& document, const cos::Object& kids,
                                         std::optional<cos::Reference> page) {
    std::vector<ContentRef> refs;
    // An explicit stack replaces recursion, so deeply nested arrays cannot exhaust the call stack.
    // Its pointers lead into kids, which must stay alive until the loop ends.
    std::vector<const cos::Object*> pending{&kids};
    while (!pending.empty()) {
        const cos::Object* kid = pending.back();
        pending.pop_back();
        if (const std::int64_t* mcid = kid->as_int()) {
            refs.push_back({page, *mcid});
        } else if (const cos::Array* items = kid->as_array()) {
            // Pushed in reverse so that items are taken off in document order: [1 [2 3] 4] gives
            // 1, 2, 3, 4.
            for (auto it = items->rbegin(); it != items->rend(); ++it) pending.push_back(&*it);
        } else if (const cos::Dictionary* dict = kid->as_dict()) {
            if (auto ref = mcr_ref(*dict, page)) refs.push_back(*ref);
        } else if (const cos::Reference* ref = kid->as_ref()) {
            // A referenced object is examined on the spot and nothing from it is put on the stack.
            // This rules out endless loops and pointers that outlive the object.
            const cos::SharedObject object = cos::get_object(document, ref->number);
            if (const cos::Dictionary* dict = dictionary_of(*object)) {
                if (auto content = mcr_ref(*dict, page)) refs.push_back(*content);
            }
        }
    }
    return refs;
}

using PageIndex = std::unordered_map<cos::Reference, std::uint64_t, ReferenceHash>;

PageIndex index_pages(const std::vector<cos::PageEntry>& pages) {
    PageIndex index;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // If the same page occurs twice, emplace keeps the first index.
        index.emplace(cos::Reference{pages[i].number, pages[i].generation}, i);
    }
    return index;
}

// Page text maps, each page interpreted at most once.
class PageTexts {
  public:
    PageTexts(const cos::Document& document, const std::vector<cos::PageEntry>& pages)
        : document_(document), pages_(pages) {}

    // The index must be below the number of pages, as it is not checked here. The returned
    // reference stays valid when further pages are added, because an unordered_map does not move
    // its elements.
    const PageTextMap& of(std::uint64_t index) {
        auto found = cache_.find(index);
        if (found == cache_.end()) {
            found = cache_.emplace(index, page_mcid_texts(document_, pages_[index].dict)).first;
        }
        return found->second;
    }

  private:
    const cos::Document& document_;
    const std::vector<cos::PageEntry>& pages_;
    std::unordered_map<std::uint64_t, PageTextMap> cache_;
};

// Empty text counts as blank too.
bool is_blank(std::string_view text) {
    for (const char32_t c : base::code_points(text)) {
        if (!base::is_white_space(c)) return false;
    }
    return true;
}

std::string collapse_white_space(std::string_view text, std::size_t max_chars) {
    std::string out;
    std::size_t chars = 0;
    bool pending_space = false;
    for (const char32_t c : base::code_points(text)) {
        if (base::is_white_space(c)) {
            // The space is held back until another character follows, which drops white space at
            // both ends and merges runs: " a  b " becomes "a b".
            pending_space = !out.empty();
            continue;
        }
        if (pending_space) {
            // The limit counts code points and not bytes, so a multi-byte character is never cut
            // in half.
            if (chars == max_chars) break;
            out.push_back(' ');
            ++chars;
            pending_space = false;
        }
        if (chars == max_chars) break;
        base::append_utf8(out, c);
        ++chars;
    }
    return out;
}

class HeadingWalk {
  public:
    HeadingWalk(const cos::Document& document, const cos::Dictionary& root)
        : document_(document),
          roles_(role_map(document, root)),
          pages_(cos::collect_pages(document)),
          page_index_(index_pages(pages_)),
          texts_(document, pages_) {}

    // Starts at level 0 with no page. The headings are moved out, so a walk object is used once.
    std::vector<TaggedHeading> run(const cos::Dictionary& root) {
        if (const cos::Object* kids = cos::dict_get(root, "K")) walk(*kids, std::nullopt, 0, 0);
        return std::move(headings_);
    }

  private:
    // Also counts the call, so it must be asked exactly once on entry to each recursive method.
    // walk and content_refs draw on the same counter, which is not reset between headings.
    bool out_of_budget(std::uint64_t depth) {
        ++calls_;
        return depth > kMaxHeadingDepth || calls_ > kMaxHeadingCalls ||
               headings_.size() >= kMaxHeadings;
    }

    // A kid taken as an element: a reference followed, or a direct dictionary;
    // it must have /S. A reference is entered once per run.
    std::optional<cos::Dictionary> kid_element(const cos::Object& kid) {
        if (const cos::Reference* ref = kid.as_ref()) {
            // One set serves both the walk and the collection of heading content, so an element
            // reached a second time by either is skipped. That breaks cycles, and also keeps
            // shared elements from being reported twice.
            if (!visited_.insert(*ref).second) return std::nullopt;
            const cos::SharedObject object = cos::get_object(document_, ref->number);
            const cos::Dictionary* dict = dictionary_of(*object);
            if (dict == nullptr || !cos::dict_contains(*dict, "S")) return std::nullopt;
            return *dict;
        }
        const cos::Dictionary* dict = kid.as_dict();
        if (dict == nullptr || !cos::dict_contains(*dict, "S")) return std::nullopt;
        return *dict;
    }

    // level is the number of Art, Part and Sect elements around the value. It matters only for a
    // plain H, whose level depends on nesting.
    void walk(const cos::Object& value, std::optional<cos::Reference> page, std::uint8_t level,
              std::uint64_t depth) {
        if (out_of_budget(depth)) return;
        if (const cos::Array* items = value.as_array()) {
            for (const cos::Object& item : *items) walk(item, page, level, depth + 1);
            return;
        }
        const std::optional<cos::Dictionary> element = kid_element(value);
        if (!element) return;
        const std::optional<cos::Reference> own_page =
            page_entry(*element).or_else([&] { return page; });
        std::uint8_t inner_level = level;
        if (const auto type_name = cos::dict_get_name(*element, "S")) {
            // Custom types are resolved through the role map first, so a type mapped to H2 counts
            // as a heading.
            const std::string type = resolve_role(document_, roles_, *type_name);
            std::optional<std::uint8_t> heading_level;
            if (type == "H") {
                // Directly under the root or inside one section an H has level 1, and inside three
                // nested sections it has level 3.
                heading_level = level < 2 ? 1 : level;
            } else if (type.size() == 2 && type[0] == 'H' && type[1] >= '1' && type[1] <= '6') {
                heading_level = static_cast<std::uint8_t>(type[1] - '0');
            } else if (type == "Art" || type == "Part" || type == "Sect") {
                // Stops at 255, as the 8-bit counter would otherwise wrap round to 0.
                if (inner_level < 255) ++inner_level;
            }
            if (heading_level) {
                collect_heading(*element, value.as_ref(), own_page, *heading_level, depth);
                // A heading's kids supply its text and are not searched for further headings.
                return;
            }
        }
        if (const cos::Object* kids = cos::dict_get(*element, "K")) {
            walk(*kids, own_page, inner_level, depth + 1);
        }
    }

    // Unlike tag_content_refs this enters child elements, so text inside a Span within the heading
    // is included. When the budget runs out, the references gathered so far are kept.
    void content_refs(const cos::Object& value, std::optional<cos::Reference> page,
                      std::uint64_t depth, std::vector<ContentRef>& refs) {
        if (out_of_budget(depth)) return;
        if (const std::int64_t* mcid = value.as_int()) {
            refs.push_back({page, *mcid});
            return;
        }
        if (const cos::Array* items = value.as_array()) {
            for (const cos::Object& item : *items) content_refs(item, page, depth + 1, refs);
            return;
        }
        if (const cos::Dictionary* dict = value.as_dict()) {
            const cos::Object* type = cos::dict_get(*dict, "Type");
            if (type != nullptr && type->is_name("MCR")) {
                if (auto ref = mcr_ref(*dict, page)) refs.push_back(*ref);
                // A marked-content dictionary ends here even if its MCID is unusable, and is not
                // tried as an element.
                return;
            }
        }
        if (value.as_dict() == nullptr && value.as_ref() == nullptr) return;
        const std::optional<cos::Dictionary> element = kid_element(value);
        if (!element) return;
        if (const cos::Object* kids = cos::dict_get(*element, "K")) {
            content_refs(*kids, page_entry(*element).or_else([&] { return page; }), depth + 1,
                         refs);
        }
    }

    // A missing, wrongly typed or blank entry gives the same empty result, which lets the caller
    // move on to its next source of text.
    std::optional<std::string> nonblank_text_entry(const cos::Dictionary& element,
                                                   std::string_view key) const {
        const cos::Object* value = cos::dict_get(element, key);
        if (value == nullptr) return std::nullopt;
        const cos::SharedObject resolved = cos::resolve_object(document_, *value);
        const cos::PdfString* string = resolved->as_string();
        if (string == nullptr) return std::nullopt;
        std::string text = cos::decode_text_string(string->bytes);
        if (is_blank(text)) return std::nullopt;
        return text;
    }

    void collect_heading(const cos::Dictionary& element, const cos::Reference* reached_by,
                         std::optional<cos::Reference> page, std::uint8_t level,
                         std::uint64_t depth) {
        std::vector<ContentRef> refs;
        if (const cos::Object* kids = cos::dict_get(element, "K")) {
            content_refs(*kids, page, depth + 1, refs);
        }
        // If no enclosing element names a page, the first content item that does decides where the
        // heading is.
        if (!page) {
            for (const ContentRef& ref : refs) {
                if (ref.page) {
                    page = ref.page;
                    break;
                }
            }
        }
        // A heading that cannot be placed on a page of the document is dropped, whatever text it
        // has.
        if (!page) return;
        const auto heading_page = page_index_.find(*page);
        if (heading_page == page_index_.end()) return;

        // The sources are tried in the order ActualText, page text, Alt, T, and the first one that
        // is not blank wins.
        std::optional<std::string> text = nonblank_text_entry(element, "ActualText");
        if (!text) {
            std::string joined;
            std::size_t total = 0;
            for (const ContentRef& ref : refs) {
                // Tested before each addition, so the joined text may pass the limit by one item.
                if (total > kMaxMcidTextBytes) break;
                // Starts from the heading's page, which remains in use if the item names no page
                // or one that is not in the page list.
                std::uint64_t index = heading_page->second;
                if (ref.page) {
                    if (auto found = page_index_.find(*ref.page); found != page_index_.end()) {
                        index = found->second;
                    }
                }
                if (index >= pages_.size()) continue;
                const PageTextMap& map = texts_.of(index);
                const auto found = map.find(ref.mcid);
                if (found == map.end()) continue;
                // Double spaces that arise at the joints are merged by collapse_white_space below.
                if (!joined.empty()) joined.push_back(' ');
                joined += found->second;
                total += found->second.size() + 1;
            }
            if (!is_blank(joined)) text = std::move(joined);
        }
        if (!text) text = nonblank_text_entry(element, "Alt");
        if (!text) text = nonblank_text_entry(element, "T");
        if (!text) return;
        TaggedHeading heading;
        heading.text = collapse_white_space(*text, kMaxHeadingChars);
        heading.page = heading_page->second;
        // A heading written as a direct dictionary has no reference to record, so this field keeps
        // its default.
        if (reached_by != nullptr) heading.element = *reached_by;
        heading.level = level;
        headings_.push_back(std::move(heading));
    }

    const cos::Document& document_;
    RoleMap roles_;
    // Members are initialised in declaration order. page_index_ and texts_ are built from pages_,
    // so pages_ has to stay above them.
    std::vector<cos::PageEntry> pages_;
    PageIndex page_index_;
    PageTexts texts_;
    ReferenceSet visited_;
    std::vector<TaggedHeading> headings_;
    std::uint64_t calls_ = 0;
};

}  // namespace

// Interprets the page afresh on each call. Callers that need a page more than once go through
// PageTexts.
PageTextMap page_mcid_texts(const cos::Document& document, const cos::Dictionary& page) {
    return PageInterpreter(document, page).run(page_content_bytes(document, page));
}

std::expected<std::vector<TagContentItem>, TagEditError> tag_marked_contents(
    const cos::Document& document, std::uint32_t number, std::uint16_t generation) {
    const cos::Reference self{number, generation};
    const std::vector<StructElement> elements = collect_struct_elements(document);
    // The tag is looked up among the collected structure elements, so an object that exists but is
    // not one of them gives the error below.
    const StructElement* record = find_element(elements, self);
    if (record == nullptr) return std::unexpected(TagEditError::not_structure_tag(self));
    const std::vector<cos::PageEntry> pages = cos::collect_pages(document);
    const PageIndex page_index = index_pages(pages);
    // Keeps the maps for the length of this call, so many contents on one page cost a single pass
    // over it.
    PageTexts texts(document, pages);

    std::vector<TagContentItem> items;
    const cos::Object* kids = cos::dict_get(record->dict(), "K");
    // A tag without kids is a valid tag with no contents, so the result is an empty list and not
    // an error.
    if (kids == nullptr) return items;
    for (const ContentRef& ref : tag_content_refs(document, *kids, record->page)) {
        // An item is returned for each reference, even if its page or text cannot be found. The
        // page index then stays empty or the text stays blank, while the id is still reported.
        TagContentItem item{std::nullopt, {}, ref.mcid};
        if (ref.page) {
            if (auto found = page_index.find(*ref.page); found != page_index.end()) {
                item.page_index = found->second;
                const PageTextMap& map = texts.of(found->second);
                if (auto text = map.find(ref.mcid); text != map.end()) item.text = text->second;
            }
        }
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<TaggedHeading> tagged_headings(const cos::Document& document) {
    const std::optional<cos::Dictionary> root = struct_tree_root(document);
    // A document without a structure tree has no tagged headings, which is not treated as an
    // error.
    if (!root) return {};
    return HeadingWalk(document, *root).run(*root);
}

}  // namespace ts::a11y
