// The check of an external query's text: one statement that only reads,
// calling no function that reaches beyond reading.
#include "goods/query_check.h"

#include "goods/query_reading.h"
#include "platform/odbc.h"
#include "platform/text.h"

namespace goods {
namespace {

// The token after the bracket that closes the one at open; tokens.size() when none does.
size_t AfterClosing(const std::vector<Token>& tokens, size_t open) {
  int depth = 0;
  for (size_t i = open; i < tokens.size(); ++i) {
    if (IsSign(tokens, i, '(')) ++depth;
    if (IsSign(tokens, i, ')') && --depth == 0) return i + 1;
  }
  return tokens.size();
}

// True when tokens[from, to) form a query that reads: SELECT or VALUES, in
// brackets or not, or WITH whose common tables are such queries and whose
// statement is one.
bool ReadsData(const std::vector<Token>& tokens, size_t from, size_t to) {
  if (from >= to) return false;
  if (IsSign(tokens, from, '(')) {
    const size_t after = AfterClosing(tokens, from);
    return after <= to && ReadsData(tokens, from + 1, after - 1) &&
           (after == to || tokens[after].kind == Token::Word);  // a bracketed query, then UNION ... or ORDER BY ...
  }
  if (IsWord(tokens, from, "SELECT") || IsWord(tokens, from, "VALUES")) return true;
  if (!IsWord(tokens, from, "WITH")) return false;
  size_t i = from + 1;
  if (IsWord(tokens, i, "RECURSIVE")) ++i;
  while (true) {
    if (i >= to || tokens[i].kind == Token::Sign || tokens[i].kind == Token::Text) return false;  // the table's name
    ++i;
    if (IsSign(tokens, i, '(')) i = AfterClosing(tokens, i);  // its column names
    if (!IsWord(tokens, i, "AS")) return false;
    ++i;
    if (IsWord(tokens, i, "NOT")) ++i;
    if (IsWord(tokens, i, "MATERIALIZED")) ++i;
    if (!IsSign(tokens, i, '(')) return false;
    const size_t after = AfterClosing(tokens, i);
    if (after > to || !ReadsData(tokens, i + 1, after - 1)) return false;
    i = after;
    if (!IsSign(tokens, i, ',')) break;
    ++i;
  }
  return IsWord(tokens, i, "SELECT") || IsWord(tokens, i, "VALUES") || (IsSign(tokens, i, '(') && ReadsData(tokens, i, to));
}

}  // namespace

bool IsReadingStatement(const std::string& sql) {
  const std::string utf8 = platform::GbkToUtf8(sql);
  for (const Dialect dialect : kDialects) {
    std::vector<Token> tokens;
    if (!Tokenize(utf8, dialect, &tokens)) return false;
    while (!tokens.empty() && IsSign(tokens, tokens.size() - 1, ';')) tokens.pop_back();
    for (size_t i = 0; i < tokens.size(); ++i)
      if (IsSign(tokens, i, ';') || IsWord(tokens, i, "INTO")) return false;
    if (!ReadsData(tokens, 0, tokens.size())) return false;
  }
  return true;
}

namespace {

// Functions that no query of the list may call, by what they do beyond
// reading: load code or write files, change data (sequences, large
// objects), reach other servers, signal the server, change the server for
// good or read its files. Those of the installed drivers' databases:
// SQLite with the SQLite driver's own functions, and PostgreSQL with its
// usual extensions.
struct RefusedFunctionEntry {
  const char* name;  // "dblink_*": every name that starts with "dblink_"
  Reach reach;
};
constexpr RefusedFunctionEntry kRefusedFunctions[] = {
    {"load_extension", Reach::LoadsCodeOrWritesFiles},
    {"blob_export", Reach::LoadsCodeOrWritesFiles},
    {"writefile", Reach::LoadsCodeOrWritesFiles},
    {"fts3_tokenizer", Reach::LoadsCodeOrWritesFiles},
    {"lo_export", Reach::LoadsCodeOrWritesFiles},
    {"pg_file_write", Reach::LoadsCodeOrWritesFiles},
    {"pg_file_rename", Reach::LoadsCodeOrWritesFiles},
    {"pg_file_unlink", Reach::LoadsCodeOrWritesFiles},
    {"lo_import", Reach::ChangesData},
    {"lo_unlink", Reach::ChangesData},
    {"lo_put", Reach::ChangesData},
    {"lo_from_bytea", Reach::ChangesData},
    {"lo_create", Reach::ChangesData},
    {"lo_creat", Reach::ChangesData},
    {"lowrite", Reach::ChangesData},
    {"lo_truncate", Reach::ChangesData},
    {"lo_truncate64", Reach::ChangesData},
    {"nextval", Reach::ChangesData},
    {"setval", Reach::ChangesData},
    {"dblink", Reach::OtherServers},
    {"dblink_*", Reach::OtherServers},
    {"pg_terminate_backend", Reach::SignalsServer},
    {"pg_cancel_backend", Reach::SignalsServer},
    {"pg_reload_conf", Reach::SignalsServer},
    {"pg_rotate_logfile", Reach::SignalsServer},
    {"pg_logfile_rotate", Reach::SignalsServer},
    {"pg_promote", Reach::SignalsServer},
    {"pg_switch_wal", Reach::SignalsServer},
    {"pg_log_backend_memory_contexts", Reach::SignalsServer},
    // What a read-only transaction does not hold back for an account that
    // may do more than read: these change the server for good.
    {"pg_create_physical_replication_slot", Reach::ChangesServer},
    {"pg_create_logical_replication_slot", Reach::ChangesServer},
    {"pg_copy_physical_replication_slot", Reach::ChangesServer},
    {"pg_copy_logical_replication_slot", Reach::ChangesServer},
    {"pg_drop_replication_slot", Reach::ChangesServer},
    {"pg_replication_slot_advance", Reach::ChangesServer},
    {"pg_logical_slot_get_*", Reach::ChangesServer},
    {"pg_replication_origin_*", Reach::ChangesServer},
    {"pg_stat_reset*", Reach::ChangesServer},
    {"pg_backup_start", Reach::ChangesServer},
    {"pg_backup_stop", Reach::ChangesServer},
    {"pg_start_backup", Reach::ChangesServer},
    {"pg_stop_backup", Reach::ChangesServer},
    {"pg_create_restore_point", Reach::ChangesServer},
    {"pg_wal_replay_pause", Reach::ChangesServer},
    {"pg_wal_replay_resume", Reach::ChangesServer},
    {"pg_import_system_collations", Reach::ChangesServer},
    {"pg_stat_statements_reset", Reach::ChangesServer},
    // These write to the server's write-ahead log, which a rollback leaves
    // as it is: a message, an index's summary, a transaction's number.
    {"pg_logical_emit_message", Reach::ChangesServer},
    {"pg_log_standby_snapshot", Reach::ChangesServer},
    {"brin_summarize_new_values", Reach::ChangesServer},
    {"brin_summarize_range", Reach::ChangesServer},
    {"brin_desummarize_range", Reach::ChangesServer},
    {"gin_clean_pending_list", Reach::ChangesServer},
    {"pg_current_xact_id", Reach::ChangesServer},
    {"txid_current", Reach::ChangesServer},
    {"pg_truncate_visibility_map", Reach::ChangesServer},
    {"heap_force_*", Reach::ChangesServer},
    // Server files onto labels.
    {"pg_read_file", Reach::ReadsServerFiles},
    {"pg_read_binary_file", Reach::ReadsServerFiles},
    {"pg_ls_*", Reach::ReadsServerFiles},
    {"pg_stat_file", Reach::ReadsServerFiles},
    // A query given to them as a text is run as it stands: no check here
    // reads what a text holds.
    {"query_to_xml*", Reach::RunsQueryText},
    {"cursor_to_xml*", Reach::RunsQueryText},
    {"ts_stat", Reach::RunsQueryText},
    {"ts_rewrite", Reach::RunsQueryText},
    {"crosstab*", Reach::RunsQueryText},
    {"connectby", Reach::RunsQueryText},
    {"xpath_table", Reach::RunsQueryText},
};

const RefusedFunctionEntry* FindRefused(std::string_view called) {
  for (const RefusedFunctionEntry& entry : kRefusedFunctions)
    if (platform::MatchesFunctionName(entry.name, called)) return &entry;
  return nullptr;
}

// PostgreSQL's set_config changes the session's settings; with "role" or
// "session_authorization" it acts as another account, which the check of
// the account never saw. It is taken only when its first argument is a
// plain text naming another setting: anything computed could spell those.
bool ChangesAccount(const std::vector<Token>& tokens, size_t call) {
  if (!platform::EqualsIgnoreAsciiCase(tokens[call].text, "set_config") || !IsSign(tokens, call + 1, '('))
    return false;
  if (call + 3 >= tokens.size() || tokens[call + 2].kind != Token::Text || !IsSign(tokens, call + 3, ','))
    return true;
  const std::string setting = platform::LowerAscii(tokens[call + 2].text);
  if (setting.empty() || setting.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_.") != std::string::npos)
    return true;
  return setting == "role" || setting == "session_authorization";
}

}  // namespace

std::vector<std::string> RefusedFunctionNames() {
  std::vector<std::string> names;
  for (const RefusedFunctionEntry& entry : kRefusedFunctions) names.push_back(entry.name);
  return names;
}

Reach ReachOf(std::string_view called) {
  if (platform::EqualsIgnoreAsciiCase(std::string(called), "set_config")) return Reach::ChangesAccount;
  const RefusedFunctionEntry* entry = FindRefused(called);
  return entry ? entry->reach : Reach::LoadsCodeOrWritesFiles;
}

// The refused function the query's text calls, "" when it calls none: a
// name (as a word or quoted) just before "(", or just after "." (PostgreSQL
// calls f(x) for x.f and (x).f when x has no field f), however a database
// reads the quotes and comments around it. What a view or a function of the
// source reaches is not in the text: SQLite refuses those itself, and the
// read-only transaction keeps the others from writing.
std::string RefusedFunctionInText(const std::string& query) {
  const std::string utf8 = platform::GbkToUtf8(query);
  for (const Dialect dialect : kDialects) {
    std::vector<Token> tokens;
    if (!Tokenize(utf8, dialect, &tokens)) continue;  // such a text is refused as not reading
    for (size_t i = 0; i < tokens.size(); ++i)
      if ((tokens[i].kind == Token::Word || tokens[i].kind == Token::Name) &&
          (IsSign(tokens, i + 1, '(') || (i > 0 && IsSign(tokens, i - 1, '.'))) &&
          (FindRefused(tokens[i].text) || ChangesAccount(tokens, i)))
        return platform::LowerAscii(platform::Utf8ToGbk(tokens[i].text));
  }
  return {};
}

std::string EscapedNameInText(const std::string& query) {
  const std::string utf8 = platform::GbkToUtf8(query);
  for (const Dialect dialect : {Dialect::Postgres, Dialect::PostgresBackslash}) {
    std::vector<Token> tokens;
    if (!Tokenize(utf8, dialect, &tokens)) continue;
    for (const Token& token : tokens)
      if (token.escaped) return platform::Utf8ToGbk("U&\"" + token.text + "\"");
  }
  return {};
}
}  // namespace goods
