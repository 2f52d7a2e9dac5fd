#include "batch/batch_run.hpp"

#include <filesystem>
#include <thread>

#include "batch/data_access.hpp"
#include "batch/messages.hpp"
#include "batch/repeated_remittance.hpp"
#include "batch/row_checks.hpp"
#include "batch/run_lock.hpp"
#include "batch/staging.hpp"
#include "batch/table_cursor.hpp"
#include "batch/user_interface.hpp"
#include "engine/boleto.hpp"
#include "engine/boleto_fc.hpp"
#include "engine/packed_titles.hpp"
#include "util/error.hpp"
#include "util/paths.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

namespace text = batch_text;

std::string ErrorBox(const std::string& reason) {
    return std::string(text::kErrorBox) + "\r\r" + reason;
}

// Why a write-back left the ERP without this title's nosso número.
std::string WriteBackProblem(const WriteBackOutcome& outcome) {
    const WriteBack& w = outcome.write_back;
    const std::string key = text::WriteBackKey(w.documento, w.vencimento.Format("dd/mm/yyyy"));
    switch (outcome.result) {
        case WriteBackOutcome::Result::kNoMatch:
            return text::WriteBackNoMatch(key, w.nosso_numero);
        case WriteBackOutcome::Result::kAmbiguous:
            return text::WriteBackAmbiguous(key, outcome.rows, w.nosso_numero);
        default:
            return text::WriteBackFailed(key, outcome.error);
    }
}

// The file name part that carries NUM_ARQUIVO: at least six characters, never cut.
std::string FileNumberText(const std::string& num_arquivo) {
    const std::size_t length = CharCount(num_arquivo);
    return length >= 6 ? num_arquivo : std::string(6 - length, '0') + num_arquivo;
}

// A table of more rows than one remittance file numbers is refused before the ERP learns a
// nosso número the bank would never get. The batch writes Banco do Brasil CNAB 240 files.
void RefuseRowsBeyondOneFile(std::size_t rows) {
    TWexoBoleto bank;
    bank.Banco.SetTipoCobranca(TWexoTipoCobranca::cobBancoDoBrasil);
    bank.LayoutRemessa = TWexoLayoutRemessa::c240;
    const std::int64_t limit = bank.RemittanceTitleLimit();
    if (static_cast<std::int64_t>(rows) > limit) {
        throw Error(text::RowsBeyondOneFile(static_cast<std::int64_t>(rows), limit));
    }
}

// The last row's TIPO, which decides between the remittance and the printout. Leaves the table
// at its first row.
std::string LastRowTipo(TableCursor& table) {
    while (!table.Eof())
        table.Next();
    std::string tipo = table.AsText("TIPO");
    table.Rewind();
    return tipo;
}

class ProgramSources : public BatchSources {
  public:
    ProgramSources(std::string config_file, std::string program_folder)
        : config_file_(std::move(config_file)), program_folder_(std::move(program_folder)) {}

    void Start() override {
        // A second run in the folder would write the same ERP rows and remittance names.
        if (lock_ == nullptr) lock_ = RunLock::Acquire(program_folder_);
    }
    std::unique_ptr<TableCursor> OpenTable() override {
        return OpenIntegrationTable(LoadAlias(kIntegrationAlias, config_file_, program_folder_));
    }
    std::unique_ptr<ErpWriter> OpenErp() override {
        return std::make_unique<ErpReceivables>(
            LoadAlias(kErpAlias, config_file_, program_folder_));
    }
    std::string LogoFolder() override { return LoadLogoFolder(config_file_, program_folder_); }

  private:
    std::string config_file_;
    std::string program_folder_;
    std::unique_ptr<RunLock> lock_;  // held from the start of the batch to the program's end
};

}  // namespace

std::unique_ptr<BatchSources> MakeProgramSources(std::string config_file,
                                                 std::string program_folder) {
    return std::make_unique<ProgramSources>(std::move(config_file), std::move(program_folder));
}

BatchRun::BatchRun(TWexoBoleto& engine, StagingFields& fields, BatchSources& sources,
                   UserInterface& ui, const Clock& clock, bool allow_unmatched)
    : engine_(engine),
      fields_(fields),
      sources_(sources),
      ui_(ui),
      clock_(clock),
      allow_unmatched_(allow_unmatched),
      packed_(std::make_unique<PackedTitles>()) {}

BatchRun::~BatchRun() = default;

int BatchRun::ReferenceYear() const {
    return clock_.Now().date().Year();
}

void BatchRun::RefuseRepeatedRemittance(const RemittanceKey& remittance) {
    if (repeat_remittance) return;
    const std::string earlier = FindRemittance(engine_.DirArqRemessa(), remittance);
    if (!earlier.empty()) {
        throw Error(
            text::RemittanceRepeated(earlier, std::to_string(ToIntOrZero(remittance.file_number))));
    }
}

void BatchRun::OpenErp() {
    erp_ = sources_.OpenErp();
    erp_->wait = [this](std::chrono::milliseconds how_long) { WaitForErp(how_long); };
}

void BatchRun::WaitForErp(std::chrono::milliseconds how_long) {
    ui_.Warning(text::kErpWaiting);
    if (on_status) on_status(text::kErpWaiting);
    std::this_thread::sleep_for(how_long);
    if (on_status) on_status(text::kRunning);
}

int BatchRun::Run() {
    try {
        sources_.Start();
        // Both aliases are read before anything else, so a mistake in their settings ends the
        // run before it writes anything.
        if (table_ == nullptr) table_ = sources_.OpenTable();
        if (erp_ == nullptr) OpenErp();
        const std::string logos = sources_.LogoFolder();
        TWexoBoletoFCClass& printing = *engine_.WexoBoletoFC();
        if (!logos.empty()) printing.SetDirLogo(logos);
        TableCursor& table = *table_;
        table.First();
        for (const std::string& warning : table.TakeWarnings())
            ui_.Warning(warning);
        const std::size_t rows = CheckIntegrationRows(table);
        if (const auto remittance = RemittanceKeyOf(table)) {
            RefuseRowsBeyondOneFile(rows);
            RefuseRepeatedRemittance(*remittance);
        }
        // The titles of a remittance are packed as they are entered and unpacked one by one as
        // the file is written, so a long table is never held as title objects; the boletos of
        // a printout are all drawn at once and stay in the list.
        const bool prints = LastRowTipo(table) == "B";
        const DateTime started = clock_.Now();
        printing.LayOut =
            table.AsText("GERAR_CARNE") == "S" ? TWexoBolLayOut::lCarne : TWexoBolLayOut::lFatura;
        cancelled_ = on_progress && on_progress(0, rows);
        for (std::size_t position = 1; !cancelled_ && !table.Eof(); ++position) {
            // Whatever stops a row names it: its place in the run, SEQUENCIA and DOCUMENTO.
            try {
                StageRow(table, ReferenceYear(), engine_, fields_);
                EnterTitle();
            } catch (const std::exception& e) {
                throw Error(text::AtRow(RowName(table, position), e.what()));
            }
            if (on_title_entered) {
                on_title_entered(engine_.ListadeBoletos[engine_.ListadeBoletos.Count() - 1]);
            }
            if (!prints) {
                for (const auto& title : engine_.ListadeBoletos)
                    packed_->Pack(*title);
                engine_.ListadeBoletos.Clear();
            }
            table.Next();
            cancelled_ = on_progress && on_progress(position, rows);
        }
        // Every nosso número is in the ERP before the file that carries it exists.
        FlushWriteBacks();
        ShowUnstoredBox();
        if (cancelled_) {
            // The rows entered so far keep their write-backs; the bank and the printer get
            // nothing, since the file would hold only part of the table.
            ui_.Information(text::Cancelled(stored_, first_stored_));
        } else if (!prints) {
            if (OutputAllowed(text::kRemittanceWithheld)) WriteRemittance(started);
        } else {
            if (OutputAllowed(text::kPrintoutWithheld)) PrintBoletos();
        }
        engine_.ListadeBoletos.Clear();
        packed_->Clear();
    } catch (const std::exception& e) {
        failed_ = true;
        packed_->Clear();
        // The titles entered before the failure keep their write-backs.
        FlushWriteBacks();
        ShowUnstoredBox();
        ui_.ShowError(ErrorBox(e.what()));
    }
    return ExitStatus();
}

void BatchRun::EnterTitle() {
    const TWexoTitulo& title = wexo::EnterTitle(fields_, clock_.Now(), ReferenceYear(), engine_);
    // A title typed in by hand has no integration row, so there is no ERP row to update.
    if (table_ == nullptr || table_->Eof()) return;
    const Date vencimento = table_->AsDate("VENCIMENTO");
    WriteBack(table_->AsText("DOCUMENTO"),
              vencimento.IsNull() ? "" : vencimento.Format("dd/mm/yyyy"), title.NossoNumero());
}

void BatchRun::WriteBack(const std::string& documento, const std::string& vencimento,
                         const std::string& nosso_numero) {
    // The run goes on when the ERP cannot be updated, but says so: the ERP would otherwise
    // never learn this title's nosso número.
    try {
        if (erp_ == nullptr) OpenErp();
        const Date venc = ReadDateText(vencimento, ReferenceYear());
        ReportWriteBacks(erp_->Store({documento, venc, nosso_numero}));
    } catch (const std::exception& e) {
        WriteBackNotStored(
            documento, vencimento,
            text::WriteBackFailed(text::WriteBackKey(documento, vencimento), e.what()));
    }
}

void BatchRun::WriteBackNotStored(const std::string& documento, const std::string& vencimento,
                                  const std::string& warning) {
    unstored_.push_back(text::WriteBackKey(documento, vencimento));
    ui_.Warning(warning);
}

void BatchRun::ShowUnstoredBox() {
    if (!unstored_.empty() && !unstored_box_shown_)
        ui_.WarningBox(text::UnstoredSummary(unstored_));
    unstored_box_shown_ = true;
}

void BatchRun::FlushWriteBacks() {
    if (erp_ != nullptr) ReportWriteBacks(erp_->Flush());
}

void BatchRun::ReportWriteBacks(const std::vector<WriteBackOutcome>& outcomes) {
    for (const WriteBackOutcome& outcome : outcomes) {
        const wexo::WriteBack& w = outcome.write_back;
        if (outcome.result == WriteBackOutcome::Result::kStored) {
            const std::string done = text::WriteBackDone(
                text::WriteBackKey(w.documento, w.vencimento.Format("dd/mm/yyyy")), w.nosso_numero);
            ui_.WriteBackDone(done);
            ++stored_;
            if (first_stored_.size() < text::kRowsInBox) first_stored_.push_back(done);
        } else {
            WriteBackNotStored(w.documento, w.vencimento.Format("dd/mm/yyyy"),
                               WriteBackProblem(outcome));
        }
    }
}

bool BatchRun::OutputAllowed(const std::string& output) {
    if (const std::string error = ui_.OutputError(); !error.empty()) {
        // Nobody learned which nosso números reached the ERP: nothing goes to the bank that the
        // caller could not match.
        failed_ = true;
        ui_.ShowError(ErrorBox(text::WithheldForStdout(output, error)));
        return false;
    }
    if (unstored_.empty() || allow_unmatched_) return true;
    // The bank would learn nosso números the ERP cannot reconcile: nothing goes out until
    // every write-back stored its row. The ones that did stay stored.
    ui_.ShowError(ErrorBox(text::WithheldForWriteBacks(output, unstored_)));
    return false;
}

void BatchRun::WriteRemittance(const DateTime& started) {
    const TableCursor& table = *table_;
    const std::string name = "CB" + FileNumberText(Trim(table.AsText("NUM_ARQUIVO"))) + "_" +
                             std::to_string(started.Hour()) + "_" +
                             std::to_string(started.Minute()) + "_" +
                             std::to_string(started.Second()) + ".rem";
    engine_.SetNomeArqRemessa(name);
    // The name has no sequence to move on to: a file that already has it (the same file number
    // at the same second of an earlier day) is kept, and this run writes nothing.
    engine_.SetMayReplaceRemittance(false);
    // Each title is unpacked when the file needs it and freed once its records are written.
    std::size_t titles = 0;
    Money total;
    const std::string path = engine_.GenerateRemittance(
        table.AsInteger("NUM_ARQUIVO"), [this, &titles, &total](TWexoBoleto& engine) {
            if (packed_->Empty()) return false;
            total += packed_->UnpackNext(engine).ValorDocumento;
            ++titles;
            return true;
        });
    ui_.FileWritten("arquivo remessa", path);
    ui_.Information(text::RemittanceDone(path, titles, total.FormatCurrency(), unstored_.size()));
}

void BatchRun::PrintBoletos() {
    if (!ui_.Headless()) {
        engine_.Print();
        return;
    }
    // Nobody can see a preview: the boletos go to the PDF file instead.
    TWexoBoletoFCClass& printing = *engine_.WexoBoletoFC();
    printing.Filtro = TWexoBoletoFCFiltro::fiPDF;
    printing.MostrarPreview = false;
    printing.MostrarSetup = false;
    const std::string path = printing.OutputPath();
    engine_.Print();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(NativePath(path), ec)) {
        throw Error("O arquivo PDF não foi gerado: " + path);
    }
    ui_.FileWritten("PDF", path);
}

int BatchRun::ExitStatus() const {
    if (failed_) return kExitFailure;
    if (cancelled_) return kExitCancelled;
    return unstored_.empty() ? kExitSuccess : kExitWriteBackFailed;
}

void ApplyStoredBatchSettings(TWexoBoleto& engine, bool manual_window) {
    TWexoBoletoFCClass& printing = *engine.WexoBoletoFC();
    engine.LayoutRemessa = TWexoLayoutRemessa::c240;
    engine.ComprovanteEntrega = true;
    engine.ImprimirMensagemPadrao = false;
    engine.NumeroArquivo = 0;
    if (!manual_window) engine.SetNomeArqRemessa(".");
    engine.Banco.SetTipoCobranca(TWexoTipoCobranca::cobNenhum);
    TWexoCedente& cedente = engine.Cedente;
    cedente.TipoInscricao = TWexoPessoa::pJuridica;
    cedente.Modalidade = "019";
    cedente.Nome = "Comercial Exemplo Ltda";
    cedente.CodigoCedente = "1234567";
    cedente.SetAgencia("1234");
    cedente.AgenciaDigito = "5";
    cedente.SetConta("12345");
    cedente.ContaDigito = "6";
    printing.LayOut = TWexoBolLayOut::lFatura;
    printing.NomeArquivo = "Boleto.pdf";
    printing.SoftwareHouse = "Wexo Sistemas - Automação Comercial";
}

void AddSampleTitles(TWexoBoleto& engine, int count, const DateTime& now) {
    for (int i = 1; i <= count; ++i) {
        TWexoTitulo& title = engine.AddTitle();
        title.LocalPagamento = "Pagar preferêncialmente nas agências do Bradesco";
        title.Vencimento = Date::FromYmd(2010, 5, 10).AddMonths(i);
        title.DataDocumento = Date::FromYmd(2010, 4, 10);
        title.NumeroDocumento = PadRightTo(std::to_string(i), 6, '0');
        title.EspecieDoc = "DM";
        title.Aceite = TWexoAceite::acSim;
        title.DataProcessamento = now;
        title.SetNossoNumero(ZeroPadInt(11, i));
        title.SetCarteira("09");
        // (i + 0.5) x 100.35, exact in ten-thousandths.
        title.ValorDocumento = Money::FromRaw((2 * static_cast<std::int64_t>(i) + 1) * 501750);
        title.Sacado.NomeSacado = "João Pereira dos Santos";
        title.Sacado.CNPJCPF = "12345678901";
        title.Sacado.Logradouro = "Avenida São João";
        title.Sacado.Numero = "100";
        title.Sacado.Bairro = "Vila Nova";
        title.Sacado.Cidade = "São Paulo";
        title.Sacado.UF = "SP";
        title.Sacado.CEP = "18270000";
        title.ValorAbatimento = Money::FromCents(1000);
        title.DataAbatimento = title.Vencimento.AddDays(-5);
        title.Instrucao1 = "00";
        title.Instrucao2 = "00";
        engine.AddStandardMessages(title, title.Mensagem);
    }
}

}  // namespace wexo
