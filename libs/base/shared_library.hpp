#pragma once
// Shared libraries loaded at their first use instead of at the program's
// start, the functions a caller uses resolved into a table of its own. A
// library stays loaded for the process's life.
#include <expected>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>

namespace ts::base {

namespace detail {
std::expected<void*, std::string> open_library(const char* file, const char* what);
void* find_function(void* library, const char* name);
void close_library(void* library);
}  // namespace detail

// `file` loaded and `name_each(table, need)` run, where `need(name, pointer)`
// sets the pointer to the library's function `name`; the table, or the
// loader's text ("the {what} could not be loaded (...)", "the {what} lacks
// {name}").
template <typename Table, typename NameEach>
std::expected<Table, std::string> load_function_table(const char* file, const char* what,
                                                      NameEach name_each) {
    std::expected<void*, std::string> library = detail::open_library(file, what);
    if (!library) return std::unexpected(library.error());
    Table table{};
    const char* missing = nullptr;
    name_each(table, [&](const char* name, auto& pointer) {
        pointer = reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(
            detail::find_function(*library, name));
        if (!pointer && !missing) missing = name;
    });
    if (missing) {
        detail::close_library(*library);
        return std::unexpected(std::string("the ") + what + " lacks " + missing);
    }
    return table;
}

// The table `load` gives, loaded at the first call that succeeds and kept;
// a failed load is not kept, so the next call tries again. Any thread may
// call it.
template <typename Table, typename Load>
std::expected<const Table*, std::string> loaded_once(Load load) {
    static std::mutex lock;
    static std::optional<Table> table;
    std::lock_guard guard(lock);
    if (!table) {
        std::expected<Table, std::string> loaded = load();
        if (!loaded) return std::unexpected(loaded.error());
        table = *loaded;
    }
    return &*table;
}

}  // namespace ts::base
