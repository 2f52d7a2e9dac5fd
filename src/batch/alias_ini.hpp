// The aliases' INI file (wexoboleto-batch.ini), read strictly: a file that says something the
// program would not do is refused with its name, the line and the key, never half-used.
//
//   ; a comment                    # also a comment
//   [AUTOMAC]                      one section per alias, named exactly AUTOMACAO or AUTOMAC
//   Driver=QPSQL                   keys as listed below, each once, in this exact case
//   Database=erp                   ; an inline comment starts at ";" in an unquoted value
//   Options="sslmode=require;connect_timeout=5"   a quoted value keeps its ";" and "#"
//   [Impressao]                    printing, optional: Logos= the folder of the bank logos
//
// In a quoted value \" stands for a quote and \\ for a backslash. The file is UTF-8.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace wexo {

// The keys an alias's section may hold.
inline constexpr const char* kAliasKeys[] = {"Driver", "User", "Password", "PasswordEnv",
                                             "Host",   "Port", "Database", "Options"};
// The printing section and its keys.
inline constexpr const char* kPrintSection = "Impressao";
inline constexpr const char* kPrintKeys[] = {"Logos"};

struct IniValue {
    std::string text;
    int line = 0;
};

struct IniSection {
    int line = 0;
    std::map<std::string, IniValue> values;  // by key

    // The key's value; empty when the section does not have it.
    std::string Text(const std::string& key) const;
};

class AliasIni {
  public:
    // Reads and checks the file. Raises a wexo::Error naming the file and, where there is one,
    // the line and the key: a file that cannot be read, a section that is not an alias (also
    // one whose name differs from an alias only in case), a key that is not known (also one
    // that differs only in case), a section or key given twice, a line that is neither, an
    // unterminated quote, a Port that is no port number, and a Password= in a file that
    // group or others may read.
    static AliasIni Read(const std::string& path);

    const std::string& Path() const { return path_; }
    // The alias's section; raises a wexo::Error naming the file when it has none.
    const IniSection& Section(const std::string& alias) const;
    // The section of that name; null when the file has none.
    const IniSection* Find(const std::string& name) const;

  private:
    std::string path_;
    std::map<std::string, IniSection> sections_;
};

}  // namespace wexo
