// The aliases' INI file read in process: what a value is once the line is read.
#include <gtest/gtest.h>

#include "batch/alias_ini.hpp"
#include "batch_support.hpp"

namespace wexo::test {
namespace {

// A quoted value is taken whole up to its closing quote: its ";" and "#" are text, not the
// start of a comment, and a connection string keeps every option. An unquoted value ends at
// its inline comment, and the blanks around a value are not part of it.
TEST(AliasIniValues, AQuotedValueKeepsItsSemicolonsAndAnUnquotedOneEndsAtItsComment) {
    struct Case {
        const char* line;
        const char* value;
    };
    const std::vector<Case> cases = {
        {"Options=\"sslmode=require;connect_timeout=5\"", "sslmode=require;connect_timeout=5"},
        {"Options = \"a;b#c\"   ; a comment after the value", "a;b#c"},
        {"Options=\"a;b\"# a comment after the value", "a;b"},
        {"Options=\"DRIVER={x};PWD={p;w};\"", "DRIVER={x};PWD={p;w};"},
        {"Options=\"quote \\\" and backslash \\\\ \"", "quote \" and backslash \\ "},
        {"Options=\"\"", ""},
        {"Options=sslmode=require;connect_timeout=5", "sslmode=require"},
        {"Options=  erp.sqlite   # not a comment in an unquoted value",
         "erp.sqlite   # not a comment in an unquoted value"},
        {"Options=erp.sqlite;", "erp.sqlite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TempFolder folder;
        const std::string ini = folder.File("wexoboleto-batch.ini");
        WriteBytes(ini, std::string("[AUTOMAC]\n") + c.line + "\n");

        const AliasIni file = AliasIni::Read(ini);

        EXPECT_EQ(file.Section("AUTOMAC").Text("Options"), c.value);
    }
}

}  // namespace
}  // namespace wexo::test
