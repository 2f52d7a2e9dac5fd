// Everything the batch program says to a person, in one place so the wording can be read at
// once: Brazilian Portuguese throughout. The texts of the engine and the banks stay where the
// banks raise them; data inside a text (a DOCUMENTO, a path) is shown with its control
// characters escaped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace wexo::batch_text {

// The error box's heading; the reason follows after two carriage returns.
inline constexpr const char* kErrorBox = "Não foi Possivel Executar a Operação de Cobrança!";
// The information box after the remittance file was written.
inline constexpr const char* kRemittanceDone = "Geração Arquivo Bancário efetuado com Sucesso!";
// The status line of the window while the batch runs.
inline constexpr const char* kRunning = "Processando Cobrança.....";

// A row of the integration table, by its place in the run (1 for the first row read), its
// SEQUENCIA and its DOCUMENTO: "linha 4.321 (SEQUENCIA 4321, DOCUMENTO 20481/2)".
std::string RowName(std::size_t position, const std::string& sequencia,
                    const std::string& documento);
// A message about that row: "Linha 4.321 (…): " and the text.
std::string AtRow(const std::string& row_name, const std::string& text);

// A text value as a message quotes it: 'value', controls escaped.
std::string Quoted(const std::string& value);

// Conversions of a row's values: "VALOR: '' não é um valor válido".
std::string NotAValue(const std::string& column, const std::string& text);
std::string NotADate(const std::string& column, const std::string& text);
std::string NoDate(const std::string& column);
std::string NotANumber(const std::string& column, const std::string& text);
std::string DateOutOfRange(const std::string& column, const std::string& date,
                           const std::string& read_back);

// "1 título", "2 títulos".
std::string Titles(std::size_t count);

// The ERP's write-backs. key is "DOCUMENTO …, VENCTO …" as WriteBackKey gives it.
std::string WriteBackKey(const std::string& documento, const std::string& vencimento);
std::string WriteBackDone(const std::string& key, const std::string& nosso_numero);
std::string WriteBackNoMatch(const std::string& key, const std::string& nosso_numero);
std::string WriteBackAmbiguous(const std::string& key, long long rows,
                               const std::string& nosso_numero);
std::string WriteBackFailed(const std::string& key, const std::string& reason);
// The ERP's database is locked or cannot be reached, and the run waits before it tries again.
inline constexpr const char* kErpWaiting = "ERP bloqueado, aguardando…";
// Why a write-back was not tried: the ERP had been given up for the reason its last attempt gave.
std::string ErpGivenUp(const std::string& reason);

// The remittance folder already holds path, a file of this run's bank, account and file number.
std::string RemittanceRepeated(const std::string& path, const std::string& num_arquivo);
// A table of more rows than one remittance file can number.
std::string RowsBeyondOneFile(std::int64_t rows, std::int64_t limit);

// Why the bank file or the printout was withheld (output names which); keys lists the rows.
inline constexpr const char* kRemittanceWithheld = "Arquivo bancário não gerado";
inline constexpr const char* kPrintoutWithheld = "Boletos não impressos";
std::string WithheldForWriteBacks(const std::string& output, const std::vector<std::string>& keys);
std::string WithheldForStdout(const std::string& output, const std::string& error);
// The closing box after the remittance: the heading (kRemittanceDone, or with --allow-unmatched
// how many titles the ERP lacks), then the file, the number of titles and their total.
std::string RemittanceDone(const std::string& path, std::size_t titles, const std::string& total,
                           std::size_t unstored);

// The window's progress line: "Processando 12.500 de 100.000 títulos".
std::string Progress(std::size_t done, std::size_t total);
inline constexpr const char* kReadingTable = "Lendo a tabela de integração…";
inline constexpr const char* kCancel = "Cancelar";
inline constexpr const char* kCancelling = "Cancelando: gravando os últimos nossos números…";
// The box after a cancelled run: nothing went out; the nosso números stored so far stay, the
// first of them (keys with NOSSO_NRO) named and the rest counted.
std::string Cancelled(std::size_t stored, const std::vector<std::string>& first_stored);
// The warning box of the write-backs that did not store their row: the first ones and a count.
std::string UnstoredSummary(const std::vector<std::string>& keys);
// How many rows the boxes name before they count the rest.
inline constexpr std::size_t kRowsInBox = 20;

// The manual window (--manual): its groups, the captions of its fields by object name, and
// what a command says in the window's status line.
struct FieldCaption {
    const char* name;
    const char* caption;
};
inline constexpr const char* kBeneficiaryGroup = "Beneficiário (cedente)";
inline constexpr const char* kBankGroup = "Banco";
inline constexpr const char* kTitleGroup = "Título";
inline constexpr const char* kPayerGroup = "Pagador (sacado)";
inline constexpr FieldCaption kBeneficiaryFields[] = {
    {"cedNome", "Nome"},         {"cedCNPJCPF", "CNPJ/CPF"},
    {"cedAgencia", "Agência"},   {"cedAgenciaDigito", "Dígito da agência"},
    {"cedConta", "Conta"},       {"cedContaDigito", "Dígito da conta"},
    {"cedConvenio", "Convênio"}, {"cedCodigoCedente", "Código do cedente"},
};
inline constexpr FieldCaption kTitleFields[] = {
    {"edtNumeroDoc", "Número do documento"},
    {"edtNossoNro", "Nosso número"},
    {"edtCarteira", "Carteira"},
    {"edtEspecieDoc", "Espécie do documento"},
    {"edtEspecieMod", "Espécie da moeda"},
    {"cbxAceite", "Aceite"},
    {"edtValorDoc", "Valor do documento"},
    {"edtDataDoc", "Data do documento"},
    {"edtVencimento", "Vencimento"},
    {"edtMoraJuros", "Juros de mora"},
    {"edtDataMora", "Data da mora"},
    {"edtMulta", "Multa (%)"},
    {"edtValorDesconto", "Desconto"},
    {"edtDataDesconto", "Data do desconto"},
    {"edtValorAbatimento", "Abatimento"},
    {"edtDataAbatimento", "Data do abatimento"},
    {"edtDataProtesto", "Data do protesto"},
    {"edtInstrucoes1", "Instrução 1"},
    {"edtInstrucoes2", "Instrução 2"},
    {"Edit1", "Parcela"},
    {"Edit2", "Total de parcelas"},
    {"edtLocalPag", "Local de pagamento"},
};
inline constexpr FieldCaption kPayerFields[] = {
    {"edtNome", "Nome"},     {"edtCPFCNPJ", "CPF/CNPJ"},
    {"edtEmail", "E-mail"},  {"edtEndereco", "Endereço"},
    {"edtNumero", "Número"}, {"edtComplemento", "Complemento"},
    {"edtBairro", "Bairro"}, {"edtCidade", "Cidade"},
    {"edtCEP", "CEP"},       {"edtUF", "UF"},
};
inline constexpr const char* kBankCaption = "Banco";
inline constexpr const char* kLayoutCaption = "Layout da remessa";
inline constexpr const char* kNoBank = "(escolha o banco)";
// "001 - Banco do Brasil".
std::string BankChoice(int number, const std::string& name);
// "Títulos na lista: 3".
std::string TitlesInList(std::size_t count);
// A command that needs a bank before one is chosen.
std::string ChooseBankFirst(const std::string& command);
// A command that failed, and why.
std::string CommandFailed(const std::string& command, const std::string& reason);
// What a command did.
std::string TitlesAdded(std::size_t count);
std::string FileSaved(const std::string& what, const std::string& path);
inline constexpr const char* kListCleared = "Lista de boletos zerada.";
inline constexpr const char* kPrinted = "Boletos enviados para a impressão.";

// The import of a return file (--retorno). file is the file's name as given.
// "Retorno CB150301.RET importado em WEXO_RETORNO: 12 entradas".
std::string ReturnImported(const std::string& file, std::size_t entries);
// "Por categoria: liquidação 5, entrada confirmada 4" (the categories with entries, in the
// given order); "Por categoria: nenhuma entrada" when there is none.
std::string ReturnCategories(const std::vector<std::pair<std::string, std::size_t>>& counts);
// "Total pago R$ 1.234,56; total creditado R$ 1.200,00".
std::string ReturnTotals(const std::string& paid, const std::string& credited);
// A file whose SHA-256 the table already holds: nothing was added.
std::string ReturnAlreadyImported(const std::string& file, const std::string& sha256,
                                  std::size_t rows);
// An entry whose nosso número no CTARECEB row (rows 0) or several (rows > 1) has.
std::string ReturnUnmatched(std::size_t line, const std::string& nosso_numero, long long rows);
// A problem the reader found in the file (a total that disagrees, a field that is not a
// number), imported anyway.
std::string ReturnProblem(std::size_t line, const std::string& message);
// The warning box after an import with warnings: the first ones and a count of the rest.
std::string ReturnWarningsBox(const std::vector<std::string>& warnings);
// Why nothing was imported.
std::string ReturnNotImported(const std::string& file, const std::string& reason);
inline constexpr const char* kReturnTable = "WEXO_RETORNO";
// The manual window's command: its dialog, and its status line when no file was chosen.
inline constexpr const char* kImportReturn = "Importar Retorno";
inline constexpr const char* kReturnFileFilter =
    "Arquivos retorno (*.ret *.RET *.crt *.CRT *.txt *.TXT);;Todos os arquivos (*)";
inline constexpr const char* kNoReturnFile = "Nenhum arquivo retorno escolhido.";
inline constexpr const char* kReturnWithManual =
    "--retorno não combina com --manual; use o comando \"Importar retorno\" da janela";

// The run log's own lines.
std::string LogStart(const std::string& version, const std::string& folder);
std::string LogEnd(int status);
std::string LogFailed(const std::string& path, const std::string& reason);

// The databases of the aliases. where is "alias AUTOMAC (QPSQL erp em db.exemplo)".
std::string AliasWhere(const std::string& alias, const std::string& driver,
                       const std::string& database, const std::string& host);
std::string CannotOpen(const std::string& where, const std::string& reason);
inline constexpr const char* kParadoxReadOnly =
    "os arquivos Paradox são só de leitura; este alias precisa de um driver SQL";
std::string DriverMissing(const std::string& driver);
inline constexpr const char* kDatabaseFileMissing = "arquivo do banco de dados não encontrado";
inline constexpr const char* kUnknownDatabaseError = "erro desconhecido do banco de dados";

// The program's --help text.
inline constexpr const char* kHelp =
    "Uso: wexoboleto-batch [opções]\n\n"
    "Lê a tabela de integração (alias AUTOMACAO), cria um boleto por linha, grava o nosso\n"
    "número de cada um no ERP (alias AUTOMAC, tabela CTARECEB), depois grava o arquivo\n"
    "remessa ou imprime os boletos, e termina.\n\n"
    "  --headless     sem janela: as mensagens viram linhas na saída padrão e na saída de\n"
    "                 erros, e os boletos vão para o arquivo PDF (automático sem tela)\n"
    "  --manual       abre a janela com os campos e os comandos; não executa o lote\n"
    "  --retorno ARQUIVO  importa o arquivo retorno do banco na tabela WEXO_RETORNO do\n"
    "                 alias AUTOMACAO (criada se faltar), cada entrada com o DOCUMENTO e o\n"
    "                 VENCTO do CTARECEB de mesmo NOSSO_NRO; o arquivo inteiro numa\n"
    "                 transação, ou nada; o mesmo arquivo (mesmo SHA-256) não é importado\n"
    "                 duas vezes. Valores em centavos, sem ponto flutuante. Não gera remessa\n"
    "  --allow-unmatched  grava a remessa ou imprime os boletos mesmo quando algum nosso\n"
    "                 número não pôde ser gravado no CTARECEB (o status continua 3)\n"
    "  --repetir-remessa  gera a remessa mesmo quando a pasta remessa já tem uma do mesmo\n"
    "                 banco, da mesma conta e com o mesmo NUM_ARQUIVO (sem a opção, o\n"
    "                 lote termina antes de gravar qualquer coisa, com status 1)\n"
    "  --config ARQUIVO  o arquivo INI dos aliases (padrão: wexoboleto-batch.ini na pasta\n"
    "                 do programa; sem ele, os dois aliases são o automacao.sqlite de lá)\n"
    "  --dir PASTA    a pasta do programa (padrão: a pasta do executável)\n"
    "  --now AAAA-MM-DDTHH:MM:SS  fixa o relógio\n"
    "  --help         este texto\n"
    "  --version      a versão\n\n"
    "Status de saída: 0 concluído, 1 falhou (mensagem de erro; também quando a saída padrão\n"
    "não pode ser gravada), 2 opções erradas, 3 algum nosso número não foi gravado no\n"
    "CTARECEB (avisos na saída de erros); então nenhuma remessa é gravada e nada é\n"
    "impresso, a menos que --allow-unmatched; 4 cancelado na janela (nada vai ao banco nem à\n"
    "impressora; os nossos números já gravados no CTARECEB continuam gravados).\n"
    "Com --retorno: 0 importado (ou já importado antes), 1 nada foi importado (mensagem de\n"
    "erro), 3 importado com avisos (nosso número fora do CTARECEB, problemas do arquivo).\n\n"
    "Cada execução acrescenta suas mensagens a wexoboleto-batch.log na pasta do programa\n"
    "(acima de 2 MB o arquivo passa a wexoboleto-batch.log.1).\n";

// Wrong options, each followed by UsageHint.
std::string MissingValue(const std::string& option);
std::string UnknownOption(const std::string& option);
std::string NoSuchFolder(const std::string& folder);
std::string BadClock(const std::string& text);
inline constexpr const char* kManualNeedsDisplay =
    "--manual precisa de uma tela; não pode rodar sem janela";
inline constexpr const char* kUsageHint = " (veja wexoboleto-batch --help)";

// Standard output that the caller closed or that cannot take a line.
inline constexpr const char* kStdoutClosed =
    "wexoboleto-batch: a saída padrão está fechada; nada foi feito";
std::string StdoutFailed(const std::string& error);

}  // namespace wexo::batch_text
