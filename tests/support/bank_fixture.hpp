// A bank's tests: the engine fixture with one bank selected, that bank's rule class at hand,
// and the helpers every bank test reads its results with.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/boleto.hpp"
#include "support/engine_fixture.hpp"
#include "util/error.hpp"

namespace wexo::test {

template <class BankRules>
class BankFixture : public EngineFixture {
  protected:
    explicit BankFixture(TWexoTipoCobranca tipo) { engine.Banco.SetTipoCobranca(tipo); }

    // The selected bank's rule class; a selection of another bank fails the cast loudly.
    BankRules& rules() { return dynamic_cast<BankRules&>(engine.Banco.BankRules()); }

    // The message of the wexo::Error that operation raises, or "(no error)".
    static std::string ErrorOf(const std::function<void()>& operation) {
        try {
            operation();
        } catch (const Error& e) {
            return e.what();
        }
        return "(no error)";
    }

    // A remittance file's records. Every record must end in CR LF; a file that does not is a
    // failure of the test that reads it.
    static std::vector<std::string> Records(const std::string& file) {
        std::vector<std::string> records;
        std::size_t start = 0;
        for (std::size_t end; (end = file.find("\r\n", start)) != std::string::npos;
             start = end + 2) {
            records.push_back(file.substr(start, end - start));
        }
        EXPECT_EQ(start, file.size()) << "every record ends in CR LF";
        return records;
    }
};

}  // namespace wexo::test
