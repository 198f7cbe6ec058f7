#pragma once
// Reading values out of font dictionaries: a value is "fetched" when a
// Reference in its place is replaced by the object the document holds under
// that number (Null when there is none). Nothing here copies the dictionaries
// it resolves; results keep the objects they point into alive.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "cos/object.hpp"

namespace ts::fonts {

// An object read from a dictionary or array, fetched. It holds the loaded
// object it lies in (none when it lies in the caller's own objects).
class FetchedObject {
  public:
    FetchedObject() = default;
    FetchedObject(cos::SharedObject holder, const cos::Object* object)
        : holder_(std::move(holder)), object_(object) {}

    const cos::Object& operator*() const { return *object_; }
    const cos::Object* operator->() const { return object_; }
    const cos::SharedObject& holder() const { return holder_; }

  private:
    static const cos::Object kNull;
    cos::SharedObject holder_;
    const cos::Object* object_ = &kNull;
};

// `value` may be null (a missing entry), which fetches as Null. `holder`
// keeps `value` alive when it lies in a loaded object.
FetchedObject fetch_value(const cos::Document& document, const cos::Object* value,
                          cos::SharedObject holder = {});
FetchedObject fetch_entry(const cos::Document& document, const cos::Dictionary& dict,
                          std::string_view key, cos::SharedObject holder = {});

// A dictionary found through resolve_dictionary.
class DictionaryRef {
  public:
    explicit DictionaryRef(FetchedObject object);
    const cos::Dictionary& operator*() const { return *dict_; }
    const cos::Dictionary* operator->() const { return dict_; }
    // Keeps the dictionary and the objects inside it alive.
    const cos::SharedObject& holder() const { return object_.holder(); }
    // An entry of this dictionary, fetched.
    FetchedObject entry(const cos::Document& document, std::string_view key) const;
    // An entry of this dictionary through resolve_dictionary.
    std::optional<DictionaryRef> dictionary(const cos::Document& document,
                                            std::string_view key) const;

  private:
    FetchedObject object_;
    const cos::Dictionary* dict_;
};

// The object, fetched, when it is a Dictionary, or a Stream's dictionary;
// nothing for any other kind or no object.
std::optional<DictionaryRef> resolve_dictionary(const cos::Document& document,
                                                const cos::Object* object,
                                                cos::SharedObject holder = {});

// The object, fetched, must be an Array; each element, fetched, gives its
// value when it is a number and 0 otherwise. Any other object gives nothing.
std::vector<double> read_number_array(const cos::Document& document, const cos::Object* object,
                                      cos::SharedObject holder = {});

// Decode limits of font data. CMaps hold at most 65,536 CID entries, which a
// few MiB of CMap text spell out; 16 MiB leaves room for generous spacing and
// comments. ToUnicode streams have a limit of their own (tounicode.hpp).
inline constexpr std::size_t kCMapDecodeLimit = 16u * 1024 * 1024;
inline constexpr std::size_t kFontProgramDecodeLimit = 16u * 1024 * 1024;
inline constexpr std::size_t kCidToGidMapDecodeLimit = 128u * 1024;

// The decoded data of the object when it is a Stream that decodes within the
// limit.
std::optional<cos::Bytes> decode_stream_object(const cos::Object& object, std::size_t limit);

// A number's integer part clamped to 0 to 4294967295; NaN gives 0.
std::uint32_t clamp_to_u32(double value);

// The bytes of a text, for comparing with stream data.
inline std::span<const std::uint8_t> text_bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A name's bytes as text, invalid UTF-8 replaced by U+FFFD.
std::string name_text(const cos::Name& name);

// The first element of a Type0 font's DescendantFonts (fetched, a non-empty
// Array), resolved.
std::optional<DictionaryRef> descendant_font(const cos::Document& document,
                                             const cos::Dictionary& font,
                                             cos::SharedObject holder = {});

}  // namespace ts::fonts
