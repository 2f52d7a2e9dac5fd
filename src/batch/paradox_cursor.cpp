/*
 * Walks the integration table in its Paradox file and hands out each field as a FieldValue. First
 * finds and opens the file and loads the first record; until it has succeeded, the cursor is at
 * its end and has no columns. Next and Rewind then move within the open table, while Field
 * converts from the single current row. has_row_ tells whether the table gave a first record, and
 * eof_ whether the walk is over; they differ after the last record.
 */
#include "batch/paradox_cursor.hpp"

#include <type_traits>
#include <utility>
#include <variant>

#include "batch/data_access.hpp"
#include "paradox/table.hpp"
#include "util/error.hpp"

namespace wexo {

FieldValue FromParadoxValue(const paradox::Value& value) {
    return std::visit(
        [](const auto& v) -> FieldValue {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate> ||
                          std::is_same_v<T, paradox::UnavailableBlob>) {
                return FieldValue::Null();
            } else if constexpr (std::is_same_v<T, std::string>) {
                return FieldValue::OfText(v);
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                return FieldValue::OfInteger(v);
            } else if constexpr (std::is_same_v<T, double>) {
                return FieldValue::OfFloat(v);
            } else if constexpr (std::is_same_v<T, bool>) {
                return FieldValue::OfInteger(v ? 1 : 0);
            } else if constexpr (std::is_same_v<T, Date>) {
                return FieldValue::OfDate(v);
            } else if constexpr (std::is_same_v<T, paradox::Timestamp>) {
                // The time of day is dropped here.
                return FieldValue::OfDate(v.date);
            } else if constexpr (std::is_same_v<T, paradox::TimeOfDay>) {
                return FieldValue::OfText(paradox::IsoTime(v.milliseconds));
            } else {
                // A new alternative in paradox::Value stops the build here instead of being taken
                // for raw bytes.
                static_assert(std::is_same_v<T, paradox::Bytes>);
                return FieldValue::OfText(v.data);
            }
        },
        value);
}

ParadoxTableCursor::ParadoxTableCursor(std::filesystem::path folder)
    : folder_(std::move(folder)), row_(std::make_unique<paradox::Row>()) {}

ParadoxTableCursor::~ParadoxTableCursor() = default;

void ParadoxTableCursor::First() {
    // The old row refers to the old table's fields: drop both before reopening.
    has_row_ = false;
    // Set before anything can throw, so a failed open leaves a cursor that is at its end and has
    // no table.
    eof_ = true;
    *row_ = paradox::Row();
    table_.reset();
    const std::string name = std::string(kIntegrationTable) + ".DB";
    const auto file = paradox::FindFileIgnoringCase(folder_, name);
    if (!file) {
        throw Error("Não foi possível abrir a tabela " + name + ": arquivo não encontrado em " +
                    folder_.string());
    }
    table_ = std::make_unique<paradox::Table>(*file);
    warnings_ = table_->Warnings();
    has_row_ = table_->Next(*row_);
    eof_ = !has_row_;
}

// Restarts the table already open, without looking for the file again as First does. Before a
// successful First it does nothing.
void ParadoxTableCursor::Rewind() {
    if (table_ == nullptr) return;
    table_->Rewind();
    has_row_ = table_->Next(*row_);
    eof_ = !has_row_;
}

void ParadoxTableCursor::Next() {
    // Past the end the last record stays the current one.
    if (!eof_ && !table_->Next(*row_)) eof_ = true;
}

FieldValue ParadoxTableCursor::Field(const std::string& column) const {
    // The column is checked before the row, so a wrong name raises an error even when the table is
    // empty.
    if (table_ == nullptr || !table_->FieldIndex(column)) {
        throw Error("Campo " + column + " não encontrado na tabela " +
                    std::string(kIntegrationTable));
    }
    // Every column of an empty table reads as null.
    if (!has_row_) return FieldValue::Null();
    return FromParadoxValue(row_->Get(column));
}

bool ParadoxTableCursor::HasColumn(const std::string& column) const {
    return table_ != nullptr && table_->FieldIndex(column).has_value();
}

// Hands the warnings over once: a second call returns an empty list until First opens the table
// again.
std::vector<std::string> ParadoxTableCursor::TakeWarnings() {
    return std::exchange(warnings_, {});
}

}  // namespace wexo
