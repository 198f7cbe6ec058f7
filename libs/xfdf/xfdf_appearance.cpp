/*
 * Turns a comment's normal appearance stream into Base64 text holding an XML tree, and such text
 * back into objects of a document. Going out, appearance_element_text finds the /AP /N stream and
 * TreeWriter follows the references below it, writing their targets in place. Coming back,
 * read_appearance_element decodes and parses the text, then runs a TreeReader twice: once without
 * a document to check the tree, and once more to add its streams. restore_custom_stamp_picture
 * takes the reference of an appearance stream and finds the picture in its resources.
 */
#include "xfdf/xfdf_appearance.hpp"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>
#include <set>

#include "base/base64.hpp"
#include "base/hex.hpp"
#include "xfdf/comment_placement.hpp"
#include "xfdf/form_data.hpp"
#include "xfdf/xfdf_writer.hpp"
#include "xfdf/xml_reader.hpp"

namespace ts::xfdf {

namespace {

// Levels of dictionaries, arrays and streams below the appearance.
constexpr std::size_t kDepthLimit = 64;

std::string hex_bytes(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes) out += fmt::format("{:02X}", b);
    return out;
}

// Two digits make a byte, with white space allowed even between them: "30 20" gives "0 ". Empty
// text gives an empty string, not a failure.
std::optional<std::string> bytes_of_hex(std::string_view text) {
    std::string out;
    out.reserve(text.size() / 2);
    // The value of a first digit waiting for its second, or -1 when none waits.
    int high = -1;
    for (const char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        const int v = base::hex_value(static_cast<unsigned char>(c));
        if (v < 0) return std::nullopt;
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<char>(high * 16 + v));
            high = -1;
        }
    }
    // A digit left over means an odd count, as in "0".
    if (high >= 0) return std::nullopt;
    return out;
}

// A name's bytes with "#" and every byte outside "!" to "~" written as "#xx".
std::string name_text(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        // Where char is signed, bytes from 0x80 up would otherwise be negative and not format as
        // two hex digits.
        const auto b = static_cast<unsigned char>(c);
        if (b > 0x20 && b < 0x7F && c != '#')
            out += c;
        else
            out += fmt::format("#{:02X}", b);
    }
    return out;
}

// Undoes name_text: "A#23B" gives "A#B". Characters other than "#" are taken as they stand.
std::optional<std::string> name_bytes(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '#') {
            out += text[i];
            continue;
        }
        // Both digits must lie within the text: in "A#2", i is 1 and the size 3, so 3 >= 3 refuses
        // it before text[i + 2] is read.
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = base::hex_value(static_cast<unsigned char>(text[i + 1]));
        const int low = base::hex_value(static_cast<unsigned char>(text[i + 2]));
        if (high < 0 || low < 0) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

// Appends the XML of one object and what it reaches to out_. Once value has returned false, out_
// may end in the middle of a tree and must be thrown away. The document must outlive the writer.
class TreeWriter {
  public:
    explicit TreeWriter(const cos::Document& document) : document_(document) {}

    // False once the limit is passed.
    bool value(const cos::Object& object, std::optional<std::string_view> key, std::size_t depth) {
        // Tested on entry to an object, so the text can pass the limit by the last piece written;
        // appearance_element_text measures the result again.
        if (out_.size() > kAppearanceLimit || depth > kDepthLimit) return false;
        if (const cos::Reference* ref = object.as_ref()) {
            // A reference back to an object being written would never end.
            if (!open_.insert(*ref).second) return leaf("NULL", key, std::nullopt);
            // The depth stays the same, since the target takes the reference's place under the
            // same key.
            const bool done = value(*cos::resolve_object(document_, object), key, depth);
            // Lets the same object be written again elsewhere: a font used by two dictionaries
            // appears twice in full, and only a reference from within its own target becomes NULL.
            open_.erase(*ref);
            return done;
        }
        switch (object.kind()) {
            case cos::ObjectKind::Null:
            case cos::ObjectKind::Reference:
                return leaf("NULL", key, std::nullopt);
            case cos::ObjectKind::Boolean:
                return leaf("BOOL", key, *object.as_bool() ? "true" : "false");
            case cos::ObjectKind::Integer:
                return leaf("INT", key, std::to_string(*object.as_int()));
            case cos::ObjectKind::Real:
                return leaf("FIXED", key, format_xfdf_number(*object.as_real()));
            case cos::ObjectKind::Name:
                // name_text comes first: it leaves characters such as "&" as they are, for the XML
                // escaping to handle.
                return leaf("NAME", key, escape_xml_text(name_text(object.as_name()->bytes)));
            case cos::ObjectKind::String: {
                const std::string& bytes = object.as_string()->bytes;
                return leaf(
                    "STRING", key,
                    hex_bytes({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}),
                    true);
            }
            case cos::ObjectKind::Array: {
                open_tag("ARRAY", key);
                for (const cos::Object& item : *object.as_array())
                    if (!value(item, std::nullopt, depth + 1)) return false;
                out_ += "</ARRAY>";
                return true;
            }
            case cos::ObjectKind::Dictionary:
                open_tag("DICT", key);
                if (!entries(*object.as_dict(), depth)) return false;
                out_ += "</DICT>";
                return true;
            case cos::ObjectKind::Stream: {
                const cos::Stream& stream = *object.as_stream();
                open_tag("STREAM", key);
                // A copy, because the source document's stream must keep its Length.
                cos::Dictionary dict = stream.dict;
                cos::dict_remove(dict, "Length");  // the data's own length stands
                if (!entries(dict, depth)) return false;
                // Two hex digits stand for each byte, so the size is known before the text is
                // built: against the 64 MiB limit, 40 MiB of data would need 80 MiB and is refused
                // here.
                if (out_.size() + 2 * stream.raw_bytes().size() > kAppearanceLimit) return false;
                // The bytes as stored: the filters above still apply to them.
                out_ += "<DATA MODE=\"RAW\" ENCODING=\"HEX\">";
                out_ += hex_bytes(stream.raw_bytes());
                out_ += "</DATA></STREAM>";
                return true;
            }
        }
        return false;
    }
    // Leaves out_ moved from, so call it once, after value has returned true.
    std::string take() { return std::move(out_); }

  private:
    bool entries(const cos::Dictionary& dict, std::size_t depth) {
        for (const cos::DictEntry& entry : dict.entries)
            if (!value(entry.value, entry.key, depth + 1)) return false;
        return true;
    }
    void open_tag(std::string_view element, std::optional<std::string_view> key) {
        out_ += '<';
        out_ += element;
        if (key) out_ += fmt::format(" KEY=\"{}\"", escape_xml_text(name_text(*key)));
        out_ += '>';
    }
    // The caller must have escaped val. Without one no VAL attribute is written, while an empty
    // one gives VAL="", which reads back as an empty string or name. The result is true so that
    // value can pass it straight on.
    bool leaf(std::string_view element, std::optional<std::string_view> key,
              std::optional<std::string_view> val, bool hex = false) {
        out_ += '<';
        out_ += element;
        if (key) out_ += fmt::format(" KEY=\"{}\"", escape_xml_text(name_text(*key)));
        if (val) out_ += fmt::format(" VAL=\"{}\"", *val);
        if (hex) out_ += " ENCODING=\"HEX\"";
        out_ += "/>";
        return true;
    }

    const cos::Document& document_;
    // The references on the path from the root to the object now being written.
    std::set<cos::Reference> open_;
    std::string out_;
};

// Without a document it only checks the tree: a tree that does not read
// back whole leaves no objects behind.
class TreeReader {
  public:
    explicit TreeReader(cos::Document* document) : document_(document) {}

    // One element that is unknown or does not read refuses everything above it. With a document,
    // streams come back as references and the other kinds as direct objects.
    std::optional<cos::Object> value(const pugi::xml_node& node, std::size_t depth) {
        if (depth > kDepthLimit) return std::nullopt;
        const std::string_view element = local_name(node);
        // A missing VAL counts as empty, which STRING and NAME accept and BOOL and INT refuse.
        const std::string_view val = plain_attribute(node, "VAL").value_or("");
        if (element == "NULL") return cos::Object::null();
        if (element == "BOOL") {
            if (val != "true" && val != "false") return std::nullopt;
            return cos::Object::boolean(val == "true");
        }
        if (element == "INT") {
            std::int64_t n = 0;
            // The number must fill the whole text: "12x" stops early, "+5" does not start, and a
            // value beyond 64 bits reports an error.
            const auto [end, error] = std::from_chars(val.data(), val.data() + val.size(), n);
            if (error != std::errc{} || end != val.data() + val.size()) return std::nullopt;
            return cos::Object::integer(n);
        }
        if (element == "FIXED") {
            const std::vector<double> n = parse_number_list(val);
            if (n.size() != 1 || !std::isfinite(n[0])) return std::nullopt;
            return cos::Object::real(n[0]);
        }
        if (element == "NAME") {
            auto bytes = name_bytes(val);
            if (!bytes) return std::nullopt;
            return cos::Object::name(*bytes);
        }
        if (element == "STRING") {
            auto bytes = bytes_of_hex(val);
            if (!bytes) return std::nullopt;
            return cos::Object::string(*bytes);
        }
        if (element == "ARRAY") {
            cos::Array array;
            for (const pugi::xml_node& child : node.children(/*elements*/)) {
                if (child.type() != pugi::node_element) continue;
                auto item = value(child, depth + 1);
                if (!item) return std::nullopt;
                array.push_back(std::move(*item));
            }
            return cos::Object(std::move(array));
        }
        if (element == "DICT") {
            auto dict = entries(node, depth);
            if (!dict) return std::nullopt;
            return cos::Object(std::move(*dict));
        }
        if (element == "STREAM") {
            // Runs before this stream is made, so streams nested in its dictionary are added
            // first.
            auto dict = entries(node, depth);
            // Stays empty without a DATA child, which refuses the stream; an empty DATA gives zero
            // bytes and is accepted. Of several, the last one counts.
            std::optional<std::string> data;
            for (const pugi::xml_node& child : node.children()) {
                if (child.type() == pugi::node_element && local_name(child) == "DATA")
                    data = bytes_of_hex(element_text(child));
            }
            if (!dict || !data) return std::nullopt;
            // In the checking pass null takes the reference's place, so that the containers around
            // the stream are still read to their end.
            if (!document_) return cos::Object::null();
            cos::Stream stream =
                cos::new_stream(std::move(*dict), cos::Bytes(data->begin(), data->end()));
            // PDF allows streams only as indirect objects, so the container above receives a
            // reference.
            return cos::Object(
                cos::Reference{cos::add_object(*document_, cos::Object(std::move(stream))), 0});
        }
        return std::nullopt;
    }

  private:
    // A child without a KEY that decodes refuses the whole dictionary. DATA is passed over because
    // value reads it for a STREAM.
    std::optional<cos::Dictionary> entries(const pugi::xml_node& node, std::size_t depth) {
        cos::Dictionary dict;
        for (const pugi::xml_node& child : node.children()) {
            if (child.type() != pugi::node_element || local_name(child) == "DATA") continue;
            const auto key = plain_attribute(child, "KEY");
            const auto bytes = key ? name_bytes(*key) : std::nullopt;
            if (!bytes) return std::nullopt;
            auto item = value(child, depth + 1);
            if (!item) return std::nullopt;
            cos::dict_set(dict, *bytes, std::move(*item));
        }
        return dict;
    }

    cos::Document* document_;
};

// The comment's /AP /N entry when it is (or refers to) a stream.
std::optional<cos::Object> normal_appearance(const cos::Document& document,
                                             const cos::Dictionary& comment) {
    const cos::Object* ap = cos::dict_get(comment, "AP");
    if (ap == nullptr) return std::nullopt;
    const auto appearances = cos::resolve_dict(document, *ap);
    if (!appearances) return std::nullopt;
    const cos::Object* normal = cos::dict_get(*appearances, "N");
    // A dictionary of several states under N is not a stream and gives none.
    if (normal == nullptr || !cos::resolve_object(document, *normal)->as_stream())
        return std::nullopt;
    // A reference is handed on as a reference, so that the writer enters it in open_ and a form
    // that names itself is caught.
    return cos::clone_object(*normal);
}

}  // namespace

std::optional<std::string> appearance_element_text(const cos::Document& document,
                                                   const cos::Dictionary& comment) {
    const auto normal = normal_appearance(document, comment);
    if (!normal) return std::nullopt;
    TreeWriter writer(document);
    std::string xml = "<DICT KEY=\"AP\">";
    if (!writer.value(*normal, "N", 0)) return std::nullopt;
    xml += writer.take();
    xml += "</DICT>";
    // Counts the wrapping tags and whatever the last piece added beyond the writer's own test.
    if (xml.size() > kAppearanceLimit) return std::nullopt;
    return base::base64_encode({reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()});
}

std::optional<cos::Reference> read_appearance_element(cos::Document& document,
                                                      std::string_view text) {
    const auto decoded = base::base64_decode(text);
    if (!decoded) return std::nullopt;
    const std::string_view xml(reinterpret_cast<const char*>(decoded->data()), decoded->size());
    // Looks at the raw text, before the parser builds nodes from it.
    if (!check_xml_nesting(xml)) return std::nullopt;
    const auto tree = parse_form_data_xml(xml, kFormDataXmlNodeLimit);
    if (!tree) return std::nullopt;
    const pugi::xml_node root = tree->document_element();
    if (local_name(root) != "DICT") return std::nullopt;
    // The first STREAM keyed N decides: when it does not read back, no later one is tried.
    for (const pugi::xml_node& child : root.children()) {
        if (child.type() != pugi::node_element || local_name(child) != "STREAM" ||
            plain_attribute(child, "KEY") != "N")
            continue;
        // A single pass would already have added nested streams by the time it met a fault further
        // on.
        if (!TreeReader(nullptr).value(child, 0)) return std::nullopt;
        const auto stream = TreeReader(&document).value(child, 0);
        if (!stream || !stream->as_ref()) return std::nullopt;
        return *stream->as_ref();
    }
    return std::nullopt;
}

// Follows Resources, XObject and Pic from the appearance to the picture. The entries are set after
// the last check, so a step that fails leaves the comment as it was. The comment then shares the
// picture object with the appearance.
void restore_custom_stamp_picture(const cos::Document& document, cos::Dictionary& comment,
                                  cos::Reference appearance) {
    const auto icon = cos::dict_get_name(comment, "Name");
    if (!icon || !icon->starts_with("TSCustom") || cos::dict_contains(comment, "TSPicture")) return;
    const cos::SharedObject normal = cos::get_object(document, appearance.number);
    const cos::Stream* stream = normal->as_stream();
    if (stream == nullptr) return;
    const cos::Object* resources = cos::dict_get(stream->dict, "Resources");
    // A missing level passes an empty value down the chain, so the one test of picture covers them
    // all.
    const auto resource_dict = resources ? cos::resolve_dict(document, *resources) : std::nullopt;
    const cos::Object* xobjects =
        resource_dict ? cos::dict_get(*resource_dict, "XObject") : nullptr;
    const auto xobject_dict = xobjects ? cos::resolve_dict(document, *xobjects) : std::nullopt;
    const auto picture = xobject_dict ? cos::dict_get_ref(*xobject_dict, "Pic") : std::nullopt;
    if (!picture) return;
    const cos::SharedObject object = cos::get_object(document, picture->number);
    const cos::Stream* pic = object->as_stream();
    if (pic == nullptr) return;
    // A stream of another or no Subtype counts as a page picture, which needs a size from its
    // BBox.
    const bool image = cos::dict_get_name(pic->dict, "Subtype") == "Image";
    if (!image) {
        const cos::Object* bbox = cos::dict_get(pic->dict, "BBox");
        const cos::Array* box = bbox ? bbox->as_array() : nullptr;
        if (box == nullptr || box->size() != 4) return;
        std::array<double, 4> n{};
        for (std::size_t i = 0; i < 4; ++i) {
            const auto v = (*box)[i].as_number();
            if (!v) return;
            n[i] = *v;
        }
        // The corners may come in either order: [110 70 10 20] gives 100 by 50.
        const double w = std::abs(n[2] - n[0]), h = std::abs(n[3] - n[1]);
        // The negated comparison refuses NaN along with zero.
        if (!(w > 0) || !(h > 0)) return;
        cos::dict_set(comment, "TSPictureSize",
                      cos::Object(cos::Array{cos::Object::real(w), cos::Object::real(h)}));
    }
    cos::dict_set(comment, "TSPicture", cos::Object(*picture));
    cos::dict_set(comment, "TSPictureImage", cos::Object::boolean(image));
}

}  // namespace ts::xfdf
