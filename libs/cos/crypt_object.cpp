/*
 * Walks an object recursively and builds a copy whose strings and stream data are encrypted or
 * decrypted. The walk carries one handler, object number, generation and direction, so nested
 * values use the key of the object that contains them. Strings follow the handler's string filter,
 * while the filter for a stream's data is chosen from its dictionary.
 */
#include "cos/crypt_object.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

#include "crypt/object_crypt.hpp"

namespace ts::cos {

namespace {

struct Walk {
    const crypt::SecurityHandler& handler;
    std::uint32_t number;
    std::uint16_t generation;
    bool decrypt;

    std::string transform(crypt::CryptMethod method, std::string_view data) const {
        return crypt::crypt_object_data(handler.file_key, method, number, generation, data,
                                        !decrypt);
    }

    Object object(const Object& value) const {
        if (const PdfString* string = value.as_string()) {
            auto method = crypt::crypt_method_for(handler, crypt::CryptTarget::strings());
            // Encrypting marks the string as hex, even where the method is None. Decrypting keeps
            // the flag it finds, so a literal string that goes both ways comes back in hex form.
            return Object(PdfString{transform(method, string->bytes), decrypt ? string->hex : true});
        }
        if (const Array* array = value.as_array()) {
            Array walked;
            walked.reserve(array->size());
            for (const Object& element : *array) walked.push_back(object(element));
            return Object(std::move(walked));
        }
        if (const Dictionary* dict = value.as_dict()) return Object(dictionary(*dict, true));
        if (const Stream* stream = value.as_stream()) return Object(this->stream(*stream));
        // Names, numbers and references are copied as they are. A reference is not followed,
        // because its target is encrypted under its own number.
        return value;
    }

    static bool is_signature(const Dictionary& dict) {
        const Object* type = dict_get(dict, "Type");
        if (type && (type->is_name("Sig") || type->is_name("DocTimeStamp"))) return true;
        const Object* contents = dict_get(dict, "Contents");
        const Object* byte_range = dict_get(dict, "ByteRange");
        // Without a telling /Type, a string /Contents beside a /ByteRange array is enough.
        return contents && contents->as_string() && byte_range && byte_range->as_array();
    }

    // `signature_rule` is false for a stream's own dictionary, whose /Contents is then treated
    // like other strings. Dictionaries nested inside it come through object() and get the rule
    // again.
    Dictionary dictionary(const Dictionary& dict, bool signature_rule) const {
        bool signature = signature_rule && is_signature(dict);
        Dictionary walked;
        walked.entries.reserve(dict.entries.size());
        for (const DictEntry& entry : dict.entries) {
            bool keep = signature && entry.key == "Contents" && entry.value.as_string();
            walked.entries.push_back({entry.key, keep ? entry.value : object(entry.value)});
        }
        return walked;
    }

    // The crypt filter that applies to a stream's data.
    static crypt::CryptTarget target(const Dictionary& dict) {
        std::vector<std::string_view> filters;
        if (const Object* filter = dict_get(dict, "Filter")) {
            if (const Name* name = filter->as_name()) filters.push_back(name->bytes);
            if (const Array* array = filter->as_array()) {
                for (const Object& element : *array) {
                    if (const Name* name = element.as_name()) filters.push_back(name->bytes);
                }
            }
        }
        auto crypt = std::find(filters.begin(), filters.end(), "Crypt");
        if (crypt != filters.end()) {
            auto i = static_cast<std::size_t>(crypt - filters.begin());
            const Dictionary* params = nullptr;
            if (const Object* decode_parms = dict_get(dict, "DecodeParms")) {
                // A lone dictionary applies to the first filter, while an array is matched by
                // position. With [/Crypt /FlateDecode] and [<< /Name /Identity >> null], i is 0
                // and the first element gives the name. Where no parameters or no /Name are found,
                // the filter is Identity.
                if (i == 0 && decode_parms->as_dict()) params = decode_parms->as_dict();
                const Array* array = decode_parms->as_array();
                if (array && i < array->size()) params = (*array)[i].as_dict();
            }
            auto name = params ? dict_get_name(*params, "Name") : std::nullopt;
            return crypt::CryptTarget::named(std::string(name ? *name : "Identity"));
        }
        // An explicit /Crypt filter has returned above, so it takes precedence over the embedded
        // file default.
        if (dict_get_name(dict, "Type") == "EmbeddedFile") {
            return crypt::CryptTarget::embedded_files();
        }
        return crypt::CryptTarget::streams();
    }

    Stream stream(const Stream& input) const {
        Stream result = input;
        result.dict = dictionary(input.dict, false);
        auto type = dict_get_name(input.dict, "Type");
        // The dictionary has been walked by now; this return and the next leave the data alone.
        if (type == "XRef") return result;
        if (type == "Metadata" && !handler.params.encrypt_metadata) return result;
        auto method = crypt::crypt_method_for(handler, target(input.dict));
        // Data that no filter changes keeps pointing into its buffer.
        if (method == crypt::CryptMethod::None) return result;
        auto raw = input.raw_bytes();
        std::string data =
            transform(method, std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()));
        result.data = share_bytes(Bytes(data.begin(), data.end()));
        // The new buffer holds this stream's data alone, so the old offsets no longer fit. The
        // size can change as well: AES puts an IV before the data and pads it.
        result.start = 0;
        result.end = data.size();
        return result;
    }
};

}  // namespace

Object crypt_object(const Object& object, const crypt::SecurityHandler& handler,
                    std::uint32_t number, std::uint16_t generation, bool decrypt) {
    return Walk{handler, number, generation, decrypt}.object(object);
}

}  // namespace ts::cos
