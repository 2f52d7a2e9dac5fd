// wexoboleto paradox FILE.DB [--json]: the inspection command over the Paradox reader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/commands.hpp"
#include "support/program_run.hpp"

namespace wexo {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kTables = fs::path(WEXO_TEST_DATA_DIR) / "paradox";

// Reads the JSON beside the table, named after its stem: PCL.DB gives PCL.expected.json.
json ExpectedContents(const std::string& table) {
    std::ifstream in(kTables / (fs::path(table).stem().string() + ".expected.json"));
    json expected = json::parse(in);
    // Callers compare whole JSON objects, so a key the command does not print has to go, or
    // equality would fail.
    for (const char* key : {"decoded_with", "notes", "pxlib_messages"})
        expected.erase(key);
    return expected;
}

struct Result {
    int status;
    std::string out;
    std::string err;
};

// Calls RunCli inside the test process with string streams, so both outputs can be compared apart
// from the exit status.
Result RunCommand(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunCli(args, out, err);
    return {status, out.str(), err.str()};
}

// Both sides are parsed before they are compared, so spacing and key order do not matter, while
// one differing value or extra key fails.
TEST(ParadoxCommand, PrintsTheTablesAsTheirExpectedContents) {
    for (const std::string table : {"zirovuzudadadavizWEXO.DB", "PCL.DB", "MEMBRE.DB"}) {
        const Result result = RunCommand({"paradox", (kTables / table).string(), "--json"});
        EXPECT_EQ(result.status, 0) << table << ": " << result.err;
        EXPECT_EQ(json::parse(result.out), ExpectedContents(table)) << table;
    }
}

TEST(ParadoxCommand, ListsTheTableAsTextAndWarnsOfAMissingMemoFile) {
    const Result result = RunCommand({"paradox", (kTables / "MEMBRE.DB").string()});
    EXPECT_EQ(result.status, 0);
    // A find position of 0 means the output starts with this line.
    EXPECT_EQ(result.out.rfind("Table: " + (kTables / "MEMBRE.DB").string() + "\n", 0), 0u);
    // The line feeds on both sides match the whole line, so Record 60 would not pass for it.
    EXPECT_NE(result.out.find("\nRecord 6\n"), std::string::npos);
    // The absent memo file is only a warning: the records are still listed and the status stays 0.
    EXPECT_EQ(result.err, (kTables / "MEMBRE.DB").string() +
                              ": memo file MEMBRE.MB not found; memo and blob values kept "
                              "outside the records are unavailable\n");
}

TEST(ParadoxCommand, ErrorsAndBadUsageGiveTheirStatus) {
    const std::string missing = (kTables / "NOSUCH.DB").string();
    const Result not_found = RunCommand({"paradox", missing, "--json"});
    EXPECT_EQ(not_found.status, 1);
    // Nothing reaches standard output on failure, so a reader of the JSON never gets half a
    // document.
    EXPECT_EQ(not_found.out, "");
    EXPECT_EQ(not_found.err, missing + ": file not found or not a regular file\n");

    // None of these gets as far as opening a file: bad usage gives 2, where a file that is not
    // found gives 1.
    EXPECT_EQ(RunCommand({"paradox"}).status, 2);
    EXPECT_EQ(RunCommand({"paradox", "A.DB", "B.DB"}).status, 2);
    EXPECT_EQ(RunCommand({"paradox", "--xml", "A.DB"}).status, 2);
}

// Starts the real executable, which covers its entry point and standard streams too. This table
// has its memo file beside it, so no warning is expected.
TEST(ParadoxCommand, TheProgramPrintsTheIntegrationTable) {
    const test::ProgramOutcome run = test::RunProgram(
        WEXO_CLI_PROGRAM, {"paradox", (kTables / "zirovuzudadadavizWEXO.DB").string(), "--json"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(json::parse(run.out), ExpectedContents("zirovuzudadadavizWEXO.DB"));
}

}  // namespace
}  // namespace wexo
