// Return files over arbitrary bytes, read by the reader of the file's bank and by every other
// bank's reader too: nothing may crash or hang, every refusal names a line and carries no raw
// control character, and a file that reads gives entries that the command line can print.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "cli/return_output.hpp"
#include "engine/boleto.hpp"
#include "engine/return_file.hpp"
#include "util/error.hpp"
#include "util/text.hpp"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

// A message a person reads: names the line, and the file's bytes cannot break or steer it.
void CheckMessage(const std::string& message) {
    Check(message.rfind("Linha ", 0) == 0);
    Check(wexo::EscapeControls(message) == message);
}

void CheckRead(const wexo::ReturnFile& file, std::size_t lines) {
    for (const wexo::ReturnEntry& e : file.entries)
        Check(e.line >= 1 && static_cast<std::size_t>(e.line) <= lines);
    for (const wexo::ReturnProblem& p : file.problems)
        CheckMessage(p.Describe());
    std::ostringstream out;
    wexo::WriteReturnJson(file, out);
    wexo::WriteReturnCsv(file, out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace wexo;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        const ReturnLines lines = ReturnLines::Parse(bytes);
        try {
            CheckRead(ReadReturnFile(bytes), lines.size());
        } catch (const Error& e) {
            CheckMessage(e.what());
        }
        TWexoBoleto engine;
        for (int tipo = 1; tipo <= 11; ++tipo) {
            engine.Banco.SetTipoCobranca(static_cast<TWexoTipoCobranca>(tipo));
            try {
                CheckRead(engine.Banco.ReadReturn(lines), lines.size());
            } catch (const Error& e) {
                CheckMessage(e.what());
            }
        }
    } catch (const Error& e) {
        CheckMessage(e.what());
    }
    return 0;
}
