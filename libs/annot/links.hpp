#pragma once
// Link annotations: the look, the target and the read-side record of a link,
// and the operations that read, create, change and remove them. Links are
// addressed like comments: page index and raw /Annots position.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "annot/annot_error.hpp"
#include "cos/document.hpp"

namespace ts::annot {

using LinkArea = std::array<double, 4>;  // min x, min y, max x, max y

enum class LinkHighlight : std::uint8_t { None = 0, Invert = 1, Outline = 2, Push = 3 };

struct LinkAppearance {
    double red = 0, green = 0, blue = 1;
    double width = 1;
    LinkHighlight highlight = LinkHighlight::Invert;
    bool visible = true;
    bool dashed = false;
    bool underline = false;  // used only when not dashed
    friend bool operator==(const LinkAppearance&, const LinkAppearance&) = default;
};

struct LinkTarget {
    struct Page {
        std::uint64_t index = 0;
        friend bool operator==(const Page&, const Page&) = default;
    };
    struct WebAddress {
        std::string address;
        friend bool operator==(const WebAddress&, const WebAddress&) = default;
    };
    struct None {
        friend bool operator==(const None&, const None&) = default;
    };
    std::variant<Page, WebAddress, None> value = None{};
    friend bool operator==(const LinkTarget&, const LinkTarget&) = default;
};

struct LinkAction {
    struct GoToPage {
        std::uint64_t index = 0;
        friend bool operator==(const GoToPage&, const GoToPage&) = default;
    };
    struct OpenWebAddress {
        std::string address;
        friend bool operator==(const OpenWebAddress&, const OpenWebAddress&) = default;
    };
    struct Other {
        std::string description;  // "named destination", "no action" or the /S name
        friend bool operator==(const Other&, const Other&) = default;
    };
    std::variant<GoToPage, OpenWebAddress, Other> value = Other{"no action"};
    friend bool operator==(const LinkAction&, const LinkAction&) = default;
};

struct LinkInfo {
    std::size_t page = 0;
    std::size_t index = 0;
    LinkArea rect{};
    std::optional<cos::Reference> id;  // absent for a dictionary written inline in /Annots
    LinkAction action;
    LinkAppearance appearance;
    bool drawn = false;  // has an /AP entry: a drawing of its own
    friend bool operator==(const LinkInfo&, const LinkInfo&) = default;
};

// One address to link: one area per line it runs over.
struct WebAddressLinks {
    std::vector<LinkArea> areas;
    std::size_t page = 0;
    std::string target;
};

// Real and Integer elements of the array (references followed); nothing or
// a value that is not an array gives an empty list.
std::vector<double> read_number_array(const cos::Document& document, const cos::Object* value);

// Every link, pages in order and annotations in /Annots order; never fails.
std::vector<LinkInfo> read_links(const cos::Document& document);

// Whether the page's /Annots element at the position is a Link annotation
// (false where the page or the position has none).
bool holds_link(const cos::Document& document, std::size_t page, std::size_t index);

// The area normalised, or refused when not finite or smaller than 2 a side.
AnnotResult<LinkArea> check_link_area(double x1, double y1, double x2, double y2);

// The position of the new link in the page's /Annots.
AnnotResult<std::size_t> create_link(cos::Document& document, std::size_t page,
                                     const LinkArea& rect, const LinkTarget& target,
                                     const LinkAppearance& appearance);
AnnotResult<void> edit_link(cos::Document& document, std::size_t page, std::size_t index,
                            const std::optional<LinkArea>& rect,
                            const std::optional<LinkTarget>& target,
                            const std::optional<LinkAppearance>& appearance);
AnnotResult<void> delete_link(cos::Document& document, std::size_t page, std::size_t index);
// The number of links removed from the listed pages (every page without a list).
AnnotResult<std::size_t> remove_page_links(cos::Document& document,
                                           const std::optional<std::vector<std::size_t>>& pages);
// One link per area; the number created.
AnnotResult<std::size_t> links_from_web_addresses(cos::Document& document,
                                                  const std::vector<WebAddressLinks>& addresses,
                                                  const LinkAppearance& appearance);

}  // namespace ts::annot
