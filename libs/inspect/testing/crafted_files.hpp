#pragma once
// Files of one shape repeated many times, as a hostile writer would craft
// them to make reading or editing cost far more than their size. Built by
// the tests and benchmarks that need them; none is committed.
#include <fmt/format.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cos/testing/pdf_builder.hpp"

namespace ts::inspect::testing {

struct CraftedShape {
    std::string_view name;
    std::function<std::string()> build;
};

// Test names print the shape's name.
inline void PrintTo(const CraftedShape& shape, std::ostream* out) { *out << shape.name; }

namespace crafted {

// `count` pages (objects 10 onwards) under root 2, each with `page_extra`.
inline void add_pages(std::map<std::uint32_t, std::string>& objects, std::uint32_t count,
                      std::string_view page_extra) {
    std::string kids;
    for (std::uint32_t i = 0; i < count; ++i) {
        objects[10 + i] =
            fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] {} >>", page_extra);
        kids += fmt::format("{} 0 R ", 10 + i);
    }
    objects[2] = fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, count);
}

// An array of `count` copies of `element`.
inline std::string repeated(std::string_view element, std::size_t count) {
    std::string out = "[";
    out.reserve(count * (element.size() + 1) + 2);
    for (std::size_t i = 0; i < count; ++i) {
        out += element;
        out += ' ';
    }
    out += ']';
    return out;
}

// Raw deflate data (zlib format) of `size` zero bytes.
inline std::string deflated_zeros(std::uint64_t size) {
    z_stream z{};
    deflateInit(&z, Z_BEST_COMPRESSION);
    std::vector<unsigned char> zeros(1 << 20, 0);
    std::vector<unsigned char> out(1 << 16);
    std::string result;
    for (std::uint64_t left = size;;) {
        const std::uint64_t chunk = std::min<std::uint64_t>(left, zeros.size());
        z.next_in = zeros.data();
        z.avail_in = static_cast<uInt>(chunk);
        left -= chunk;
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        int status = Z_OK;
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            status = deflate(&z, flush);
            result.append(reinterpret_cast<const char*>(out.data()), out.size() - z.avail_out);
        } while (z.avail_out == 0);
        if (flush == Z_FINISH && status == Z_STREAM_END) break;
    }
    deflateEnd(&z);
    return result;
}

// The objects under a catalog (1) whose page tree is object 2, with a
// classic table and a trailer of /Size and `trailer`.
inline std::string with_catalog(std::map<std::uint32_t, std::string> objects,
                                std::string_view catalog_extra = "",
                                std::string_view trailer = "/Root 1 0 R") {
    objects[1] = fmt::format("<< /Type /Catalog /Pages 2 0 R {} >>", catalog_extra);
    cos::testing::PdfBuilder pdf;
    for (const auto& [number, body] : objects) pdf.object(number, body);
    const std::uint64_t xref = pdf.table(
        pdf.all_objects(), fmt::format("/Size {} {}", objects.rbegin()->first + 1, trailer));
    pdf.startxref(xref);
    return pdf.str();
}

// One 100 KiB URI read by 131,072 links: one link annotation that a page's
// /Annots lists 131,072 times.
inline std::string shared_uri() {
    std::map<std::uint32_t, std::string> objects;
    objects[4] = "(" + std::string(100 * 1024, 'u') + ")";
    objects[5] = "<< /S /URI /URI 4 0 R >>";
    objects[6] = "<< /Subtype /Link /Rect [0 0 1 1] /A 5 0 R >>";
    add_pages(objects, 1, "/Annots " + repeated("6 0 R", 131'072));
    return with_catalog(std::move(objects));
}

// One 1.5 MiB embedded file read by 131,072 file-attachment annotations.
inline std::string shared_attachment() {
    std::map<std::uint32_t, std::string> objects;
    const std::string data(1536 * 1024, 'd');
    objects[7] = fmt::format("<< /Type /EmbeddedFile /Length {} >>\nstream\n{}\nendstream",
                             data.size(), data);
    objects[6] = "<< /Type /Filespec /F (a.txt) /EF << /F 7 0 R >> >>";
    objects[5] = "<< /Subtype /FileAttachment /Rect [0 0 1 1] /FS 6 0 R >>";
    add_pages(objects, 1, "/Annots " + repeated("5 0 R", 131'072));
    return with_catalog(std::move(objects));
}

// A 1 MiB named-destination key that 20,000 links name.
inline std::string long_destination_key() {
    std::map<std::uint32_t, std::string> objects;
    objects[4] = "(" + std::string(1024 * 1024, 'k') + ")";
    objects[5] = "<< /Names [4 0 R [10 0 R /Fit]] >>";
    objects[6] = "<< /Subtype /Link /Rect [0 0 1 1] /Dest 4 0 R >>";
    add_pages(objects, 1, "/Annots " + repeated("6 0 R", 20'000));
    return with_catalog(std::move(objects), "/Names << /Dests 5 0 R >>");
}

// A page tree whose /Kids lists one page 200,000 times.
inline std::string same_kid_pages() {
    std::map<std::uint32_t, std::string> objects;
    objects[10] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>";
    objects[2] =
        fmt::format("<< /Type /Pages /Kids {} /Count 200000 >>", repeated("10 0 R", 200'000));
    return with_catalog(std::move(objects));
}

// 100,000 annotations in one /Annots array that 20 pages share.
inline std::string shared_annotations() {
    std::map<std::uint32_t, std::string> objects;
    objects[3] = repeated("<</Subtype/Square/Rect[0 0 9 9]>>", 100'000);
    add_pages(objects, 20, "/Annots 3 0 R");
    return with_catalog(std::move(objects));
}

// 100,000 annotation objects that each of `pages` pages lists in its own
// /Annots array.
inline std::string shared_annotation_objects(std::uint32_t pages = 20) {
    constexpr std::uint32_t kAnnotations = 100'000;
    constexpr std::uint32_t kFirst = 100;
    std::map<std::uint32_t, std::string> objects;
    std::string annots = "[";
    for (std::uint32_t i = 0; i < kAnnotations; ++i) {
        objects[kFirst + i] = "<</Subtype/Square/Rect[0 0 9 9]>>";
        annots += fmt::format("{} 0 R ", kFirst + i);
    }
    add_pages(objects, pages, "/Annots " + annots + "]");
    return with_catalog(std::move(objects));
}

// 300,000 named destinations and 100,000 embedded-file names, each tree in
// one flat /Names array.
inline std::string many_names() {
    std::map<std::uint32_t, std::string> objects;
    add_pages(objects, 1, "");
    objects[3] = "[10 0 R /Fit]";
    objects[4] = "<< /Type /Filespec /F (a.txt) >>";
    std::string dests = "<< /Names [";
    for (std::uint32_t i = 0; i < 300'000; ++i) dests += fmt::format("<{:06x}> 3 0 R ", i);
    objects[5] = dests + "] >>";
    std::string files = "<< /Names [";
    for (std::uint32_t i = 0; i < 100'000; ++i) files += fmt::format("<{:06x}> 4 0 R ", i);
    objects[6] = files + "] >>";
    return with_catalog(std::move(objects), "/Names << /Dests 5 0 R /EmbeddedFiles 6 0 R >>");
}

// 100,000 text fields listed in one flat /Fields array.
inline std::string flat_fields() {
    std::map<std::uint32_t, std::string> objects;
    add_pages(objects, 1, "");
    std::string fields = "[";
    for (std::uint32_t i = 0; i < 100'000; ++i) {
        objects[100 + i] = fmt::format("<</T(f{})/FT/Tx/V(v)>>", i);
        fields += fmt::format("{} 0 R ", 100 + i);
    }
    objects[3] = fields + "]";
    return with_catalog(std::move(objects), "/AcroForm << /Fields 3 0 R >>");
}

// One page whose resources name 100,000 fonts.
inline std::string many_fonts() {
    std::map<std::uint32_t, std::string> objects;
    objects[4] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
    std::string fonts = "<<";
    for (std::uint32_t i = 0; i < 100'000; ++i) fonts += fmt::format("/F{} 4 0 R", i);
    objects[5] = fonts + ">>";
    objects[6] = "<< /Length 0 >>\nstream\n\nendstream";
    add_pages(objects, 1, "/Resources << /Font 5 0 R >> /Contents 6 0 R");
    return with_catalog(std::move(objects));
}

// /Info whose standard entries and 1,000 custom ones all name one 1 MiB
// string.
inline std::string long_info() {
    std::map<std::uint32_t, std::string> objects;
    add_pages(objects, 1, "");
    objects[4] = "(" + std::string(1024 * 1024, 'i') + ")";
    std::string info =
        "<< /Title 4 0 R /Author 4 0 R /Subject 4 0 R /Keywords 4 0 R "
        "/Creator 4 0 R /Producer 4 0 R";
    for (int i = 0; i < 1'000; ++i) info += fmt::format(" /C{} 4 0 R", i);
    objects[5] = info + " >>";
    return with_catalog(std::move(objects), "", "/Root 1 0 R /Info 5 0 R");
}

// 100,000 bookmarks, each the only child of the one before (`deep`) or all
// siblings under the outline root.
inline std::string many_bookmarks(bool deep) {
    constexpr std::uint32_t kCount = 100'000;
    constexpr std::uint32_t kFirst = 100;
    std::map<std::uint32_t, std::string> objects;
    add_pages(objects, 1, "");
    for (std::uint32_t i = 0; i < kCount; ++i) {
        const std::uint32_t n = kFirst + i;
        const std::uint32_t parent = deep && i > 0 ? n - 1 : 3;
        std::string body = fmt::format("<</Title(b{})/Parent {} 0 R/Dest[10 0 R/Fit]", i, parent);
        if (i + 1 < kCount)
            body += deep ? fmt::format("/First {0} 0 R/Last {0} 0 R/Count 1", n + 1)
                         : fmt::format("/Next {} 0 R", n + 1);
        if (!deep && i > 0) body += fmt::format("/Prev {} 0 R", n - 1);
        objects[n] = body + ">>";
    }
    objects[3] = fmt::format("<< /Type /Outlines /First {} 0 R /Last {} 0 R /Count {} >>", kFirst,
                             deep ? kFirst : kFirst + kCount - 1, deep ? 1 : kCount);
    return with_catalog(std::move(objects), "/Outlines 3 0 R");
}

// A page whose content stream holds 1 GiB of zeros behind Flate.
inline std::string zeros_behind_flate() {
    std::map<std::uint32_t, std::string> objects;
    const std::string data = deflated_zeros(std::uint64_t{1} << 30);
    objects[4] = fmt::format("<< /Filter /FlateDecode /Length {} >>\nstream\n{}\nendstream",
                             data.size(), data);
    add_pages(objects, 1, "/Contents 4 0 R");
    return with_catalog(std::move(objects));
}

}  // namespace crafted

// The shapes that once made inspection read one string, stream or key for
// every object that names it.
inline const std::vector<CraftedShape>& shared_text_shapes() {
    static const std::vector<CraftedShape> shapes{
        {"shared_uri", crafted::shared_uri},
        {"shared_attachment", crafted::shared_attachment},
        {"long_destination_key", crafted::long_destination_key},
    };
    return shapes;
}

// The shapes that once kept a document from opening, or an edit from
// finishing, for long.
inline const std::vector<CraftedShape>& repeated_shapes() {
    static const std::vector<CraftedShape> shapes{
        {"same_kid_pages", crafted::same_kid_pages},
        {"shared_annotations", crafted::shared_annotations},
        {"many_names", crafted::many_names},
        {"flat_fields", crafted::flat_fields},
        {"many_fonts", crafted::many_fonts},
        {"long_info", crafted::long_info},
        {"deep_bookmarks", [] { return crafted::many_bookmarks(true); }},
        {"wide_bookmarks", [] { return crafted::many_bookmarks(false); }},
        {"zeros_behind_flate", crafted::zeros_behind_flate},
    };
    return shapes;
}

}  // namespace ts::inspect::testing
