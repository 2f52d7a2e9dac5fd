/*
 * Builds the Portuguese texts that the command line shows to its user. Each function only joins
 * its arguments to fixed wording and returns the string: nothing is printed, no state is kept and
 * no line break is added, which is left to the caller, as main does for a failed standard output.
 * Some texts already start with an option or a path, while others name only the problem and can be
 * given a place through AtPlace.
 */
#include "cli/messages.hpp"

#include "util/text.hpp"

namespace wexo::cli_text {
namespace {

// Joins names as a Portuguese sentence does: commas between them and " ou " before the last, so
// three names give "A, B ou C" and two give "A ou B". The first position is tested before the
// last, so a single name gets no separator; an empty list gives an empty string.
std::string Listed(const std::vector<std::string>& names) {
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i)
        list += (i == 0 ? "" : i + 1 == names.size() ? " ou " : ", ") + names[i];
    return list;
}

}  // namespace

std::string UnexpectedArgument(const std::string& argument) {
    return "argumento inesperado " + argument;
}

std::string MissingValue(const std::string& option) {
    return option + ": falta o valor";
}

std::string UnknownCommand(const std::string& command) {
    return "comando desconhecido " + command;
}

std::string BadClock(const std::string& text) {
    return "--now: esperado AAAA-MM-DDTHH:MM:SS, recebido " + text;
}

std::string BadLayout(const std::string& text) {
    return "--layout: esperado lPadrao, lCarne ou lFatura, recebido " + text;
}

std::string FileNumberNotANumber(const std::string& text) {
    return "--file-number: não é um número: " + text;
}

std::string FileNumberOutOfRange(const std::string& text) {
    return "--file-number: fora do intervalo: " + text;
}

std::string StdoutFailed(const std::string& reason) {
    return "wexoboleto: não foi possível escrever na saída padrão: " + reason;
}

std::string Unreadable(const std::string& path) {
    return path + ": não pode ser lido";
}

std::string IsAFolder(const std::string& path) {
    return path + ": é uma pasta, não um arquivo JSON";
}

// Line and column are printed as received, with no offset added, so the caller must pass them
// already counted the way the user should read them.
std::string InvalidJson(const std::string& path, std::size_t line, std::size_t column,
                        const std::string& what) {
    return path + ": JSON inválido na linha " + std::to_string(line) + ", coluna " +
           std::to_string(column) + ": " + what;
}

// The token comes from the input, so its control characters are escaped before it is quoted in the
// message.
std::string JsonUnexpected(const std::string& token) {
    return "não se esperava '" + EscapeControls(token) + "' aqui";
}

std::string JsonNumberTooLarge(const std::string& number) {
    return "o número " + EscapeControls(number) + " é grande demais";
}

std::string KeyGivenTwice(const std::string& path, const std::string& place) {
    return path + ": " + place + ": chave repetida";
}

std::string NotAnAmount(const std::string& json) {
    return "não é um valor: " + json;
}

std::string NotADate(const std::string& text) {
    return "não é uma data \"AAAA-MM-DD\": " + text;
}

std::string NotADateTime(const std::string& text) {
    return "não é uma data e hora \"AAAA-MM-DDTHH:MM:SS\": " + text;
}

std::string UnknownName(const std::string& value, const std::vector<std::string>& names) {
    return "valor desconhecido \"" + value + "\" (um de " + Listed(names) + ")";
}

std::string UnknownBank(const std::string& value, const std::vector<std::string>& names) {
    return "banco desconhecido \"" + value + "\" (um de " + Listed(names) + ")";
}

// An empty place returns the message unchanged, without a stray ": " in front; otherwise the
// result reads like "Titulos[0].Vencimento: ...".
std::string AtPlace(const std::string& place, const std::string& message) {
    return place.empty() ? message : place + ": " + message;
}

std::string BadReferenceDate(const std::string& text) {
    return "--data-referencia: \"" + text + "\" não é uma data AAAA-MM-DD";
}

}  // namespace wexo::cli_text
