// Everything the command line says to a person, in one place so the wording can be read at
// once: Brazilian Portuguese throughout. The engine's and the banks' texts stay where they are
// raised; a place in the input ("Titulos[3].Vencimento") comes first, a value quoted from the
// input has its control characters escaped by the caller.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace wexo::cli_text {

// --help, around the commands' own lines.
inline constexpr const char* kHelpHead =
    "Uso: wexoboleto [--now AAAA-MM-DDTHH:MM:SS] COMANDO ...\n\nComandos:\n";
inline constexpr const char* kHelpTail =
    "\n"
    "  --now      fixa o relógio (datas e horas dos registros, nomes padrão de arquivo)\n"
    "  --out      um caminho relativo parte da pasta atual; sem --out (e sem DirArqRemessa\n"
    "             na entrada) a remessa vai para a pasta atual, com o primeiro nome livre\n"
    "             do dia (cbddmmNN.rem)\n"
    "  --help     este texto\n"
    "  --version  a versão\n\n"
    "Status de saída: 0 sucesso, 1 erro do motor ou saída padrão não gravada, 2 uso ou\n"
    "entrada errados.\n";
// --help, after kHelpTail: the return command, its statuses and the layouts it reads.
inline constexpr const char* kRetornoHelp =
    "\n"
    "retorno: lê o arquivo retorno de um banco (CNAB 240 ou CNAB 400; banco e layout\n"
    "  pelo header) e mostra as entradas em JSON ou, com --csv, uma linha por entrada.\n"
    "  Valores com duas decimais e \".\" (\"153.75\"), datas AAAA-MM-DD. Saída 0 sem\n"
    "  problemas, 1 quando o arquivo não pode ser lido (a mensagem indica a linha), 3\n"
    "  quando foi lido com problemas (um por linha em stderr).\n"
    "  Layouts lidos: CNAB 240 de Banco do Brasil, Caixa (SIGCB), Itaú e Banrisul; CNAB\n"
    "  400 de Banco do Brasil (convênio de 7 dígitos), Bancoob, Bradesco, Itaú, Banrisul,\n"
    "  Sicredi, HSBC, Santander e Mercantil. O retorno do Mercantil NÃO É VERIFICADO: as\n"
    "  posições vêm de uma única fonte, sem manual do banco; confira os valores.\n";
// The commands' lines, after "wexoboleto ".
inline constexpr const char* kFieldsUsage = "fields ENTRADA.json";
inline constexpr const char* kRemittanceUsage =
    "remittance ENTRADA.json [--file-number N] [--out CAMINHO]";
inline constexpr const char* kParadoxUsage = "paradox ARQUIVO.DB [--json]";
inline constexpr const char* kRetornoUsage = "retorno ARQUIVO [--csv]";
inline constexpr const char* kLayoutOptions = " [--layout lPadrao|lCarne|lFatura] [--logos PASTA]";
inline constexpr const char* kPdfUsage = "pdf ENTRADA.json --out ARQUIVO";
inline constexpr const char* kHtmlUsage = "html ENTRADA.json --out ARQUIVO";
inline constexpr const char* kPngUsage = "png ENTRADA.json --out PASTA";
inline constexpr const char* kLinhaUsage =
    "linha LINHA-DIGITÁVEL|CÓDIGO-DE-BARRAS [--data-referencia AAAA-MM-DD]";
inline constexpr const char* kPixUsage = "pix COPIA-E-COLA";

// Wrong command lines, each followed by kUsageHint.
inline constexpr const char* kUsageHint = " (veja wexoboleto --help)";
inline constexpr const char* kMissingInput = "falta ENTRADA.json";
inline constexpr const char* kMissingTable = "falta ARQUIVO.DB";
inline constexpr const char* kMissingReturnFile = "falta o ARQUIVO retorno";
inline constexpr const char* kMissingOut = "falta --out";
inline constexpr const char* kMissingLine = "falta a linha digitável ou o código de barras";
inline constexpr const char* kMissingPix = "falta o texto do PIX copia e cola";
std::string BadReferenceDate(const std::string& text);
std::string UnexpectedArgument(const std::string& argument);
std::string MissingValue(const std::string& option);
std::string UnknownCommand(const std::string& command);
std::string BadClock(const std::string& text);
std::string BadLayout(const std::string& text);
std::string FileNumberNotANumber(const std::string& text);
std::string FileNumberOutOfRange(const std::string& text);
// A result that could not be written to stdout.
std::string StdoutFailed(const std::string& reason);

// The input file as a whole.
std::string Unreadable(const std::string& path);
std::string IsAFolder(const std::string& path);
// A JSON syntax error at a line and column (both from 1), in plain words.
std::string InvalidJson(const std::string& path, std::size_t line, std::size_t column,
                        const std::string& what);
inline constexpr const char* kJsonEndsEarly = "o texto termina antes do fim do JSON";
std::string JsonUnexpected(const std::string& token);
std::string JsonNumberTooLarge(const std::string& number);
std::string KeyGivenTwice(const std::string& path, const std::string& place);

// A value of the input, after its place.
inline constexpr const char* kUnknownKey = "chave desconhecida";
inline constexpr const char* kExpectedObject = "esperado um objeto";
inline constexpr const char* kExpectedText = "esperado um texto";
inline constexpr const char* kExpectedBoolean = "esperado true ou false";
inline constexpr const char* kExpectedInteger = "esperado um número inteiro";
inline constexpr const char* kExpectedNumber = "esperado um número";
inline constexpr const char* kOutOfRange = "fora do intervalo";
inline constexpr const char* kExpectedAmount = "esperado um valor (número ou texto decimal)";
std::string NotAnAmount(const std::string& json);
inline constexpr const char* kDateOutOfRange = "fora do intervalo (1900-01-01 a 2099-12-31)";
inline constexpr const char* kExpectedDate = "esperada uma data \"AAAA-MM-DD\" ou null";
std::string NotADate(const std::string& text);
inline constexpr const char* kExpectedDateTime =
    "esperada uma data e hora \"AAAA-MM-DDTHH:MM:SS\" ou null";
std::string NotADateTime(const std::string& text);
inline constexpr const char* kExpectedName = "esperado um nome";
std::string UnknownName(const std::string& value, const std::vector<std::string>& names);
std::string UnknownBank(const std::string& value, const std::vector<std::string>& names);
inline constexpr const char* kExpectedTexts = "esperada uma lista de textos";
inline constexpr const char* kExpectedTitles = "esperada uma lista de títulos";

// "Titulos[3]: " before a message about that place.
std::string AtPlace(const std::string& place, const std::string& message);

}  // namespace wexo::cli_text
