// Where the test tables live: the project's own copies (tests/data/paradox) and the tables that
// may only be read from the shared fixtures folder beside the checkout.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace wexo::paradox::testing {

inline std::filesystem::path ProjectTables() {
    return std::filesystem::path(WEXO_TEST_DATA_DIR) / "paradox";
}

inline std::filesystem::path SharedTables() {
    return std::filesystem::path(WEXO_SHARED_DIR) / "fixtures" / "paradox";
}

// The folder that holds file: the project's copy first, else the shared folder; empty when
// neither has it.
inline std::filesystem::path FolderOf(const std::string& file) {
    if (std::filesystem::exists(ProjectTables() / file)) return ProjectTables();
    if (std::filesystem::exists(SharedTables() / file)) return SharedTables();
    return {};
}

// "CUSTOMER.DB" -> the parsed "CUSTOMER.expected.json" beside it.
inline nlohmann::json ExpectedContents(const std::filesystem::path& table) {
    std::ifstream in(table.parent_path() / (table.stem().string() + ".expected.json"));
    return nlohmann::json::parse(in);
}

inline std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace wexo::paradox::testing
