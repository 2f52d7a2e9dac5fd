// The main window in this process (offscreen platform): its looks, its keys, and what the batch
// stages and enters row by row.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <filesystem>
#include <map>
#include <sstream>

#include "batch/frm_demo.hpp"
#include "batch/user_interface.hpp"
#include "batch_support.hpp"
#include "support/return_files.hpp"

namespace wexo::test {
namespace {

// Every window test reads this fixed time, so date texts and file names can be compared literally:
// 15 December 2026, at 14 * 3600 + 7 * 60 + 30 = 50850 seconds after midnight, which is 14:07:30.
// It has static storage, so the pointer kept in the settings stays valid for each fixture.
const FixedClock kClock(DateTime(Date::FromYmd(2026, 12, 15), 14 * 3600 + 7 * 60 + 30));

// Base fixture for both ways of running the window. A test builds its own TfrmDemo from settings
// and ui, and reads what the run reported from out and err. The constructor makes no window, so a
// test can still change the settings first.
class Window : public ::testing::Test {
  protected:
    Window() {
        // Qt needs its application object before the first widget is constructed, so this must
        // come before a test body creates a window.
        EnsureApplication();
        ui = MakeHeadlessInterface(out, err);
        // The slash at the end belongs to the value: the manual tests expect files directly below
        // it, such as folder.path() + "/teste.pdf".
        settings.program_folder = folder.path() + "/";
        settings.clock = &kClock;
    }

    // The streams are declared before the interface that is built on them. Members are destroyed
    // in reverse order, so the interface goes first and never outlives its streams.
    std::ostringstream out;
    std::ostringstream err;
    std::unique_ptr<UserInterface> ui;
    TempFolder folder;
    BatchSettings settings;
};

TEST_F(Window, HasItsTitleAndFixedSizeAndEnterClosesAndFreesIt) {
    // The window is made with new because it frees itself when Enter closes it. The QPointer turns
    // null at that moment, which lets the test see the deletion without touching freed memory.
    QPointer<TfrmDemo> window = new TfrmDemo(settings, *ui);
    EXPECT_EQ(frmDemo, window.data());
    EXPECT_EQ(window->windowTitle().toStdString(), "Geração Boletos");
    // Fixed in size, with room for the status line, the progress and the Cancelar button.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_GE(window->minimumSize().width(), 294);
    EXPECT_EQ(window->findChild<QPushButton*>("cancel")->text().toStdString(), "Cancelar");

    // A key other than Enter must leave the window alive. Without this half, a window that closed
    // on any key would pass too.
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(window, &other);
    // A deferred deletion normally waits for an event loop, and none runs here. Sending the posted
    // DeferredDelete events by hand carries out a pending deletion now, so the check that follows
    // is meaningful.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(window.isNull());

    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(window, &enter);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    // The global pointer was set by the constructor and must be cleared with the window, otherwise
    // it would point to freed memory.
    EXPECT_EQ(frmDemo, nullptr);
    EXPECT_EQ(err.str(), "");  // closing ran nothing
}

// From the clock's 15/12/26 the due date is one month on, 15/01/27, which also crosses the year
// end, and the late-interest date is one day after that, 16/01/27. The protest date starts as an
// empty date mask with its slashes, not as an empty string.
TEST_F(Window, StartsWithTodayAMonthLaterAndTheDayAfterInItsDateTexts) {
    TfrmDemo window(settings, *ui);
    EXPECT_EQ(window.edtDataDoc, "15/12/26");
    EXPECT_EQ(window.edtVencimento, "15/01/27");
    EXPECT_EQ(window.edtDataMora, "16/01/27");
    EXPECT_EQ(window.edtDataProtesto, "  /  /  ");
    EXPECT_EQ(window.IgnoredChars, (std::vector<std::string>{".", "-", "/", "(", ")", " "}));
}

// What one row looked like at the moment its title was entered: the first two texts come from the
// window's staging fields, the rest from the title. Run fills it by position, so the order here
// must match the order of the values there.
struct Entered {
    std::string edit1, edit2, nosso, cpf, cep, instrucao1, instrucao2;
    TWexoPessoa pessoa;
    std::int32_t parcela, total;
};

// Runs the batch in this process instead of starting the program, so a test can look at the staged
// texts and the title row by row. After a run, status holds the exit status of the latest one.
class WindowBatch : public Window {
  protected:
    // Runs the batch over rows and records each row's staged instalment texts and title.
    std::vector<Entered> Run(const std::vector<Row>& rows, const std::string& instrucoes1 = "") {
        // Each run gets a fresh folder, because one test may call Run several times and must not
        // meet the database or remittance of the previous call. The folders are kept in the
        // fixture, so they last until the test ends.
        const TempFolder& here = *runs.emplace_back(std::make_unique<TempFolder>());
        CreateDatabase(here.File("automacao.sqlite"), rows, ErpRowsFor(rows));
        settings.program_folder = here.path() + "/";
        TfrmDemo window(settings, *ui);
        // An empty argument means that the field keeps its initial text; it does not clear the
        // field. The instruction code test relies on this for its last case.
        if (!instrucoes1.empty()) window.edtInstrucoes1 = instrucoes1;
        std::vector<Entered> seen;
        // The callback fires while the batch is still inside FormShow, when the window's texts
        // belong to the row just entered. Reading Edit1 and Edit2 after the run would give one
        // final state instead of one per row.
        window.OnTitleEntered = [&](const TWexoTitulo& t) {
            seen.push_back({window.Edit1, window.Edit2, t.NossoNumero(), t.Sacado.CNPJCPF,
                            t.Sacado.CEP, t.Instrucao1, t.Instrucao2, t.Sacado.Pessoa, t.Parcela(),
                            t.TotalParcelas()});
        };
        // Called directly, without showing the window. The whole batch has run when it returns, so
        // the exit status must be read after it.
        window.FormShow();
        status = window.ExitStatus();
        return seen;
    }
    // Starts at a value that is no success, so a test that reads it without a run cannot take it
    // for 0.
    int status = -1;
    std::vector<std::unique_ptr<TempFolder>> runs;
};

// At most four characters are taken after the slash: "4711/3" gives 3, and "4711/12345" gives
// 1234, with the 5 dropped. The total comes from NUM_PARCELAS and has no such limit, as the five
// digits of 20000 show.
TEST_F(WindowBatch, StagesTheInstalmentAfterTheFirstSlashOfABookletDocument) {
    Row a = BancoDoBrasilRow(1, "4711/3", "1");
    Row b = BancoDoBrasilRow(2, "4711/12345", "2");
    Row c = BancoDoBrasilRow(3, "4800", "3");
    for (Row* r : {&a, &b, &c}) {
        (*r)["GERAR_CARNE"] = "S";
        (*r)["NUM_PARCELAS"] = 20000;
    }
    const auto seen = Run({a, b, c});
    ASSERT_EQ(status, 0) << err.str();
    // An ASSERT, not an EXPECT: with fewer entries the indexing below would read past the end of
    // the vector.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].edit1, "3");
    EXPECT_EQ(seen[0].edit2, "20000");
    EXPECT_EQ(seen[0].parcela, 3);
    EXPECT_EQ(seen[0].total, 20000);
    EXPECT_EQ(seen[1].edit1, "1234");
    EXPECT_EQ(seen[1].parcela, 1234);
    EXPECT_EQ(seen[2].edit1, "4800");  // no slash: the first four characters
}

// The first row is no booklet row, so its slash is ignored and both texts stay empty, with a total
// of 0. The second row then shows that staging is decided for each row and not once for the table.
TEST_F(WindowBatch, NonBookletRowsStageNoInstalment) {
    Row a = BancoDoBrasilRow(1, "4711/3", "1");
    Row b = BancoDoBrasilRow(2, "4711/4", "2");
    b["GERAR_CARNE"] = "S";
    b["NUM_PARCELAS"] = 5;
    const auto seen = Run({a, b});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].edit1, "");
    EXPECT_EQ(seen[0].edit2, "");
    EXPECT_EQ(seen[0].total, 0);
    // A later booklet row still stages its numbers although the layout stays the invoice one.
    EXPECT_EQ(seen[1].edit1, "4");
    EXPECT_EQ(seen[1].edit2, "5");
    EXPECT_EQ(seen[1].parcela, 4);
}

// Eleven digits make the payer a natural person and fourteen a company. A NULL cell gives an empty
// document and also ends as pJuridica, so that kind does not prove that a CNPJ was present.
TEST_F(WindowBatch, PayerDocumentsLoseTheirPunctuationAndChooseThePersonKind) {
    Row cpf = BancoDoBrasilRow(1, "1", "1");
    Row cnpj = BancoDoBrasilRow(2, "2", "2");
    cnpj["CPF_CNPJ"] = "45.678.901/0001-75";
    cnpj["CEP"] = "18035-420";
    Row none = BancoDoBrasilRow(3, "3", "3");
    none["CPF_CNPJ"] = QVariant();
    const auto seen = Run({cpf, cnpj, none});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].cpf, "12345678909");
    EXPECT_EQ(seen[0].pessoa, TWexoPessoa::pFisica);
    EXPECT_EQ(seen[0].cep, "18270000");
    EXPECT_EQ(seen[1].cpf, "45678901000175");
    EXPECT_EQ(seen[1].pessoa, TWexoPessoa::pJuridica);
    EXPECT_EQ(seen[1].cep, "18035420");
    EXPECT_EQ(seen[2].cpf, "");
    EXPECT_EQ(seen[2].pessoa, TWexoPessoa::pJuridica);
}

TEST_F(WindowBatch, InstructionCodesAreTwoCharactersFilledWithZeros) {
    struct Case {
        std::string field;
        std::string code;
    };
    // The four cases in turn: a short code is filled on the right, so "1" becomes "10" and not
    // "01"; blanks are trimmed before the length counts; a long code is cut to its first two
    // characters; and the empty case leaves the field's own text in place.
    for (const Case& c : {Case{"1", "10"}, Case{" 06 ", "06"}, Case{"123", "12"}, Case{"", "Co"}}) {
        SCOPED_TRACE(c.field);
        // The batch never writes edtInstrucoes1: its initial text gives "Co".
        const auto seen = Run({BancoDoBrasilRow(1, "1", "1")}, c.field);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].instrucao1, c.code);
        // The second code stays at its filler whatever was put into the first, so the two fields
        // do not leak into each other.
        EXPECT_EQ(seen[0].instrucao2, "00");
    }
}

// The window says how far the run is from before the first row to the last, without being
// redrawn for every row.
TEST_F(WindowBatch, ShowsTheProgressFromBeforeTheFirstRowToTheLast) {
    // The setup of Run is repeated here because the test needs the window itself, to read its
    // label during and after the batch.
    const TempFolder& here = *runs.emplace_back(std::make_unique<TempFolder>());
    const std::vector<Row> rows = {BancoDoBrasilRow(1, "1", "1"), BancoDoBrasilRow(2, "2", "2"),
                                   BancoDoBrasilRow(3, "3", "3")};
    CreateDatabase(here.File("automacao.sqlite"), rows, ErpRowsFor(rows));
    settings.program_folder = here.path() + "/";
    TfrmDemo window(settings, *ui);
    const QLabel* progress = window.findChild<QLabel*>("progress");
    std::vector<std::string> seen;
    window.OnTitleEntered = [&](const TWexoTitulo&) {
        seen.push_back(progress->text().toStdString());
    };

    window.FormShow();

    ASSERT_EQ(window.ExitStatus(), 0) << err.str();
    // All three rows still see the count from before the first row. A label updated for each row
    // would show 1 and 2 here.
    EXPECT_EQ(seen, std::vector<std::string>(3, "Processando 0 de 3 títulos"));
    // The last count must be shown even though the rows between were skipped, otherwise a finished
    // run would look stuck at 0.
    EXPECT_EQ(progress->text().toStdString(), "Processando 3 de 3 títulos");
}

// Cancelar during the second row: the run stops after it, the two nosso números stay in the
// ERP and are listed, no remittance is written, and the status is 4.
TEST_F(WindowBatch, CancelarStopsAfterTheCurrentRowAndKeepsTheWriteBacks) {
    const TempFolder& here = *runs.emplace_back(std::make_unique<TempFolder>());
    const std::vector<Row> rows = {BancoDoBrasilRow(1, "1", "1"), BancoDoBrasilRow(2, "2", "2"),
                                   BancoDoBrasilRow(3, "3", "3")};
    CreateDatabase(here.File("automacao.sqlite"), rows, ErpRowsFor(rows));
    settings.program_folder = here.path() + "/";
    TfrmDemo window(settings, *ui);
    int entered = 0;
    window.OnTitleEntered = [&](const TWexoTitulo&) {
        // click() runs the button's handler at once, inside the entry of row 2. The batch
        // therefore learns of the cancel in the middle of a row and must still finish that row's
        // write-back.
        if (++entered == 2) window.findChild<QPushButton*>("cancel")->click();
    };

    window.FormShow();

    EXPECT_EQ(window.ExitStatus(), 4) << err.str();
    EXPECT_EQ(entered, 2);
    // The cancel text stays on the label after the run; a later progress count must not overwrite
    // it.
    EXPECT_EQ(window.findChild<QLabel*>("progress")->text().toStdString(),
              "Cancelando: gravando os últimos nossos números…");
    const std::string done1 =
        "CTARECEB atualizado: DOCUMENTO 1, VENCTO 15/01/2027, NOSSO_NRO 0000000001";
    const std::string done2 =
        "CTARECEB atualizado: DOCUMENTO 2, VENCTO 15/01/2027, NOSSO_NRO 0000000002";
    // Each write-back is reported twice: on its own line when it happens, and again in the closing
    // line, joined by "; ", so that the closing line alone tells which titles keep their number.
    EXPECT_EQ(Lines(out.str()),
              (std::vector<std::string>{
                  done1, done2,
                  "Processamento cancelado: nenhum arquivo foi gerado para o banco e nada foi "
                  "impresso. 2 títulos já com o nosso número gravado no CTARECEB (continuam "
                  "gravados): " +
                      done1 + "; " + done2 + "."}));
    // Rows 1 and 2 keep their numbers, filled to ten digits, while row 3 is still NULL in both
    // columns, so the cancel neither rolls back nor runs on.
    EXPECT_EQ(ReadErp(here.File("automacao.sqlite")),
              (std::vector<ErpRow>{{"1", "2027-01-15", "0000000001", "0000000001"},
                                   {"2", "2027-01-15", "0000000002", "0000000002"},
                                   {"3", "2027-01-15", "(null)", "(null)"}}));
    EXPECT_EQ(FilesIn(here.File("remessa")), std::vector<std::string>{});
}

}  // namespace
}  // namespace wexo::test

namespace wexo::test {
namespace {

// Fixture for the window worked by hand: these tests never call FormShow but press the buttons and
// read the labels. The helpers find widgets by object name, so renaming a widget in the window
// makes the lookup return null and breaks the test at that point.
class ManualWindow : public Window {
  protected:
    // The base constructor has already filled the settings, so this only switches the mode, and it
    // does so before a test builds its window.
    ManualWindow() { settings.manual = true; }

    std::string Status(const TfrmDemo& window) const {
        return window.findChild<QLabel*>("status")->text().toStdString();
    }
    std::string Count(const TfrmDemo& window) const {
        return window.findChild<QLabel*>("count")->text().toStdString();
    }
    // Buttons by number, as the tests use them: 1 writes the HTML, 2 the PDF, 3 empties the list,
    // 4 adds one title, 5 adds several, 6 writes the remittance, 7 prints and 8 imports a return
    // file.
    void Click(TfrmDemo& window, int button) const {
        window.findChild<QPushButton*>(QStringLiteral("Button%1").arg(button))->click();
    }
};

// Captions in Portuguese, grouped; the eleven banks to choose from; the number of titles.
TEST_F(ManualWindow, ShowsItsFieldsUnderPortugueseCaptionsInGroups) {
    TfrmDemo window(settings, *ui);

    std::vector<std::string> groups;
    for (const QGroupBox* group : window.findChildren<QGroupBox*>())
        groups.push_back(group->title().toStdString());
    EXPECT_EQ(groups, (std::vector<std::string>{"Beneficiário (cedente)", "Banco", "Título",
                                                "Pagador (sacado)"}));
    // Every staging field has its caption beside it, none its control name.
    std::map<std::string, std::string> captions;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        // A caption is a label tied to its field as buddy. Labels without one, such as a status
        // text, are passed over and do not disturb the count.
        if (label->buddy() != nullptr) {
            captions[label->buddy()->objectName().toStdString()] = label->text().toStdString();
        }
    }
    // The count comes before the lookups below on purpose: operator[] inserts an empty entry for a
    // missing name, which would change the size.
    EXPECT_EQ(captions.size(), 32u + 8 + 2);  // title and payer, beneficiary, bank
    EXPECT_EQ(captions["cedAgenciaDigito"], "Dígito da agência");
    EXPECT_EQ(captions["layout"], "Layout da remessa");
    EXPECT_EQ(captions["edtVencimento"], "Vencimento");
    EXPECT_EQ(captions["edtNossoNro"], "Nosso número");
    EXPECT_EQ(captions["Edit1"], "Parcela");
    EXPECT_EQ(captions["edtCPFCNPJ"], "CPF/CNPJ");
    std::vector<std::string> banks;
    const QComboBox* bank = window.findChild<QComboBox*>("bank");
    for (int i = 0; i < bank->count(); ++i)
        banks.push_back(bank->itemText(i).toStdString());
    // The position in this list is what the tests select by: 0 is the prompt, so no bank is
    // chosen, and 5 is Bradesco. Two entries share the text of bank 104, so the text alone cannot
    // tell them apart.
    EXPECT_EQ(banks,
              (std::vector<std::string>{
                  "(escolha o banco)", "001 - Banco do Brasil", "033 - Santander",
                  "104 - Caixa Economica Federal", "104 - Caixa Economica Federal",
                  "237 - Bradesco", "341 - Banco Itau", "389 - Banco Mercantil", "748 - Sicredi",
                  "756 - BANCO COOPERATIVO DO BRASIL S.A.", "041 - Banrisul", "399 - HSBC"}));
    EXPECT_EQ(Count(window), "Títulos na lista: 0");
}

// With a bank chosen each command runs and the status line says what it did; before that,
// and when a command cannot run, the status line says why.
TEST_F(ManualWindow, EachCommandRunsWithABankChosenAndSaysWhyWhenItCannot) {
    TfrmDemo window(settings, *ui);

    Click(window, 2);
    EXPECT_EQ(Status(window), "\"Gerar PDF\": escolha o banco primeiro.");
    EXPECT_EQ(FilesIn(folder.path()), std::vector<std::string>{});

    window.findChild<QComboBox*>("bank")->setCurrentIndex(5);    // Bradesco
    window.findChild<QComboBox*>("layout")->setCurrentIndex(1);  // CNAB 400
    Click(window, 5);  // nobody to ask here: the ten titles of the question's default
    EXPECT_EQ(Status(window), "10 boletos incluídos.");
    window.edtCarteira = "09";  // a wallet of the bank's barcode
    Click(window, 4);
    EXPECT_EQ(Status(window), "1 boleto incluído.");
    // Ten from the question's default plus the one added by hand; adding a title does not replace
    // the list.
    EXPECT_EQ(Count(window), "Títulos na lista: 11");
    Click(window, 2);
    EXPECT_EQ(Status(window), "PDF gravado em " + folder.path() + "/teste.pdf.");
    Click(window, 1);
    EXPECT_EQ(Status(window), "HTML gravado em " + folder.path() + "/teste.html.");
    Click(window, 6);
    // The name is built from the fixed clock's day and month, 15 and 12, followed by 01.
    EXPECT_EQ(Status(window),
              "Arquivo remessa gravado em " + folder.path() + "/remessa/cb151201.rem.");
    // In CNAB 400 this file has one header, one detail record for each of the 11 titles and one
    // trailer: 1 + 11 + 1 = 13.
    EXPECT_EQ(ReadRemittance(folder.File("remessa/cb151201.rem")).size(), 13u);
    Click(window, 3);
    EXPECT_EQ(Status(window), "Lista de boletos zerada.");
    EXPECT_EQ(Count(window), "Títulos na lista: 0");
    Click(window, 7);
    EXPECT_EQ(Status(window), "\"Imprimir\" não foi feito: Lista de Boletos está vazia");
    // The sole error line of the whole test. The refusal for the missing bank at the start went to
    // the status line and not to the error stream.
    EXPECT_EQ(ErrorLines(err.str()), std::vector<std::string>{"Lista de Boletos está vazia"});
}

// "Importar Retorno" with nobody to ask imports the engine's DirArqRetorno + NomeArqRetorno
// into WEXO_RETORNO, once; with no name set it says so and imports nothing.
TEST_F(ManualWindow, ImportsTheEnginesReturnFileOnce) {
    TfrmDemo window(settings, *ui);
    CreateDatabase(folder.File("automacao.sqlite"), {},
                   {{"NF-1001/1", "2025-03-10", "0000000101", "0000000101"},
                    {"NF-1002/1", "2025-04-30", "0000000102", "0000000102"}});
    // Pressed before any name is set, so the import has nothing to open. The label must say so,
    // and the error stream stays empty to the end of the test.
    Click(window, 8);
    EXPECT_EQ(Status(window), "Nenhum arquivo retorno escolhido.");

    // The return folder is left at its default, which is expected to be "retorno" below the
    // program folder; only the file name is set on the engine.
    std::filesystem::create_directories(folder.File("retorno"));
    WriteBytes(folder.File("retorno/CB150301.RET"), ExampleReturnFile("bb_240.ret"));
    window.WexoBoleto1.SetNomeArqRetorno("CB150301.RET");
    Click(window, 8);
    EXPECT_EQ(Status(window), "Retorno CB150301.RET importado em WEXO_RETORNO: 2 entradas.");
    EXPECT_EQ(Lines(out.str()), (std::vector<std::string>{
                                    "Retorno CB150301.RET importado em WEXO_RETORNO: 2 entradas",
                                    "Por categoria: entrada confirmada 1, liquidação 1",
                                    "Total pago R$ 153,75; total creditado R$ 151,25"}));
    Click(window, 8);
    // Only the start of the sentence is fixed, so the rest of the message may change without
    // breaking the test.
    EXPECT_TRUE(Status(window).starts_with("O retorno CB150301.RET já foi importado"))
        << Status(window);
    // Still the two entries of the first import; a repeated import that was merely reported but
    // also stored would give four.
    EXPECT_EQ(ReadReturnTable(folder.File("automacao.sqlite")).size(), 2u);
    EXPECT_EQ(ErrorLines(err.str()), std::vector<std::string>{});
}

}  // namespace
}  // namespace wexo::test
