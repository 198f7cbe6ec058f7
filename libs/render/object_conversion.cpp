#include "render/object_conversion.hpp"

extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <span>
#include <string>
#include <utility>

namespace ts::render {

namespace {

using Converted = std::expected<pdf_obj*, ObjectReaderError>;  // owned on success

// Runs one MuPDF step under its error guard and turns MuPDF's error into the
// reader's. Nothing with a destructor may live inside `step`: MuPDF unwinds
// with longjmp.
template <class Step>
std::expected<void, ObjectReaderError> guarded(fz_context* ctx, Step&& step) {
    bool ok = false;
    char message[256] = {};
    fz_var(ok);
    fz_try(ctx) {
        step();
        ok = true;
    }
    fz_catch(ctx) { std::snprintf(message, sizeof message, "%s", fz_caught_message(ctx)); }
    if (!ok) return std::unexpected(ObjectReaderError::reader(message));
    return {};
}

void drop(fz_context* ctx, pdf_obj* obj) { pdf_drop_obj(ctx, obj); }

// IEEE 754 round to nearest, ties to even; beyond the float range an
// infinity of the same sign (a plain cast would be undefined there).
float to_f32(double value) {
    // FLT_MAX plus half its unit in the last place: from here on the
    // rounding goes to infinity.
    const double overflow =
        static_cast<double>(std::numeric_limits<float>::max()) + std::ldexp(1.0, 103);
    if (std::isfinite(value) && std::fabs(value) >= overflow)
        return std::signbit(value) ? -std::numeric_limits<float>::infinity()
                                   : std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

Converted convert_array(ObjectSpace& space, const cos::Array& array, unsigned depth);
Converted convert_stream(ObjectSpace& space, const cos::Stream& stream, unsigned depth);
Converted convert_dict(ObjectSpace& space, const cos::Dictionary& dictionary, unsigned depth);

Converted convert(ObjectSpace& space, const cos::Object& object, unsigned depth) {
    if (depth > kConversionDepthLimit) return std::unexpected(ObjectReaderError::nesting_depth());
    fz_context* ctx = space.context();
    pdf_obj* out = nullptr;
    std::expected<void, ObjectReaderError> ok;
    switch (object.kind()) {
        case cos::ObjectKind::Null:
            return PDF_NULL;
        case cos::ObjectKind::Boolean:
            return *object.as_bool() ? PDF_TRUE : PDF_FALSE;
        case cos::ObjectKind::Integer:
            ok = guarded(ctx, [&] { out = pdf_new_int(ctx, *object.as_int()); });
            break;
        case cos::ObjectKind::Real:
            ok = guarded(ctx, [&] { out = pdf_new_real(ctx, to_f32(*object.as_real())); });
            break;
        case cos::ObjectKind::String: {
            const cos::PdfString& string = *object.as_string();
            ok = guarded(
                ctx, [&] { out = pdf_new_string(ctx, string.bytes.data(), string.bytes.size()); });
            if (ok && string.hex) space.remember_hex_string(out);
            break;
        }
        case cos::ObjectKind::Name:
            // MuPDF's names end at a zero byte.
            ok = guarded(ctx, [&] { out = pdf_new_name(ctx, object.as_name()->bytes.c_str()); });
            break;
        case cos::ObjectKind::Array:
            return convert_array(space, *object.as_array(), depth);
        case cos::ObjectKind::Dictionary:
            return convert_dict(space, *object.as_dict(), depth + 1);
        case cos::ObjectKind::Stream:
            return convert_stream(space, *object.as_stream(), depth);
        case cos::ObjectKind::Reference: {
            const cos::Reference ref = *object.as_ref();
            if (ref.number > PDF_MAX_OBJECT_NUMBER)
                return std::unexpected(ObjectReaderError::reader("invalid object number (" +
                                                                 std::to_string(ref.number) + ")"));
            ok = guarded(ctx, [&] {
                out = pdf_new_indirect(ctx, nullptr, static_cast<int>(ref.number), ref.generation);
            });
            break;
        }
    }
    if (!ok) return std::unexpected(ok.error());
    return out;
}

Converted convert_array(ObjectSpace& space, const cos::Array& array, unsigned depth) {
    fz_context* ctx = space.context();
    pdf_obj* out = nullptr;
    const int capacity = static_cast<int>(std::min<std::size_t>(array.size(), 1 << 16));
    if (auto ok = guarded(ctx, [&] { out = pdf_new_array(ctx, space.document(), capacity); }); !ok)
        return std::unexpected(ok.error());
    for (const cos::Object& element : array) {
        Converted item = convert(space, element, depth + 1);
        std::expected<void, ObjectReaderError> pushed;
        if (item) pushed = guarded(ctx, [&] { pdf_array_push_drop(ctx, out, *item); });
        if (!item || !pushed) {
            drop(ctx, out);
            return std::unexpected(item ? pushed.error() : item.error());
        }
    }
    return out;
}

// One entry: the name copied as stored, the value converted one level down.
std::expected<void, ObjectReaderError> convert_dictionary_entry(ObjectSpace& space, pdf_obj* target,
                                                                const cos::DictEntry& entry,
                                                                unsigned depth) {
    fz_context* ctx = space.context();
    Converted value = convert(space, entry.value, depth + 1);
    if (!value) return std::unexpected(value.error());
    pdf_obj* key = nullptr;
    // A name that occurs again replaces the earlier value in place.
    return guarded(ctx, [&] {
        fz_try(ctx) {
            key = pdf_new_name(ctx, entry.key.c_str());
            pdf_dict_put(ctx, target, key, *value);
        }
        fz_always(ctx) {
            pdf_drop_obj(ctx, key);
            pdf_drop_obj(ctx, *value);
        }
        fz_catch(ctx) { fz_rethrow(ctx); }
    });
}

Converted convert_dict(ObjectSpace& space, const cos::Dictionary& dictionary, unsigned depth) {
    if (depth > kConversionDepthLimit) return std::unexpected(ObjectReaderError::nesting_depth());
    fz_context* ctx = space.context();
    pdf_obj* out = nullptr;
    const int capacity = static_cast<int>(std::min<std::size_t>(dictionary.size(), 1 << 16));
    if (auto ok = guarded(ctx, [&] { out = pdf_new_dict(ctx, space.document(), capacity); }); !ok)
        return std::unexpected(ok.error());
    for (const cos::DictEntry& entry : dictionary.entries) {
        if (auto ok = convert_dictionary_entry(space, out, entry, depth); !ok) {
            drop(ctx, out);
            return std::unexpected(ok.error());
        }
    }
    return out;
}

// The still-encoded contents, copied; MuPDF sets /Length to their size, in
// place when the dictionary has one, else as the last entry.
Converted convert_stream(ObjectSpace& space, const cos::Stream& stream, unsigned depth) {
    Converted dict = convert_dict(space, stream.dict, depth + 1);
    if (!dict) return dict;
    fz_context* ctx = space.context();
    const std::span<const std::uint8_t> content = stream.raw_bytes();
    pdf_obj* out = nullptr;
    fz_buffer* buffer = nullptr;
    auto ok = guarded(ctx, [&] {
        fz_try(ctx) {
            buffer = fz_new_buffer_from_copied_data(ctx, content.data(), content.size());
            out = pdf_add_stream(ctx, space.document(), buffer, *dict, 1);
        }
        fz_always(ctx) {
            fz_drop_buffer(ctx, buffer);
            pdf_drop_obj(ctx, *dict);
        }
        fz_catch(ctx) { fz_rethrow(ctx); }
    });
    if (!ok) return std::unexpected(ok.error());
    return out;
}

ConversionResult owned(ObjectSpace& space, Converted converted) {
    if (!converted) return std::unexpected(converted.error());
    return ConvertedObject(space.context(), *converted);
}

}  // namespace

std::string ObjectReaderError::message() const {
    if (kind_ == Kind::NestingDepth)
        return "object graph traversal reached the nesting-depth limit, may indicate a reference "
               "cycle";
    return detail_;
}

std::unique_ptr<ObjectSpace> ObjectSpace::create() {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    if (!ctx) return nullptr;
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    fz_set_error_callback(
        ctx, [](void*, const char*) {}, nullptr);
    pdf_document* doc = nullptr;
    if (!guarded(ctx, [&] { doc = pdf_create_document(ctx); })) {
        fz_drop_context(ctx);
        return nullptr;
    }
    return std::unique_ptr<ObjectSpace>(new ObjectSpace(ctx, doc));
}

ObjectSpace::~ObjectSpace() {
    for (pdf_obj* string : hex_strings_) pdf_drop_obj(ctx_, string);
    pdf_drop_document(ctx_, doc_);
    fz_drop_context(ctx_);
}

void ObjectSpace::remember_hex_string(pdf_obj* string) {
    if (hex_strings_.insert(string).second) pdf_keep_obj(ctx_, string);
}

ConvertedObject::ConvertedObject(ConvertedObject&& other) noexcept
    : ctx_(other.ctx_), obj_(std::exchange(other.obj_, nullptr)) {}

ConvertedObject& ConvertedObject::operator=(ConvertedObject&& other) noexcept {
    if (this != &other) {
        pdf_drop_obj(ctx_, obj_);
        ctx_ = other.ctx_;
        obj_ = std::exchange(other.obj_, nullptr);
    }
    return *this;
}

ConvertedObject::~ConvertedObject() { pdf_drop_obj(ctx_, obj_); }

ConversionResult convert_object(ObjectSpace& space, const cos::Object& object, unsigned depth) {
    return owned(space, convert(space, object, depth));
}

ConversionResult convert_dictionary(ObjectSpace& space, const cos::Dictionary& dictionary,
                                    unsigned depth) {
    return owned(space, convert_dict(space, dictionary, depth));
}

std::unique_ptr<ConvertedObject> convert_loaded_object(ObjectSpace& space,
                                                       const cos::Document& document,
                                                       std::uint32_t number, bool& incomplete) {
    ConversionResult converted = [&]() -> ConversionResult {
        const cos::PdfResult<cos::SharedObject> loaded = cos::load_object(document, number);
        if (!loaded) return std::unexpected(ObjectReaderError::reader(loaded.error().message()));
        return convert_object(space, **loaded, 0);
    }();
    if (!converted) {
        incomplete = true;
        return nullptr;
    }
    return std::make_unique<ConvertedObject>(std::move(*converted));
}

}  // namespace ts::render
