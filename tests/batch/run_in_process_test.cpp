// The batch run in this process, without a window: a real table and engine, a stand-in ERP that
// records what it is handed, and a user interface that records what the run says, all in one
// list of events so their order shows.
#include <gtest/gtest.h>

#include <QDate>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>

#include "batch/batch_run.hpp"
#include "batch/data_access.hpp"
#include "batch/staging.hpp"
#include "batch/table_cursor.hpp"
#include "batch/user_interface.hpp"
#include "batch_support.hpp"
#include "engine/boleto.hpp"
#include "print/boleto_fc_fortes.hpp"
#include "util/error.hpp"

namespace wexo::test {
namespace {

using Events = std::vector<std::string>;
using Result = WriteBackOutcome::Result;

const FixedClock kClock(DateTime(Date::FromYmd(2026, 12, 15), 14 * 3600 + 7 * 60 + 30));
const std::string kErrorBox = "error: Não foi Possivel Executar a Operação de Cobrança!\r\r";

// Stores every write-back unless told otherwise for its DOCUMENTO, and makes them final in
// groups of group_size (at Flush for what is left), as the real table does.
class FakeErp : public ErpWriter {
  public:
    FakeErp(Events& events, std::string remittance_folder, std::size_t group_size)
        : events_(events),
          remittance_folder_(std::move(remittance_folder)),
          group_size_(group_size) {}

    std::map<std::string, Result> results;  // by DOCUMENTO; kStored when absent
    std::string unreachable;                // a DOCUMENTO whose Store raises
    bool locked = false;                    // Flush waits once for the database

    std::vector<WriteBackOutcome> Store(WriteBack write_back) override {
        events_.push_back("store " + write_back.documento);
        if (write_back.documento == unreachable) throw Error("conexão perdida");
        queued_.push_back(std::move(write_back));
        return queued_.size() >= group_size_ ? Final() : std::vector<WriteBackOutcome>{};
    }
    std::vector<WriteBackOutcome> Flush() override {
        // What the bank could already hold at this moment.
        events_.push_back("flush, remittance files: " +
                          std::to_string(FilesIn(remittance_folder_).size()));
        if (locked) wait(std::chrono::milliseconds(1));
        return Final();
    }

  private:
    std::vector<WriteBackOutcome> Final() {
        std::vector<WriteBackOutcome> outcomes;
        for (WriteBack& w : queued_) {
            WriteBackOutcome outcome;
            outcome.write_back = std::move(w);
            if (const auto it = results.find(outcome.write_back.documento); it != results.end())
                outcome.result = it->second;
            if (outcome.result == Result::kAmbiguous) outcome.rows = 2;
            if (outcome.result == Result::kFailed) outcome.error = "disco cheio";
            outcomes.push_back(std::move(outcome));
        }
        queued_.clear();
        return outcomes;
    }

    Events& events_;
    std::string remittance_folder_;
    std::size_t group_size_;
    std::vector<WriteBack> queued_;
};

class RecordingInterface : public UserInterface {
  public:
    explicit RecordingInterface(Events& events) : events_(events) {}
    bool Headless() const override { return true; }
    void Information(const std::string& text) override { events_.push_back("info: " + text); }
    void ShowError(const std::string& text) override { events_.push_back("error: " + text); }
    std::optional<std::string> InputBox(const std::string&, const std::string&,
                                        const std::string&) override {
        return std::nullopt;
    }
    void Warning(const std::string& text) override { events_.push_back("aviso: " + text); }
    void WarningBox(const std::string& text) override { events_.push_back("warning box: " + text); }
    void WriteBackDone(const std::string& text) override { events_.push_back(text); }
    void FileWritten(const std::string& what, const std::string& path) override {
        events_.push_back(what + " " + path);
    }
    std::string OutputError() const override { return ""; }

  private:
    Events& events_;
};

// The integration table in automacao.sqlite of the folder, and the fake ERP.
class Sources : public BatchSources {
  public:
    Sources(std::string folder, std::unique_ptr<FakeErp> erp)
        : folder_(std::move(folder)), erp_(std::move(erp)) {}
    void Start() override {}
    std::unique_ptr<TableCursor> OpenTable() override {
        return OpenIntegrationTable(LoadAlias(kIntegrationAlias, "", folder_));
    }
    std::unique_ptr<ErpWriter> OpenErp() override { return std::move(erp_); }
    std::string LogoFolder() override { return ""; }

  private:
    std::string folder_;
    std::unique_ptr<FakeErp> erp_;
};

class RunInProcess : public ::testing::Test {
  protected:
    RunInProcess() {
        EnsureApplication();
        engine.SetWexoBoletoFC(&printing);
        engine.SetProgramFolder(Folder());
        engine.SetClock(kClock);
        ApplyStoredBatchSettings(engine);
        SetStartingTexts(fields, kClock.Now().date(), 2026);
    }
    ~RunInProcess() override { engine.ListadeBoletos.Clear(); }

    std::string Folder() const { return folder.path() + "/"; }
    std::string Remittance() const { return folder.File("remessa/CB000012_14_7_30.rem"); }

    // Rows of Banco do Brasil with DOCUMENTOs 1, 2, … and nosso números 101, 102, …
    static std::vector<Row> Rows(int count) {
        std::vector<Row> rows;
        for (int i = 1; i <= count; ++i)
            rows.push_back(BancoDoBrasilRow(i, std::to_string(i), std::to_string(100 + i)));
        return rows;
    }

    // Runs the batch over rows with an ERP that makes write-backs final in groups of
    // group_size, set up by configure.
    int Run(const std::vector<Row>& rows, std::size_t group_size = 500,
            const std::function<void(FakeErp&)>& configure = {}, bool allow_unmatched = false,
            const std::function<bool(std::size_t, std::size_t)>& on_progress = {}) {
        CreateDatabase(folder.File("automacao.sqlite"), rows, {});
        auto erp = std::make_unique<FakeErp>(events, folder.File("remessa"), group_size);
        if (configure) configure(*erp);
        Sources sources(Folder(), std::move(erp));
        RecordingInterface ui(events);
        BatchRun run(engine, fields, sources, ui, kClock, allow_unmatched);
        run.on_progress = on_progress;
        run.on_status = [this](const std::string& status) {
            events.push_back("status: " + status);
        };
        return run.Run();
    }

    // The closing box after the remittance of the rows 1 to count, each of R$ 1.250,00.
    std::string Closing(int count, const std::string& heading) const {
        return "info: " + heading + "\r\rArquivo: " + Remittance() +
               "\r\nTítulos: " + std::to_string(count) +
               "\r\nTotal: " + Money::FromCents(125000LL * count).FormatCurrency();
    }

    static std::string Done(int i) {
        return "CTARECEB atualizado: DOCUMENTO " + std::to_string(i) +
               ", VENCTO 15/01/2027, NOSSO_NRO 0000000" + std::to_string(100 + i);
    }

    TempFolder folder;
    TWexoBoleto engine;
    TWexoBoletoFCFortes printing;
    StagingFields fields;
    Events events;
};

// The bank file is written only after every write-back is final and reported.
TEST_F(RunInProcess, TheRemittanceComesAfterEveryWriteBackIsFinalAndReported) {
    EXPECT_EQ(Run(Rows(3)), kExitSuccess);

    EXPECT_EQ(events, (Events{"store 1", "store 2", "store 3", "flush, remittance files: 0",
                              Done(1), Done(2), Done(3), "arquivo remessa " + Remittance(),
                              Closing(3, "Geração Arquivo Bancário efetuado com Sucesso!")}));
    EXPECT_EQ(ReadRemittance(Remittance()).size(), 2u + 2 * 3 + 2u);
}

// The titles of a remittance run are packed while the rows are entered and unpacked as the file
// is written: the file is byte for byte the one an engine writes with the same titles kept in its
// list, for rows that differ in every value a record carries.
TEST_F(RunInProcess, TheRemittanceIsTheFileOfTheTitlesKeptInTheList) {
    std::vector<Row> rows = Rows(5);
    rows[1]["NOME_SACADO"] = QString::fromUtf8("Açaí & Cia Ltda");
    rows[1]["CPF_CNPJ"] = "11.222.333/0001-81";
    rows[1]["ENDERECO"] = QString::fromUtf8("Rua das Palmeiras, 5 - fundos");
    rows[2]["VALOR_MULTA"] = 2.5;
    rows[2]["VALOR_DESCONTO"] = 10.0;
    rows[2]["VALOR"] = 99.9;
    rows[3]["GERAR_CARNE"] = "S";
    rows[3]["DOCUMENTO"] = "4/2";
    rows[3]["NUM_PARCELAS"] = 3;
    rows[4]["INSTRUCOES"] = "linha 1\nlinha 2";
    rows[4]["VENCIMENTO"] = QDate(2027, 3, 1);
    rows[4]["CEP"] = "01310-100";
    ASSERT_EQ(Run(rows), kExitSuccess);

    TempFolder other;
    TWexoBoleto whole;
    TWexoBoletoFCFortes whole_printing;
    StagingFields whole_fields;
    whole.SetWexoBoletoFC(&whole_printing);
    whole.SetProgramFolder(other.path() + "/");
    whole.SetClock(kClock);
    ApplyStoredBatchSettings(whole);
    SetStartingTexts(whole_fields, kClock.Now().date(), 2026);
    const auto table = OpenIntegrationTable(LoadAlias(kIntegrationAlias, "", Folder()));
    for (table->First(); !table->Eof(); table->Next()) {
        StageRow(*table, 2026, whole, whole_fields);
        EnterTitle(whole_fields, kClock.Now(), 2026, whole);
    }
    ASSERT_EQ(whole.ListadeBoletos.Count(), 5u);
    whole.SetNomeArqRemessa("CB000012_14_7_30.rem");
    const std::string listed = ReadBytes(whole.GenerateRemittance(12));
    whole.ListadeBoletos.Clear();

    EXPECT_EQ(ReadBytes(Remittance()), listed);
    EXPECT_EQ(ReadRemittance(Remittance()).size(), 2u + 2 * 5 + 2u);
}

// A write-back that did not store its row withholds the bank file (status 3), or lets it go
// with --allow-unmatched; the others stay stored and reported either way.
TEST_F(RunInProcess, AWriteBackThatStoredNoRowWithholdsTheRemittance) {
    struct Case {
        const char* name;
        std::function<void(FakeErp&)> configure;
        Events events;  // up to the end of the run
    };
    const std::string key = "DOCUMENTO 2, VENCTO 15/01/2027";
    // The outcome of the second row's write-back, known when its group is made final.
    const auto in_group = [&](const std::string& warning) {
        return Events{"store 1", "store 2", "store 3", "flush, remittance files: 0",
                      Done(1),   warning,   Done(3)};
    };
    const std::vector<Case> cases = {
        {"no row matched", [](FakeErp& erp) { erp.results["2"] = Result::kNoMatch; },
         in_group("aviso: nenhum título em CTARECEB para " + key +
                  "; NOSSO_NRO 0000000102 não foi gravado")},
        {"two rows matched", [](FakeErp& erp) { erp.results["2"] = Result::kAmbiguous; },
         in_group("aviso: 2 títulos em CTARECEB para " + key +
                  ": correspondência ambígua, nenhum foi alterado; NOSSO_NRO 0000000102 não "
                  "foi gravado")},
        {"the update failed", [](FakeErp& erp) { erp.results["2"] = Result::kFailed; },
         in_group("aviso: CTARECEB não atualizado para " + key + ": disco cheio")},
        {"the ERP was out of reach",
         [](FakeErp& erp) { erp.unreachable = "2"; },
         {"store 1", "store 2", "aviso: CTARECEB não atualizado para " + key + ": conexão perdida",
          "store 3", "flush, remittance files: 0", Done(1), Done(3)}},
    };
    for (const bool allow_unmatched : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (allow_unmatched ? ", allowed" : ""));
            events.clear();
            std::filesystem::remove_all(folder.File("remessa"));
            std::filesystem::remove(folder.File("automacao.sqlite"));

            EXPECT_EQ(Run(Rows(3), 500, c.configure, allow_unmatched), kExitWriteBackFailed);

            Events expected = c.events;
            expected.push_back("warning box: 1 título sem o nosso número gravado em CTARECEB:\r\n" +
                               key);
            if (allow_unmatched) {
                expected.push_back("arquivo remessa " + Remittance());
                expected.push_back(
                    Closing(2 + 1,
                            "Arquivo bancário gerado, mas 1 título sem o nosso número "
                            "gravado em CTARECEB (veja os avisos)."));
            } else {
                expected.push_back(kErrorBox +
                                   "Arquivo bancário não gerado: 1 título sem o nosso número "
                                   "gravado em CTARECEB (" +
                                   key +
                                   "). Corrija o CTARECEB e execute de novo, ou use "
                                   "--allow-unmatched para gerar assim mesmo.");
            }
            EXPECT_EQ(events, expected);
            EXPECT_EQ(FilesIn(folder.File("remessa")),
                      allow_unmatched ? std::vector<std::string>{"CB000012_14_7_30.rem"}
                                      : std::vector<std::string>{});
        }
    }
}

// A wait for a locked ERP is shown as a warning line and as the window's status until it ends.
TEST_F(RunInProcess, AWaitForTheErpIsShownWhileItLasts) {
    EXPECT_EQ(Run(Rows(1), 500, [](FakeErp& erp) { erp.locked = true; }), kExitSuccess);

    EXPECT_EQ(events,
              (Events{"store 1", "flush, remittance files: 0", "aviso: ERP bloqueado, aguardando…",
                      "status: ERP bloqueado, aguardando…", "status: Processando Cobrança.....",
                      Done(1), "arquivo remessa " + Remittance(),
                      Closing(1, "Geração Arquivo Bancário efetuado com Sucesso!")}));
}

// A row that cannot be entered ends the run: the write-backs made final before it stay
// reported, those queued are made final and reported too, and no bank file is written.
TEST_F(RunInProcess, ARowThatFailsMidRunKeepsTheWriteBacksBeforeIt) {
    std::vector<Row> rows = Rows(4);
    rows[3]["VALOR"] = QVariant();

    EXPECT_EQ(Run(rows, 2), kExitFailure);

    EXPECT_EQ(events,
              (Events{"store 1", "store 2", Done(1), Done(2), "store 3",
                      "flush, remittance files: 0", Done(3),
                      kErrorBox +
                          "Linha 4 (SEQUENCIA 4, DOCUMENTO 4): VALOR: '' não é um valor válido"}));
    EXPECT_EQ(FilesIn(folder.File("remessa")), std::vector<std::string>{});
}

// Cancelled after the second row: no more rows are entered, the queued write-backs are made
// final and reported, the closing box lists them, and nothing goes to the bank.
TEST_F(RunInProcess, ACancelledRunKeepsItsWriteBacksAndWritesNoFile) {
    std::vector<std::pair<std::size_t, std::size_t>> progress;
    const auto cancel_after_two = [&](std::size_t done, std::size_t rows) {
        progress.emplace_back(done, rows);
        return done == 2;
    };

    EXPECT_EQ(Run(Rows(4), 500, {}, false, cancel_after_two), kExitCancelled);

    EXPECT_EQ(progress, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 4}, {1, 4}, {2, 4}}));
    EXPECT_EQ(events,
              (Events{"store 1", "store 2", "flush, remittance files: 0", Done(1), Done(2),
                      "info: Processamento cancelado: nenhum arquivo foi gerado para o banco e "
                      "nada foi impresso.\r\r2 títulos já com o nosso número gravado no "
                      "CTARECEB (continuam gravados): " +
                          Done(1) + "; " + Done(2) + "."}));
    EXPECT_EQ(FilesIn(folder.File("remessa")), std::vector<std::string>{});
}

}  // namespace
}  // namespace wexo::test
