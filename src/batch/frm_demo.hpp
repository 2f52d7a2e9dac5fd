// TfrmDemo: the batch program's main window.
//
// It owns one boleto engine and one printing component, linked, with the program's stored
// settings. Showing it runs the batch over the integration table once (BitBtn1Click): every
// row is staged in the window's text fields, turned into a title (Button4Click) and its nosso
// número written back to the ERP (AtualizaDados); after the last row the remittance file is
// written or the boletos printed, and the program ends. In manual mode the staging fields and
// the seven command buttons are on view instead and nothing runs by itself.
//
// The staging fields are plain named texts: the batch and the commands read and write them,
// the manual form only mirrors them.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/boleto.hpp"
#include "print/boleto_fc_fortes.hpp"
#include "util/clock.hpp"

class QLabel;
class QLineEdit;

namespace wexo {

class ErpReceivables;
class RunLock;
struct WriteBackOutcome;
class TableCursor;
class UserInterface;

struct BatchSettings {
    std::string program_folder;  // remittance, logo and output folders live here
    std::string config_file;     // empty: the INI file beside the program, if any
    const Clock* clock = &Clock::System();
    bool manual = false;  // show the fields and commands; run nothing by itself
    // Write the remittance or print even when some write-backs did not store their nosso
    // número (the warnings and status 3 stay).
    bool allow_unmatched = false;
};

// Exit statuses of the program.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitWriteBackFailed = 3;

class TfrmDemo : public QWidget {
  public:
    // REQUIRES: ui and settings.clock outlive the window.
    TfrmDemo(const BatchSettings& settings, UserInterface& ui, QWidget* parent = nullptr);
    ~TfrmDemo() override;

    void FormCreate();
    // Points the logo folder into the program folder and runs the batch (not in manual mode).
    void FormShow();
    void BitBtn1Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void AtualizaDados(const std::string& documento, const std::string& vencimento,
                       const std::string& nosso_numero);
    void FormKeyPress(int key);
    void FormClose();

    // 0 after a successful run, 1 after the error box, 3 when a write-back to the ERP failed.
    int ExitStatus() const;
    int FailedWriteBacks() const { return static_cast<int>(unstored_.size()); }

    // Called by the batch after each row's title entry with the title just added, while the
    // staging fields still hold that row's texts.
    std::function<void(const TWexoTitulo&)> OnTitleEntered;

    TWexoBoleto WexoBoleto1;
    TWexoBoletoFCFortes WexoBoletoFC1;

    // Staging fields, with their initial texts.
    std::string edtLocalPag = "Pagar preferêncialmente nas agências do Bradesco";
    std::string edtEspecieDoc;
    std::string edtEspecieMod = "$";
    std::string cbxAceite = "Sim";
    std::string edtCarteira = "SR";
    std::string edtNossoNro = "00000000000";
    std::string edtMoraJuros = "5";
    std::string edtValorDesconto = "0";
    std::string edtValorAbatimento = "0";
    std::string edtMulta = "5";
    std::string edtDataMora = "  /  /  ";
    std::string edtDataDesconto = "  /  /  ";
    std::string edtDataAbatimento = "  /  /  ";
    std::string edtDataProtesto = "  /  /  ";
    std::string edtDataDoc = "  /  /  ";
    std::string edtVencimento = "  /  /  ";
    std::vector<std::string> memMensagem{"Cobrar Juros Após o Vencimento"};
    std::string edtInstrucoes1 = "Cobrar Juros Após o Vencimento";
    std::string edtInstrucoes2;
    std::string edtNumeroDoc = "0000000001";
    std::string edtValorDoc = "100";
    std::string Edit1;
    std::string Edit2;
    std::string edtNome = "Maria Aparecida de Souza";
    std::string edtCPFCNPJ = "529.982.247-25";
    std::string edtEmail = "maria.souza@exemplo.com.br";
    std::string edtEndereco = "Rua Onze de Agosto";
    std::string edtNumero = "1000";
    std::string edtComplemento;
    std::string edtBairro = "Centro";
    std::string edtCidade = "Tatuí";
    std::string edtCEP = "18270-000";
    std::string edtUF = "SP";

    std::vector<std::string> IgnoredChars;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ApplyStoredSettings();
    void BuildBatchView();
    void BuildManualView();
    void RefreshManualView();
    void RunCommand(void (TfrmDemo::*handler)());
    void StageRow();
    // The date text of a date column of the current row (blank for null). Raises a
    // wexo::Error naming the column for a value that is no date or that the two-digit year
    // of the date text would turn into another date.
    std::string RowDateText(const std::string& column, int reference_year) const;
    // Commits the queued write-backs and reports each outcome.
    void FlushWriteBacks();
    void ReportWriteBacks(const std::vector<WriteBackOutcome>& outcomes);
    // A write-back that left the ERP without its nosso número: a warning, and the row is kept
    // for the end of the run.
    void WriteBackNotStored(const std::string& documento, const std::string& vencimento,
                            const std::string& warning);
    // False (after the error box) when write-backs failed and the bank file or the boletos
    // would carry nosso números the ERP does not have.
    bool OutputAllowed(const std::string& output);
    void WriteRemittance(const DateTime& started);
    void PrintBoletos();
    int ReferenceYear() const;
    std::string CurrentDocumento() const;
    std::string CurrentVencimento() const;

    BatchSettings settings_;
    UserInterface& ui_;
    std::unique_ptr<RunLock> run_lock_;  // held from the start of the batch to the window's end
    std::unique_ptr<TableCursor> table_;
    std::unique_ptr<ErpReceivables> erp_;
    bool shown_once_ = false;
    bool failed_ = false;
    // "DOCUMENTO …, VENCTO …" of each write-back that did not store its nosso número.
    std::vector<std::string> unstored_;
    std::vector<std::pair<QLineEdit*, std::string*>> mirrors_;
};

// The window the program created; cleared when it is freed.
extern TfrmDemo* frmDemo;

}  // namespace wexo
