/*
 * Loads a flat JSON object of text values into a map, edits it in memory and saves it back. open
 * passes the file through read_capped and then parse_kv_text, whose SAX reader fills the map; a
 * failure at either step becomes the reason in a warning, and the store starts empty. get, set and
 * remove touch the map alone, so a change reaches the disk only through flush. Reading, parsing
 * and writing share one byte limit, so flush does not write a file that open would refuse for its
 * size.
 */
#include "ui/shell/kv_store.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "base/log.hpp"
#include "base/replace_file.hpp"

namespace ts::ui {

namespace {

constexpr std::string_view kLogTarget = "tessolan::storage";

// Accepts only a flat object; every nested value is refused at once, so
// hostile nesting costs nothing.
class FlatObjectReader : public nlohmann::json_sax<nlohmann::json> {
  public:
    KvValues values;
    std::string error;

    bool null() override { return skip_value(); }
    bool boolean(bool) override { return skip_value(); }
    bool number_integer(number_integer_t) override { return skip_value(); }
    bool number_unsigned(number_unsigned_t) override { return skip_value(); }
    bool number_float(number_float_t, const string_t&) override { return skip_value(); }
    bool binary(binary_t&) override { return skip_value(); }
    bool string(string_t& value) override {
        if (depth_ != 1) return fail("the store is not a JSON object");
        // The last of repeated keys wins: {"k":"1","k":"2"} leaves "2". Moving key_ out is fine
        // because the parser reports a new key before the next value.
        values.insert_or_assign(std::move(key_), std::move(value));
        return true;
    }
    bool start_object(std::size_t) override {
        // The outer brace is met at depth 0 and raises it to 1. A second one, as in {"a":{}}, is
        // met at depth 1 and stops the parse, so depth_ is only ever 0 or 1.
        if (depth_ != 0) return fail("a stored value is not a text");
        ++depth_;
        return true;
    }
    bool end_object() override {
        --depth_;
        return true;
    }
    bool key(string_t& key) override {
        key_ = std::move(key);
        return true;
    }
    bool start_array(std::size_t) override {
        return fail(depth_ == 0 ? "the store is not a JSON object"
                                : "a stored value is not a text");
    }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& e) override {
        return fail(e.what());
    }

  private:
    // Inside the object a number, boolean or null is passed over and the parse goes on with the
    // next key. At depth 0 the value is the whole document, as in a file holding just 3, and is
    // refused.
    bool skip_value() {
        if (depth_ != 1) return fail("the store is not a JSON object");
        return true;
    }
    // Keeps the first reason given. The false it returns travels back through the callback and
    // makes sax_parse stop.
    bool fail(std::string why) {
        if (error.empty()) error = std::move(why);
        return false;
    }
    int depth_ = 0;
    std::string key_;
};

std::string too_large() {
    return fmt::format("the store is larger than {} MiB", kKvStoreMaxBytes >> 20);
}

// Counts the bytes as they arrive instead of asking for the file's size first, so a file that
// grows meanwhile is still capped. At most one 64 KiB buffer is held beyond the limit before the
// read is given up.
std::expected<std::string, std::string> read_capped(const std::filesystem::path& file) {
    // O_NONBLOCK keeps the open from waiting for a writer, should the path be a pipe by the time
    // it is opened.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::unexpected(std::string(std::strerror(errno)));
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved before close, which may overwrite errno.
            const int error = errno;
            ::close(fd);
            return std::unexpected(std::string(std::strerror(error)));
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        if (bytes.size() > kKvStoreMaxBytes) {
            ::close(fd);
            return std::unexpected(too_large());
        }
    }
    ::close(fd);
    return bytes;
}

}  // namespace

std::expected<KvValues, std::string> parse_kv_text(std::string_view text) {
    if (text.size() > kKvStoreMaxBytes) {
        return std::unexpected(too_large());
    }
    FlatObjectReader reader;
    const bool ok = nlohmann::json::sax_parse(text, &reader, nlohmann::json::input_format_t::json,
                                              /*strict=*/true, /*ignore_comments=*/false);
    // The reader's own reason comes first; the general text covers a failure that left none.
    if (!ok) return std::unexpected(reader.error.empty() ? "unreadable JSON" : reader.error);
    return std::move(reader.values);
}

KvStore KvStore::open(std::filesystem::path file) {
    KvStore store;
    store.file_ = std::move(file);
    std::error_code ec;
    if (!std::filesystem::exists(store.file_, ec)) return store;
    std::string reason;
    // A folder, pipe or device is turned away before any attempt to open it.
    if (!std::filesystem::is_regular_file(store.file_, ec)) {
        reason = "it is not a regular file";
    } else if (auto bytes = read_capped(store.file_); !bytes) {
        reason = bytes.error();
    } else if (auto values = parse_kv_text(*bytes); !values) {
        reason = values.error();
    } else {
        store.values_ = std::move(*values);
        return store;
    }
    std::filesystem::path bad = store.file_;
    bad += ".bad";
    // With ec passed in, a failed rename does not throw; the warning then leaves out the "kept as"
    // part.
    std::filesystem::rename(store.file_, bad, ec);
    base::logf(base::LogLevel::warn, kLogTarget, "{} can't be read ({}); starting with defaults{}",
               store.file_.string(), reason, ec ? "" : fmt::format(", kept as {}", bad.string()));
    return store;
}

std::optional<std::string> KvStore::get(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void KvStore::set(std::string_view key, std::string value) {
    values_.insert_or_assign(std::string(key), std::move(value));
}

void KvStore::remove(std::string_view key) {
    if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

std::expected<void, std::string> KvStore::flush() const {
    // A default-constructed store has no path: its flush succeeds without touching the disk.
    if (file_.empty()) return {};
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : values_) object[key] = value;
    // Invalid UTF-8 in a value is replaced rather than failing the save.
    const std::string text =
        object.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";
    // Measured on the finished text, since escaping can make it longer than the values: a line
    // break takes two bytes. Exactly the limit passes here and in read_capped alike.
    if (text.size() > kKvStoreMaxBytes)
        return std::unexpected(
            fmt::format("it would be larger than {} MiB, more than can be "
                        "read back; the saved file is kept",
                        kKvStoreMaxBytes >> 20));

    // The profile folder may not exist yet on the first save.
    std::error_code ignored;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ignored);
    // Settings are the user's own: a new store file is private.
    if (auto written = base::replace_file(file_, text, 0600); !written)
        return std::unexpected(std::move(written.error().text));
    return {};
}

}  // namespace ts::ui
