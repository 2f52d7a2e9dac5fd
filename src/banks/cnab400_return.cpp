/*
 * Walks the return file once, record by record, and fills a single ReturnFile. The first record
 * goes to the bank's ReadHeader, later ones are sorted by Kind and turned into entries by
 * ReadDetail, and the type "9" record ends the walk through ReadTrailer. Mismatched numbers are
 * noted as problems and reading goes on, while a broken record structure throws through Refuse.
 */
#include "banks/cnab400_return.hpp"

#include "engine/banco_class.hpp"
#include "util/error.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

// Being noreturn, it lets Read end on a call to it without a return value.
[[noreturn]] void Refuse(int line, const std::string& message) {
    throw Error("Linha " + std::to_string(line) + ": " + message);
}

}  // namespace

Cnab400ReturnReader::DetailKind Cnab400ReturnReader::Kind(const ReturnRecord&,
                                                          std::string_view kind) const {
    return kind == "1" ? DetailKind::kEntry : DetailKind::kUnknown;
}

void Cnab400ReturnReader::ReadTrailer(const ReturnRecord&, ReturnFile&) const {}

void Cnab400ReturnReader::CheckCount(const ReturnRecord& trailer, const char* what,
                                     std::int64_t declared, std::int64_t counted) {
    if (declared == 0 || declared == counted) return;
    trailer.Problem(std::string("o trailer declara ") + std::to_string(declared) + " " + what +
                    "; o arquivo tem " + std::to_string(counted));
}

// With titles worth 100,00 and 102,00 paid, a declared 100,00 or 102,00 passes, and 101,00 is a
// problem that shows both sums.
void Cnab400ReturnReader::CheckValue(const ReturnRecord& trailer, const char* what, Money declared,
                                     Money nominal, Money paid) {
    // Banks differ on whether a trailer sums the titles' values or the amounts paid.
    if (declared.IsZero() || declared == nominal || declared == paid) return;
    trailer.Problem(std::string("o trailer declara ") + what + " " + declared.FormatPlain() +
                    "; as entradas somam " + nominal.FormatPlain() + " (valor dos títulos) e " +
                    paid.FormatPlain() + " (valor pago)");
}

ReturnFile Cnab400ReturnReader::Read(const ReturnLines& lines, const TWexoBancoClass& bank) const {
    ReturnFile file;
    const int last = static_cast<int>(lines.size());
    file.header.bank = lines.Bank();
    file.header.bank_name = bank.Nome;
    file.header.layout = TWexoLayoutRemessa::c400;
    for (int line = 1; line <= last; ++line) {
        const ReturnRecord r("CNAB 400 record", lines, line, file.problems);
        // A gap or repeat is reported and the record is still read, so one misnumbered line does
        // not lose its entry.
        if (r.Number(395, 400, "número sequencial do registro") != line) {
            r.Problem("número sequencial do registro " + r.Quoted(395, 400) + " difere da linha");
        }
        const std::string kind = r.Text(1, 1);
        if (line == 1) {
            ReadHeader(r, file.header);
            continue;
        }
        if (kind == "0") Refuse(line, "segundo header de arquivo (registro tipo 0)");
        if (kind == "9") {
            // The line named is the first one after the trailer, not the trailer itself.
            if (line != last) Refuse(line + 1, "registro depois do trailer do arquivo");
            file.totals.records = r.Number(395, 400, "número sequencial do registro");
            // By now file.entries holds each detail read, so a bank can compare its declared
            // totals with them.
            ReadTrailer(r, file);
            return file;
        }
        // Types "0" and "9" were dealt with above, so a bank's Kind cannot give them another
        // meaning.
        switch (Kind(r, kind)) {
            case DetailKind::kEntry:
                file.entries.push_back(ReadDetail(r));
                break;
            case DetailKind::kSkipped:
                break;
            case DetailKind::kUnknown:
                Refuse(line, "tipo de registro " + r.Quoted(1, 1) +
                                 " não existe no layout CNAB 400 do banco " + bank.Nome);
        }
    }
    // Reached when the records run out before a type "9", as in a file cut short or one with a
    // header alone.
    Refuse(last, "falta o trailer do arquivo (registro tipo 9)");
}

}  // namespace wexo
