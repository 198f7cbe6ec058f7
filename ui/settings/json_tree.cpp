/*
 * Builds a JsonValue tree from text by letting nlohmann's SAX reader drive a builder, then offers
 * lookups and conversions on the tree. The reader pulls characters through CursorIterator, which
 * notes its place in a ReadCursor; TreeBuilder consults that cursor in its event handlers to work
 * out where each value ends. Unfinished arrays and objects wait on a stack and are attached to
 * their parent when they close. A handler that hits a limit stores an error and returns false to
 * stop the reader, and parse_json_tree turns the builder's state into the result.
 */
#include "ui/settings/json_tree.hpp"

#include <cmath>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>

namespace ts::ui {

namespace {

// What the reader has taken from the text so far: nlohmann's SAX events carry
// no positions, so the iterator it reads through records them.
struct ReadCursor {
    const char* begin = nullptr;
    const char* last_read = nullptr;
    // Set once an iterator comparison finds both sides equal, which happens when the reader asks
    // for a character past the text.
    bool end_seen = false;
};

// The reader copies its iterators, so the state sits behind a pointer shared by the copies; the
// cursor must outlive them.
class CursorIterator {
  public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    CursorIterator(const char* at, ReadCursor* cursor) : at_(at), cursor_(cursor) {}
    const char& operator*() const {
        cursor_->last_read = at_;
        return *at_;
    }
    CursorIterator& operator++() {
        ++at_;
        return *this;
    }
    CursorIterator operator++(int) {
        CursorIterator before = *this;
        ++at_;
        return before;
    }
    // The comparison has a side effect: the reader tests against the end before it takes a
    // character, so equality means that it wanted more text than there is.
    bool operator==(const CursorIterator& other) const {
        const bool same = at_ == other.at_;
        if (same) cursor_->end_seen = true;
        return same;
    }
    bool operator!=(const CursorIterator& other) const { return !(*this == other); }

  private:
    const char* at_;
    ReadCursor* cursor_;
};

class TreeBuilder : public nlohmann::json_sax<nlohmann::json> {
  public:
    TreeBuilder(const ReadCursor& cursor, std::size_t size) : cursor_(cursor), size_(size) {}

    std::optional<JsonValue> root;
    std::optional<JsonReadError> error;

    bool null() override { return add({nullptr}, token_end()); }
    bool boolean(bool value) override { return add({value}, token_end()); }
    bool number_integer(number_integer_t value) override {
        return add({std::int64_t{value}}, number_end());
    }
    bool number_unsigned(number_unsigned_t value) override {
        return add({std::uint64_t{value}}, number_end());
    }
    bool number_float(number_float_t value, const string_t&) override {
        return add({double{value}}, number_end());
    }
    // Copied, not moved: the reader reuses its buffer, and a buffer taken
    // away grows again one doubling at a time for the next long text.
    bool string(string_t& value) override { return add({std::string(value)}, token_end()); }
    // JSON text raises no binary event; that belongs to nlohmann's binary formats.
    bool binary(binary_t&) override { return false; }

    bool start_object(std::size_t) override { return open({JsonValue::Object{}}); }
    bool start_array(std::size_t) override { return open({JsonValue::Array{}}); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool key(string_t& name) override {
        // The name waits in its own object's stack entry, so names inside a nested value cannot
        // overwrite it before that value is complete.
        open_.back().key = name;
        open_.back().key_end = token_end();
        return true;
    }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) override {
        // nlohmann reports both bad text and text that ran out here, and the cursor tells them
        // apart. For "tru" the end was reached, so the offset is the text's size.
        if (cursor_.end_seen) {
            error = JsonReadError{JsonErrorKind::EndOfInput, size_, end_context()};
        } else {
            error = JsonReadError{JsonErrorKind::Syntax, position, syntax_detail(e.what())};
        }
        return false;
    }

  private:
    struct Open {
        JsonValue value;
        std::string key;
        std::size_t key_end = 0;
    };

    // Works for tokens that the reader recognises at their last character, such as strings,
    // literals and brackets: in "true\t" last_read is at 3, so the end is 4.
    std::size_t token_end() const {
        return static_cast<std::size_t>(cursor_.last_read - cursor_.begin) + 1;
    }
    // A number is only known to end when the next character has been read.
    std::size_t number_end() const {
        // In "12 " the space at 2 has been read, so the end is 2; in "12" nothing follows and the
        // size, also 2, is used.
        return cursor_.end_seen ? size_
                                : static_cast<std::size_t>(cursor_.last_read - cursor_.begin);
    }

    // Counts a finished value, stamps its end and hands it to the innermost open container, or
    // makes it the root. A container passes through here on closing, so it is counted after its
    // contents.
    bool add(JsonValue value, std::size_t end) {
        if (++values_ > kJsonMaxValues) {
            error = JsonReadError{JsonErrorKind::TooManyValues, end, {}};
            return false;
        }
        value.end = end;
        if (open_.empty()) {
            root = std::move(value);
            return true;
        }
        Open& parent = open_.back();
        if (auto* array = std::get_if<JsonValue::Array>(&parent.value.data)) {
            array->push_back(std::move(value));
        } else {
            std::get<JsonValue::Object>(parent.value.data)
                .push_back({std::move(parent.key), parent.key_end, std::move(value)});
        }
        return true;
    }

    bool open(JsonValue value) {
        // Checked before the push: 128 containers may be open, and the 129th is refused with the
        // offset just past its bracket.
        if (open_.size() >= kJsonMaxDepth) {
            error = JsonReadError{JsonErrorKind::RecursionLimit, token_end(), {}};
            return false;
        }
        open_.push_back({std::move(value), {}, 0});
        return true;
    }

    bool close() {
        // Taken off the stack first, so that add sees the enclosing container as the parent.
        JsonValue value = std::move(open_.back().value);
        open_.pop_back();
        return add(std::move(value), token_end());
    }

    // Names the innermost open container: "[1," gives "a list", while "tru" with nothing open
    // gives "a value".
    std::string end_context() const {
        if (open_.empty()) return "a value";
        return open_.back().value.as_object() ? "an object" : "a list";
    }

    // nlohmann's text without its prefix: "[json.exception.parse_error.101]
    // parse error at line 1, column 3: <detail>".
    static std::string syntax_detail(std::string_view what) {
        const std::size_t colon = what.find(": ");
        return std::string(colon == std::string_view::npos ? what : what.substr(colon + 2));
    }

    const ReadCursor& cursor_;
    std::size_t size_;
    std::vector<Open> open_;
    std::size_t values_ = 0;
};

bool is_json_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

bool JsonValue::is_number() const {
    return std::holds_alternative<std::int64_t>(data) ||
           std::holds_alternative<std::uint64_t>(data) || std::holds_alternative<double>(data);
}

std::optional<double> JsonValue::as_double() const {
    if (const auto* i = std::get_if<std::int64_t>(&data)) return static_cast<double>(*i);
    if (const auto* u = std::get_if<std::uint64_t>(&data)) return static_cast<double>(*u);
    if (const auto* d = std::get_if<double>(&data)) return *d;
    return std::nullopt;
}

// 1.5 and 1e30 are held as doubles, so they give nullopt, as does -3.
std::optional<std::uint64_t> JsonValue::as_unsigned() const {
    if (const auto* i = std::get_if<std::int64_t>(&data)) {
        if (*i >= 0) return static_cast<std::uint64_t>(*i);
        return std::nullopt;
    }
    if (const auto* u = std::get_if<std::uint64_t>(&data)) return *u;
    return std::nullopt;
}

const JsonValue* find_member(const JsonValue& object, std::string_view name) {
    const auto* members = object.as_object();
    if (!members) return nullptr;
    // Searched from the back so that a repeated name gives its last value, in line with
    // to_nlohmann.
    for (auto it = members->rbegin(); it != members->rend(); ++it) {
        if (it->name == name) return &it->value;
    }
    return nullptr;
}

std::expected<JsonValue, JsonReadError> parse_json_tree(std::string_view text) {
    ReadCursor cursor{text.data(), text.data(), false};
    TreeBuilder builder(cursor, text.size());
    const char* begin = text.data();
    const char* end = begin + text.size();
    // Not strict, so the reader stops after the first value and leaves the rest to the loop below.
    // The boolean result is dropped, because the builder's error and root tell the outcome.
    nlohmann::json::sax_parse(CursorIterator(begin, &cursor), CursorIterator(end, &cursor),
                              &builder, nlohmann::json::input_format_t::json, /*strict=*/false,
                              /*ignore_comments=*/false);
    if (builder.error) return std::unexpected(std::move(*builder.error));
    if (!builder.root) {
        return std::unexpected(JsonReadError{JsonErrorKind::EndOfInput, text.size(), "a value"});
    }
    for (std::size_t at = builder.root->end; at < text.size(); ++at) {
        if (!is_json_space(text[at])) {
            // The offset counts the offending character in: "{}  x" stops at index 4 and reports
            // 5.
            return std::unexpected(JsonReadError{JsonErrorKind::TrailingCharacters, at + 1, {}});
        }
    }
    return std::move(*builder.root);
}

// Columns count bytes, not characters. An offset past the text is taken as its end.
TextPosition position_at(std::string_view text, std::size_t offset) {
    TextPosition position;
    offset = std::min(offset, text.size());
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++position.line;
            position.column = 0;
        } else {
            ++position.column;
        }
    }
    return position;
}

nlohmann::json to_nlohmann(const JsonValue& value) {
    struct Convert {
        nlohmann::json operator()(std::nullptr_t) const { return nullptr; }
        nlohmann::json operator()(bool b) const { return b; }
        nlohmann::json operator()(std::int64_t i) const { return i; }
        nlohmann::json operator()(std::uint64_t u) const { return u; }
        nlohmann::json operator()(double d) const { return d; }
        nlohmann::json operator()(const std::string& s) const { return s; }
        nlohmann::json operator()(const JsonValue::Array& array) const {
            // Made an array explicitly, as the object below is, so that an empty container does
            // not become null.
            nlohmann::json out = nlohmann::json::array();
            for (const JsonValue& item : array) out.push_back(to_nlohmann(item));
            return out;
        }
        nlohmann::json operator()(const JsonValue::Object& object) const {
            nlohmann::json out = nlohmann::json::object();
            for (const JsonMember& member : object) out[member.name] = to_nlohmann(member.value);
            return out;
        }
    };
    return std::visit(Convert{}, value.data);
}

}  // namespace ts::ui
