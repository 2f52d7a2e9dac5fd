// The batch killed (SIGKILL) at random moments of a run over a few thousand rows: no partial
// remittance file ever exists, a temporary file never carries the remittance's name, CTARECEB
// holds exactly the write-backs the program reported before it died, and a new run in the
// killed run's folder is not locked out.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "batch/data_access.hpp"
#include "batch_support.hpp"

namespace wexo::test {
namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer build runs the program several times slower: fewer rows keep the test short.
constexpr int kRows = 1200;
#else
constexpr int kRows = 3000;
#endif
constexpr int kRuns = 20;
const std::string kRemittanceName = "CB000012_14_7_30.rem";

std::string Documento(int i) {
    return std::to_string(100000 + i);
}
std::string NossoNumero(int i) {
    return Right(std::to_string(i), 10);
}
std::string Reported(int i) {
    return "CTARECEB atualizado: DOCUMENTO " + Documento(i) + ", VENCTO 15/01/2027, NOSSO_NRO " +
           NossoNumero(i);
}

struct KilledRun {
    std::string out;                    // what the program wrote on stdout before it ended
    bool finished = false;              // it ended by itself before the kill
    std::chrono::milliseconds took{0};  // from its start to its end, when it finished
};

// Starts the batch headless in folder and kills it after delay unless it ended before.
KilledRun RunAndKill(const std::string& folder, std::chrono::milliseconds delay) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.start(
        QStringLiteral(WEXO_BATCH_PROGRAM),
        {"--headless", "--dir", QString::fromStdString(folder), "--now", "2026-12-15T14:07:30"});
    KilledRun run;
    const auto started = std::chrono::steady_clock::now();
    // Waiting also drains the program's output, so it never blocks on a full pipe.
    run.finished = process.waitForFinished(static_cast<int>(delay.count()));
    run.took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    if (!run.finished) {
        process.kill();
        process.waitForFinished();
    }
    run.out = process.readAllStandardOutput().toStdString();
    return run;
}

// The lines of out that were written whole; a line cut by the kill counts as not written.
std::vector<std::string> WholeLines(const std::string& out) {
    const std::size_t end = out.rfind('\n');
    return end == std::string::npos ? std::vector<std::string>{} : Lines(out.substr(0, end + 1));
}

TEST(KilledBatch, LeavesNoPartialFileAndExactlyTheReportedWriteBacks) {
    TempFolder model;
    {
        std::vector<Row> rows;
        std::vector<ErpRow> erp;
        for (int i = 1; i <= kRows; ++i) {
            rows.push_back(BancoDoBrasilRow(i, Documento(i), std::to_string(i)));
            erp.push_back({Documento(i), "2027-01-15", "", ""});
        }
        CreateDatabase(model.File("automacao.sqlite"), rows, erp);
    }

    // The file of an uninterrupted run, and how long such a run takes: the shorter of two runs,
    // since a moment of load on the machine during one would spread the kills past the end of
    // the runs that follow, and most of them would find the run already over.
    std::string complete_file;
    std::chrono::milliseconds duration = std::chrono::milliseconds::max();
    for (int reference_run = 0; reference_run < 2; ++reference_run) {
        TempFolder whole;
        fs::copy_file(model.File("automacao.sqlite"), whole.File("automacao.sqlite"));
        const auto started = std::chrono::steady_clock::now();
        const RunResult reference = RunBatch(whole.path());
        duration = std::min(duration, std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now() - started));
        ASSERT_EQ(reference.status, 0) << reference.err;
        complete_file = ReadBytes(whole.File("remessa/" + kRemittanceName));
    }
    ASSERT_EQ(complete_file.size(), (2u + 2 * kRows + 2) * 242);

    // Kills spread evenly over the time of a whole run (which includes starting the program,
    // so the last ones may come after the end), each moment moved by a random part of its step.
    // A run that ends before its kill shows how short a whole run can be: the moments after it
    // are spread over that time, so that a busy machine during the reference runs does not let
    // most of the runs end before their kill.
    std::mt19937 random(20261215);
    std::uniform_real_distribution<double> jitter(0, 1);
    int killed = 0;
    bool rerun_done = false;
    for (int run_number = 0; run_number < kRuns; ++run_number) {
        const double step = duration.count() * 1.0 / kRuns;
        const std::chrono::milliseconds delay(
            static_cast<long>(step * (run_number + jitter(random))));
        SCOPED_TRACE("run " + std::to_string(run_number) + ", killed after " +
                     std::to_string(delay.count()) + " ms");
        TempFolder folder;
        fs::copy_file(model.File("automacao.sqlite"), folder.File("automacao.sqlite"));

        const KilledRun run = RunAndKill(folder.path(), delay);

        // Reported write-backs come in table order, one line each.
        std::size_t reported = 0;
        for (const std::string& line : WholeLines(run.out)) {
            if (line.rfind("CTARECEB atualizado: ", 0) != 0) continue;
            ASSERT_EQ(line, Reported(static_cast<int>(reported) + 1));
            ++reported;
        }
        // Everything reported is stored. A row may be stored without being reported only when
        // the kill fell between its group's commit and the report of that group: only rows of
        // the last group, right after the reported ones.
        const std::vector<ErpRow> erp = ReadErp(folder.File("automacao.sqlite"));
        std::size_t stored = 0;
        while (stored < erp.size() && erp[stored].nosso_nro != "(null)") {
            EXPECT_EQ(erp[stored].documento, Documento(static_cast<int>(stored) + 1));
            EXPECT_EQ(erp[stored].nosso_nro, NossoNumero(static_cast<int>(stored) + 1));
            ++stored;
        }
        for (std::size_t i = stored; i < erp.size(); ++i)
            ASSERT_EQ(erp[i].nosso_nro, "(null)") << "stored out of order: " << erp[i].documento;
        EXPECT_GE(stored, reported);
        EXPECT_LE(stored - reported, ErpReceivables::kGroupSize);

        // Either no remittance, or the whole one; other files are temporaries under other names.
        const std::string remittance = folder.File("remessa/" + kRemittanceName);
        if (!run.finished) ++killed;
        if (run.finished) duration = std::min(duration, run.took);
        if (fs::exists(remittance)) {
            EXPECT_EQ(ReadBytes(remittance), complete_file);
            // The file exists only after every write-back was reported.
            EXPECT_EQ(reported, static_cast<std::size_t>(kRows));
        }
        for (const std::string& name : FilesIn(folder.File("remessa"))) {
            if (name != kRemittanceName) {
                // ".<8 hex digits>.tmp<digits>", a name no run takes for a remittance.
                EXPECT_TRUE(name.size() > 13 && name[0] == '.' && name.substr(9, 4) == ".tmp")
                    << name;
            }
        }
        if (run.finished) {
            EXPECT_TRUE(fs::exists(remittance));
        } else if (!rerun_done && !fs::exists(remittance)) {
            // The killed run's lock on the folder died with it: a new run is not refused, and
            // it stores the rest and writes the whole file.
            rerun_done = true;
            const RunResult rerun = RunBatch(folder.path());
            EXPECT_EQ(rerun.status, 0) << rerun.err;
            for (const ErpRow& row : ReadErp(folder.File("automacao.sqlite")))
                ASSERT_NE(row.nosso_nro, "(null)") << row.documento;
            EXPECT_EQ(ReadBytes(remittance), complete_file);
        }
    }
    EXPECT_TRUE(rerun_done);
    EXPECT_GT(killed, kRuns / 2);
}

}  // namespace
}  // namespace wexo::test
