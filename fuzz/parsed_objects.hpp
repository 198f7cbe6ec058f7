#pragma once
// Shared by the fuzz targets that check every object the parser finds in the
// input, wherever the input is damaged.
#include <cstdint>
#include <span>

#include "cos/parser.hpp"

// Calls `visit` with each object parsed from the input, one after another;
// where nothing parses and the parser did not move, one byte is skipped.
template <class Visit>
void for_each_parsed_object(std::span<const std::uint8_t> input, Visit visit) {
    ts::cos::Lexer lexer{input, 0};
    for (;;) {
        ts::cos::skip_whitespace(lexer);
        if (lexer.at_end()) break;
        const std::size_t before = lexer.pos;
        auto object = ts::cos::parse_object(lexer, 0);
        if (object)
            visit(*object);
        else if (lexer.pos == before)
            ++lexer.pos;
    }
}
