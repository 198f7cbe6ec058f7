/*
 * Walks an operation list with the caller's index as a cursor and returns one text-showing
 * operation per call until none is left.
 */
#include "edit/text_shows.hpp"

namespace ts::edit {
namespace {

std::optional<char> text_show_kind(const std::string& op) {
    if (op == "'" || op == "\"") return op[0];
    if (op == "Tj" || op == "TJ") return 'j';
    return std::nullopt;
}

}  // namespace

std::optional<char> next_unhandled_text_show(std::span<const content::Operation> operations,
                                             std::size_t& index,
                                             const std::set<std::size_t>& handled,
                                             std::size_t base) {
    while (index < operations.size()) {
        // The index moves on before the test, so the next call starts after the operation returned
        // here.
        const std::size_t at = index++;
        if (auto kind = text_show_kind(operations[at].op); kind && !handled.contains(at + base)) {
            return kind;
        }
    }
    return std::nullopt;
}

}  // namespace ts::edit
