#include "batch/row_checks.hpp"

#include <string>
#include <unordered_map>

#include "batch/data_access.hpp"
#include "util/error.hpp"
#include "util/text.hpp"

namespace wexo {
namespace {

// "linha 3 (SEQUENCIA 3)": the row's place in the run and its key in the ERP's table.
std::string RowName(const TableCursor& table, std::size_t position) {
    const std::string sequencia = table.AsText("SEQUENCIA");
    return "linha " + std::to_string(position) + " (SEQUENCIA " +
           (sequencia.empty() ? "vazia" : EscapeControls(sequencia)) + ")";
}

std::string Quoted(const std::string& text) {
    return "'" + EscapeControls(text) + "'";
}

}  // namespace

void CheckIntegrationRows(TableCursor& table) {
    // DOCUMENTO and the due date's day number, to the name of the row that has them.
    std::unordered_map<std::string, std::string> titles;
    for (std::size_t position = 1; !table.Eof(); ++position, table.Next()) {
        const Date vencimento = table.AsDate("VENCIMENTO");
        // A row without a due date fails in title entry, which names it.
        if (vencimento.IsNull()) continue;
        const std::string documento = table.AsText("DOCUMENTO");
        const std::string key = documento + '\0' + std::to_string(vencimento.Serial());
        const auto [earlier, added] = titles.try_emplace(key, RowName(table, position));
        if (!added) {
            throw Error("DOCUMENTO " + Quoted(documento) + " com VENCIMENTO " +
                        vencimento.Format("dd/mm/yyyy") + " aparece duas vezes na tabela " +
                        kIntegrationTable + ": " + earlier->second + " e " +
                        RowName(table, position) +
                        "; o CTARECEB guardaria um só nosso número para os dois títulos");
        }
    }
    table.Rewind();
}

}  // namespace wexo
