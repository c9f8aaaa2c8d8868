// How databases read the text of a query: its tokens in the four readings
// the checks of query_check.cpp and connection_text.cpp go by.
#pragma once

#include <string>
#include <vector>

namespace goods {

// A statement cut into its words, names, texts and signs, as a database
// reads it: comments and blanks dropped, quotes kept apart from words.
struct Token {
  enum Kind { Word, Name, Text, Sign } kind;
  std::string text;  // a word in upper case; a sign as itself
  bool escaped = false;  // a name written with escapes: PostgreSQL's U&"..."
};

// The ways databases read quotes and comments: the common one (SQLite's),
// PostgreSQL's with standard_conforming_strings on and off and MySQL's (#
// comments, "--" only before a blank, backslashes in texts, and code inside
// /*! */, which is refused). The check passes only when every reading finds
// a reading statement, so no reading a database could take differently
// lets a change through. Every reading is of the UTF-8 bytes the driver
// sends, never of the GB18030 text: a GBK trail byte 0x5C is no backslash
// there.
enum class Dialect { Common, Postgres, PostgresBackslash, MySql };
inline constexpr Dialect kDialects[] = {Dialect::Common, Dialect::Postgres, Dialect::PostgresBackslash,
                                        Dialect::MySql};

// The statement's UTF-8 bytes, as the driver sends them, in one dialect;
// false where that database refuses the text itself (a quote or comment
// that does not end, a NUL byte).
bool Tokenize(const std::string& utf8, Dialect dialect, std::vector<Token>* tokens);

bool IsWord(const std::vector<Token>& tokens, size_t i, const char* word);
bool IsSign(const std::vector<Token>& tokens, size_t i, char sign);

}  // namespace goods
