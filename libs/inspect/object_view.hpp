#pragma once
// How every inspector reader sees an object: a MuPDF object, or a value of
// the object layer read in place, borrowed from an inspection source, with
// its kind among the ten of the PDF object model.
//
// MuPDF has no stream kind of its own: a stream is an indirect object whose
// target carries stream data. So an indirect object is a Stream when its
// target is a stream of a document (in a LayerSource, a converted stream is
// an object of render's ObjectSpace document), and a Reference otherwise (a
// converted reference belongs to no document). A value of the object layer
// read in place is never a Stream: a LayerSource converts every object that
// holds a stream. Values are read without following references; following
// them is the source's job.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "inspect/object_id.hpp"

typedef struct fz_context fz_context;
typedef struct pdf_obj pdf_obj;

namespace ts::cos {
class Object;
}

namespace ts::inspect {

enum class ObjectKind {
    Null,
    Boolean,
    Integer,
    Real,
    Name,
    String,
    Array,
    Dictionary,
    Stream,
    Reference
};

// "Null", "Boolean", ... "Reference".
std::string_view kind_name(ObjectKind kind);

struct ObjectView {
    pdf_obj* raw = nullptr;
    ObjectKind kind = ObjectKind::Null;
    // Set instead of `raw` for a value of the object layer read in place;
    // the readers below then ignore their context.
    const cos::Object* value = nullptr;
};

// The view of a MuPDF object; null gives Null.
ObjectView view_of(fz_context* ctx, pdf_obj* obj);
// The view of an object layer's value read in place (no Stream inside).
ObjectView view_of(const cos::Object& value);

// What the view stands for, for telling repeats apart: the same object gives
// the same identity for as long as its source lives.
const void* identity(const ObjectView& object);

// Readers of one value; a view of another kind gives the stated default.
// Views go by reference: at three words each call would copy one to the
// stack.
bool bool_value(fz_context* ctx, const ObjectView& object);              // false
std::int64_t integer_value(fz_context* ctx, const ObjectView& object);   // 0
float real_value(fz_context* ctx, const ObjectView& object);             // Integer or Real; else 0
std::string_view name_bytes(fz_context* ctx, const ObjectView& object);  // empty
std::string_view string_bytes(fz_context* ctx, const ObjectView& object);  // empty
// Reference or Stream: the id it points to; else 0 0.
ObjectId reference_id(fz_context* ctx, const ObjectView& object);

// The object an indirect object stands for in its document, unresolved
// further; Null when it cannot be loaded. Other views are given as they are.
ObjectView indirect_target(fz_context* ctx, const ObjectView& object);

// Arrays.
std::size_t array_length(fz_context* ctx, const ObjectView& array);  // 0 for other kinds
ObjectView array_element(fz_context* ctx, const ObjectView& array, std::size_t index);
// The elements of an array holding exactly out.size() of them, each as
// array_element gives it, read in one call; false (`out` left as it was)
// for any other value.
bool array_elements(fz_context* ctx, const ObjectView& array, std::span<ObjectView> out);
// The out.size() elements from index `first` on, as above; false (`out`
// left as it was) when the array holds fewer or for any other value.
bool array_elements(fz_context* ctx, const ObjectView& array, std::size_t first,
                    std::span<ObjectView> out);

// Dictionaries (kind Dictionary only; a stream's dictionary comes from the
// source). Keys are name bytes without "/".
std::optional<ObjectView> dict_get(fz_context* ctx, const ObjectView& dict, std::string_view key);
// Keys looked up together by dict_get_each, grouped by length when made (at
// compile time for a constant list), so that each entry of a dictionary is
// compared only with the keys of its own length.
class EntryKeys {
  public:
    static constexpr std::size_t kMostKeys = 16;

    template <std::size_t N>
    constexpr EntryKeys(const std::array<std::string_view, N>& keys) : count_(N) {
        static_assert(N <= kMostKeys);
        first_.fill(kNone);
        // Pushed from the last key, so each chain runs in the list's order.
        for (std::size_t k = N; k-- > 0;) {
            keys_[k] = keys[k];
            std::uint8_t& first = first_[bucket(keys[k].size())];
            next_[k] = first;
            first = static_cast<std::uint8_t>(k);
        }
    }

    static constexpr std::uint8_t kNone = 0xff;

    constexpr std::size_t size() const { return count_; }
    constexpr std::string_view operator[](std::size_t k) const { return keys_[k]; }
    // The first key whose length may be `length`, then the next; kNone ends.
    constexpr std::uint8_t first_of_length(std::size_t length) const {
        return first_[bucket(length)];
    }
    constexpr std::uint8_t next(std::uint8_t k) const { return next_[k]; }

  private:
    // Longer keys share the last bucket.
    static constexpr std::size_t kBuckets = 16;
    static constexpr std::size_t bucket(std::size_t length) {
        return length < kBuckets ? length : kBuckets - 1;
    }

    std::array<std::string_view, kMostKeys> keys_{};
    std::array<std::uint8_t, kMostKeys> next_{};
    std::array<std::uint8_t, kBuckets> first_{};
    std::size_t count_;
};

// dict_get of each key into the slot of the same index (as many slots as
// keys), in one pass over a dictionary read in place. The dictionary is
// taken by value: it may be held in one of the slots.
void dict_get_each(fz_context* ctx, ObjectView dict, const EntryKeys& keys,
                   std::span<std::optional<ObjectView>> found);
std::size_t dict_length(fz_context* ctx, const ObjectView& dict);
std::string_view dict_key(fz_context* ctx, const ObjectView& dict, std::size_t index);
ObjectView dict_value(fz_context* ctx, const ObjectView& dict, std::size_t index);

}  // namespace ts::inspect
