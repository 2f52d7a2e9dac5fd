#include "batch/frm_demo.hpp"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>
#include <filesystem>

#include "batch/messages.hpp"
#include "batch/user_interface.hpp"
#include "util/text.hpp"

namespace wexo {

TfrmDemo* frmDemo = nullptr;

namespace {

constexpr int kEnterKey = 13;

QString Q(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A whole decimal integer, as an input box answer must be to be accepted.
bool ReadsAsInteger(const std::string& text) {
    const std::string t = Trim(text);
    const std::string digits = !t.empty() && (t[0] == '-' || t[0] == '+') ? t.substr(1) : t;
    if (!IsAllDigits(digits)) return false;
    // Out of the 32-bit range reads as 0 too; only zeros may really mean 0.
    return ToIntOrZero(t) != 0 || digits.find_first_not_of('0') == std::string::npos;
}

}  // namespace

TfrmDemo::TfrmDemo(const BatchSettings& settings, UserInterface& ui, QWidget* parent)
    : QWidget(parent), settings_(settings), ui_(ui) {
    frmDemo = this;
    setAttribute(Qt::WA_DeleteOnClose);
    WexoBoleto1.SetProgramFolder(settings_.program_folder);
    WexoBoleto1.SetClock(*settings_.clock);
    WexoBoleto1.SetWexoBoletoFC(&WexoBoletoFC1);
    sources_ = MakeProgramSources(settings_.config_file, WexoBoleto1.ProgramFolder());
    run_ = std::make_unique<BatchRun>(WexoBoleto1, *this, *sources_, ui_, *settings_.clock,
                                      settings_.allow_unmatched);
    run_->on_title_entered = [this](const TWexoTitulo& title) {
        if (OnTitleEntered) OnTitleEntered(title);
    };
    WexoBoletoFC1.Warn = [this](const std::string& warning) { ui_.Warning(warning); };
    ApplyStoredSettings();
    setWindowTitle(QStringLiteral("Geração Boletos"));
    if (settings_.manual) {
        BuildManualView();
    } else {
        BuildBatchView();
    }
    FormCreate();
    RefreshManualView();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

TfrmDemo::~TfrmDemo() {
    if (frmDemo == this) frmDemo = nullptr;
    // The title list goes before the component it may still reach.
    WexoBoleto1.ListadeBoletos.Clear();
}

void TfrmDemo::ApplyStoredSettings() {
    ApplyStoredBatchSettings(WexoBoleto1);
}

void TfrmDemo::BuildBatchView() {
    auto* status = new QLabel(QString::fromUtf8(batch_text::kRunning), this);
    QFont bold = status->font();
    bold.setBold(true);
    status->setFont(bold);
    status->setAlignment(Qt::AlignCenter);
    progress_ = new QLabel(this);
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setAlignment(Qt::AlignCenter);
    cancel_ = new QPushButton(QString::fromUtf8(batch_text::kCancel), this);
    cancel_->setObjectName(QStringLiteral("cancel"));
    connect(cancel_, &QPushButton::clicked, this, [this] { RequestCancel(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status);
    layout->addWidget(progress_);
    layout->addWidget(cancel_, 0, Qt::AlignHCenter);
    // Room for the longest progress line ("Processando 1.000.000 de 1.000.000 títulos").
    progress_->setMinimumWidth(progress_->fontMetrics().horizontalAdvance(QString::fromUtf8(
                                   batch_text::Progress(1000000, 1000000).c_str())) +
                               20);
    setFixedSize(sizeHint());
    run_->on_progress = [this](std::size_t done, std::size_t rows) {
        return ShowProgress(done, rows);
    };
}

bool TfrmDemo::ShowProgress(std::size_t done, std::size_t rows) {
    // A look at the clock per row costs nothing next to a title; the window is redrawn a few
    // times a second, and then the Cancelar button and the window's keys are heard.
    const auto now = std::chrono::steady_clock::now();
    if (done == 0 || done == rows || now - last_progress_ >= kProgressInterval) {
        last_progress_ = now;
        if (!cancel_requested_) progress_->setText(Q(batch_text::Progress(done, rows)));
        QCoreApplication::processEvents();
    }
    return cancel_requested_;
}

void TfrmDemo::RequestCancel() {
    if (cancel_requested_ || !running_) return;
    cancel_requested_ = true;
    cancel_->setEnabled(false);
    progress_->setText(QString::fromUtf8(batch_text::kCancelling));
}

void TfrmDemo::BuildManualView() {
    const std::vector<std::pair<const char*, std::string*>> fields = {
        {"edtLocalPag", &edtLocalPag},
        {"edtEspecieDoc", &edtEspecieDoc},
        {"edtEspecieMod", &edtEspecieMod},
        {"cbxAceite", &cbxAceite},
        {"edtCarteira", &edtCarteira},
        {"edtNossoNro", &edtNossoNro},
        {"edtMoraJuros", &edtMoraJuros},
        {"edtValorDesconto", &edtValorDesconto},
        {"edtValorAbatimento", &edtValorAbatimento},
        {"edtMulta", &edtMulta},
        {"edtDataMora", &edtDataMora},
        {"edtDataDesconto", &edtDataDesconto},
        {"edtDataAbatimento", &edtDataAbatimento},
        {"edtDataProtesto", &edtDataProtesto},
        {"edtDataDoc", &edtDataDoc},
        {"edtVencimento", &edtVencimento},
        {"edtInstrucoes1", &edtInstrucoes1},
        {"edtInstrucoes2", &edtInstrucoes2},
        {"edtNumeroDoc", &edtNumeroDoc},
        {"edtValorDoc", &edtValorDoc},
        {"Edit1", &Edit1},
        {"Edit2", &Edit2},
        {"edtNome", &edtNome},
        {"edtCPFCNPJ", &edtCPFCNPJ},
        {"edtEmail", &edtEmail},
        {"edtEndereco", &edtEndereco},
        {"edtNumero", &edtNumero},
        {"edtComplemento", &edtComplemento},
        {"edtBairro", &edtBairro},
        {"edtCidade", &edtCidade},
        {"edtCEP", &edtCEP},
        {"edtUF", &edtUF},
    };
    auto* grid = new QGridLayout;
    const int rows = static_cast<int>(fields.size() + 1) / 2;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(fields[i].first));
        std::string* slot = fields[i].second;
        connect(edit, &QLineEdit::textEdited, this,
                [slot](const QString& text) { *slot = text.toUtf8().toStdString(); });
        edit->installEventFilter(this);
        mirrors_.emplace_back(edit, slot);
        const int row = static_cast<int>(i) % rows;
        const int column = static_cast<int>(i) / rows * 2;
        grid->addWidget(new QLabel(QString::fromLatin1(fields[i].first), this), row, column);
        grid->addWidget(edit, row, column + 1);
    }

    const std::vector<std::pair<const char*, void (TfrmDemo::*)()>> buttons = {
        {"Gerar HTML", &TfrmDemo::Button1Click},
        {"Gerar PDF", &TfrmDemo::Button2Click},
        {"Zerar Lista de Boletos", &TfrmDemo::Button3Click},
        {"Incluir Boleto", &TfrmDemo::Button4Click},
        {"Incluir Vários Boletos", &TfrmDemo::Button5Click},
        {"Gerar Remessa", &TfrmDemo::Button6Click},
        {"Imprimir", &TfrmDemo::Button7Click},
    };
    auto* panel = new QHBoxLayout;
    int number = 1;
    for (const auto& [caption, handler] : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(caption), this);
        button->setObjectName(QStringLiteral("Button%1").arg(number++));
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, [this, h = handler] { RunCommand(h); });
        panel->addWidget(button);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(panel);
    setFixedSize(sizeHint());
}

void TfrmDemo::RefreshManualView() {
    for (const auto& [edit, slot] : mirrors_) {
        if (edit->text() != Q(*slot)) edit->setText(Q(*slot));
    }
}

void TfrmDemo::RunCommand(void (TfrmDemo::*handler)()) {
    try {
        (this->*handler)();
    } catch (const std::exception& e) {
        ui_.ShowError(e.what());
    }
    RefreshManualView();
}

void TfrmDemo::FormCreate() {
    const Date today = settings_.clock->Now().date();
    SetStartingTexts(*this, today, today.Year());
}

void TfrmDemo::FormShow() {
    if (settings_.manual) return;
    BitBtn1Click();
}

void TfrmDemo::BitBtn1Click() {
    running_ = true;
    // Painted before the table is read: the window shows what it is doing from the start.
    if (progress_ != nullptr) {
        repaint();
        QCoreApplication::processEvents();
    }
    const int status = run_->Run();
    running_ = false;
    QCoreApplication::exit(status);
}

void TfrmDemo::Button4Click() {
    run_->EnterTitle();
}

void TfrmDemo::AtualizaDados(const std::string& documento, const std::string& vencimento,
                             const std::string& nosso_numero) {
    run_->WriteBack(documento, vencimento, nosso_numero);
}

void TfrmDemo::Button1Click() {
    WexoBoletoFC1.NomeArquivo = WexoBoleto1.ProgramFolder() + "teste.html";
    WexoBoleto1.GenerateHTML();
}

void TfrmDemo::Button2Click() {
    WexoBoletoFC1.NomeArquivo = WexoBoleto1.ProgramFolder() + "teste.pdf";
    WexoBoleto1.GeneratePDF();
}

void TfrmDemo::Button3Click() {
    WexoBoleto1.ListadeBoletos.Clear();
}

void TfrmDemo::Button5Click() {
    std::string answer = "10";
    do {
        if (auto typed = ui_.InputBox("WexoBoleto", "Número de Boletos a incluir", "10")) {
            answer = *typed;
        }
    } while (!ReadsAsInteger(answer));
    AddSampleTitles(WexoBoleto1, ToIntOrZero(answer), settings_.clock->Now());
}

void TfrmDemo::Button6Click() {
    const std::string path = WexoBoleto1.GenerateRemittance(1);
    ui_.FileWritten("arquivo remessa", path);
}

void TfrmDemo::Button7Click() {
    WexoBoleto1.Print();
}

void TfrmDemo::FormKeyPress(int key) {
    if (key == kEnterKey) close();
}

void TfrmDemo::FormClose() {
    // The window frees itself on close (WA_DeleteOnClose); the destructor clears frmDemo.
}

int TfrmDemo::ExitStatus() const {
    return run_->ExitStatus();
}

int TfrmDemo::FailedWriteBacks() const {
    return run_->FailedWriteBacks();
}

void TfrmDemo::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        FormKeyPress(kEnterKey);
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TfrmDemo::eventFilter(QObject* watched, QEvent* event) {
    // Key preview: the window sees the keys of its fields and buttons first.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            FormKeyPress(kEnterKey);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmDemo::closeEvent(QCloseEvent* event) {
    if (running_) {
        // The run owns the window until it ends: closing it asks the run to stop instead.
        RequestCancel();
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TfrmDemo::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_once_) return;
    shown_once_ = true;
    // After the window is on screen, as the status line should be visible during the run.
    QTimer::singleShot(0, this, [this] { FormShow(); });
}

}  // namespace wexo
