#include "cos/parser.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <memory>
#include <unordered_map>
#include <utility>

#include "base/hex.hpp"
#include "base/utf8.hpp"

namespace ts::cos {
namespace {

// ---------------------------------------------------------------------------
// Bytes

// Bytes that end a plain run inside a literal string.
constexpr std::array<bool, 256> make_string_specials() {
    std::array<bool, 256> specials{};
    for (unsigned char b : std::string_view("()\\\r")) specials[b] = true;
    return specials;
}
constexpr auto kStringSpecials = make_string_specials();

// Bytes that continue a name without an escape: the regular ones but "#".
constexpr std::array<bool, 256> make_plain_name_bytes() {
    std::array<bool, 256> plain{};
    for (std::size_t b = 0; b < plain.size(); ++b) {
        plain[b] = is_pdf_regular(static_cast<std::uint8_t>(b)) && b != '#';
    }
    return plain;
}
constexpr auto kPlainNameBytes = make_plain_name_bytes();

constexpr std::uint64_t kMaxObjectNumber = 4294967295u;

bool is_digit(std::uint8_t b) { return b >= '0' && b <= '9'; }

using base::hex_value;

bool is_ascii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string_view view_of(std::span<const std::uint8_t> bytes, std::size_t from, std::size_t to) {
    return {reinterpret_cast<const char*>(bytes.data()) + from, to - from};
}

// ---------------------------------------------------------------------------
// Errors. Internally a parse writes its value into an out-parameter and
// returns only the failure, so values are built in place rather than moved
// through several result wrappers.

using Failure = std::optional<PdfError>;

Failure fail(std::string message, std::size_t offset) { return PdfError::syntax(std::move(message), offset); }

// ---------------------------------------------------------------------------
// Numbers

// Which way a literal went out of range: the power of ten of its first
// significant digit plus its written exponent tells overflow from underflow.
double out_of_range_value(std::string_view literal) {
    const bool negative = literal.starts_with('-');
    if (negative) literal.remove_prefix(1);
    std::int64_t integer_digits = 0;
    std::int64_t fraction_digits = 0;
    std::optional<std::int64_t> significant_integer_digit;   // 1-based among integer digits
    std::optional<std::int64_t> significant_fraction_digit;  // 1-based among fraction digits
    bool in_fraction = false;
    std::size_t i = 0;
    for (; i < literal.size() && (is_digit(literal[i]) || literal[i] == '.'); ++i) {
        if (literal[i] == '.') {
            in_fraction = true;
            continue;
        }
        std::int64_t& count = in_fraction ? fraction_digits : integer_digits;
        ++count;
        if (literal[i] != '0' && !significant_integer_digit && !significant_fraction_digit) {
            (in_fraction ? significant_fraction_digit : significant_integer_digit) = count;
        }
    }
    if (!significant_integer_digit && !significant_fraction_digit) return negative ? -0.0 : 0.0;
    const std::int64_t place = significant_integer_digit ? integer_digits - *significant_integer_digit
                                                         : -*significant_fraction_digit;
    std::int64_t exponent = 0;
    if (i < literal.size() && (literal[i] == 'e' || literal[i] == 'E')) {
        ++i;
        const bool exponent_negative = i < literal.size() && literal[i] == '-';
        if (i < literal.size() && (literal[i] == '-' || literal[i] == '+')) ++i;
        for (; i < literal.size() && is_digit(literal[i]); ++i) {
            exponent = std::min<std::int64_t>(exponent * 10 + (literal[i] - '0'), 1'000'000'000);
        }
        if (exponent_negative) exponent = -exponent;
    }
    const double magnitude = place + exponent >= 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -magnitude : magnitude;
}

// Reads the longest floating-point literal at the start of `text`, rounded to
// nearest; nothing when no prefix is one. `consumed` receives its length.
std::optional<double> read_float_prefix(std::string_view text, std::size_t& consumed) {
    double value = 0.0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value,
                                     std::chars_format::general);
    consumed = static_cast<std::size_t>(end - text.data());
    if (ec == std::errc::invalid_argument) return std::nullopt;
    if (ec == std::errc::result_out_of_range) return out_of_range_value(text.substr(0, consumed));
    return value;
}

std::string_view strip_plus_signs(std::string_view token) {
    while (!token.empty() && token.front() == '+') token.remove_prefix(1);
    return token;
}

// A token with a "." never fails: its longest literal prefix, else 0.
double real_from_dotted_token(std::string_view token) {
    token = strip_plus_signs(token);
    const std::size_t doubled = token.find("--");
    std::string repaired;
    if (doubled != std::string_view::npos) {
        repaired.assign(token);
        repaired.erase(doubled, 1);
        token = repaired;
    }
    std::size_t consumed = 0;
    return read_float_prefix(token, consumed).value_or(0.0);
}

// The generation of a reference: clamped to 65535, and 0 past the 32-bit range.
std::uint16_t generation_from_digits(std::string_view digits) {
    std::uint64_t value = 0;
    for (char c : digits) {
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > kMaxObjectNumber) return 0;
    }
    return static_cast<std::uint16_t>(std::min<std::uint64_t>(value, 65535));
}

// Whether "g R" follows an integer ending at `p`, white space (and comments)
// between; on success `p` moves past the "R" and `generation` is set.
// Forced inline, as read_small_integer: most values of arrays and
// dictionaries are integers and references.
[[gnu::always_inline]] inline bool reference_follows(std::span<const std::uint8_t> bytes,
                                                     std::size_t& p, std::uint16_t& generation) {
    const std::size_t n = bytes.size();
    // Nearly every reference is written "n 0 R": read with one comparison,
    // as the general scan below would read it.
    if (p <= n && n - p >= 4 && bytes[p] == ' ' && bytes[p + 1] == '0' && bytes[p + 2] == ' ' &&
        bytes[p + 3] == 'R' && (n - p == 4 || !is_pdf_regular(bytes[p + 4]))) {
        generation = 0;
        p += 4;
        return true;
    }
    std::size_t q = skip_blanks_from(bytes, p);
    const std::size_t digits_start = q;
    while (q < n && is_digit(bytes[q])) ++q;
    if (q == digits_start || (q < n && is_pdf_regular(bytes[q]))) return false;
    const std::size_t digits_end = q;
    q = skip_blanks_from(bytes, q);
    if (q >= n || bytes[q] != 'R' || (q + 1 < n && is_pdf_regular(bytes[q + 1]))) return false;
    generation = generation_from_digits(view_of(bytes, digits_start, digits_end));
    p = q + 1;
    return true;
}

// A non-negative integer below 2^32 followed by "g R" is a reference;
// otherwise the lexer stays after the integer and the integer stands.
// `make(value)` builds the object of the value's kind wherever it goes, so
// that an array element is made in place rather than put into a null one.
template <class Make>
void read_integer_or_reference(Lexer& lexer, std::int64_t number, Make make) {
    std::uint16_t generation = 0;
    if (number >= 0 && static_cast<std::uint64_t>(number) <= kMaxObjectNumber &&
        reference_follows(lexer.bytes, lexer.pos, generation)) {
        make(Reference{static_cast<std::uint32_t>(number), generation});
    } else {
        make(number);
    }
}

// Puts a value read by read_integer_or_reference into an existing object.
auto into(Object& out) {
    return [&out]<class T>(T value) { out.value().emplace<T>(value); };
}

// The common case read straight from the bytes: "-?digits" of at most 18
// digits (which cannot overflow) making up the whole token.
[[gnu::always_inline]] inline std::optional<std::int64_t> read_small_integer(Lexer& lexer) {
    const auto bytes = lexer.bytes;
    const std::size_t n = bytes.size();
    const bool negative = bytes[lexer.pos] == '-';
    const std::size_t first = lexer.pos + (negative ? 1 : 0);
    std::size_t p = first;
    std::uint64_t value = 0;  // wraps harmlessly on long runs, which are refused below
    while (p < n && is_digit(bytes[p])) value = value * 10 + (bytes[p++] - '0');
    if (p == first || p - first > 18 || (p < n && is_pdf_regular(bytes[p]))) return std::nullopt;
    lexer.pos = p;
    const auto magnitude = static_cast<std::int64_t>(value);
    return negative ? -magnitude : magnitude;
}

// How much of a number token MuPDF's lexer takes as the number: a sign or a
// dot first, digits, at most one dot, digits; it reads the rest as another
// token.
std::size_t plain_number_length(std::string_view token) {
    std::size_t i = 0;
    bool dotted = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-' || token[i] == '.'))
        dotted = token[i++] == '.';
    for (; i < token.size(); ++i) {
        if (token[i] == '.' && !dotted) {
            dotted = true;
        } else if (!is_digit(token[i])) {
            break;
        }
    }
    return i;
}

// The number token at the lexer, where it is not a plain integer (see
// read_small_integer), into `out`.
Failure read_number_token(Lexer& lexer, Object& out) {
    const std::size_t start = lexer.pos;
    const std::string_view token = read_token(lexer);
    if (plain_number_length(token) < token.size()) lexer.lenient = true;
    if (!is_ascii(token) && !base::is_valid_utf8(token)) return fail("bad number", lexer.pos);
    if (token.find('.') != std::string_view::npos) {
        out.value().emplace<double>(real_from_dotted_token(token));
        return {};
    }

    // A sign with no digits reads as 0, as viewers draw it (a stray "-"
    // in a TJ array is common); it never starts a reference.
    if (token.find_first_not_of("+-") == std::string_view::npos) {
        out.value().emplace<std::int64_t>(0);
        return {};
    }
    std::string_view rest = strip_plus_signs(token);
    if (rest.starts_with("--")) rest.remove_prefix(1);
    const char* const rest_end = rest.data() + rest.size();
    std::int64_t integer = 0;
    auto [int_end, int_ec] = std::from_chars(rest.data(), rest_end, integer);
    if (int_ec == std::errc() && int_end == rest_end) {
        read_integer_or_reference(lexer, integer, into(out));
        return {};
    }
    std::size_t consumed = 0;
    const std::optional<double> real = read_float_prefix(rest, consumed);
    if (real && consumed == rest.size()) {
        out.value().emplace<double>(*real);
        return {};
    }
    return fail("bad number " + std::string(token), start);
}

// A plain integer or the reference it starts goes to `make`, built in place
// (see read_integer_or_reference); any other number into `slot()`.
template <class Make, class SlotFn>
Failure read_number_with(Lexer& lexer, Make make, SlotFn slot) {
    if (const std::optional<std::int64_t> value = read_small_integer(lexer)) {
        read_integer_or_reference(lexer, *value, make);
        return {};
    }
    return read_number_token(lexer, slot());
}

Failure read_number(Lexer& lexer, Object& out) {
    return read_number_with(lexer, into(out), [&]() -> Object& { return out; });
}

// Whether the value at the lexer is a number that an array or dictionary
// reads without the general dispatch: most of their values, and most of
// those start with a digit or "-". At the depth limit read_value refuses it.
bool common_number_follows(const Lexer& lexer, std::size_t depth) {
    if (depth >= kMaxNestingDepth || lexer.at_end()) return false;
    const std::uint8_t b = lexer.peek();
    return b == '-' || is_digit(b);
}

// ---------------------------------------------------------------------------
// Strings

Failure read_literal_string(Lexer& lexer, Object& out) {
    const auto bytes = lexer.bytes;
    const std::size_t n = bytes.size();
    std::string text;
    std::size_t nesting = 1;
    std::size_t p = lexer.pos;
    while (p < n) {
        std::size_t run = p;
        while (run < n && !kStringSpecials[bytes[run]]) ++run;
        text.append(view_of(bytes, p, run));
        p = run;
        if (p >= n) break;
        const std::uint8_t b = bytes[p++];
        if (b == '(') {
            ++nesting;
            text.push_back('(');
        } else if (b == ')') {
            if (--nesting == 0) {
                lexer.pos = p;
                out.value().emplace<Held<PdfString>>(PdfString{std::move(text), false});
                return {};
            }
            text.push_back(')');
        } else if (b == '\r') {
            text.push_back('\n');
            if (p < n && bytes[p] == '\n') ++p;
        } else {  // backslash
            if (p >= n) break;
            const std::uint8_t e = bytes[p++];
            switch (e) {
                case 'n': text.push_back('\n'); break;
                case 'r': text.push_back('\r'); break;
                case 't': text.push_back('\t'); break;
                case 'b': text.push_back('\b'); break;
                case 'f': text.push_back('\f'); break;
                case '\r':
                    if (p < n && bytes[p] == '\n') ++p;
                    break;
                case '\n': break;
                default:
                    if (e >= '0' && e <= '7') {
                        unsigned value = e - '0';
                        for (int k = 0; k < 2 && p < n && bytes[p] >= '0' && bytes[p] <= '7'; ++k) {
                            value = value * 8 + (bytes[p++] - '0');
                        }
                        text.push_back(static_cast<char>(value & 0xFF));
                    } else {
                        text.push_back(static_cast<char>(e));
                    }
            }
        }
    }
    lexer.pos = n;
    return fail("unterminated string", n);
}

Failure read_hex_string(Lexer& lexer, Object& out) {
    const auto bytes = lexer.bytes;
    const std::size_t n = bytes.size();
    std::string text;
    int high = -1;
    std::size_t p = lexer.pos;
    for (;;) {
        while (p < n && is_pdf_whitespace(bytes[p])) ++p;
        if (p >= n) {
            lexer.pos = n;
            return fail("unterminated hex string", n);
        }
        const std::uint8_t b = bytes[p++];
        if (b == '>') {
            if (high >= 0) text.push_back(static_cast<char>(high << 4));
            lexer.pos = p;
            out.value().emplace<Held<PdfString>>(PdfString{std::move(text), true});
            return {};
        }
        const int value = hex_value(b);
        if (value < 0) {
            lexer.pos = p;
            return fail("invalid hex digit", p);
        }
        if (high < 0) {
            high = value;
        } else {
            text.push_back(static_cast<char>((high << 4) | value));
            high = -1;
        }
    }
}

// ---------------------------------------------------------------------------
// Names

// The bytes of the name at the lexer (after its "/"), still escaped, and
// whether it holds an escape: most names hold none and end at the first
// byte that is not a plain name byte. Forced inline: every key and most
// values are names, and the call cost as much as the scan of a short one.
[[gnu::always_inline]] inline std::string_view name_token(Lexer& lexer, bool& has_escape) {
    const auto bytes = lexer.bytes;
    const std::size_t n = bytes.size();
    const std::size_t start = std::min(lexer.pos, n);
    std::size_t p = start;
    while (p < n && kPlainNameBytes[bytes[p]]) ++p;
    has_escape = p < n && bytes[p] == '#';
    if (has_escape) {
        while (p < n && is_pdf_regular(bytes[p])) ++p;
    }
    lexer.pos = p;
    return view_of(bytes, start, p);
}

// "#xx" decoded; a "#" not followed by two hex digits stands for itself.
std::string decode_name(std::string_view token) {
    std::string out;
    out.reserve(token.size());
    for (std::size_t i = 0; i < token.size();) {
        const bool escaped = token[i] == '#' && i + 2 < token.size() && hex_value(token[i + 1]) >= 0 &&
                             hex_value(token[i + 2]) >= 0;
        if (escaped) {
            out.push_back(static_cast<char>((hex_value(token[i + 1]) << 4) | hex_value(token[i + 2])));
            i += 3;
        } else {
            out.push_back(token[i]);
            ++i;
        }
    }
    return out;
}

// The name at the lexer (after its "/") into the empty `out`, written in
// place: appending to an empty string copies straight in, where assigning
// takes the general replacing path.
void read_name(Lexer& lexer, std::string& out) {
    bool has_escape = false;
    const std::string_view token = name_token(lexer, has_escape);
    if (has_escape) {
        out = decode_name(token);
    } else {
        out.append(token);
    }
}

// ---------------------------------------------------------------------------
// Containers

Failure read_value(Lexer& lexer, std::size_t depth, Object& out);

// The elements (or entries) of the containers being parsed on this thread,
// innermost last. One warm buffer per thread instead of a growing vector per
// container, so each finished container is allocated once at its exact size.
template <class T>
class ScratchStack {
public:
    ScratchStack() : all_(storage()), base_(all_.size()) {}
    ~ScratchStack() {
        truncate();
        // Keep a few MB warm between parses, not whatever the largest container needed.
        if (base_ == 0 && all_.capacity() > kRetained) all_ = {};
    }
    ScratchStack(const ScratchStack&) = delete;
    ScratchStack& operator=(const ScratchStack&) = delete;

    std::size_t size() const { return all_.size() - base_; }
    T& operator[](std::size_t i) { return all_[base_ + i]; }
    std::span<T> items() { return std::span<T>(all_).subspan(base_); }
    template <class... Args>
    void emplace(Args&&... args) {
        all_.emplace_back(std::forward<Args>(args)...);
    }
    void pop() { all_.pop_back(); }

    std::vector<T> take() {
        std::vector<T> items(std::make_move_iterator(first()), std::make_move_iterator(all_.end()));
        truncate();
        return items;
    }

private:
    typename std::vector<T>::iterator first() { return all_.begin() + static_cast<std::ptrdiff_t>(base_); }
    // Drops this container's items: erase at the end is the destructor loop
    // alone, where resize is a call that also handles growing.
    void truncate() { all_.erase(first(), all_.end()); }

    static constexpr std::size_t kRetained = (4u << 20) / sizeof(T);

    static std::vector<T>& storage() {
        thread_local std::vector<T> stack;
        return stack;
    }

    std::vector<T>& all_;
    std::size_t base_;
};

Failure read_array(Lexer& lexer, std::size_t depth, Array& out);
Failure read_dictionary(Lexer& lexer, std::size_t depth, Dictionary& out);

// Reads the container at the lexer (past its opening bytes) with `read` and
// then puts it in the object that `slot` finds: the read pushes onto the
// scratch stacks, which may move the slot meanwhile. Nothing is put on failure.
template <class Container, class SlotFn>
Failure read_container_into(Lexer& lexer, std::size_t depth,
                            Failure (*read)(Lexer&, std::size_t, Container&), SlotFn slot) {
    // Read into the held form the slot takes, so that it is moved once.
    Held<Container> container;
    if (Failure failure = read(lexer, depth, container.get_mut())) return failure;
    slot().value().template emplace<Held<Container>>(std::move(container));
    return {};
}

// Reads a value into a slot on a scratch stack, which `slot` finds afresh.
// Scalars are read in place, containers beside it; the lexer is past white
// space.
template <class SlotFn>
Failure read_into_slot(Lexer& lexer, std::size_t depth, SlotFn slot) {
    if (depth < kMaxNestingDepth && !lexer.at_end()) {
        if (lexer.peek() == '[') {
            ++lexer.pos;
            return read_container_into(lexer, depth, read_array, slot);
        }
        if (lexer.bytes.size() - lexer.pos >= 2 && lexer.peek() == '<' && lexer.bytes[lexer.pos + 1] == '<') {
            lexer.pos += 2;
            return read_container_into(lexer, depth, read_dictionary, slot);
        }
    }
    return read_value(lexer, depth, slot());
}

// The elements of the array at the lexer (after its "[") into `out`, which
// is left as it was on failure.
Failure read_array(Lexer& lexer, std::size_t depth, Array& out) {
    ScratchStack<Object> items;
    for (;;) {
        skip_whitespace(lexer);
        if (lexer.at_end()) return fail("unterminated array", lexer.bytes.size());
        if (lexer.peek() == ']') {
            ++lexer.pos;
            out = items.take();
            return {};
        }
        // Plain integers and references are made in place; a number read
        // into a slot fails only after the slot was added.
        if (common_number_follows(lexer, depth + 1)) {
            const auto made = [&]<class T>(T element) {
                items.emplace(std::in_place_type<T>, element);
            };
            const auto slot = [&]() -> Object& {
                items.emplace();
                return items[items.size() - 1];
            };
            if (Failure failure = read_number_with(lexer, made, slot)) {
                items.pop();
                return failure;
            }
            continue;
        }
        const std::size_t before = lexer.pos;
        const std::size_t index = items.size();
        items.emplace();
        if (Failure failure = read_into_slot(lexer, depth + 1, [&]() -> Object& { return items[index]; })) {
            items.pop();
            // Only the depth limit fails without consuming: skip over the content.
            if (lexer.pos != before) return failure;
            ++lexer.pos;
        }
    }
}

// Makes a string in place from a view: a conversion to the string's own
// type, so that an entry built from it makes its key where it stands.
struct KeyFromView {
    std::string_view bytes;
    operator std::string() const { return std::string(bytes); }
};

// Insert-or-replace with the result of dict_set, but without a linear scan per
// key once a dictionary grows large (hostile files hold huge ones).
class DictionaryBuilder {
public:
    // The index of the entry for `key`: the existing one, or a new one at the
    // end. The key's bytes are copied once, into the new entry, and not at
    // all for a repeated key. Forced inline: a call costs as much as the
    // scan of the few keys most dictionaries hold.
    [[gnu::always_inline]] std::size_t entry_for(std::string_view key) {
        if (index_) return indexed_entry_for(key);
        const std::span<DictEntry> entries = entries_.items();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (keys_equal(entries[i].key, key)) return i;
        }
        add(key);
        if (entries.size() + 1 == kLinearLimit) build_index();
        return entries.size();
    }

    Object& value(std::size_t index) { return entries_[index].value; }

    Dictionary finish() { return Dictionary{entries_.take()}; }

private:
    static constexpr std::size_t kLinearLimit = 16;

    // The key is made in the new entry (see KeyFromView), not moved there
    // from a temporary, and the rest of the entry is not zeroed first.
    void add(std::string_view key) { entries_.emplace(KeyFromView{key}); }

    // Out of line, as the large dictionaries they serve are rare: the scan
    // above then needs no registers saved for them.
    [[gnu::noinline]] std::size_t indexed_entry_for(std::string_view key) {
        auto [it, inserted] = index_->try_emplace(std::string(key), entries_.size());
        if (inserted) add(key);
        return it->second;
    }

    [[gnu::noinline]] void build_index() {
        index_ = std::make_unique<std::unordered_map<std::string, std::size_t>>();
        const auto entries = entries_.items();
        for (std::size_t i = 0; i < entries.size(); ++i) index_->emplace(entries[i].key, i);
    }

    ScratchStack<DictEntry> entries_;
    // Made only for a dictionary past kLinearLimit keys: most never need it.
    std::unique_ptr<std::unordered_map<std::string, std::size_t>> index_;
};

bool at_dictionary_end(const Lexer& lexer) {
    return lexer.pos + 1 < lexer.bytes.size() && lexer.bytes[lexer.pos] == '>' &&
           lexer.bytes[lexer.pos + 1] == '>';
}

// Hands each entry to a DictionaryEntrySink in place of keeping it.
class SinkEntries {
public:
    explicit SinkEntries(DictionaryEntrySink& sink) : sink_(sink) {}

    std::size_t entry_for(std::string_view key) {
        slot_ = &sink_.slot_for(key);
        return 0;
    }
    Object& value(std::size_t) { return *slot_; }

private:
    DictionaryEntrySink& sink_;
    Object* slot_ = nullptr;
};

// The entries of the dictionary at the lexer (after its "<<") into
// `entries`, a DictionaryBuilder or SinkEntries: one grammar for both.
// `at_end` runs once ">>" is read. Forced inline, so that the building read
// compiles as it would without the sink.
template <class Entries, class AtEnd>
[[gnu::always_inline]] inline Failure read_entries(Lexer& lexer, std::size_t depth, Entries& entries,
                                                   AtEnd at_end) {
    for (;;) {
        skip_whitespace(lexer);
        if (lexer.at_end()) return fail("unterminated dictionary", lexer.bytes.size());
        if (at_dictionary_end(lexer)) {
            lexer.pos += 2;
            at_end();
            return {};
        }
        if (lexer.peek() == '/') {
            ++lexer.pos;
            bool has_escape = false;
            const std::string_view token = name_token(lexer, has_escape);
            const std::size_t index =
                has_escape ? entries.entry_for(decode_name(token)) : entries.entry_for(token);
            skip_whitespace(lexer);
            if (at_dictionary_end(lexer)) {
                // MuPDF's parser refuses a key without a value.
                lexer.lenient = true;
                entries.value(index) = Object();
            } else if (common_number_follows(lexer, depth + 1)) {
                Object& slot = entries.value(index);
                const auto same_slot = [&]() -> Object& { return slot; };
                if (Failure failure = read_number_with(lexer, into(slot), same_slot)) {
                    return failure;
                }
            } else if (Failure failure = read_into_slot(lexer, depth + 1,
                                                        [&]() -> Object& { return entries.value(index); })) {
                return failure;
            }
        } else {
            // A stray value or delimiter where a key belongs is dropped.
            lexer.lenient = true;
            const std::size_t before = lexer.pos;
            Object stray;
            (void)read_value(lexer, depth + 1, stray);
            if (lexer.pos == before) ++lexer.pos;
        }
    }
}

Failure read_dictionary(Lexer& lexer, std::size_t depth, Dictionary& out) {
    DictionaryBuilder builder;
    return read_entries(lexer, depth, builder, [&] { out = builder.finish(); });
}

Failure read_keyword(Lexer& lexer, Object& out) {
    const std::size_t start = lexer.pos;
    const std::string_view token = read_token(lexer);
    if (token.empty()) {
        static constexpr char kHex[] = "0123456789abcdef";
        const std::uint8_t b = lexer.bytes[lexer.pos++];
        return fail(std::string("unexpected byte 0x") + kHex[b >> 4] + kHex[b & 0xF], start);
    }
    if (token == "true" || token == "false") {
        out.value().emplace<bool>(token == "true");
        return {};
    }
    if (token == "null") {
        out.value().emplace<std::monostate>();
        return {};
    }
    return fail("unexpected keyword " + base::utf8_lossy(token), start);
}

Failure read_value(Lexer& lexer, std::size_t depth, Object& out) {
    if (depth >= kMaxNestingDepth) return fail("nesting too deep", lexer.pos);
    skip_whitespace(lexer);
    if (lexer.at_end()) return fail("unexpected end of data", lexer.bytes.size());
    switch (lexer.peek()) {
        case '(':
            ++lexer.pos;
            return read_literal_string(lexer, out);
        case '/':
            ++lexer.pos;
            read_name(lexer, out.value().emplace<Held<Name>>().get_mut().bytes);
            return {};
        case '<':
            ++lexer.pos;
            if (!lexer.at_end() && lexer.peek() == '<') {
                ++lexer.pos;
                return read_dictionary(lexer, depth,
                                       out.value().emplace<Held<Dictionary>>().get_mut());
            }
            return read_hex_string(lexer, out);
        case '[':
            ++lexer.pos;
            return read_container_into(lexer, depth, read_array, [&]() -> Object& { return out; });
        case '+': case '-': case '.':
        case '0': case '1': case '2': case '3': case '4':
        case '5': case '6': case '7': case '8': case '9':
            return read_number(lexer, out);
        default:
            return read_keyword(lexer, out);
    }
}

// ---------------------------------------------------------------------------
// Indirect objects and stream data

// The start of "n g obj" when the "obj" at `at` ends such a header that
// begins at or after `from`.
std::optional<std::size_t> object_header_before(std::span<const std::uint8_t> bytes,
                                                std::size_t from, std::size_t at) {
    if (at + 3 < bytes.size() && is_pdf_regular(bytes[at + 3])) return std::nullopt;
    std::size_t p = at;
    for (int number = 0; number < 2; ++number) {
        if (p == from || !is_pdf_whitespace(bytes[p - 1])) return std::nullopt;
        while (p > from && is_pdf_whitespace(bytes[p - 1])) --p;
        const std::size_t digits_end = p;
        while (p > from && is_digit(bytes[p - 1])) --p;
        if (p == digits_end) return std::nullopt;
    }
    if (p > from && !is_pdf_whitespace(bytes[p - 1])) return std::nullopt;
    return p;
}

// Where the data of a stream whose /Length cannot be used ends, as other
// readers recover it: before the first "endstream"; when an "endobj" comes
// first (the stream lacks its "endstream"), before that, or before an
// object header that comes earlier still (the object lacks its "endobj").
// Both keywords come from the file's index when there is one, and the
// search for a header stops at the first, so each stream costs the bytes up
// to its own end.
std::optional<std::size_t> search_stream_end(std::span<const std::uint8_t> bytes, std::size_t start,
                                             const ParseBounds& bounds) {
    const auto first_after = [&](const auto& find, std::string_view keyword,
                                 std::size_t limit) -> std::optional<std::size_t> {
        if (find) return find(bytes, start);
        const std::size_t at = view_of(bytes, start, limit).find(keyword);
        return at == std::string_view::npos ? std::nullopt : std::optional(start + at);
    };
    const std::optional<std::size_t> found =
        first_after(bounds.find_endstream, "endstream", bytes.size());
    const std::optional<std::size_t> endobj =
        first_after(bounds.find_endobj, "endobj", found.value_or(bytes.size()));
    if (!endobj || (found && *found < *endobj)) {
        if (!found) return std::nullopt;
        std::size_t end = *found;
        if (end > start && bytes[end - 1] == '\n') --end;
        if (end > start && bytes[end - 1] == '\r') --end;
        return end;
    }
    const std::string_view window = view_of(bytes, start, *endobj);
    std::size_t end = *endobj;
    for (std::size_t at = window.find("obj"); at != std::string_view::npos;
         at = window.find("obj", at + 1)) {
        if (auto header = object_header_before(bytes, start, start + at)) {
            end = *header;
            break;
        }
    }
    while (end > start && is_pdf_whitespace(bytes[end - 1])) --end;
    return end;
}

std::optional<std::int64_t> declared_length(const Dictionary& dict, const LengthResolver& resolve_length) {
    const Object* length = dict_get(dict, "Length");
    if (!length) return std::nullopt;
    if (const auto* value = length->as_int()) return *value;
    if (const auto* ref = length->as_ref(); ref && resolve_length) {
        return resolve_length(ref->number, ref->generation);
    }
    return std::nullopt;
}

bool lies_within(const std::uint8_t* first, const std::uint8_t* last, const Bytes& buffer) {
    auto address = [](const std::uint8_t* p) { return reinterpret_cast<std::uintptr_t>(p); };
    return address(buffer.data()) <= address(first) &&
           address(last) <= address(buffer.data()) + buffer.size();
}

// The stream whose dictionary is `dict` and whose keyword ends at
// `keyword_end`, into `out`.
Failure read_stream(std::span<const std::uint8_t> bytes, std::size_t keyword_end, Dictionary dict,
                    const SharedBytes& file_buffer, const LengthResolver& resolve_length,
                    const ParseBounds& bounds, Object& out) {
    const std::size_t start = stream_data_start(bytes, keyword_end);
    std::size_t end = 0;
    const std::optional<std::int64_t> length = declared_length(dict, resolve_length);
    if (length && length_is_accepted(bytes, start, *length)) {
        end = start + static_cast<std::size_t>(*length);
    } else if (auto found = search_stream_end(bytes, start, bounds)) {
        end = *found;
    } else {
        return fail("stream without endstream", start);
    }
    // The measured length is what the object says from here on; a direct
    // /Length that already says so is kept as read.
    const auto measured = static_cast<std::int64_t>(end - start);
    if (const Object* written = dict_get(dict, "Length");
        !written || !written->as_int() || *written->as_int() != measured) {
        dict_set(dict, "Length", Object::integer(measured));
    }

    Stream stream{std::move(dict), nullptr, 0, 0, nullptr};
    const std::uint8_t* first = bytes.data() + start;
    const std::uint8_t* last = bytes.data() + end;
    if (file_buffer) {
        if (!lies_within(first, last, *file_buffer)) {
            return fail("stream data past the end of the file", start);
        }
        stream.data = file_buffer;
        stream.start = static_cast<std::size_t>(first - file_buffer->data());
        stream.end = stream.start + (end - start);
    } else {
        stream.data = share_bytes(Bytes(first, last));
        stream.end = end - start;
    }
    out.value().emplace<BoxedStream>(std::move(stream));
    return {};
}

// An optional "+" and decimal digits within 64 bits, read digit by digit:
// header numbers are short, so a loop beats a library call. Up to 19 digits
// cannot pass 64 bits, so only longer tokens check each step.
[[gnu::always_inline]] inline std::optional<std::uint64_t> header_token_number(
    std::string_view token) {
    if (token.starts_with('+')) token.remove_prefix(1);
    if (token.empty()) return std::nullopt;
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    constexpr std::size_t kDigitsThatFit = 19;
    const bool may_overflow = token.size() > kDigitsThatFit;
    std::uint64_t value = 0;
    for (const char c : token) {
        if (!is_digit(c)) return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (may_overflow && (value > kMax / 10 || (value == kMax / 10 && digit > kMax % 10))) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    return value;
}

// header_number of the token after the blanks at the lexer, the lexer past
// the token: inline, for the two numbers of every object's header, which
// four calls read before.
[[gnu::always_inline]] inline std::optional<std::uint64_t> header_number_at(Lexer& lexer) {
    const auto bytes = lexer.bytes;
    const std::size_t n = bytes.size();
    const std::size_t start = skip_blanks_from(bytes, std::min(lexer.pos, n));
    std::size_t p = start;
    while (p < n && is_pdf_regular(bytes[p])) ++p;
    lexer.pos = p;
    return header_token_number(view_of(bytes, start, p));
}

// "n g obj value [stream ... ]" at `start` into `result`.
Failure read_indirect_object(std::span<const std::uint8_t> bytes, std::size_t start,
                             const SharedBytes& file_buffer, const LengthResolver& resolve_length,
                             const ParseBounds& bounds, IndirectObject& result) {
    start = std::min(start, bytes.size());
    Lexer lexer{bytes, start};
    const std::optional<std::uint64_t> number = header_number_at(lexer);
    const std::optional<std::uint64_t> generation = header_number_at(lexer);
    if (!number || !generation) return fail("expected object header", start);
    result.number = static_cast<std::uint32_t>(std::min<std::uint64_t>(*number, kMaxObjectNumber));
    result.generation = static_cast<std::uint16_t>(std::min<std::uint64_t>(*generation, 65535));
    if (!expect_keyword(lexer, "obj")) return fail("expected 'obj'", lexer.pos);
    // An object with no body at all ("1 0 obj endobj") is null.
    if (expect_keyword(lexer, "endobj")) return {};

    Lexer value_lexer{bytes.first(std::max(lexer.pos, std::min(bounds.value_end, bytes.size()))),
                      lexer.pos};
    Failure failure = read_value(value_lexer, 0, result.value);
    lexer.pos = value_lexer.pos;
    result.lenient = value_lexer.lenient;
    if (failure) {
        // A body that fails but is closed by "endobj" stands for null.
        result.value = Object();
        result.lenient = true;
        if (expect_keyword(lexer, "endobj")) return {};
        return failure;
    }
    skip_whitespace(lexer);
    if (Dictionary* dict = result.value.as_dict(); dict && expect_keyword(lexer, "stream")) {
        return read_stream(bytes, lexer.pos, std::move(*dict), file_buffer, resolve_length, bounds,
                           result.value);
    }
    return {};
}

}  // namespace

std::optional<std::uint64_t> header_number(std::string_view token) {
    return header_token_number(token);
}

// Offset of the first byte of stream data after the "stream" keyword.
std::size_t stream_data_start(std::span<const std::uint8_t> bytes, std::size_t p) {
    const std::size_t n = bytes.size();
    std::size_t q = p;
    while (q < n && (bytes[q] == ' ' || bytes[q] == '\t')) ++q;
    if (q < n && bytes[q] == '\r') {
        ++q;
        if (q < n && bytes[q] == '\n') ++q;
        return q;
    }
    if (q < n && bytes[q] == '\n') return q + 1;
    return p;
}

bool length_is_accepted(std::span<const std::uint8_t> bytes, std::size_t start, std::int64_t length) {
    if (length < 0 || static_cast<std::uint64_t>(length) > bytes.size() - start) return false;
    Lexer after{bytes, start + static_cast<std::size_t>(length)};
    return expect_keyword(after, "endstream");
}

std::string_view read_token(Lexer& lexer) {
    const auto bytes = lexer.bytes;
    const std::size_t n = bytes.size();
    const std::size_t start = std::min(lexer.pos, n);
    std::size_t p = start;
    while (p < n && is_pdf_regular(bytes[p])) ++p;
    lexer.pos = p;
    return view_of(bytes, start, p);
}

PdfResult<Dictionary> parse_dictionary(Lexer& lexer, std::size_t depth) {
    Dictionary dict;
    if (Failure failure = read_dictionary(lexer, depth, dict)) return std::unexpected(std::move(*failure));
    return dict;
}

bool read_dictionary_entries(Lexer& lexer, std::size_t depth, DictionaryEntrySink& sink) {
    SinkEntries entries(sink);
    return !read_entries(lexer, depth, entries, [] {});
}

PdfResult<Object> parse_object(Lexer& lexer, std::size_t depth) {
    Object object;
    if (Failure failure = read_value(lexer, depth, object)) return std::unexpected(std::move(*failure));
    return object;
}

bool parse_object_into(Lexer& lexer, std::size_t depth, Object& out) {
    return !read_value(lexer, depth, out);
}

PdfResult<IndirectObject> parse_indirect_object(std::span<const std::uint8_t> bytes,
                                                std::size_t start, const SharedBytes& file_buffer,
                                                const LengthResolver& resolve_length,
                                                const ParseBounds& bounds) {
    PdfResult<IndirectObject> parsed{std::in_place};
    if (Failure failure =
            read_indirect_object(bytes, start, file_buffer, resolve_length, bounds, *parsed)) {
        parsed = std::unexpected(std::move(*failure));
    }
    return parsed;
}

}  // namespace ts::cos
