// The operating system's reasons in this system's words, whether they come as an errno value or
// as the error code of a file-system call.
#include "util/system_error.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

namespace wexo {
namespace {

TEST(SystemErrorText, NamesTheSystemsReasonInPortuguese) {
    std::error_code missing;
    std::filesystem::rename("/nonexistent-wexo-folder/a", "/nonexistent-wexo-folder/b", missing);
    ASSERT_TRUE(missing);
    struct Case {
        const char* name;
        std::string text;
        const char* expected;
    };
    const Case cases[] = {
        {"a full disk", SystemErrorText(ENOSPC), "não há espaço livre no disco"},
        {"a file-size limit", SystemErrorText(EFBIG),
         "o arquivo passaria do tamanho máximo permitido"},
        {"a closed pipe", SystemErrorText(EPIPE), "quem lia a saída a fechou"},
        {"an error code of the standard library",
         SystemErrorText(std::make_error_code(std::errc::permission_denied)), "permissão negada"},
        {"a failed file-system call", SystemErrorText(missing), "arquivo ou pasta não encontrado"},
        {"no reason", SystemErrorText(0), "o sistema não informou o motivo"},
        {"a number without words of its own", SystemErrorText(99999),
         "erro do sistema número 99999"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, c.expected) << c.name;
}

}  // namespace
}  // namespace wexo
