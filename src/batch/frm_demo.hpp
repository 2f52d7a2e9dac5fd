// TfrmDemo: the batch program's main window.
//
// It owns one boleto engine and one printing component, linked, with the program's stored
// settings, and the staging fields. Showing it runs the batch over the integration table once
// (BitBtn1Click), which BatchRun does: the window's event handlers only forward to it. In
// manual mode the staging fields and the eight command buttons are on view instead and nothing
// runs by itself.
#pragma once

#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "batch/batch_run.hpp"
#include "batch/staging.hpp"
#include "engine/boleto.hpp"
#include "print/boleto_fc_fortes.hpp"
#include "util/clock.hpp"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace wexo {

class UserInterface;

struct BatchSettings {
    std::string program_folder;  // remittance, logo and output folders live here
    std::string config_file;     // empty: the INI file beside the program, if any
    const Clock* clock = &Clock::System();
    bool manual = false;  // show the fields and commands; run nothing by itself
    // Write the remittance or print even when some write-backs did not store their nosso
    // número (the warnings and status 3 stay).
    bool allow_unmatched = false;
    // Write the remittance even when the remittance folder holds one of the same bank, account
    // and file number.
    bool repeat_remittance = false;
};

class TfrmDemo : public QWidget, public StagingFields {
  public:
    // REQUIRES: ui and settings.clock outlive the window.
    TfrmDemo(const BatchSettings& settings, UserInterface& ui, QWidget* parent = nullptr);
    ~TfrmDemo() override;

    void FormCreate();
    // Runs the batch (not in manual mode).
    void FormShow();
    // The batch run; asks the application to end with its exit status.
    void BitBtn1Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    // Imports a return file into WEXO_RETORNO: the one chosen in the dialog, or, with nobody
    // to ask, the engine's DirArqRetorno + NomeArqRetorno.
    void Button8Click();
    void AtualizaDados(const std::string& documento, const std::string& vencimento,
                       const std::string& nosso_numero);
    void FormKeyPress(int key);
    void FormClose();

    // 0 after a successful run, 1 after the error box, 3 when a write-back to the ERP failed.
    int ExitStatus() const;
    int FailedWriteBacks() const;

    // Called by the batch after each row's title entry with the title just added, while the
    // staging fields still hold that row's texts.
    std::function<void(const TWexoTitulo&)> OnTitleEntered;

    TWexoBoleto WexoBoleto1;
    TWexoBoletoFCFortes WexoBoletoFC1;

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
    // A command of the manual window: its button's caption and handler, and whether it needs
    // a bank chosen first.
    struct Command {
        const char* caption;
        void (TfrmDemo::*handler)();
        bool needs_bank;
    };
    // Runs the command; the window's status line says what it did or why it could not.
    void RunCommand(const Command& command);
    void ShowStatus(const std::string& text, bool failed);
    // The progress line, redrawn a few times a second; true once the run is to stop.
    bool ShowProgress(std::size_t done, std::size_t rows);
    void RequestCancel();

    static constexpr std::chrono::milliseconds kProgressInterval{200};

    BatchSettings settings_;
    UserInterface& ui_;
    std::unique_ptr<BatchSources> sources_;
    std::unique_ptr<BatchRun> run_;
    bool shown_once_ = false;
    bool running_ = false;
    bool cancel_requested_ = false;
    QLabel* progress_ = nullptr;
    QPushButton* cancel_ = nullptr;
    std::chrono::steady_clock::time_point last_progress_;
    std::vector<std::pair<QLineEdit*, std::string*>> mirrors_;
    std::vector<std::pair<QLineEdit*, std::function<std::string()>>> beneficiary_mirrors_;
    QComboBox* bank_ = nullptr;
    QComboBox* layout_ = nullptr;
    QLabel* count_ = nullptr;
    QLabel* status_line_ = nullptr;
    std::string done_;  // what the last command did, for the status line
};

// The window the program created; cleared when it is freed.
extern TfrmDemo* frmDemo;

}  // namespace wexo
