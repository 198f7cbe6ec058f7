// Field detection over outside input. The first byte picks the producer:
// 0, a picture whose size and scale come from the next bytes and whose
// pixels repeat the rest; 1, a PDF whose pages go through the content pass;
// 2, shapes, labels and widget rectangles, read as raw doubles and texts,
// through the candidate builder.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "cos/open.hpp"
#include "cos/page_tree.hpp"
#include "forms/field_candidates.hpp"
#include "forms/raster_detection.hpp"
#include "forms/vector_detection.hpp"

namespace {

using namespace ts;

class Reader {
  public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    double number() {
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits = bits << 8 | byte();
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        // Mostly small page coordinates, sometimes any double at all.
        return (bits & 7) == 0 ? v : static_cast<double>(static_cast<std::int16_t>(bits >> 16)) / 8;
    }
    forms::ShapeRect rect() { return {number(), number(), number(), number()}; }
    std::string text() {
        const std::size_t n = std::min<std::size_t>(byte() % 48, size_ - std::min(at_, size_));
        std::string t(reinterpret_cast<const char*>(data_ + std::min(at_, size_)), n);
        at_ += n;
        return t;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

void picture(Reader in, const std::uint8_t* rest, std::size_t rest_size) {
    const std::uint32_t width = 4 + in.byte() % 200;
    const std::uint32_t height = 4 + in.byte() % 200;
    const double scale = 0.2 + in.byte() / 12.0;
    const bool exact = in.byte() % 16 != 0;
    std::vector<std::uint8_t> pixels(std::size_t{4} * width * height + (exact ? 0 : 4), 255);
    if (rest_size > 0) {
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = rest[i % rest_size];
    }
    (void)forms::detect_fields_raster(pixels, width, height, scale);
}

void content(const std::uint8_t* data, std::size_t size) {
    cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(data, data + size));
    // A small decode limit keeps decompression bombs within the fuzzer's memory.
    auto document = cos::load_document(bytes, cos::OpenCredentials::password(), 16 << 20);
    if (!document) return;
    const std::size_t pages = std::min<std::size_t>(cos::collect_pages(*document).size(), 4);
    for (std::size_t i = 0; i <= pages; ++i) (void)forms::detect_fields_vector(*document, i);
}

void shapes(Reader in) {
    forms::DetectedShapes found;
    std::vector<forms::TextLabel> labels;
    std::vector<forms::ShapeRect> existing;
    std::vector<std::string> names;
    while (!in.empty()) {
        switch (in.byte() % 6) {
            case 0:
                found.boxes.push_back(in.rect());
                break;
            case 1: {
                const forms::ShapeRect r = in.rect();
                found.lines.push_back({r.x0, r.y0, r.x1, r.y0});
                break;
            }
            case 2: {
                const forms::ShapeRect r = in.rect();
                labels.push_back({in.text(), r.x0, r.y0, r.x1, r.y1});
                break;
            }
            case 3:
                existing.push_back(in.rect());
                break;
            case 4:
                names.push_back(in.text());
                break;
            default: {
                // A run of equal cells, so that combs and their names come up.
                const forms::ShapeRect r = in.rect();
                const int cells = in.byte() % 12;
                for (int i = 0; i < cells; ++i) {
                    found.boxes.push_back(
                        {r.x0 + 15.0 * i, r.y0, r.x0 + 15.0 * (i + 1), r.y0 + 20});
                }
            }
        }
    }
    (void)forms::detect_fields_build(labels, found, existing, names);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    switch (data[0] % 3) {
        case 0:
            picture(Reader(data + 1, size - 1), data + std::min<std::size_t>(size, 5),
                    size - std::min<std::size_t>(size, 5));
            break;
        case 1:
            content(data + 1, size - 1);
            break;
        default:
            shapes(Reader(data + 1, size - 1));
    }
    return 0;
}
