#pragma once
// What both saves put into the trailer of the file they write: the
// modification date and the file identifier.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "cos/document.hpp"

namespace ts::cos {

// The seed of every file identifier the program writes, so that saving the
// same document twice gives the same identifier.
inline constexpr std::uint64_t kWriterIdSeed = 0x7465'7373'6f6c'616eULL;

struct SaveOptions {
    // Stored as /ModDate in the information dictionary; callers pass
    // pdf_date of the current time.
    std::optional<std::string> mod_date{};
    // Mixed into the hash of a new file identifier.
    std::uint64_t id_seed = 0;
    // Full save only: pack objects into object streams and write a
    // cross-reference stream.
    bool compress = false;
};

// Puts /ModDate into the information dictionary (a changed object of the
// document, or the trailer's own when written there), making a new one when
// /Info is missing; an /Info that is no dictionary is left as it is.
void set_mod_date(Document& document, const SaveOptions& options);

// Leaves an /ID of two elements alone; otherwise sets /ID to two equal
// 16-byte strings hashed from `seed` and a sample of the file's bytes.
void ensure_file_id(Dictionary& trailer, std::uint64_t seed, std::span<const std::uint8_t> bytes);

}  // namespace ts::cos
