#pragma once
// Small PDF files for the App's opening tests, and protected copies of them
// made with qpdf.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "render/testing/pdf_builder.hpp"
#include "ui/app/app.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/files/document_opening.hpp"

namespace ts::ui::testing {

// A PDF of `pages` pages of 200 × 100 points with a blue rectangle each.
inline std::vector<std::uint8_t> pdf_bytes(std::size_t pages = 1) {
    return render::fixtures::make_pdf(std::vector<render::fixtures::TestPage>(
        pages, {"/MediaBox [0 0 200 100]", "<< >>", "0 0 1 rg 20 20 100 50 re f"}));
}

inline std::string write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

inline std::string write_pdf(const std::filesystem::path& path, std::size_t pages = 1) {
    const auto bytes = pdf_bytes(pages);
    return write_file(path, std::string(bytes.begin(), bytes.end()));
}

// A copy encrypted with AES-256; `restrictions` are further qpdf options
// (e.g. "--extract=n").
inline std::string write_protected_pdf(const std::filesystem::path& path,
                                       const std::string& user_password,
                                       const std::string& owner_password,
                                       const std::string& restrictions = "") {
    const std::filesystem::path plain = path.string() + ".plain.pdf";
    write_pdf(plain);
    const std::string command = "qpdf --encrypt '" + user_password + "' '" + owner_password +
                                "' 256 " + restrictions + " -- '" + plain.string() + "' '" +
                                path.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return path.string();
}

// A session named by its path (or "unsaved") with pages of 200 × 100
// points and no document behind them.
inline engine::Session session_with(std::optional<std::string> path, std::size_t pages = 1) {
    engine::Session session;
    session.file_name = path ? *path : "unsaved";
    session.file_path = std::move(path);
    session.structure.inspected.pages.resize(
        pages, inspect::SummaryPage{"", {0, 0, 200, 100}, {200, 100}, 0});
    return session;
}

// Runs take_open_results, then `also` (when given), until the condition
// holds (at most 60 s).
template <typename Condition, typename Also = void (*)(App&)>
bool take_results_until(
    App& app, Condition done, Also also = [](App&) {}) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        take_open_results(area_scope(app));
        also(app);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The file name of the active tab's document ("" without one).
inline std::string active_file_name(const App& app) {
    if (!app.documents.active_tab) return "";
    const engine::Session* session = tab_session(app.documents, *app.documents.active_tab);
    return session ? session->file_name : "";
}

}  // namespace ts::ui::testing
