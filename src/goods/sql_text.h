// The rules for the texts the goods statements are written from: SQL
// values are text literals with single quotes doubled; column names stand in
// double quotes, aliases in square brackets; and the number rule of list cells.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace goods {

// An SQL text literal: the value in single quotes, inner quotes doubled.
std::string SqlLiteral(const std::string& value);
// The condition that finds the picked record by its ID (a list row's value
// is its record's ID), exactly, and no other record, so a number two rows
// share never carries a change over to the other. A gone record finds none.
std::string PickedRecordCondition(int64_t id);
// A column name as SQL: in double quotes, inner double quotes doubled. The
// SQLite driver scans a statement for ";", "?" and "{" outside quotes (but
// inside brackets), so a name written this way never reaches it as syntax,
// whatever it holds.
std::string QuotedColumn(const std::string& name);
// True when a name can be a goods column that Settings.ini and the lists
// hold as it is: not empty, decodable GBK, no control character.
bool IsUsableColumnName(const std::string& name);
// A list column title that also serves as an alias in the list queries:
// TranslateText, or the default when the translation cannot stand between
// brackets. Windows titling the list columns use it too, so titles and
// aliases stay equal.
std::string ListTitle(const std::string& key, const std::string& defaultText);

// True when the text is a plain decimal number ("12.5", " -3 ", ".5").
bool IsNumberText(const std::string& text);
// A whole number by the list's rule: the whole text, blanks around it
// allowed, is a number as the list reads numbers (full-width digits, a
// sign, decimals, an exponent) whose value is whole and within 64 bits,
// worked out exactly ("１２", " 7 ", "1e3", "3.0"). Nothing for any other
// text ("", "1,000", "12abc", "0x10", "2.5", "infinite", 2^64).
std::optional<int64_t> WholeNumber(const std::string& text);
// A right-aligned list cell: a number with two decimals, any other text
// (an empty one, "面议") as it stands.
std::string RightAlignedCellText(const std::string& text);

}  // namespace goods
