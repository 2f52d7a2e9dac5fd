// The aliases' INI file through the real program: a file that says something the program would
// not do ends the run before anything is written, naming the file, the line and the key; no
// password ever shows in a message.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "batch_support.hpp"

namespace wexo::test {
namespace {

namespace fs = std::filesystem;

const std::string kErrorBox = "Não foi Possivel Executar a Operação de Cobrança! ";
const std::string kLocalTable = kLocalIntegrationTable;  // four lines
const std::string kLocalErp = "[AUTOMAC]\nDatabase=automacao.sqlite\n";

class Config : public ::testing::Test {
  protected:
    void SetUp() override {
        rows = {BancoDoBrasilRow(1, "20481", "101")};
        CreateDatabase(Database(), rows, ErpRowsFor(rows));
    }
    std::string Database() const { return folder.File("automacao.sqlite"); }
    std::string Ini() const { return folder.File("wexoboleto-batch.ini"); }
    void WriteIni(const std::string& text,
                  fs::perms mode = fs::perms::owner_read | fs::perms::owner_write |
                                   fs::perms::group_read | fs::perms::others_read) const {
        WriteBytes(Ini(), text);
        fs::permissions(Ini(), mode);
    }
    bool ErpUntouched() const { return ReadErp(Database()).at(0).nosso_nro == "(null)"; }

    TempFolder folder;
    std::vector<Row> rows;
};

TEST_F(Config, AFileThatSaysWhatTheProgramWouldNotDoIsRefused) {
    struct Case {
        const char* name;
        std::string ini;
        std::string message;  // after "Arquivo de configuração <file>"
    };
    const std::string keys =
        "as chaves são Driver, User, Password, PasswordEnv, Host, Port, Database, Options";
    const std::vector<Case> cases = {
        {"no section for the ERP", "[AUTOMACAO]\nDatabase=automacao.sqlite\n",
         ": falta a seção [AUTOMAC]; sem ela o programa não sabe onde está o CTARECEB"},
        {"no section for the table", kLocalErp,
         ": falta a seção [AUTOMACAO]; sem ela o programa não sabe onde está a tabela "
         "zirovuzudadadavizWEXO"},
        {"a section name in another case", kLocalTable + "[automac]\nDatabase=erp.sqlite\n",
         ", linha 5: seção [automac]: escreva [AUTOMAC] (maiúsculas e minúsculas contam)"},
        {"an unknown section", kLocalTable + kLocalErp + "[AUTOMACA0]\n",
         ", linha 7: seção desconhecida [AUTOMACA0]; as seções são [AUTOMACAO], [AUTOMAC], "
         "[Impressao]"},
        {"an unknown key", kLocalTable + "[AUTOMAC]\nDatabse=erp.sqlite\n",
         ", linha 6: chave desconhecida 'Databse' na seção [AUTOMAC]; " + keys},
        {"a key in another case", kLocalTable + "[AUTOMAC]\ndatabase=erp.sqlite\n",
         ", linha 6: chave 'database': escreva Database (maiúsculas e minúsculas contam)"},
        {"a key given twice", kLocalTable + kLocalErp + "Database=erp.sqlite\n",
         ", linha 7: chave Database repetida na seção [AUTOMAC] (já na linha 6)"},
        {"a key outside a section", "Driver=QSQLITE\n" + kLocalTable + kLocalErp,
         ", linha 1: chave 'Driver' fora de uma seção; as seções são [AUTOMACAO], [AUTOMAC], "
         "[Impressao]"},
        {"a key the printing section does not know",
         kLocalTable + kLocalErp + "[Impressao]\nLogo=x\n",
         ", linha 8: chave desconhecida 'Logo' na seção [Impressao]; as chaves são Logos"},
        {"a port that is no port", kLocalTable + kLocalErp + "Port=5432x\n",
         ", linha 7: Port '5432x' não é um número de porta (1 a 65535)"},
        {"an unterminated quote", kLocalTable + "[AUTOMAC]\nDatabase=\"erp.sqlite\n",
         ", linha 6: aspas sem fechamento"},
        {"a password others may read", kLocalTable + kLocalErp + "Password=hunter22\n",
         ", linha 7: Password= num arquivo que outros usuários podem ler (modo 0644); deixe-o "
         "legível só para o dono (chmod 600) ou use PasswordEnv="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteIni(c.ini);

        const RunResult run = RunBatch(folder.path());

        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(
            ErrorLines(run.err),
            std::vector<std::string>{kErrorBox + "Arquivo de configuração " + Ini() + c.message});
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.find("hunter22"), std::string::npos);
        EXPECT_TRUE(ErpUntouched());
        EXPECT_EQ(FilesIn(folder.File("remessa")), std::vector<std::string>{});
    }
}

// A quoted value keeps its ";" (here in a file name), an unquoted one ends at an inline
// comment, and a password in a file only its owner can read is accepted.
TEST_F(Config, QuotedValuesCommentsAndAPrivatePasswordAreRead) {
    fs::copy_file(Database(), folder.File("erp;v2.sqlite"));
    WriteIni(
        "; the ERP's copy\n[AUTOMACAO]\nDatabase=automacao.sqlite   ; the table\n\n"
        "[AUTOMAC]\nDriver=QSQLITE\nDatabase=\"erp;v2.sqlite\"  # quoted\nPassword=hunter22\n",
        fs::perms::owner_read | fs::perms::owner_write);

    const RunResult run = RunBatch(folder.path());

    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(ErpUntouched());
    EXPECT_EQ(ReadErp(folder.File("erp;v2.sqlite")).at(0).nosso_nro, "0000000101");
}

// [Impressao] Logos= names the folder of the bank logos, taken from the INI file's folder; the
// printout carries the logo found there.
TEST_F(Config, TheLogoFolderComesFromThePrintingSection) {
    fs::create_directories(folder.File("marcas"));
    WriteBytes(folder.File("marcas/001.svg"),
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"90\" height=\"30\">"
               "<rect width=\"90\" height=\"30\" fill=\"#c90\"/></svg>");
    rows[0]["TIPO"] = "B";
    const auto printout_has_images = [&] {
        const std::string list = folder.File("images.txt");
        std::system(
            ("pdfimages -list '" + folder.File("Boleto.pdf") + "' >'" + list + "'").c_str());
        return Lines(ReadBytes(list)).size() > 2;  // a line below the two header lines
    };
    for (const bool with_logos : {false, true}) {
        SCOPED_TRACE(with_logos);
        fs::remove(Database());
        CreateDatabase(Database(), rows, ErpRowsFor(rows));
        WriteIni(kLocalTable + kLocalErp + (with_logos ? "[Impressao]\nLogos=marcas\n" : ""));

        const RunResult run = RunBatch(folder.path());

        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(printout_has_images(), with_logos);
    }
}

// Neither a connection string's password nor a password of the file shows in any message, also
// when the connection fails.
TEST_F(Config, APasswordInAConnectionStringIsNeverShown) {
    struct Case {
        const char* name;
        std::string ini;
        std::string shown;  // the connection string as the messages show it
    };
    const std::string odbc =
        "[AUTOMAC]\nDriver=QODBC\nDatabase=\"DRIVER={PostgreSQL};"
        "SERVER=db;UID=wexo;PWD={s3cr;et};\"\n";
    const std::vector<Case> cases = {
        {"the table's alias",
         "[AUTOMACAO]\nDriver=QODBC\nDatabase=\"DSN=erp;Password=s3cr;UID=wexo\"\n\n" + kLocalErp,
         "DSN=erp;Password=****;UID=wexo"},
        {"the ERP's alias", kLocalTable + odbc, "DRIVER={PostgreSQL};SERVER=db;UID=wexo;PWD=****;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteIni(c.ini);

        const RunResult run = RunBatch(folder.path());

        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.err.find("(QODBC " + c.shown + ")"), std::string::npos) << run.err;
        for (const char* secret : {"s3cr", "et}"}) {
            EXPECT_EQ(run.err.find(secret), std::string::npos) << run.err;
            EXPECT_EQ(run.out.find(secret), std::string::npos) << run.out;
        }
    }
}

}  // namespace
}  // namespace wexo::test
