/*
 * Reads the configuration file in a single pass and keeps it as sections of keys, each with the
 * line it came from. Read strips comments and blank lines, checks names against the fixed lists
 * through Known, takes the value from Parser::Value and then stores it. The first problem throws,
 * so a caller gets a fully checked AliasIni or none. Afterwards Section serves aliases that must
 * exist and Find those that may be absent.
 */
#include "batch/alias_ini.hpp"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "batch/data_access.hpp"
#include "util/error.hpp"
#include "util/paths.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

const char* const kSections[] = {kIntegrationAlias, kErpAlias, kPrintSection};

// The keys a section may hold: the printing section its own, an alias the connection's.
std::vector<const char*> KeysOf(const std::string& section) {
    // The name was already matched against kSections, so whatever is not the printing section is
    // an alias.
    if (section == kPrintSection) return {std::begin(kPrintKeys), std::end(kPrintKeys)};
    return {std::begin(kAliasKeys), std::end(kAliasKeys)};
}

// Control characters from the file are escaped before they go into an error message.
std::string Quoted(const std::string& text) {
    return "'" + EscapeControls(text) + "'";
}

// Looks name up in known: the exact name, or the known name it matches in another case.
template <typename List>
std::optional<std::string> Known(const List& known, const std::string& name, bool* exact) {
    // Exact names are tried over the whole list first, so a match in another case never hides an
    // exact one further on. For "port" the result is "Port" with *exact false, which lets the
    // caller show the right spelling. When nothing matches, *exact is left untouched.
    for (const char* k : known) {
        if (name == k) {
            *exact = true;
            return k;
        }
    }
    for (const char* k : known) {
        if (UpperAscii(name) == UpperAscii(k)) {
            *exact = false;
            return k;
        }
    }
    return std::nullopt;
}

// With "[" and "]" the names A and B become "[A], [B]"; the comma is added only once something
// precedes it.
template <typename List>
std::string NameList(const List& known, const char* open, const char* close) {
    std::string out;
    for (const char* k : known)
        out += (out.empty() ? "" : ", ") + std::string(open) + k + close;
    return out;
}

class Parser {
  public:
    explicit Parser(std::string path) : path_(std::move(path)) {}

    [[noreturn]] void Fail(int line, const std::string& problem) const {
        throw Error("Arquivo de configuração " + path_ + ", linha " + std::to_string(line) + ": " +
                    problem);
    }

    // The value after "=": quoted (up to its closing quote, escapes \" and \\) or plain (up
    // to an inline comment at ";"), without the blanks around it.
    std::string Value(std::string_view rest, int line) const {
        const std::string text = TrimLeft(rest);
        // Without a ";" find returns npos and substr keeps the whole text. A "#" does not start a
        // comment here, so a#b stays whole.
        if (text.empty() || text[0] != '"') {
            const std::size_t comment = text.find(';');
            return TrimRight(text.substr(0, comment));
        }
        std::string value;
        std::size_t i = 1;
        for (; i < text.size() && text[i] != '"'; ++i) {
            if (text[i] == '\\' && i + 1 < text.size() &&
                (text[i + 1] == '"' || text[i + 1] == '\\')) {
                ++i;
            }
            value.push_back(text[i]);
        }
        if (i >= text.size()) Fail(line, "aspas sem fechamento");
        // After the closing quote only a comment may follow, and here "#" starts one as well as
        // ";". Blanks inside the quotes stay in the value.
        const std::string after = Trim(std::string_view(text).substr(i + 1));
        if (!after.empty() && after[0] != ';' && after[0] != '#') {
            Fail(line, "texto depois das aspas de fechamento: " + Quoted(after));
        }
        return value;
    }

  private:
    std::string path_;
};

bool IsPortNumber(const std::string& text) {
    // The length is limited before the conversion, so the number is at most 99999 and fits an int;
    // the range check then refuses 0 and anything above 65535.
    if (!IsAllDigits(text) || text.size() > 5) return false;
    const int port = ToIntOrZero(text);
    return port >= 1 && port <= 65535;
}

// A password in the file is only as secret as the file: refused when group or others may read it.
void CheckPasswordIsPrivate(const std::string& path, int line) {
#ifndef _WIN32
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return;
    if ((st.st_mode & (S_IRGRP | S_IROTH)) == 0) return;
    char mode[8];
    // The mask drops the file type bits, leaving at most four octal digits, e.g. "0640", which fit
    // the buffer with their terminator.
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    throw Error("Arquivo de configuração " + path + ", linha " + std::to_string(line) +
                ": Password= num arquivo que outros usuários podem ler (modo " + mode +
                "); deixe-o legível só para o dono (chmod 600) ou use PasswordEnv=");
#else
    (void)path;
    (void)line;
#endif
}

}  // namespace

// A missing key and an empty value look the same here; values tells them apart.
std::string IniSection::Text(const std::string& key) const {
    const auto it = values.find(key);
    return it == values.end() ? std::string() : it->second.text;
}

AliasIni AliasIni::Read(const std::string& path) {
    std::ifstream in(NativePath(path), std::ios::binary);
    std::stringstream content;
    if (in) content << in.rdbuf();
    // The test is on the file's stream, not on content: copying an empty file sets the fail bit of
    // content only, so an empty file is read as one without sections.
    if (!in || in.bad()) throw Error("Não foi possível ler o arquivo de configuração " + path);
    std::string text = content.str();
    // A UTF-8 byte order mark would otherwise sit before the first "[" and keep that line from
    // being seen as a section.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);

    const Parser parser(path);
    AliasIni ini;
    ini.path_ = path;
    // Points into the map; adding further sections does not move existing map nodes, so it stays
    // valid during the loop.
    IniSection* section = nullptr;
    std::string section_name;
    int number = 0;
    for (const std::string& raw : SplitLines(text)) {
        // Counted before blank and comment lines are skipped, so messages give the line as an
        // editor shows it.
        ++number;
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            // A lone "[" fails here, so at least two characters remain and size() - 2 cannot wrap
            // around. A comment after the "]" is refused too.
            if (line.back() != ']') parser.Fail(number, "seção sem ']': " + Quoted(line));
            const std::string name = Trim(std::string_view(line).substr(1, line.size() - 2));
            bool exact = false;
            const auto alias = Known(kSections, name, &exact);
            if (!alias) {
                parser.Fail(number, "seção desconhecida [" + EscapeControls(name) +
                                        "]; as seções são " + NameList(kSections, "[", "]"));
            }
            if (!exact) {
                parser.Fail(number, "seção [" + EscapeControls(name) + "]: escreva [" + *alias +
                                        "] (maiúsculas e minúsculas contam)");
            }
            // For a repeated section try_emplace returns the existing one, whose line is still the
            // first occurrence's and goes into the message.
            const auto [it, added] = ini.sections_.try_emplace(*alias);
            if (!added) {
                parser.Fail(number, "seção [" + *alias + "] repetida (já na linha " +
                                        std::to_string(it->second.line) + ")");
            }
            it->second.line = number;
            section = &it->second;
            section_name = *alias;
            continue;
        }
        // Only the first "=" divides the line; later ones, as in Options="sslmode=require", belong
        // to the value.
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) {
            parser.Fail(number, "a linha não é seção [NOME] nem chave=valor: " + Quoted(line));
        }
        const std::string key = TrimRight(std::string_view(line).substr(0, equals));
        if (section == nullptr) {
            parser.Fail(number, "chave " + Quoted(key) + " fora de uma seção; as seções são " +
                                    NameList(kSections, "[", "]"));
        }
        bool exact = false;
        const std::vector<const char*> keys = KeysOf(section_name);
        const auto known = Known(keys, key, &exact);
        if (!known) {
            parser.Fail(number, "chave desconhecida " + Quoted(key) + " na seção [" + section_name +
                                    "]; as chaves são " + NameList(keys, "", ""));
        }
        if (!exact) {
            parser.Fail(number, "chave " + Quoted(key) + ": escreva " + *known +
                                    " (maiúsculas e minúsculas contam)");
        }
        IniValue value{parser.Value(std::string_view(line).substr(equals + 1), number), number};
        // An empty Port= is accepted and stored as empty text.
        if (*known == std::string("Port") && !value.text.empty() && !IsPortNumber(value.text)) {
            parser.Fail(number,
                        "Port " + Quoted(value.text) + " não é um número de porta (1 a 65535)");
        }
        // An empty Password= holds no secret, so the file's permissions are checked only when
        // there is a value.
        if (*known == std::string("Password") && !value.text.empty()) {
            CheckPasswordIsPrivate(path, number);
        }
        // The value is checked before it is moved into the map. On a duplicate key the first value
        // stays, and its line is named in the message.
        const auto [it, added] = section->values.try_emplace(*known, std::move(value));
        if (!added) {
            parser.Fail(number, "chave " + *known + " repetida na seção [" + section_name +
                                    "] (já na linha " + std::to_string(it->second.line) + ")");
        }
    }
    return ini;
}

// The pointer refers into this object and must not outlive it.
const IniSection* AliasIni::Find(const std::string& name) const {
    const auto it = sections_.find(name);
    return it == sections_.end() ? nullptr : &it->second;
}

const IniSection& AliasIni::Section(const std::string& alias) const {
    const auto it = sections_.find(alias);
    if (it == sections_.end()) {
        // The message explains what the alias is for: kErpAlias is described as CTARECEB, and any
        // other name as the integration table.
        throw Error("Arquivo de configuração " + path_ + ": falta a seção [" + alias +
                    "]; sem ela o programa não sabe onde está " +
                    (alias == kErpAlias ? std::string("o CTARECEB")
                                        : "a tabela " + std::string(kIntegrationTable)));
    }
    return it->second;
}

}  // namespace wexo
