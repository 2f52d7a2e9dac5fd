// Checks over the whole integration table, made before the batch writes anything: a table that
// fails one is refused as a whole, so neither the ERP nor the bank ever sees part of it.
//
// A row is named by its place in the run (1 for the first row read), its SEQUENCIA and its
// DOCUMENTO.
#pragma once

#include <cstddef>
#include <string>

#include "batch/table_cursor.hpp"

namespace wexo {

// "linha 4.321 (SEQUENCIA 4321, DOCUMENTO 20481/2)" for the current row at that place in the
// run; a value that cannot be read as text is shown as "?", so naming a row never fails.
std::string RowName(const TableCursor& table, std::size_t position);

// Raises a wexo::Error naming a column the batch reads that the table does not have. Then walks
// the table from its first row to its end and raises a wexo::Error naming the row and the
// column of the first problem found:
// - NOSSO_NRO holds anything but digits (blanks around them aside): the bank would get other
//   digits than the ERP keeps;
// - NUM_ARQUIVO is no whole number from 0 to 2147483647: it becomes part of the remittance's
//   name and of its records;
// - the row names another bank or beneficiary account than the rows before it (BANCO,
//   AGENCIA, DIGITO_AGENCIA, NUMERO_CONTA, DIGITO_CONTA, CONVENIO, CNPJ_EMPRESA; a blank
//   cell names none): one remittance file carries the titles of one account, and its header
//   would name only the last row's;
// - PIX_COPIA_COLA, in a table that has the column, holds a copia e cola that is no valid PIX
//   payload or whose amount differs from VALOR: the boleto could not be printed;
// - its DOCUMENTO and VENCIMENTO are those of an earlier row: the ERP keeps one nosso número
//   per title, so the bank would get a title the ERP cannot match.
// Returns the number of rows. REQUIRES: table.First() was called. Leaves the table at its
// first row again.
std::size_t CheckIntegrationRows(TableCursor& table);

}  // namespace wexo
