#pragma once
// The Combine files tool's model: the ordered list of files to combine, each
// holding its bytes in memory and the outcome of its check, with the list's
// own undo history, the open prompts and the running combine.
#include <atomic>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "cos/object.hpp"
#include "engine/engine.hpp"
#include "engine/engine_error.hpp"
#include "organize/combine.hpp"

namespace ts::ui {

// Where an entry came from: a file (chosen, dropped, found in a folder) or
// the open document with this id.
struct CombineFromFile {
    friend bool operator==(const CombineFromFile&, const CombineFromFile&) = default;
};
struct CombineFromDocument {
    engine::DocumentId id = 0;
    friend bool operator==(const CombineFromDocument&, const CombineFromDocument&) = default;
};
using CombineSource = std::variant<CombineFromFile, CombineFromDocument>;

// A data column of the file table; the list is sorted by one of them.
enum class CombineColumn : std::uint8_t {
    Name = 0,
    Pages = 1,
    Size = 2,
    Modified = 3,
    Warnings = 4
};

enum class Protection : std::uint8_t { NeedsPassword = 0, NeedsPermissionsPassword = 1, Open = 2 };

// The pages a page-range text takes: how many, and the first one (0-based);
// or why none can be taken.
struct PagesTaken {
    std::uint64_t count = 0;
    std::uint64_t first = 0;
    friend bool operator==(const PagesTaken&, const PagesTaken&) = default;
};
using PageSelection = std::expected<PagesTaken, std::string>;

using PageSizes = std::shared_ptr<const std::vector<std::pair<float, float>>>;

// The outcome of checking one file.
struct FileCheck {
    std::vector<std::string> notes;
    std::optional<std::string> problem;
    PageSizes page_sizes;
    std::uint64_t page_count = 0;
    Protection protection = Protection::Open;
};
struct WrongPassword {};
struct Unreadable {
    std::string text;
};
using CheckFailure = std::variant<WrongPassword, Unreadable>;

struct CombineEntry {
    CombineSource source;
    std::string name;
    std::string page_range;  // blank: every page
    std::vector<std::string> notes;
    std::optional<std::string> problem;
    // The password that opened the file: kept in memory only, for combining.
    std::optional<std::string> password;
    std::optional<std::string> source_note;
    std::optional<std::pair<std::string, PageSelection>> selection_cache;
    cos::SharedBytes pdf_bytes;    // what is combined and drawn
    cos::SharedBytes input_bytes;  // as read or taken from the open document
    PageSizes page_sizes;
    std::uint64_t id = 0;
    std::uint64_t render_key = 0;  // the source file: shared by its copies and page runs
    std::uint64_t page_count = 0;
    std::uint64_t revision = 0;
    std::optional<std::int64_t> modified;  // seconds since 1970
    Protection protection = Protection::Open;
};

inline bool is_unreadable(const CombineEntry& entry) {
    return entry.protection == Protection::Open && entry.problem.has_value();
}
inline bool is_ready(const CombineEntry& entry) {
    return entry.protection == Protection::Open && !entry.problem.has_value();
}
inline bool is_locked(const CombineEntry& entry) { return entry.protection != Protection::Open; }

// One file handed to add_combine_files.
struct CombineInput {
    CombineSource source;
    std::string name;
    std::optional<std::string> source_note;
    cos::SharedBytes bytes;
    std::optional<std::int64_t> modified;
};

struct CombineUndoStep {
    std::vector<CombineEntry> files;
    std::set<std::uint64_t> selection;
    std::uint8_t sort_column = 0;
    std::uint8_t sort_order = 2;
};

struct UnlockPrompt {
    std::vector<std::uint64_t> entry_ids;
    std::string password;
    std::optional<std::string> error;
    std::pair<float, float> anchor;
    bool show_password = false;
    bool focused = false;
    std::optional<std::uint64_t> trying{};  // the number of the worker's try of `password`
};

// What the page preview shows: a file, at one of the pages it takes.
struct CombinePreview {
    std::uint64_t entry_id = 0;
    std::uint64_t slot = 0;
    friend bool operator==(const CombinePreview&, const CombinePreview&) = default;
};

// A combine running on its worker: the worker leaves the combined PDF (or
// the engine's error) in the slot and asks for a frame.
struct CombineJobSlot {
    std::mutex lock;
    std::optional<std::expected<cos::SharedBytes, engine::EngineError>> result;
};
struct CombineJob {
    std::uint64_t files = 0;  // distinct files combined, for the notice
    std::shared_ptr<CombineJobSlot> slot;
};

// The most file bytes the list holds at once.
inline constexpr std::uint64_t kCombineListByteLimit = 2ull << 30;
inline constexpr std::size_t kCombineHistorySteps = 100;

struct CombineAdder;

struct CombineState {
    std::vector<CombineEntry> combine_files;
    std::uint64_t next_entry_id = 0;
    std::set<std::uint64_t> selection;
    std::optional<std::uint64_t> selection_anchor;
    std::optional<std::uint64_t> focused_entry;
    std::optional<std::uint64_t> reveal_entry;
    std::set<std::uint64_t> expanded_files;
    std::set<std::pair<std::uint64_t, std::uint64_t>> selected_pages;
    std::optional<std::pair<std::uint64_t, std::uint64_t>> focused_page;
    std::optional<std::pair<std::uint64_t, std::uint64_t>> focused_card;
    std::uint64_t list_focus_id = 0;  // that card's widget id, 0 for none
    std::optional<float> pending_zoom;
    std::uint64_t grid_columns = 0;  // cards per row of the grid, as last laid out
    // Per grid cell, left to right and top to bottom, its file's list position.
    std::vector<std::uint64_t> grid_cell_entries;
    std::optional<CombinePreview> preview;
    std::uint8_t sort_column = 0;
    std::uint8_t sort_order = 2;  // 1 ascending, 0 descending, 2 the user's own order
    std::vector<CombineUndoStep> undo_steps;
    std::vector<CombineUndoStep> redo_steps;
    std::optional<CombineUndoStep> pending_undo;  // taken when a drag of rows starts
    std::uint64_t list_revision = 0;
    std::vector<bool> duplicate_flags;
    std::optional<std::uint64_t> duplicates_revision;
    std::vector<std::uint64_t> collision_ids;
    std::vector<bool> collision_passwords;
    std::vector<std::vector<organize::FieldNamePair>> field_collisions;
    std::optional<UnlockPrompt> unlock_prompt;
    bool unreadable_prompt_open = false;
    std::optional<CombineJob> job;  // while it runs, nothing changes the list
    // Files being converted and checked; the worker outlives a closed tool.
    std::shared_ptr<CombineAdder> adder;
    // The file table's identity (a new one starts again from the widths
    // handed in) and the width its default widths were worked out from.
    std::uint64_t table_generation = 0;
    float table_width_basis = 0.0f;
    // Tests lower it to see what lies past it.
    std::uint64_t byte_limit = kCombineListByteLimit;
    // Tests hold the adding worker here, before each batch it checks.
    std::function<void()> before_check_batch;
};

}  // namespace ts::ui
