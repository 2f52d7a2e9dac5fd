// BatchRun: one run of the batch over the integration table, with no window.
//
// The run walks the table row by row: each row is staged into the staging fields, entered as a
// title of the engine, and its nosso número handed to the ERP writer. After the last row every
// write-back is made final and reported, and only then is the remittance file written (or are
// the boletos printed, when the last row's TIPO is "B"), and only when every write-back stored
// its row. Whatever fails ends the run with the error box; the write-backs reported before stay.
// All it tells a person goes through a UserInterface, and its time comes from a Clock.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "util/clock.hpp"

namespace wexo {

class ErpWriter;
class PackedTitles;
class TableCursor;
class TWexoBoleto;
class TWexoTitulo;
class UserInterface;
struct RemittanceKey;
struct StagingFields;
struct WriteBackOutcome;

// Exit statuses of the program.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitWriteBackFailed = 3;
inline constexpr int kExitCancelled = 4;

// What a run reaches outside the engine. Each call may raise a wexo::Error, which ends the run
// with the error box.
class BatchSources {
  public:
    virtual ~BatchSources() = default;
    // At the start of every run, before the table is read: whatever must hold before anything
    // is written (one run per folder).
    virtual void Start() = 0;
    virtual std::unique_ptr<TableCursor> OpenTable() = 0;
    virtual std::unique_ptr<ErpWriter> OpenErp() = 0;
    // The folder of the bank logos; empty keeps the printing component's own.
    virtual std::string LogoFolder() = 0;
};

// The program's sources: the lock of the program folder, the integration table and the ERP's
// CTARECEB through the aliases of config_file (empty: the INI file beside the program, if any),
// and the logo folder of its printing section.
std::unique_ptr<BatchSources> MakeProgramSources(std::string config_file,
                                                 std::string program_folder);

class BatchRun {
  public:
    // REQUIRES: every argument outlives the run; the engine's printing component is linked.
    BatchRun(TWexoBoleto& engine, StagingFields& fields, BatchSources& sources, UserInterface& ui,
             const Clock& clock, bool allow_unmatched);
    ~BatchRun();
    BatchRun(const BatchRun&) = delete;
    BatchRun& operator=(const BatchRun&) = delete;

    // The whole batch, once; returns the exit status.
    int Run();
    // Title entry from the fields, then the write-back of the current row (none for a title
    // typed in by hand, which has no row).
    void EnterTitle();
    // Hands the nosso número of the title with this document and due date (a date text) to
    // the ERP writer. A failure is a warning, never an error: the run goes on.
    void WriteBack(const std::string& documento, const std::string& vencimento,
                   const std::string& nosso_numero);

    // 0 after a successful run, 1 after the error box, 3 when a write-back did not store its
    // nosso número, 4 after a cancelled run.
    int ExitStatus() const;
    int FailedWriteBacks() const { return static_cast<int>(unstored_.size()); }

    // Called after each row's title entry with the title just added, while the fields still
    // hold that row's texts.
    std::function<void(const TWexoTitulo&)> on_title_entered;
    // Called before the first row and after each row with the rows entered so far and the rows
    // of the table; true cancels the run: no more rows are entered, the write-backs queued are
    // made final and reported, and nothing goes to the bank or the printer.
    std::function<bool(std::size_t done, std::size_t rows)> on_progress;
    // Write the remittance even when the remittance folder holds one of the same bank, account
    // and file number (--repetir-remessa); otherwise such a file ends the run before anything
    // is written.
    bool repeat_remittance = false;
    // Called with the status line to show while the run waits for a locked or unreachable ERP,
    // and with the running status once it goes on.
    std::function<void(const std::string&)> on_status;

  private:
    int ReferenceYear() const;
    // Raises naming the file when the remittance folder already holds the remittance this
    // table would give (the same table run twice), unless repeat_remittance.
    void RefuseRepeatedRemittance(const RemittanceKey& remittance);
    // Opens the ERP writer, its waits shown to the person.
    void OpenErp();
    void WaitForErp(std::chrono::milliseconds how_long);
    // Makes the queued write-backs final and reports each outcome.
    void FlushWriteBacks();
    // The one warning box of the write-backs that stored no row, if any.
    void ShowUnstoredBox();
    void ReportWriteBacks(const std::vector<WriteBackOutcome>& outcomes);
    // A write-back that left the ERP without its nosso número: a warning, and the row is kept
    // for the end of the run.
    void WriteBackNotStored(const std::string& documento, const std::string& vencimento,
                            const std::string& warning);
    // False (after the error box) when write-backs failed and the bank file or the boletos
    // would carry nosso números the ERP does not have, or nobody could learn which were stored.
    bool OutputAllowed(const std::string& output);
    void WriteRemittance(const DateTime& started);
    void PrintBoletos();

    TWexoBoleto& engine_;
    StagingFields& fields_;
    BatchSources& sources_;
    UserInterface& ui_;
    const Clock& clock_;
    bool allow_unmatched_;
    std::unique_ptr<TableCursor> table_;
    std::unique_ptr<ErpWriter> erp_;
    // The titles entered for the remittance, packed until the file is written.
    std::unique_ptr<PackedTitles> packed_;
    bool failed_ = false;
    bool cancelled_ = false;
    bool unstored_box_shown_ = false;
    std::size_t stored_ = 0;                 // write-backs reported stored
    std::vector<std::string> first_stored_;  // their report lines, the first few
    // "DOCUMENTO …, VENCTO …" of each write-back that did not store its nosso número.
    std::vector<std::string> unstored_;
};

// The settings the window stores for its engine and printing component: CNAB 240, a sample
// beneficiary every row overwrites, the invoice layout, "Boleto.pdf", and the remittance name
// "." (the batch gives its own). The manual window keeps no remittance name, so its remittance
// command takes the day's first free default name instead of the folder's own name.
// REQUIRES: the engine's printing component is linked.
void ApplyStoredBatchSettings(TWexoBoleto& engine, bool manual_window = false);

// The manual command's sample titles 1 to count (none for 0 or less), added to the engine's
// list; a setter that refuses a value raises, and the titles added before stay.
void AddSampleTitles(TWexoBoleto& engine, int count, const DateTime& now);

}  // namespace wexo
