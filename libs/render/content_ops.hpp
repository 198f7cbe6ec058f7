#pragma once
// A page's content read by a lexer of our own into the operators that text
// capture replays on MuPDF's run processor. MuPDF's own lexer reads content
// a byte at a time through its stream and converts every decimal through its
// own strtof: on pages of many small text pieces that is most of capture.
// This reader takes only the plain forms whose meaning to MuPDF's
// interpreter is beyond doubt (the operators and operand shapes below, in
// q/Q never restoring more than was saved, BT/ET balanced, escapes of the
// usual kinds); for anything else it
// declines the whole content, which then goes to MuPDF's interpreter as it
// stands. Used by content_replay.cpp alone.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace ts::render {

enum class ContentOperator : std::uint8_t {
    // general graphics state
    w,
    J,
    j,
    M,
    d,
    ri,
    i,
    gs,
    // special graphics state
    q,
    Q,
    cm,
    // path construction and painting, clipping
    m,
    l,
    c,
    v,
    y,
    h,
    re,
    S,
    s,
    F,
    f,
    fstar,
    B,
    Bstar,
    b,
    bstar,
    n,
    W,
    Wstar,
    // text objects, state, positioning and showing
    BT,
    ET,
    Tc,
    Tw,
    Tz,
    TL,
    Tf,
    Tr,
    Ts,
    Td,
    TD,
    Tm,
    Tstar,
    TJ,
    Tj,
    squote,
    dquote,
    // colour in the device spaces or by plain components
    CS,
    cs,
    SC,
    sc,
    SCN,
    scn,
    G,
    g,
    RG,
    rg,
    K,
    k,
    // shadings and XObjects
    sh,
    Do,
    // marked content
    BMC,
    BDC,
    EMC,
};

// An element of an array operand, or a key or value of a dictionary operand
// (keys and values alternate).
struct ContentItem {
    enum class Kind : std::uint8_t { integer, real, string, name, boolean };
    Kind kind = Kind::integer;
    std::int64_t integer = 0;  // also a boolean's value
    float real = 0;
    std::uint32_t offset = 0, size = 0;  // a string's or name's bytes
};

// One operator with its operands, as MuPDF's interpreter holds them: the
// numbers in order, and at most one name, one string and one array or
// dictionary.
struct ContentOperation {
    ContentOperator op = ContentOperator::n;
    std::uint8_t number_count = 0;
    std::uint32_t first_number = 0;
    std::uint32_t name_offset = 0;  // a NUL ends the name
    std::uint32_t string_offset = 0, string_size = 0;
    std::uint32_t first_item = 0, item_count = 0;
};

struct ContentOperations {
    std::vector<ContentOperation> operations;
    // Saves left open at the end, which the interpreter restores.
    std::uint32_t open_saves = 0;
    std::vector<float> numbers;
    std::vector<ContentItem> items;
    // Names, each followed by a NUL for MuPDF's calls, and decoded strings;
    // never longer than the content.
    std::unique_ptr<char[]> bytes;
    std::size_t bytes_capacity = 0;

    char* bytes_at(std::uint32_t offset) const { return bytes.get() + offset; }
};

// Reads the content's operators into `out`, whose storage is reused: a
// page's operators take a megabyte, and first writes into fresh memory cost
// more than reading them. False when any of the content is beyond this
// reader.
bool read_content_operations(std::span<const std::uint8_t> content, ContentOperations& out);

}  // namespace ts::render
