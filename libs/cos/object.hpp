#pragma once
// PDF values: the ten object kinds, dictionaries, streams, references and the
// object layer's error. Byte strings (names, keys, string bytes) are held in
// std::string, which carries any bytes; text is UTF-8.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ts::cos {

using Bytes = std::vector<std::uint8_t>;
// File and stream buffers are shared between a document, its streams and
// workers, and never modified after creation.
using SharedBytes = std::shared_ptr<const Bytes>;

inline SharedBytes share_bytes(Bytes bytes) {
    return std::make_shared<const Bytes>(std::move(bytes));
}

enum class ObjectKind {
    Null,
    Boolean,
    Integer,
    Real,
    String,
    Name,
    Array,
    Dictionary,
    Stream,
    Reference
};

struct PdfString {
    std::string bytes;
    bool hex = false;  // read from, or to be written in, "<...>" form

    friend bool operator==(const PdfString&, const PdfString&) = default;
};

struct Name {
    std::string bytes;  // without the leading "/", escapes decoded

    friend bool operator==(const Name&, const Name&) = default;
};

struct Reference {
    std::uint32_t number = 0;
    std::uint16_t generation = 0;

    std::string text() const;  // "12 0 R"
    friend auto operator<=>(const Reference&, const Reference&) = default;
};

class Object;
struct DictEntry;

// Insertion-ordered entries; lookups take the first equal key.
struct Dictionary {
    std::vector<DictEntry> entries;

    // Defined below, once DictEntry is complete.
    std::size_t size() const;
    bool empty() const;
};

struct ResolvedFilterEntries;

struct Stream {
    Dictionary dict;
    SharedBytes data;
    std::size_t start = 0;
    std::size_t end = 0;
    // Set when a document loads a stream whose /Filter or /DecodeParms holds
    // references: the entries with those resolved, for decoding. `dict`
    // keeps the references, which is what a save writes.
    std::shared_ptr<const ResolvedFilterEntries> resolved_filters;

    // The still-encoded bytes; empty when the range does not fit the buffer.
    std::span<const std::uint8_t> raw_bytes() const;
};

using Array = std::vector<Object>;

// A stream kept behind a pointer of its own, so that the largest kind does
// not set the size of every Object. Copies are deep, as for the other kinds.
// Copying and moving a Stream needs DictEntry complete, so those members
// are defined below it.
class BoxedStream {
public:
    BoxedStream(Stream stream);
    BoxedStream(const BoxedStream& other);
    BoxedStream(BoxedStream&&) noexcept = default;
    BoxedStream& operator=(const BoxedStream& other);
    BoxedStream& operator=(BoxedStream&&) noexcept = default;

    const Stream* get() const { return stream_.get(); }
    Stream* get() { return stream_.get(); }

private:
    std::unique_ptr<Stream> stream_;
};

// A value held by its object, or shared read-only with other objects (an
// inherited page attribute that every page of a tree shows). Writing to a
// shared value first makes the object's own copy, so sharing never shows.
template <class T>
class Held {
public:
    Held() = default;
    Held(T value) : value_(std::move(value)) {}
    explicit Held(std::shared_ptr<const T> shared) : shared_(std::move(shared)) {}

    const T& get() const { return shared_ ? *shared_ : value_; }
    T& get_mut() {
        if (shared_) {
            value_ = *shared_;
            shared_.reset();
        }
        return value_;
    }

private:
    T value_{};
    std::shared_ptr<const T> shared_;
};

class Object {
public:
    using Value = std::variant<std::monostate, bool, std::int64_t, double, Held<PdfString>,
                               Held<Name>, Held<Array>, Held<Dictionary>, BoxedStream, Reference>;

    Object();
    // Constructors are defined after DictEntry: destroying a Dictionary needs
    // the complete entry type.
    Object(PdfString s);
    Object(Name n);
    Object(Array a);
    Object(Dictionary d);
    Object(Stream s);
    Object(Reference r);
    // An object of the kind that holds a T, made in place:
    // Object(std::in_place_type<double>, 0.5).
    template <class T, class... Args>
    explicit Object(std::in_place_type_t<T> kind, Args&&... args)
        : value_(kind, std::forward<Args>(args)...) {}

    static Object null();
    static Object boolean(bool b);
    static Object integer(std::int64_t i);
    static Object real(double d);
    static Object name(std::string_view bytes);
    static Object string(std::string_view bytes, bool hex = false);

    ObjectKind kind() const { return static_cast<ObjectKind>(value_.index()); }
    bool is_null() const { return kind() == ObjectKind::Null; }

    const bool* as_bool() const { return std::get_if<bool>(&value_); }
    const std::int64_t* as_int() const { return std::get_if<std::int64_t>(&value_); }
    const double* as_real() const { return std::get_if<double>(&value_); }
    const PdfString* as_string() const { return held<PdfString>(); }
    PdfString* as_string() { return held_mut<PdfString>(); }
    const Name* as_name() const { return held<Name>(); }
    const Array* as_array() const { return held<Array>(); }
    Array* as_array() { return held_mut<Array>(); }
    const Dictionary* as_dict() const { return held<Dictionary>(); }
    Dictionary* as_dict() { return held_mut<Dictionary>(); }
    const Stream* as_stream() const {
        const auto* boxed = std::get_if<BoxedStream>(&value_);
        return boxed ? boxed->get() : nullptr;
    }
    Stream* as_stream() {
        auto* boxed = std::get_if<BoxedStream>(&value_);
        return boxed ? boxed->get() : nullptr;
    }
    const Reference* as_ref() const { return std::get_if<Reference>(&value_); }

    // An Integer or Real as a double.
    std::optional<double> as_number() const;
    // True when this is a Name with exactly these bytes.
    bool is_name(std::string_view bytes) const;

    const Value& value() const { return value_; }
    Value& value() { return value_; }

private:
    explicit Object(Value v);

    template <class T>
    const T* held() const {
        const auto* h = std::get_if<Held<T>>(&value_);
        return h ? &h->get() : nullptr;
    }
    template <class T>
    T* held_mut() {
        auto* h = std::get_if<Held<T>>(&value_);
        return h ? &h->get_mut() : nullptr;
    }

    Value value_;
};

struct DictEntry {
    std::string key;  // the name's bytes without "/"
    Object value;
};

inline std::size_t Dictionary::size() const { return entries.size(); }
inline bool Dictionary::empty() const { return entries.empty(); }

inline BoxedStream::BoxedStream(Stream stream) : stream_(std::make_unique<Stream>(std::move(stream))) {}
inline BoxedStream::BoxedStream(const BoxedStream& other)
    : stream_(other.stream_ ? std::make_unique<Stream>(*other.stream_) : nullptr) {}
inline BoxedStream& BoxedStream::operator=(const BoxedStream& other) {
    if (this != &other) stream_ = other.stream_ ? std::make_unique<Stream>(*other.stream_) : nullptr;
    return *this;
}

inline Object::Object() = default;
inline Object::Object(Value v) : value_(std::move(v)) {}
inline Object Object::null() { return Object(); }
inline Object::Object(PdfString s) : value_(std::in_place_type<Held<PdfString>>, std::move(s)) {}
inline Object::Object(Name n) : value_(std::in_place_type<Held<Name>>, std::move(n)) {}
inline Object::Object(Array a) : value_(std::in_place_type<Held<Array>>, std::move(a)) {}
inline Object::Object(Dictionary d) : value_(std::in_place_type<Held<Dictionary>>, std::move(d)) {}
inline Object::Object(Stream s) : value_(std::in_place_type<BoxedStream>, std::move(s)) {}
inline Object::Object(Reference r) : value_(r) {}
inline Object Object::boolean(bool b) { return Object(std::in_place_type<bool>, b); }
inline Object Object::integer(std::int64_t i) { return Object(std::in_place_type<std::int64_t>, i); }
inline Object Object::real(double d) { return Object(std::in_place_type<double>, d); }
inline Object Object::name(std::string_view bytes) { return Object(Name{std::string(bytes)}); }
inline Object Object::string(std::string_view bytes, bool hex) {
    return Object(PdfString{std::string(bytes), hex});
}

// The object layer's error. `message()` is the text users see.
struct PdfError {
    enum class Kind {
        NotPdf,
        Syntax,
        MissingObject,
        NotDictionary,
        Decode,
        PasswordRequired,
        WrongPassword,
        UnsupportedSecurity,
        LockPoisoned,
        ReadOnly
    };

    Kind kind = Kind::NotPdf;
    std::string detail;          // Syntax message, Decode message, UnsupportedSecurity detail
    std::uint64_t offset = 0;    // Syntax
    std::uint32_t number = 0;    // MissingObject
    Reference reference;         // NotDictionary

    static PdfError not_pdf() { return of(Kind::NotPdf); }
    static PdfError syntax(std::string message, std::uint64_t offset) {
        PdfError e = of(Kind::Syntax, std::move(message));
        e.offset = offset;
        return e;
    }
    static PdfError missing_object(std::uint32_t number) {
        PdfError e = of(Kind::MissingObject);
        e.number = number;
        return e;
    }
    static PdfError not_dictionary(Reference r) {
        PdfError e = of(Kind::NotDictionary);
        e.reference = r;
        return e;
    }
    static PdfError decode(std::string message) { return of(Kind::Decode, std::move(message)); }
    static PdfError password_required() { return of(Kind::PasswordRequired); }
    static PdfError wrong_password() { return of(Kind::WrongPassword); }
    static PdfError unsupported_security(std::string detail) {
        return of(Kind::UnsupportedSecurity, std::move(detail));
    }
    static PdfError lock_poisoned() { return of(Kind::LockPoisoned); }
    static PdfError read_only() { return of(Kind::ReadOnly); }

    std::string message() const;
    friend bool operator==(const PdfError&, const PdfError&) = default;

private:
    static PdfError of(Kind kind, std::string detail = {}) {
        PdfError e;
        e.kind = kind;
        e.detail = std::move(detail);
        return e;
    }
};

template <class T>
using PdfResult = std::expected<T, PdfError>;

std::string pdf_error_text(const PdfError& error);

// Whether two keys are equal. Keys are short and of one length mostly differ
// early, so a plain loop beats a call to compare the bytes.
inline bool keys_equal(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

// Dictionary operations; keys are name bytes without "/".
const Object* dict_get(const Dictionary& dict, std::string_view key);
Object* dict_get_mut(Dictionary& dict, std::string_view key);
std::optional<std::int64_t> dict_get_int(const Dictionary& dict, std::string_view key);
std::optional<std::string_view> dict_get_name(const Dictionary& dict, std::string_view key);
std::optional<Reference> dict_get_ref(const Dictionary& dict, std::string_view key);
bool dict_contains(const Dictionary& dict, std::string_view key);
void dict_set(Dictionary& dict, std::string_view key, Object value);
std::optional<Object> dict_remove(Dictionary& dict, std::string_view key);

// An Integer, or a finite integral Real saturated to the 64-bit range.
std::optional<std::int64_t> object_to_int(const Object& object);

Object name_object(std::string_view bytes);
// Deep copy; stream data buffers are shared, never duplicated.
Object clone_object(const Object& object);
bool objects_equal(const Object& a, const Object& b);
bool dictionaries_equal(const Dictionary& a, const Dictionary& b);

Stream new_stream(Dictionary dict, Bytes bytes);

// PDF text strings: bytes to UTF-8 text and back.
std::string decode_text_string(std::string_view bytes);
PdfString text_string_object(std::string_view text);

}  // namespace ts::cos
