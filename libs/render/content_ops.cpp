#include "render/content_ops.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

extern "C" {
#include <mupdf/fitz.h>
}

namespace ts::render {

namespace {

using Op = ContentOperator;

enum class Byte : std::uint8_t { regular, white, delimiter };

constexpr std::array<Byte, 256> kBytes = [] {
    std::array<Byte, 256> classes{};
    for (unsigned char b : {0x00, 0x09, 0x0A, 0x0C, 0x0D, 0x20}) classes[b] = Byte::white;
    for (unsigned char b : {'(', ')', '<', '>', '[', ']', '{', '}', '/', '%'})
        classes[b] = Byte::delimiter;
    return classes;
}();

bool is_regular(std::uint8_t b) { return kBytes[b] == Byte::regular; }
bool is_white(std::uint8_t b) { return kBytes[b] == Byte::white; }
bool is_digit(std::uint8_t b) { return static_cast<unsigned>(b - '0') < 10u; }

// Where each operator may stand. Text positioning and showing only inside
// BT and ET, saves, restores and paths only outside: what MuPDF makes of the
// others is left to MuPDF.
enum class Place : std::uint8_t { anywhere, in_text, outside_text };

// Which values an operand must take where MuPDF converts it to an integer:
// whole values in range, which every conversion reads alike.
enum class Whole : std::uint8_t { any, cap_or_join, render_mode };

struct FormText {
    std::string_view keyword;
    Op op;
    // The operands in order: n a number, / a name, s a string, a an array,
    // d a dictionary; "n+" is one to 32 numbers.
    std::string_view operands;
    Place place = Place::anywhere;
    Whole whole = Whole::any;
};

constexpr FormText kForms[] = {
    {"w", Op::w, "n"},
    {"J", Op::J, "n", Place::anywhere, Whole::cap_or_join},
    {"j", Op::j, "n", Place::anywhere, Whole::cap_or_join},
    {"M", Op::M, "n"},
    {"d", Op::d, "an"},
    {"ri", Op::ri, "/"},
    {"gs", Op::gs, "/"},
    {"i", Op::i, "n"},
    {"q", Op::q, "", Place::outside_text},
    {"Q", Op::Q, "", Place::outside_text},
    {"cm", Op::cm, "nnnnnn", Place::outside_text},
    {"m", Op::m, "nn", Place::outside_text},
    {"l", Op::l, "nn", Place::outside_text},
    {"c", Op::c, "nnnnnn", Place::outside_text},
    {"v", Op::v, "nnnn", Place::outside_text},
    {"y", Op::y, "nnnn", Place::outside_text},
    {"h", Op::h, "", Place::outside_text},
    {"re", Op::re, "nnnn", Place::outside_text},
    {"S", Op::S, "", Place::outside_text},
    {"s", Op::s, "", Place::outside_text},
    {"F", Op::F, "", Place::outside_text},
    {"f", Op::f, "", Place::outside_text},
    {"f*", Op::fstar, "", Place::outside_text},
    {"B", Op::B, "", Place::outside_text},
    {"B*", Op::Bstar, "", Place::outside_text},
    {"b", Op::b, "", Place::outside_text},
    {"b*", Op::bstar, "", Place::outside_text},
    {"n", Op::n, "", Place::outside_text},
    {"W", Op::W, "", Place::outside_text},
    {"W*", Op::Wstar, "", Place::outside_text},
    {"BT", Op::BT, "", Place::outside_text},
    {"ET", Op::ET, "", Place::in_text},
    {"Tc", Op::Tc, "n"},
    {"Tw", Op::Tw, "n"},
    {"Tz", Op::Tz, "n"},
    {"TL", Op::TL, "n"},
    {"Tf", Op::Tf, "/n"},
    {"Tr", Op::Tr, "n", Place::anywhere, Whole::render_mode},
    {"Ts", Op::Ts, "n"},
    {"Td", Op::Td, "nn", Place::in_text},
    {"TD", Op::TD, "nn", Place::in_text},
    {"Tm", Op::Tm, "nnnnnn", Place::in_text},
    {"T*", Op::Tstar, "", Place::in_text},
    {"TJ", Op::TJ, "a", Place::in_text},
    {"Tj", Op::Tj, "s", Place::in_text},
    {"'", Op::squote, "s", Place::in_text},
    {"\"", Op::dquote, "nns", Place::in_text},
    {"CS", Op::CS, "/"},
    {"cs", Op::cs, "/"},
    {"SC", Op::SC, "n+"},
    {"sc", Op::sc, "n+"},
    {"SCN", Op::SCN, "n+"},
    {"scn", Op::scn, "n+"},
    {"G", Op::G, "n"},
    {"g", Op::g, "n"},
    {"RG", Op::RG, "nnn"},
    {"rg", Op::rg, "nnn"},
    {"K", Op::K, "nnnn"},
    {"k", Op::k, "nnnn"},
    {"sh", Op::sh, "/", Place::outside_text},
    {"Do", Op::Do, "/", Place::outside_text},
    {"BMC", Op::BMC, "/"},
    {"BDC", Op::BDC, "/d"},
    {"EMC", Op::EMC, ""},
};

// Operands beyond MuPDF's stack of 32 numbers, and numbers and names
// longer than these, are left to MuPDF.
constexpr std::size_t kMostNumbers = 32;
constexpr std::size_t kLongestNumber = 32;
constexpr std::size_t kLongestName = 127;
// Integers of at most this many digits are exact in single precision,
// however MuPDF converts them.
constexpr int kMostIntegerDigits = 7;
// MuPDF's lexer reads a decimal's whole part into a 32-bit integer, which
// wraps; past this many digits it may.
constexpr int kMostWholeDigits = 9;

// Operand kinds as codes of 4 bits, the first operand highest; a form's
// operands are its count and its codes. Past 8 operands only the numbers of
// the colour operators fit a form, and only the count and that all are
// numbers are kept.
enum Kind : std::uint32_t { kNumber = 1, kName, kString, kArray, kDictionary };
constexpr std::size_t kCodedOperands = 8;

struct Shape {
    std::uint32_t count = 0;
    std::uint32_t codes = 0;
    bool all_numbers = true;

    void add(Kind kind) {
        if (count < kCodedOperands) codes = codes << 4 | kind;
        all_numbers = all_numbers && kind == kNumber;
        ++count;
    }
};

constexpr Shape shape_of(std::string_view operands) {
    Shape shape;
    for (char ch : operands)
        shape.add(ch == 'n'   ? kNumber
                  : ch == '/' ? kName
                  : ch == 's' ? kString
                  : ch == 'a' ? kArray
                              : kDictionary);
    return shape;
}

struct OperatorForm {
    std::uint32_t key = 0;  // the keyword's bytes, the first highest
    Op op = Op::n;
    Shape shape;
    bool any_numbers = false;  // one to 32 numbers
    bool shows_string = false;
    Place place = Place::anywhere;
    Whole whole = Whole::any;
};

// The form of a keyword of one to three bytes packed as a key, from a
// table hashed by key.
const OperatorForm* form_of(std::uint32_t key) {
    constexpr std::size_t kSlots = 256;
    const auto slot_of = [](std::uint32_t k) { return (k * 2654435761u) >> 24; };
    struct Table {
        std::array<OperatorForm, kSlots> slots{};
    };
    static const Table table = [&] {
        Table t;
        for (const FormText& text : kForms) {
            OperatorForm form;
            for (char ch : text.keyword) form.key = form.key << 8 | static_cast<unsigned char>(ch);
            form.op = text.op;
            form.any_numbers = text.operands == "n+";
            form.shape = form.any_numbers ? Shape{} : shape_of(text.operands);
            form.shows_string = !text.operands.empty() && text.operands.back() == 's';
            form.place = text.place;
            form.whole = text.whole;
            std::size_t slot = slot_of(form.key);
            while (t.slots[slot].key != 0) slot = (slot + 1) % kSlots;
            t.slots[slot] = form;
        }
        return t;
    }();
    for (std::size_t slot = slot_of(key);; slot = (slot + 1) % kSlots) {
        const OperatorForm& form = table.slots[slot];
        if (form.key == key) return &form;
        if (form.key == 0) return nullptr;
    }
}

// Exact powers of ten in single precision: a decimal whose digits fit 24
// bits, divided once by one of these, is rounded to nearest, which is what
// MuPDF's lexer gives for so few digits. With more digits it rounds through
// its own strtof, which is asked.
constexpr float kPowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                  1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
constexpr std::uint64_t kExactDigits = std::uint64_t{1} << 24;

class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> content)
        : at_(content.data()), end_(content.data() + content.size()) {}

    bool read(ContentOperations& out) {
        out_ = &out;
        const std::size_t size = static_cast<std::size_t>(end_ - at_);
        // Each byte of content gives a byte of names or strings at most.
        if (out.bytes_capacity < size + 1) {
            out.bytes = std::make_unique_for_overwrite<char[]>(size + 1);
            out.bytes_capacity = size + 1;
        }
        bytes_ = out.bytes.get();
        out.operations.clear();
        out.numbers.clear();
        out.items.clear();
        begin_operands();
        while (skip_space()) {
            const std::uint8_t b = *at_;
            bool read;
            if (b == '-' || b == '.' || is_digit(b)) {
                read = number_operand();
            } else if (is_regular(b)) {
                read = keyword();
            } else if (b == '/') {
                read = name(pending_name_) && take(kName);
            } else if (b == '(') {
                read = literal_string(pending_string_) && take(kString);
            } else if (b == '<') {
                read = at_ + 1 < end_ && at_[1] == '<'
                           ? dictionary() && take(kDictionary)
                           : hex_string(pending_string_) && take(kString);
            } else if (b == '[') {
                read = array() && take(kArray);
            } else {
                read = false;
            }
            if (!read) return false;
        }
        // Operands without an operator, or a text object left open.
        out.open_saves = static_cast<std::uint32_t>(depth_);
        return shape_.count == 0 && !in_text_;
    }

  private:
    struct Span {
        std::uint32_t offset = 0, size = 0;
    };

    // Skips white space and comments; false at the end.
    bool skip_space() {
        while (at_ != end_) {
            if (is_white(*at_)) {
                ++at_;
            } else if (*at_ == '%') {
                while (at_ != end_ && *at_ != '\n' && *at_ != '\r') ++at_;
            } else {
                return true;
            }
        }
        return false;
    }

    // An optional minus, digits and at most one point, with a digit at
    // least, ending where the regular bytes end.
    bool number(ContentItem& out) {
        const std::uint8_t* const from = at_;
        const bool negative = *at_ == '-';
        at_ += negative;
        std::uint64_t digits = 0;
        int count = 0, fraction = -1;  // digits after the point, once one is seen
        for (; at_ != end_ && is_regular(*at_); ++at_) {
            const std::uint8_t b = *at_;
            if (is_digit(b)) {
                // Past 19 digits the value no longer fits; the count still
                // tells the forms apart.
                if (count < 19) digits = digits * 10 + (b - '0');
                ++count;
                fraction += fraction >= 0;
            } else if (b == '.' && fraction < 0) {
                fraction = 0;
            } else {
                return false;
            }
        }
        if (count == 0 || static_cast<std::size_t>(at_ - from) > kLongestNumber) return false;
        if (fraction < 0) {
            if (count > kMostIntegerDigits) return false;
            const auto value = static_cast<std::int64_t>(digits);
            out.kind = ContentItem::Kind::integer;
            out.integer = negative ? -value : value;
            return true;
        }
        // A whole part with leading zeros, which MuPDF's lexer rounds its
        // own way once it has many digits, is left to MuPDF.
        const int whole = count - fraction;
        if (whole > kMostWholeDigits || (whole > 1 && from[negative] == '0')) return false;
        out.kind = ContentItem::Kind::real;
        if (count <= 19 && digits < kExactDigits &&
            fraction < static_cast<int>(std::size(kPowersOfTen))) {
            const float value = static_cast<float>(digits) / kPowersOfTen[fraction];
            out.real = negative ? -value : value;
            return true;
        }
        char text[kLongestNumber + 1];
        const auto length = static_cast<std::size_t>(at_ - from);
        std::memcpy(text, from, length);
        text[length] = '\0';
        out.real = fz_atof(text);
        return true;
    }

    bool number_operand() {
        ContentItem value;
        if (!number(value) || !take(kNumber)) return false;
        if (out_->numbers.size() - first_number_ >= kMostNumbers) return false;
        out_->numbers.push_back(value.kind == ContentItem::Kind::integer
                                    ? static_cast<float>(value.integer)
                                    : value.real);
        return true;
    }

    // A name without # escapes, followed by a NUL in the bytes.
    bool name(Span& out) {
        const std::uint8_t* const from = ++at_;  // past the slash
        while (at_ != end_ && is_regular(*at_)) {
            if (*at_ == '#') return false;
            ++at_;
        }
        const auto size = static_cast<std::size_t>(at_ - from);
        if (size == 0 || size > kLongestName) return false;
        out = {written_, static_cast<std::uint32_t>(size)};
        std::memcpy(bytes_ + written_, from, size);
        written_ += static_cast<std::uint32_t>(size);
        bytes_[written_++] = '\0';
        return true;
    }

    // A literal string with balanced parentheses and the usual escapes; no
    // line ends of its own, which readers turn into line feeds or not.
    bool literal_string(Span& out) {
        ++at_;  // the opening parenthesis
        char* const first = bytes_ + written_;
        char* to = first;
        int depth = 1;
        while (at_ != end_) {
            const std::uint8_t b = *at_++;
            if (b == ')') {
                if (--depth == 0) {
                    out = {written_, static_cast<std::uint32_t>(to - first)};
                    written_ += out.size;
                    return true;
                }
            } else if (b == '(') {
                ++depth;
            } else if (b == '\r' || b == '\n') {
                return false;
            } else if (b == '\\') {
                if (at_ == end_) return false;
                const std::uint8_t e = *at_++;
                switch (e) {
                    case 'n':
                        *to++ = '\n';
                        continue;
                    case 'r':
                        *to++ = '\r';
                        continue;
                    case 't':
                        *to++ = '\t';
                        continue;
                    case 'b':
                        *to++ = '\b';
                        continue;
                    case 'f':
                        *to++ = '\f';
                        continue;
                    case '(':
                    case ')':
                    case '\\':
                        *to++ = static_cast<char>(e);
                        continue;
                    default:
                        break;
                }
                if (e < '0' || e > '7') return false;
                unsigned value = e - '0';
                for (int more = 0; more < 2 && at_ != end_ && *at_ >= '0' && *at_ <= '7'; ++more)
                    value = value * 8 + (*at_++ - '0');
                if (value > 255) return false;
                *to++ = static_cast<char>(value);
                continue;
            }
            *to++ = static_cast<char>(b);
        }
        return false;
    }

    // Pairs of hex digits, white space between them allowed.
    bool hex_string(Span& out) {
        ++at_;  // the angle bracket
        char* const first = bytes_ + written_;
        char* to = first;
        int high = -1;
        while (at_ != end_) {
            const std::uint8_t b = *at_++;
            if (b == '>') {
                out = {written_, static_cast<std::uint32_t>(to - first)};
                written_ += out.size;
                return high < 0;
            }
            if (is_white(b)) continue;
            int digit;
            if (is_digit(b))
                digit = b - '0';
            else if (b >= 'a' && b <= 'f')
                digit = b - 'a' + 10;
            else if (b >= 'A' && b <= 'F')
                digit = b - 'A' + 10;
            else
                return false;
            if (high < 0) {
                high = digit;
            } else {
                *to++ = static_cast<char>(high << 4 | digit);
                high = -1;
            }
        }
        return false;
    }

    bool string_item(ContentItem& item) {
        Span span;
        const bool read = *at_ == '(' ? literal_string(span) : hex_string(span);
        item.kind = ContentItem::Kind::string;
        item.offset = span.offset;
        item.size = span.size;
        return read;
    }

    bool starts_string() const {
        return *at_ == '(' || (*at_ == '<' && !(at_ + 1 < end_ && at_[1] == '<'));
    }
    bool starts_number() const { return *at_ == '-' || *at_ == '.' || is_digit(*at_); }

    // Numbers and strings only.
    bool array() {
        ++at_;  // the bracket
        std::vector<ContentItem>& items = out_->items;
        pending_items_.offset = static_cast<std::uint32_t>(items.size());
        while (skip_space()) {
            if (*at_ == ']') {
                ++at_;
                pending_items_.size =
                    static_cast<std::uint32_t>(items.size() - pending_items_.offset);
                return true;
            }
            ContentItem item;
            const bool read = starts_string() ? string_item(item) : starts_number() && number(item);
            if (!read) return false;
            items.push_back(item);
        }
        return false;
    }

    // Name keys, each with a number, string, name or boolean.
    bool dictionary() {
        at_ += 2;
        std::vector<ContentItem>& items = out_->items;
        pending_items_.offset = static_cast<std::uint32_t>(items.size());
        while (skip_space()) {
            if (*at_ == '>') {
                if (at_ + 1 == end_ || at_[1] != '>') return false;
                at_ += 2;
                pending_items_.size =
                    static_cast<std::uint32_t>(items.size() - pending_items_.offset);
                return true;
            }
            Span key_name;
            if (*at_ != '/' || !name(key_name)) return false;
            items.push_back({.kind = ContentItem::Kind::name,
                             .offset = key_name.offset,
                             .size = key_name.size});
            if (!skip_space()) return false;
            ContentItem value;
            bool read;
            if (starts_string()) {
                read = string_item(value);
            } else if (starts_number()) {
                read = number(value);
            } else if (*at_ == '/') {
                Span value_name;
                read = name(value_name);
                value = {.kind = ContentItem::Kind::name,
                         .offset = value_name.offset,
                         .size = value_name.size};
            } else {
                const std::uint8_t* const from = at_;
                while (at_ != end_ && is_regular(*at_)) ++at_;
                const std::string_view word(reinterpret_cast<const char*>(from),
                                            static_cast<std::size_t>(at_ - from));
                read = word == "true" || word == "false";
                value.kind = ContentItem::Kind::boolean;
                value.integer = word == "true";
            }
            if (!read) return false;
            items.push_back(value);
        }
        return false;
    }

    bool keyword() {
        const std::uint8_t* const from = at_;
        std::uint32_t key = 0;
        for (; at_ != end_ && is_regular(*at_); ++at_) key = key << 8 | *at_;
        if (at_ - from > 3) return false;
        const OperatorForm* form = form_of(key);
        if (!form || !fits(*form)) return false;
        switch (form->place) {
            case Place::in_text:
                if (!in_text_) return false;
                break;
            case Place::outside_text:
                if (in_text_) return false;
                break;
            case Place::anywhere:
                break;
        }
        switch (form->op) {
            case Op::q:
                ++depth_;
                break;
            case Op::Q:
                if (depth_ == 0) return false;
                --depth_;
                break;
            case Op::BT:
                in_text_ = true;
                break;
            case Op::ET:
                in_text_ = false;
                break;
            case Op::BMC:
            case Op::BDC:
                // Optional content hides what it marks: MuPDF's to judge.
                if (std::string_view(bytes_ + pending_name_.offset) == "OC") return false;
                break;
            default:
                break;
        }
        if (form->whole != Whole::any) {
            const float value = out_->numbers[first_number_];
            const float most = form->whole == Whole::cap_or_join ? 2 : 7;
            if (!(value >= 0 && value <= most) ||
                value != static_cast<float>(static_cast<int>(value)))
                return false;
        }
        out_->operations.push_back({
            .op = form->op,
            .number_count = static_cast<std::uint8_t>(out_->numbers.size() - first_number_),
            .first_number = first_number_,
            .name_offset = pending_name_.offset,
            .string_offset = pending_string_.offset,
            .string_size = pending_string_.size,
            .first_item = pending_items_.offset,
            .item_count = pending_items_.size,
        });
        begin_operands();
        return true;
    }

    // Whether the operands read since the last operator are the form's, in
    // its order; an array of d holds numbers only, and an empty string shows
    // nothing, which MuPDF may treat its own way.
    bool fits(const OperatorForm& form) const {
        if (form.any_numbers) {
            if (!shape_.all_numbers || shape_.count == 0) return false;
        } else if (shape_.count != form.shape.count || shape_.codes != form.shape.codes) {
            return false;
        }
        if (form.op == Op::d) {
            const ContentItem* item = out_->items.data() + pending_items_.offset;
            for (std::uint32_t k = 0; k < pending_items_.size; ++k)
                if (item[k].kind == ContentItem::Kind::string) return false;
        }
        if (form.shows_string && pending_string_.size == 0) return false;
        return true;
    }

    bool take(Kind kind) {
        shape_.add(kind);
        return shape_.count <= kMostNumbers + 3;
    }

    void begin_operands() {
        first_number_ = static_cast<std::uint32_t>(out_->numbers.size());
        shape_ = {};
        pending_name_ = {};
        pending_string_ = {};
        pending_items_ = {};
    }

    const std::uint8_t* at_;
    const std::uint8_t* end_;
    ContentOperations* out_ = nullptr;
    char* bytes_ = nullptr;
    std::uint32_t written_ = 0;
    std::uint32_t first_number_ = 0;  // of the operator under way
    Shape shape_;
    Span pending_name_, pending_string_, pending_items_;
    int depth_ = 0;
    bool in_text_ = false;
};

}  // namespace

bool read_content_operations(std::span<const std::uint8_t> content, ContentOperations& out) {
    // Offsets into the operations' arrays are 32-bit.
    if (content.size() > 0xffffffffu / 2) return false;
    return Reader(content).read(out);
}

}  // namespace ts::render
