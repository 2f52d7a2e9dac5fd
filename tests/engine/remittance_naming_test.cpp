// The names remittance files get on a real folder: runs at the same moment never share a default
// name, no earlier file is replaced, a name the user gave is replaced in one step keeping its
// mode, and the longest legal name works.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "support/engine_fixture.hpp"
#include "util/error.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

namespace fs = std::filesystem;

class RemittanceNaming : public test::EngineFixture {
  protected:
    RemittanceNaming() {
        engine.Banco.SetTipoCobranca(TWexoTipoCobranca::cobBancoDoBrasil);
        engine.LayoutRemessa = TWexoLayoutRemessa::c240;
        TWexoCedente& c = engine.Cedente;
        c.Nome = "Empresa";
        c.SetAgencia("1234");
        c.AgenciaDigito = "5";
        c.SetConta("12345");
        c.ContaDigito = "6";
        c.TipoInscricao = TWexoPessoa::pJuridica;
        c.SetCNPJCPF("11222333000181");
        AddTitles(1);
        remessa = folder / "remessa";
        fs::create_directories(remessa);
    }

    void AddTitles(int count) {
        for (int i = 0; i < count; ++i) {
            TWexoTitulo& t = engine.AddTitle();
            t.SetNossoNumero(std::to_string(engine.ListadeBoletos.Count()));
            t.SetCarteira("18");
            t.Vencimento = Date::FromYmd(2027, 1, 15);
            t.ValorDocumento = Money::FromCents(100);
        }
    }

    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(remessa))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string Refusal(std::int32_t file_number = 1) {
        try {
            engine.GenerateRemittance(file_number);
        } catch (const Error& e) {
            return e.what();
        }
        return "(no error)";
    }

    fs::path remessa;
};

// Eight processes released at one moment, three times over: each file gets its own name, and
// each name holds the whole file of one run (its file number in the header).
TEST_F(RemittanceNaming, RunsAtTheSameMomentNeverShareADefaultName) {
    AddTitles(2000);
    constexpr int kRuns = 8;
    constexpr int kRounds = 3;
    for (int round = 0; round < kRounds; ++round) {
        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        std::vector<pid_t> children;
        for (int run = 0; run < kRuns; ++run) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(start[1]);
                char go;
                (void)!::read(start[0], &go, 1);  // returns when the parent closes the pipe
                try {
                    engine.GenerateRemittance(round * kRuns + run + 1);
                } catch (...) {
                    ::_exit(1);
                }
                ::_exit(0);
            }
            children.push_back(pid);
        }
        ::close(start[0]);
        ::close(start[1]);
        for (const pid_t pid : children) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
    }
    const std::vector<std::string> files = Files();
    ASSERT_EQ(files.size(), static_cast<std::size_t>(kRuns * kRounds));
    std::set<std::string> file_numbers;
    for (int n = 1; n <= kRuns * kRounds; ++n) {
        const std::string name = "cb1512" + ZeroPadInt(2, n) + ".rem";
        EXPECT_EQ(files[static_cast<std::size_t>(n - 1)], name);
        const std::string text = ReadFile(remessa / name);
        EXPECT_EQ(text.size(), (2 + 2 * 2001 + 2) * 242u) << name;
        file_numbers.insert(text.substr(157, 6));
    }
    EXPECT_EQ(file_numbers.size(), static_cast<std::size_t>(kRuns * kRounds));
}

// A file of the same day a year ago (or any file, folder or dangling link under a default name)
// keeps its name; the run takes the next one.
TEST_F(RemittanceNaming, AnEarlierFileUnderADefaultNameIsKept) {
    std::ofstream(remessa / "cb151201.rem") << "a year ago";
    fs::create_directory(remessa / "cb151202.rem");
    fs::create_symlink(remessa / "nowhere", remessa / "cb151203.rem");
    EXPECT_EQ(engine.GenerateRemittance(1), (remessa / "cb151204.rem").string());
    EXPECT_EQ(ReadFile(remessa / "cb151201.rem"), "a year ago");
    EXPECT_TRUE(fs::is_directory(remessa / "cb151202.rem"));
    EXPECT_TRUE(fs::is_symlink(remessa / "cb151203.rem"));
    EXPECT_EQ(Files(), (std::vector<std::string>{"cb151201.rem", "cb151202.rem", "cb151203.rem",
                                                 "cb151204.rem"}));
}

TEST_F(RemittanceNaming, WhenEveryDefaultNameIsTakenNothingIsWritten) {
    for (int n = 1; n <= 99; ++n)
        std::ofstream(remessa / ("cb1512" + ZeroPadInt(2, n) + ".rem")) << n;
    EXPECT_EQ(Refusal(),
              "Não há nome livre para o arquivo remessa: cb151201.rem a cb151299.rem "
              "já existem em " +
                  remessa.string());
    EXPECT_EQ(Files().size(), 99u);
    EXPECT_EQ(ReadFile(remessa / "cb151299.rem"), "99");
}

// A name the user gave is replaced whole, keeping the mode the file had (a remittance only its
// owner may read stays so); refused instead when replacing is switched off.
TEST_F(RemittanceNaming, AGivenNameIsReplacedKeepingItsModeOrRefused) {
    const fs::path target = remessa / "banco.rem";
    std::ofstream(target) << "older";
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    engine.SetNomeArqRemessa(target.string());
    EXPECT_EQ(engine.GenerateRemittance(1), target.string());
    EXPECT_EQ(ReadFile(target).size(), 6 * 242u);
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    std::ofstream(target, std::ios::trunc) << "older";
    engine.SetMayReplaceRemittance(false);
    EXPECT_EQ(Refusal(), "O arquivo remessa " + target.string() + " já existe: nada foi gravado");
    EXPECT_EQ(ReadFile(target), "older");
    EXPECT_EQ(Files(), std::vector<std::string>{"banco.rem"});
}

// 255 bytes is the longest name the usual file systems take: the temporary file must fit too.
TEST_F(RemittanceNaming, TheLongestLegalNameWorks) {
    const std::string name = std::string(251, 'r') + ".rem";
    engine.SetNomeArqRemessa((remessa / name).string());
    EXPECT_EQ(engine.GenerateRemittance(1), (remessa / name).string());
    EXPECT_EQ(Files(), std::vector<std::string>{name});
}

}  // namespace
}  // namespace wexo
