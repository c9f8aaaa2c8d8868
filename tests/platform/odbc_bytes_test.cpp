// A value stored as bytes (an SQLite BLOB, a PostgreSQL bytea) reads as
// those bytes: as its text when they are UTF-8, as no text (U+FFFD in
// place of what is not) otherwise, never as the driver's hex form of them;
// a NUL, which a text of the program cannot hold, reads as no text too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/odbc.h"
#include "platform/text.h"
#include "support/postgres_server.h"
#include "support/temp_program_dir.h"

namespace {

using platform::DatabaseConnection;
using platform::Gbk;

const std::string kNoText = "\xEF\xBF\xBD";  // U+FFFD, UTF-8

struct Case {
  const char* name;
  std::string sqlite;    // the value as an SQLite expression
  std::string postgres;  // as a PostgreSQL bytea
  std::string read;      // what the program reads (UTF-8)
};

std::string LongUtf8() {
  std::string text;
  for (int i = 0; i < 1500; ++i) text += "条码" + std::to_string(i % 10);  // 10,500 bytes, over a read's piece
  return text;
}

std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string hex;
  for (unsigned char c : bytes) hex += std::string{digits[c >> 4], digits[c & 15]};
  return hex;
}

std::vector<Case> Cases() {
  const std::string longText = LongUtf8();
  return {
      {"latin1 bytes", "x'434146C9'", "'\\x434146C9'::bytea", "CAF" + kNoText},
      {"ascii bytes", "x'414243313233'", "'\\x414243313233'::bytea", "ABC123"},
      {"utf8 bytes", "x'" + Hex("茶") + "'", "'\\x" + Hex("茶") + "'::bytea", "茶"},
      {"empty bytes", "x''", "''::bytea", ""},
      {"a nul among bytes", "x'41004243'", "'\\x41004243'::bytea", "A" + kNoText + "BC"},
      {"long bytes", "x'" + Hex(longText) + "'", "'\\x" + Hex(longText) + "'::bytea", longText},
      {"a number", "12345", "convert_to('12345', 'UTF8')", "12345"},
      {"a text", "'6901234567892'", "convert_to('6901234567892', 'UTF8')", "6901234567892"},
  };
}

// Every way the program reads a field: a record set read whole, one whose
// wanted fields are bound, and a prepared statement's rows.
void ExpectReads(DatabaseConnection& db, const std::string& from) {
  const std::vector<Case> cases = Cases();
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const std::string query = "select v, k from " + from + " where k = " + std::to_string(i);
    const std::string expected = Gbk(cases[i].read);
    auto whole = db.RunQuery(query);
    ASSERT_TRUE(whole) << db.LastError();
    EXPECT_EQ(whole->Field(0), expected);

    auto bound = db.RunQuery("select v, k from " + from + " where k >= " + std::to_string(i) + " order by k");
    ASSERT_TRUE(bound) << db.LastError();
    bound->ReadOnlyFields({0});
    if (i + 1 < cases.size()) {
      bound->MoveNext();  // read through the bound buffer from here
      EXPECT_EQ(bound->Field(0), Gbk(cases[i + 1].read)) << cases[i + 1].name;
    }

    auto prepared = db.Prepare(query);
    ASSERT_TRUE(prepared) << db.LastError();
    ASSERT_TRUE(prepared->Execute({})) << db.LastError();
    std::vector<std::string> fields;
    ASSERT_TRUE(prepared->FetchRow(&fields));
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0], expected);
  }
}

TEST(OdbcBytes, AnSqliteBlobReadsAsItsTextOrAsNoText) {
  testsupport::TempProgramDir dir(testsupport::TempProgramDir::Database::None);
  const std::string path = dir.File("bytes.db");
  {
    DatabaseConnection create;
    ASSERT_TRUE(create.OpenConnection("Driver=SQLite3;Database=" + platform::SqliteFileUri(path) + ";"))
        << create.LastError();
    ASSERT_TRUE(create.ExecuteStatement("create table b (k integer, v text)"));
    const std::vector<Case> cases = Cases();
    for (size_t i = 0; i < cases.size(); ++i)
      ASSERT_TRUE(create.ExecuteStatement(Gbk("insert into b values (" + std::to_string(i) + ", " + cases[i].sqlite + ")")))
          << create.LastError();
  }
  DatabaseConnection db;
  ASSERT_TRUE(db.OpenConnection(platform::SqliteConnectionText(path))) << db.LastError();
  ExpectReads(db, "b");
}

TEST(OdbcBytes, APostgresByteaReadsAsItsTextOrAsNoText) {
  const std::string unavailable = testsupport::PostgresServer::Unavailable();
  if (!unavailable.empty()) GTEST_SKIP() << unavailable;
  testsupport::PostgresServer server(
      (std::filesystem::current_path() / ("postgres-bytes-" + std::to_string(::getpid()))).string());
  ASSERT_TRUE(server.Start()) << server.Error();
  DatabaseConnection db;
  ASSERT_TRUE(db.OpenConnection(server.ConnectionText())) << db.LastError();
  ASSERT_TRUE(db.ExecuteStatement("create table b (k integer, v bytea)")) << db.LastError();
  const std::vector<Case> cases = Cases();
  for (size_t i = 0; i < cases.size(); ++i)
    ASSERT_TRUE(db.ExecuteStatement(Gbk("insert into b values (" + std::to_string(i) + ", " + cases[i].postgres + ")")))
        << db.LastError();
  ExpectReads(db, "b");
}

}  // namespace
