#pragma once
// Checks for saved files: qpdf as an independent reader (run as a program on
// a temporary file), reloading through our own loader, and comparing two
// documents object by object through their references, whatever numbers the
// objects carry.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "cos/document.hpp"
#include "cos/open.hpp"
#include "cos/page_tree.hpp"
#include "cos/writer.hpp"

namespace ts::cos::testing {

struct CommandResult {
    int exit_code = -1;
    std::string output;  // standard output and error
};

inline std::string text_of(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

inline Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }

// A file in the temporary folder that is removed again.
class TempFile {
  public:
    explicit TempFile(const Bytes& contents) {
        static int counter = 0;
        path_ =
            std::filesystem::temp_directory_path() / ("ts_cos_save_" + std::to_string(::getpid()) +
                                                      "_" + std::to_string(counter++) + ".pdf");
        std::ofstream(path_, std::ios::binary)
            .write(reinterpret_cast<const char*>(contents.data()),
                   static_cast<std::streamsize>(contents.size()));
    }
    ~TempFile() { std::filesystem::remove(path_); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::filesystem::path& path() const { return path_; }

    Bytes read() const {
        std::ifstream in(path_, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

  private:
    std::filesystem::path path_;
};

inline CommandResult run_command(const std::string& command) {
    CommandResult result;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        result.output.append(buffer, n);
    int status = ::pclose(pipe);
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// `qpdf --check`: exit code 0 only when qpdf found neither errors nor
// warnings.
inline CommandResult qpdf_check(const Bytes& pdf, std::string_view password = {}) {
    TempFile file(pdf);
    std::string command = "qpdf --check";
    if (!password.empty()) command += " '--password=" + std::string(password) + "'";
    return run_command(command + " " + file.path().string());
}

#define EXPECT_QPDF_ACCEPTS(pdf, ...)                                                   \
    do {                                                                                \
        auto checked_ = ::ts::cos::testing::qpdf_check(pdf __VA_OPT__(, ) __VA_ARGS__); \
        EXPECT_EQ(checked_.exit_code, 0) << checked_.output;                            \
    } while (0)

// Runs qpdf on `input` with `arguments` between the options and the files,
// e.g. "--object-streams=generate", and gives the output file's bytes.
inline Bytes qpdf_transform(const Bytes& input, const std::string& arguments) {
    TempFile in(input);
    TempFile out(Bytes{});
    auto result = run_command("qpdf --allow-weak-crypto " + arguments + " " + in.path().string() +
                              " " + out.path().string());
    EXPECT_TRUE(result.exit_code == 0 || result.exit_code == 3)
        << arguments << ": " << result.output;
    return out.read();
}

// Opens bytes that must open, warnings allowed.
inline Document open_pdf(const Bytes& pdf, std::optional<std::string> password = std::nullopt) {
    auto loaded = load_document(share_bytes(pdf), OpenCredentials::password(std::move(password)),
                                kFullDecodeLimit);
    EXPECT_TRUE(loaded.has_value()) << (loaded ? "" : loaded.error().message());
    return loaded ? std::move(*loaded) : new_document();
}

inline std::string written(const Object& object) {
    Bytes out;
    EXPECT_TRUE(write_object(object, out));
    return text_of(out);
}

// Stores a changed copy of a dictionary or stream object: /Touched true.
inline void touch(Document& document, std::uint32_t number) {
    Object object = *get_object(document, number);
    Dictionary* dict = object.as_stream() ? &object.as_stream()->dict : object.as_dict();
    ASSERT_TRUE(dict) << number;
    dict_set(*dict, "Touched", Object::boolean(true));
    set_object(document, number, object_generation(document, number), std::move(object));
}

// Saved files open without any warning.
inline Document reload(const Bytes& pdf, std::optional<std::string> password = std::nullopt) {
    auto loaded = load_document(share_bytes(pdf), OpenCredentials::password(std::move(password)),
                                kFullDecodeLimit);
    EXPECT_TRUE(loaded.has_value()) << (loaded ? "" : loaded.error().message());
    if (!loaded) return new_document();
    EXPECT_TRUE(loaded->warnings->empty()) << loaded->warnings->front();
    return std::move(*loaded);
}

// Compares what two documents reach, resolving references on both sides and
// requiring that each object of one side always meets the same object of the
// other. Reals written as whole numbers read back as integers, strings may
// change between literal and hex form, and a stream's /Length is the
// writer's business, so those differences are allowed.
class GraphComparison {
  public:
    GraphComparison(const Document& a, const Document& b) : a_(a), b_(b) {}

    bool same(const Object& x, const Object& y, std::string path = "") {
        const Reference* rx = x.as_ref();
        const Reference* ry = y.as_ref();
        if (rx && ry) {
            auto [it, fresh] = pairs_.emplace(key(*rx), key(*ry));
            if (!fresh) return it->second == key(*ry) || fail(path + ": reference pairs differ");
            return same(*get_object(a_, rx->number), *get_object(b_, ry->number), path);
        }
        if (rx) return same(*get_object(a_, rx->number), y, path);
        if (ry) return same(x, *get_object(b_, ry->number), path);
        if (x.as_number() && y.as_number()) {
            return *x.as_number() == *y.as_number() || fail(path + ": numbers differ");
        }
        if (x.kind() != y.kind()) return fail(path + ": kinds differ");
        if (x.as_string())
            return x.as_string()->bytes == y.as_string()->bytes || fail(path + ": strings differ");
        if (const Array* ax = x.as_array()) {
            const Array& ay = *y.as_array();
            if (ax->size() != ay.size()) return fail(path + ": array sizes differ");
            for (std::size_t i = 0; i < ax->size(); ++i) {
                if (!same((*ax)[i], ay[i], path + "[" + std::to_string(i) + "]")) return false;
            }
            return true;
        }
        if (x.as_dict()) return same_dicts(*x.as_dict(), *y.as_dict(), path, false);
        if (const Stream* sx = x.as_stream()) {
            const Stream& sy = *y.as_stream();
            auto dx = sx->raw_bytes();
            auto dy = sy.raw_bytes();
            if (!std::equal(dx.begin(), dx.end(), dy.begin(), dy.end()))
                return fail(path + ": stream data differs");
            return same_dicts(sx->dict, sy.dict, path, true);
        }
        return objects_equal(x, y) || fail(path + ": values differ");
    }

    const std::string& why() const { return why_; }

  private:
    static std::uint64_t key(const Reference& r) {
        return (std::uint64_t{r.number} << 16) | r.generation;
    }

    bool fail(std::string why) {
        why_ = std::move(why);
        return false;
    }

    bool same_dicts(const Dictionary& x, const Dictionary& y, const std::string& path,
                    bool stream) {
        auto keys = [stream](const Dictionary& d) {
            std::vector<const DictEntry*> kept;
            for (const DictEntry& e : d.entries) {
                if (!(stream && e.key == "Length")) kept.push_back(&e);
            }
            return kept;
        };
        auto ex = keys(x), ey = keys(y);
        if (ex.size() != ey.size()) return fail(path + ": dictionary sizes differ");
        for (std::size_t i = 0; i < ex.size(); ++i) {
            if (ex[i]->key != ey[i]->key)
                return fail(path + ": keys differ: " + ex[i]->key + " / " + ey[i]->key);
            if (!same(ex[i]->value, ey[i]->value, path + "/" + ex[i]->key)) return false;
        }
        return true;
    }

    const Document& a_;
    const Document& b_;
    std::unordered_map<std::uint64_t, std::uint64_t> pairs_;
    std::string why_;
};

// The catalog graph and the pages of both documents match.
inline void expect_same_content(const Document& original, const Document& saved) {
    GraphComparison graphs(original, saved);
    const Object* root_a = dict_get(original.trailer, "Root");
    const Object* root_b = dict_get(saved.trailer, "Root");
    ASSERT_TRUE(root_a && root_b);
    EXPECT_TRUE(graphs.same(*root_a, *root_b, "Root")) << graphs.why();
    auto pages_a = collect_pages(original);
    auto pages_b = collect_pages(saved);
    ASSERT_EQ(pages_a.size(), pages_b.size());
    for (std::size_t i = 0; i < pages_a.size(); ++i) {
        GraphComparison pages(original, saved);
        EXPECT_TRUE(pages.same(Object(pages_a[i].dict), Object(pages_b[i].dict), "page"))
            << pages.why();
    }
}

}  // namespace ts::cos::testing
