/*
 * Exercises platform::DatabaseConnection, its record sets and its prepared statements against an
 * SQLite file reached through the ODBC driver named SQLite3. The fixture's constructor makes a
 * fresh file at path_ holding table t with three rows. SetUp then opens db_ on it with
 * SqliteConnectionText, which, as MissingFileIsNotCreated shows, opens only a file that already
 * exists. Many tests add connections of their own that contend with db_ for the same file. Texts
 * go in and come out as GBK bytes, so expected strings are built with Gbk.
 */
#include "platform/odbc.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/text.h"
#include "support/temp_program_dir.h"

namespace {

using platform::DatabaseConnection;
using platform::Gbk;
using platform::SqliteConnectionText;

namespace fs = std::filesystem;

class OdbcTest : public ::testing::Test {
 protected:
  // gtest's fatal assertions cannot be used in a constructor, so the steps here report failures
  // with EXPECT.
  OdbcTest() : dir_(testsupport::TempProgramDir::Database::None), path_(dir_.File("test.db")) {
    // A new file: the plain connection text (no NoCreat) lets the driver create it.
    DatabaseConnection create;
    EXPECT_TRUE(create.OpenConnection("Driver=SQLite3;Database=" + platform::SqliteFileUri(path_) + ";"))
        << create.LastError();
    // Autoincrement gives the rows IDs 1, 2 and 3 in this order, which the tests rely on. Water
    // has the price 5.45 and tea a null price. Cola's Chinese name holds a quote, doubled inside
    // the SQL literal so that it is stored as one.
    for (const std::string& sql : {
             Gbk("create table t ([ID] integer primary key autoincrement, [name] text, [名称] text, [价格] text)"),
             Gbk("insert into t ([name],[名称],[价格]) values ('water','矿泉水','5.45')"),
             Gbk("insert into t ([name],[名称],[价格]) values ('tea','绿茶',null)"),
             Gbk("insert into t ([name],[名称],[价格]) values ('cola','可''乐','12')"),
         })
      EXPECT_TRUE(create.ExecuteStatement(sql)) << create.LastError();
  }

  // ASSERT here stops the test before its body when db_ cannot be opened, so no test body runs on
  // a closed connection.
  void SetUp() override { ASSERT_TRUE(db_.OpenConnection(SqliteConnectionText(path_))) << db_.LastError(); }

  // dir_ must stay declared before path_: members are built in declaration order, and path_ is
  // made from dir_.
  testsupport::TempProgramDir dir_;
  std::string path_;
  DatabaseConnection db_;
};

TEST_F(OdbcTest, ReadsRecordsFirstNextEnd) {
  EXPECT_TRUE(db_.IsOpen());
  auto rs = db_.RunQuery("select * from t order by ID");
  ASSERT_TRUE(rs);
  // FieldNames reports the columns in table order, with the Chinese ones as GBK bytes.
  EXPECT_EQ(rs->FieldNames(), (std::vector<std::string>{"ID", "name", Gbk("名称"), Gbk("价格")}));
  std::vector<std::string> names;
  // IsEnd turns true once MoveNext has moved past the third record.
  for (; !rs->IsEnd(); rs->MoveNext()) names.push_back(rs->Field("name") + "/" + rs->Field(Gbk("名称")));
  EXPECT_EQ(names, (std::vector<std::string>{"water/" + Gbk("矿泉水"), "tea/" + Gbk("绿茶"), "cola/" + Gbk("可'乐")}));
  EXPECT_FALSE(rs->MoveNext());
  EXPECT_EQ(rs->Field("name"), "");  // at the end: empty
  ASSERT_TRUE(rs->MoveFirst());
  EXPECT_EQ(rs->Field("NAME"), "water");  // ASCII case ignored
  // Indices count from 0 in the select's column order, and every value comes back as text, so the
  // integer ID 1 reads as "1".
  EXPECT_EQ(rs->Field(0), "1");
  EXPECT_EQ(rs->Field(3), "5.45");
  // Index 4 is one past the last of the four columns. Like -1 and an unknown name, it gives an
  // empty string, and FindField gives -1 for a name it lacks.
  EXPECT_EQ(rs->Field(4), "");
  EXPECT_EQ(rs->Field(-1), "");
  EXPECT_EQ(rs->Field("missing"), "");
  EXPECT_EQ(rs->FindField("missing"), -1);
  rs->MoveNext();
  // The second record is tea, whose price is null: Field gives an empty string for it, so only
  // IsNull tells a null from empty text.
  EXPECT_TRUE(rs->IsNull(3));
  EXPECT_EQ(rs->Field(Gbk("价格")), "");
  EXPECT_FALSE(rs->IsNull(2));
  rs->Close();
  EXPECT_TRUE(rs->IsEnd());
  EXPECT_FALSE(rs->MoveNext());
}

TEST_F(OdbcTest, EmptyResultIsAtItsEnd) {
  auto rs = db_.RunQuery("select * from t where 0");
  ASSERT_TRUE(rs);
  // A query with no rows is at its end at once, yet still knows the four columns of t.
  EXPECT_TRUE(rs->IsEnd());
  EXPECT_EQ(rs->FieldCount(), 4);
  EXPECT_EQ(rs->Field("name"), "");
}

TEST_F(OdbcTest, ChineseNamesAndValuesRoundTrip) {
  // 0x81 0x41 and 0x81 0x61: two characters whose trail bytes are "A" and "a".
  ASSERT_TRUE(db_.ExecuteStatement(Gbk("create table [表] ([列一] text, [") + "\x81\x41] text, [\x81\x61] text)"))
      << db_.LastError();
  // The value mixes GBK full-width characters with quotes, brackets, a percent sign and a
  // semicolon, each of which has a meaning in SQL.
  const std::string value = Gbk("中文 “引号” ，全角ＡＢ") + " 'x' [y] 100% ;";
  std::string quoted;
  // Doubling each single quote keeps the value one SQL string literal; the reads below compare
  // against the undoubled value.
  for (char c : value) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  ASSERT_TRUE(db_.ExecuteStatement(Gbk("insert into [表] values ('") + quoted + "','upper','lower')"));
  auto rs = db_.RunQuery(Gbk("select [列一] as [别名], * from [表]"));
  ASSERT_TRUE(rs);
  // The alias and the column's own name both find the value, since * repeats the column after its
  // alias.
  EXPECT_EQ(rs->Field(Gbk("别名")), value);
  EXPECT_EQ(rs->Field(Gbk("列一")), value);
  // The two names differ only in a trail byte that ASCII case folding would merge, so these
  // lookups hold only if case is never ignored on the trail byte of a double-byte character.
  EXPECT_EQ(rs->Field("\x81\x41"), "upper");
  EXPECT_EQ(rs->Field("\x81\x61"), "lower");
  // Characters beyond GBK come back as they are.
  ASSERT_TRUE(db_.ExecuteStatement("insert into [" + Gbk("表") + "] values (char(128512, 165), '', '')"));
  rs = db_.RunQuery(Gbk("select [列一] from [表] where [") + "\x81\x41]=''");
  ASSERT_TRUE(rs);
  // GbkToUtf8 turns the field back into UTF-8, so the comparison is made in UTF-8 rather than in
  // the bytes the driver returned.
  EXPECT_EQ(platform::GbkToUtf8(rs->Field(0)), "😀¥");
}

TEST_F(OdbcTest, AliasesKeepTheirDotsAndColumnsLoseTheirTable) {
  ASSERT_TRUE(db_.ExecuteStatement("create table u ([ID] integer primary key, [name] text)"));
  ASSERT_TRUE(db_.ExecuteStatement("insert into u values (1, 'joined')"));
  // t.ID = u.ID matches only t's first row, water, against u's one row.
  auto rs =
      db_.RunQuery("select t.name, u.name as [Vol.], 1 as [a.b.c], count(*) as [No.], u.* from t, u where t.ID = u.ID");
  ASSERT_TRUE(rs);
  // Qualified columns lose their table prefix and u.* expands to u's two columns, while aliases
  // keep their dots whole.
  EXPECT_EQ(rs->FieldNames(), (std::vector<std::string>{"name", "Vol.", "a.b.c", "No.", "ID", "name"}));
  EXPECT_EQ(rs->Field("Vol."), "joined");
  EXPECT_EQ(rs->Field("name"), "water");  // the first of two fields of that name
}

TEST_F(OdbcTest, LongValuesAreReadWhole) {
  std::string value;
  // Each pass adds two Chinese characters, four bytes in GBK, and one digit: 5 bytes × 3000
  // passes.
  for (int i = 0; i < 3000; ++i) value += Gbk("条码") + std::to_string(i % 10);  // 15000 bytes, crosses chunks
  ASSERT_TRUE(db_.ExecuteStatement("update t set [name]='" + value + "' where ID=2"));
  auto rs = db_.RunQuery("select [name] from t where ID=2");
  ASSERT_TRUE(rs);
  EXPECT_EQ(rs->Field(0), value);
  // A 600-character alias checks that long column names are also read whole.
  const std::string alias(600, 'x');
  rs = db_.RunQuery("select 1 as [" + alias + "]");
  ASSERT_TRUE(rs);
  EXPECT_EQ(rs->FieldNames().at(0), alias);
}

TEST_F(OdbcTest, ReadOnlyFieldsSkipsTheOthers) {
  auto rs = db_.RunQuery("select * from t order by ID");
  ASSERT_TRUE(rs);
  // Of 1, 7 and -2, only 1 is a column of t; the others lie outside 0 to 3, and the call accepts
  // them.
  rs->ReadOnlyFields({1, 7, -2});
  EXPECT_EQ(rs->Field(2), Gbk("矿泉水"));  // the current record was read whole
  rs->MoveNext();
  EXPECT_EQ(rs->Field(1), "tea");
  // From the next record on, only field 1 is read, so field 2 is empty even though tea has a
  // Chinese name.
  EXPECT_EQ(rs->Field(2), "");
  ASSERT_TRUE(rs->MoveFirst());  // reads every field again
  rs->MoveNext();
  EXPECT_EQ(rs->Field(2), Gbk("绿茶"));
}

TEST_F(OdbcTest, StatementsReportSuccessAndTheDriversMessage) {
  EXPECT_TRUE(db_.ExecuteStatement("update t set [name]='x' where ID=99"));  // no row: still a success
  EXPECT_TRUE(db_.ExecuteStatement("delete from t where ID=99"));
  EXPECT_EQ(db_.LastError(), "");
  // A failed statement returns false and keeps the driver's own text, here SQLite's syntax error
  // message.
  EXPECT_FALSE(db_.ExecuteStatement("selec nothing"));
  EXPECT_NE(db_.LastError().find("syntax"), std::string::npos) << db_.LastError();
  EXPECT_FALSE(db_.RunQuery("select * from missing"));
  EXPECT_NE(db_.LastError().find("missing"), std::string::npos) << db_.LastError();
  // A later success clears the message left by the failures.
  EXPECT_TRUE(db_.RunQuery("select 1"));
  EXPECT_EQ(db_.LastError(), "");
  // ID 1 already exists, so the primary key refuses the insert.
  EXPECT_FALSE(db_.ExecuteStatement("insert into t (ID) values (1)"));  // a constraint
  EXPECT_FALSE(db_.LastError().empty());
}

TEST_F(OdbcTest, APreparedStatementRunsWithBoundValuesAgainAndAgain) {
  // Each ? is filled by the value in the same place in Execute's list.
  auto update = db_.Prepare(Gbk("update t set [名称]=? where [ID]=?"));
  ASSERT_TRUE(update) << db_.LastError();
  // Quotes, brackets and Chinese go in as values, never as SQL.
  const std::string tricky = Gbk("x'); drop table t; --[乐]");
  ASSERT_TRUE(update->Execute({tricky, int64_t{1}})) << db_.LastError();
  // RowsAffected counts the rows the last Execute changed: 1 here, and 0 for the missing ID 99
  // below.
  EXPECT_EQ(update->RowsAffected(), 1);
  ASSERT_TRUE(update->Execute({"", int64_t{99}}));
  EXPECT_EQ(update->RowsAffected(), 0);  // no such row: still a success
  auto count = db_.Prepare("select count(*) from t where [name]=?");
  ASSERT_TRUE(count);
  int64_t rows = -1;
  ASSERT_TRUE(count->Execute({"tea"}));
  // FirstInteger reads the first column of the first row into rows; rows starts at -1, so a read
  // that wrote nothing would show.
  ASSERT_TRUE(count->FirstInteger(&rows));
  EXPECT_EQ(rows, 1);
  // The same statement runs again with a quote in its value and no escaping.
  ASSERT_TRUE(count->Execute({"it's"}));
  ASSERT_TRUE(count->FirstInteger(&rows));
  EXPECT_EQ(rows, 0);
  auto records = db_.RunQuery(Gbk("select [名称] from t where [ID]=1"));
  ASSERT_TRUE(records && !records->IsEnd());
  EXPECT_EQ(records->Field(0), tricky);
  records.reset();
  // A statement the driver refuses (when prepared or run) keeps its message;
  // closing the connection frees the prepared ones.
  auto refused = db_.Prepare("update nowhere set x=?");
  // The driver may refuse the unknown table when preparing, giving a null pointer, or when
  // running. Either way the step fails and LastError names the table.
  EXPECT_TRUE(!refused || !refused->Execute({"a"}));
  EXPECT_NE(db_.LastError().find("nowhere"), std::string::npos) << db_.LastError();
  db_.Close();
  EXPECT_FALSE(update->Execute({"a", int64_t{1}}));
}

// Statements prepared once run again and again without being compiled
// again: SQLite counts the runs of the one compiled statement. A query's
// rows are read whole each time; an update that starts with WITH is one the
// SQLite driver keeps compiled.
TEST_F(OdbcTest, APreparedStatementIsCompiledOnceAndRunPerRow) {
  // The reads and writes below run inside one transaction, which is committed only after the run
  // counts are checked.
  ASSERT_TRUE(db_.BeginTransaction());
  auto read = db_.Prepare("select [ID],[name] from t where [ID]>=? order by [ID]");
  auto write = db_.Prepare(
      "with [v]([id],[name]) as (select ?,?) update t set [name]=(select [name] from [v]) where [ID]=(select [id] from [v])");
  ASSERT_TRUE(read && write) << db_.LastError();
  for (int64_t id = 1; id <= 3; ++id) {
    ASSERT_TRUE(read->Execute({id})) << db_.LastError();
    std::vector<std::string> row;
    std::vector<std::string> rows;
    while (read->FetchRow(&row)) rows.push_back(row[0] + "=" + row[1]);
    EXPECT_FALSE(read->Failed());
    // The IDs from 1 to 3 that are at or above id leave 4 - id rows: 3 for id 1, 1 for id 3.
    EXPECT_EQ(rows.size(), static_cast<size_t>(4 - id));
    EXPECT_EQ(rows.front().substr(0, 1), std::to_string(id));
    ASSERT_TRUE(write->Execute({id, "run " + std::to_string(id)})) << db_.LastError();
  }
  // sqlite_stmt is SQLite's virtual table of the connection's prepared statements, with the number
  // of times each ran. The last condition keeps this query out, and order by sql puts the select
  // before the with.
  auto runs = db_.RunQuery("select sql, run from sqlite_stmt where (sql like '%[v]%' or sql like '%>=?%') and sql not like '%sqlite_stmt%' "
      "order by sql");
  ASSERT_TRUE(runs) << db_.LastError();
  std::vector<std::string> counted;
  for (; !runs->IsEnd(); runs->MoveNext()) counted.push_back(runs->Field(0).substr(0, 6) + ":" + runs->Field(1));
  runs.reset();
  // Each statement ran 3 times, once per loop pass, from one compiled statement.
  EXPECT_EQ(counted, (std::vector<std::string>{"select:3", "with [:3"}));
  ASSERT_TRUE(db_.CommitTransaction());
  auto names = db_.RunQuery("select group_concat([name], '|') from (select [name] from t order by [ID])");
  ASSERT_TRUE(names);
  // After the commit, each of the three rows carries the name the loop wrote to it.
  EXPECT_EQ(names->Field(0), "run 1|run 2|run 3");
}

// A statement waits for a file that another connection holds once, its
// timeout, not again in a retry of the driver (which took twice as long).
TEST_F(OdbcTest, AStatementWaitsForAHeldFileItsTimeoutOnce) {
  constexpr int kTimeoutMs = 3000;
  DatabaseConnection holder;
  ASSERT_TRUE(holder.OpenConnection(SqliteConnectionText(path_)));
  // begin exclusive holds the file, so no other connection may write to it until the rollback at
  // the end.
  ASSERT_TRUE(holder.ExecuteStatement("begin exclusive"));
  DatabaseConnection waiting;
  ASSERT_TRUE(waiting.OpenConnection(SqliteConnectionText(path_, kTimeoutMs)));
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(waiting.ExecuteStatement("update t set [name]='late'"));
  const auto waited = std::chrono::steady_clock::now() - started;
  // With 3000 the bounds are 1500 and 4500 ms. The connection text carries half the timeout it is
  // given, as 250 becomes Timeout=125 in PathsWithSpecialCharacters.
  EXPECT_GE(waited, std::chrono::milliseconds(kTimeoutMs / 2));
  EXPECT_LT(waited, std::chrono::milliseconds(kTimeoutMs * 3 / 2));
  // 5 is SQLite's busy code, passed on as the native error.
  EXPECT_EQ(waiting.LastNativeError(), 5);
  ASSERT_TRUE(holder.ExecuteStatement("rollback"));
}

TEST_F(OdbcTest, MissingFileIsNotCreated) {
  DatabaseConnection missing;
  const std::string path = dir_.File("missing.db");
  // The connection text asks the driver not to create the file, so opening a missing one fails and
  // leaves nothing on disk.
  EXPECT_FALSE(missing.OpenConnection(SqliteConnectionText(path)));
  EXPECT_FALSE(missing.IsOpen());
  EXPECT_FALSE(missing.LastError().empty());
  EXPECT_FALSE(fs::exists(path));
  EXPECT_FALSE(missing.ExecuteStatement("select 1"));
  EXPECT_FALSE(missing.RunQuery("select 1"));
  EXPECT_FALSE(missing.LastError().empty());
}

TEST_F(OdbcTest, UnknownDriverFails) {
  DatabaseConnection other;
  EXPECT_FALSE(other.OpenConnection("Driver=No Such Driver;Database=x;"));
  EXPECT_FALSE(other.LastError().empty());
  EXPECT_FALSE(other.IsOpen());
}

TEST_F(OdbcTest, PathsWithSpecialCharacters) {
  // The folder name holds characters that have a meaning in connection strings or URIs: a
  // semicolon, braces, a space, %20, ? and #, plus Chinese.
  const std::string folder = dir_.File("a;b {c} 中文 %20?#");
  fs::create_directory(folder);
  fs::copy_file(path_, folder + "/x;y.db");
  DatabaseConnection special;
  ASSERT_TRUE(special.OpenConnection(SqliteConnectionText(folder + "/x;y.db"))) << special.LastError();
  auto rs = special.RunQuery("select count(*) from t");
  ASSERT_TRUE(rs);
  EXPECT_EQ(rs->Field(0), "3");
  // The path goes in as a file: URI with the space percent-encoded, and the 250 ms given becomes
  // Timeout=125.
  EXPECT_EQ(SqliteConnectionText("/a b/c.db", 250),
            "Driver=SQLite3;Database=file:/a%20b/c.db;NoCreat=1;LongNames=1;StepAPI=1;Timeout=125;");
}

TEST_F(OdbcTest, LockedDatabaseFailsCleanly) {
  DatabaseConnection holder;
  ASSERT_TRUE(holder.OpenConnection(SqliteConnectionText(path_)));
  ASSERT_TRUE(holder.ExecuteStatement("begin exclusive"));
  DatabaseConnection waiting;
  // With only 100 ms to wait, the write gives up quickly while holder keeps its exclusive lock.
  ASSERT_TRUE(waiting.OpenConnection(SqliteConnectionText(path_, 100)));
  EXPECT_FALSE(waiting.ExecuteStatement("update t set [name]='late'"));
  EXPECT_NE(waiting.LastError().find("locked"), std::string::npos) << waiting.LastError();
  EXPECT_EQ(waiting.LastNativeError(), 5);  // SQLite's "busy"
  EXPECT_FALSE(waiting.RunQuery("select * from t"));
  EXPECT_FALSE(waiting.LastError().empty());
  EXPECT_EQ(waiting.LastNativeError(), 5);
  // Committing frees the file, so the same write now succeeds.
  ASSERT_TRUE(holder.ExecuteStatement("commit"));
  EXPECT_TRUE(waiting.ExecuteStatement("update t set [name]='late' where ID=1"));
}

TEST_F(OdbcTest, RecordSetsCloseWithTheirConnection) {
  // rs stays open while second is made and freed, so the close below must end a record set that is
  // still held.
  auto rs = db_.RunQuery("select * from t");
  ASSERT_TRUE(rs);
  auto second = db_.RunQuery("select * from t");
  second.reset();
  db_.Close();
  EXPECT_FALSE(db_.IsOpen());
  EXPECT_TRUE(rs->IsEnd());
  EXPECT_FALSE(rs->MoveNext());
  EXPECT_FALSE(rs->MoveFirst());
  EXPECT_EQ(rs->Field(0), "");
  rs.reset();  // frees nothing twice

  // Reopening closes the earlier connection first.
  ASSERT_TRUE(db_.OpenConnection(SqliteConnectionText(path_)));
  rs = db_.RunQuery("select * from t");
  ASSERT_TRUE(db_.OpenConnection(SqliteConnectionText(path_)));
  EXPECT_TRUE(rs->IsEnd());
  EXPECT_TRUE(db_.RunQuery("select 1"));
}

}  // namespace

namespace {

class OdbcTransactionTest : public OdbcTest {
 protected:
  std::string NameOf(DatabaseConnection& connection, int id) {
    auto rs = connection.RunQuery("select [name] from t where ID=" + std::to_string(id));
    return rs && !rs->IsEnd() ? rs->Field(0) : "<none>";
  }
};

TEST_F(OdbcTransactionTest, StatementsOfATransactionShowOnlyAfterTheCommit) {
  DatabaseConnection other;
  ASSERT_TRUE(other.OpenConnection(SqliteConnectionText(path_, 100)));
  ASSERT_TRUE(db_.BeginTransaction()) << db_.LastError();
  EXPECT_TRUE(db_.InTransaction());
  ASSERT_TRUE(db_.ExecuteStatement("update t set [name]='one' where ID=1"));
  ASSERT_TRUE(db_.ExecuteStatement("update t set [name]='two' where ID=2"));
  // While db_'s transaction is open, other still reads the name from before it.
  EXPECT_EQ(NameOf(other, 1), "water");
  ASSERT_TRUE(db_.CommitTransaction()) << db_.LastError();
  EXPECT_FALSE(db_.InTransaction());
  EXPECT_EQ(NameOf(other, 1), "one");
  EXPECT_EQ(NameOf(other, 2), "two");

  ASSERT_TRUE(db_.BeginTransaction());
  ASSERT_TRUE(db_.ExecuteStatement("update t set [name]='gone' where ID=1"));
  db_.RollbackTransaction();
  EXPECT_EQ(NameOf(other, 1), "one");
  EXPECT_EQ(NameOf(db_, 1), "one");
  // After the transaction every statement commits on its own again.
  ASSERT_TRUE(db_.ExecuteStatement("update t set [name]='alone' where ID=3"));
  EXPECT_EQ(NameOf(other, 3), "alone");
}

TEST_F(OdbcTransactionTest, ACommitThatCannotWriteRollsBackAndKeepsTheDriversMessage) {
  DatabaseConnection waiting;
  ASSERT_TRUE(waiting.OpenConnection(SqliteConnectionText(path_, 100)));
  // waiting holds an uncommitted update when the commit is tried.
  ASSERT_TRUE(waiting.BeginTransaction());
  ASSERT_TRUE(waiting.ExecuteStatement("update t set [name]='late' where ID=1"));
  {
    // A reader in the middle of its records keeps the file from being written.
    auto reading = db_.RunQuery("select * from t");
    ASSERT_TRUE(reading && !reading->IsEnd());
    // db_'s unfinished read keeps waiting from writing, so the commit fails with the driver's
    // "locked" message and the transaction ends rolled back rather than left open.
    EXPECT_FALSE(waiting.CommitTransaction());
    EXPECT_NE(waiting.LastError().find("locked"), std::string::npos) << waiting.LastError();
    EXPECT_FALSE(waiting.InTransaction());
  }
  // Both connections read the name from before the failed transaction.
  EXPECT_EQ(NameOf(db_, 1), "water");
  EXPECT_EQ(NameOf(waiting, 1), "water");
  // The connection is usable and commits statement by statement again.
  ASSERT_TRUE(waiting.ExecuteStatement("update t set [name]='later' where ID=1")) << waiting.LastError();
  EXPECT_EQ(NameOf(db_, 1), "later");
}

// Describing a statement inside a transaction leaves the transaction to its
// caller: what follows is still undone by the caller's rollback.
TEST_F(OdbcTransactionTest, DescribingAStatementKeepsTheCallersTransaction) {
  EXPECT_TRUE(db_.SupportsTransactions()) << db_.LastError();
  ASSERT_TRUE(db_.BeginTransaction());
  ASSERT_TRUE(db_.ExecuteStatement("update t set [name]='first' where ID=1"));
  EXPECT_EQ(db_.ResultColumnCount("select * from t"), 4);
  // The returning clause gives the delete t's four columns, and describing it does not end the
  // caller's transaction.
  EXPECT_EQ(db_.ResultColumnCount("with x as (select 1) delete from t returning *"), 4);
  EXPECT_TRUE(db_.InTransaction());
  ASSERT_TRUE(db_.ExecuteStatement("update t set [name]='second' where ID=2"));
  db_.RollbackTransaction();
  EXPECT_EQ(NameOf(db_, 1), "water");
  EXPECT_EQ(NameOf(db_, 2), "tea");
  // Outside a transaction it rolls back its own.
  EXPECT_EQ(db_.ResultColumnCount("delete from t"), 0);
  EXPECT_FALSE(db_.InTransaction());
  EXPECT_EQ(NameOf(db_, 3), "cola");
}

TEST_F(OdbcTransactionTest, ClosingTheConnectionRollsBack) {
  {
    DatabaseConnection writer;
    ASSERT_TRUE(writer.OpenConnection(SqliteConnectionText(path_)));
    ASSERT_TRUE(writer.BeginTransaction());
    ASSERT_TRUE(writer.ExecuteStatement("update t set [name]='never' where ID=1"));
  }
  // The update was rolled back when writer closed, and db_ can write at once, so no lock was left
  // behind.
  EXPECT_EQ(NameOf(db_, 1), "water");
  EXPECT_TRUE(db_.ExecuteStatement("update t set [name]='now' where ID=1")) << db_.LastError();
}

TEST_F(OdbcTest, AFetchThatFailsPartWayIsAFailureWithTheDriversMessage) {
  // The second record overflows while it is read.
  auto rs = db_.RunQuery("select ID, case when ID=2 then abs(-9223372036854775807-1) else 0 end from t order by ID");
  ASSERT_TRUE(rs) << db_.LastError();
  EXPECT_EQ(rs->Field(0), "1");
  EXPECT_FALSE(rs->Failed());
  // The failed fetch makes MoveNext return false, marks the record set failed and at its end, and
  // leaves the driver's message on the connection.
  EXPECT_FALSE(rs->MoveNext());
  EXPECT_TRUE(rs->Failed());
  EXPECT_TRUE(rs->IsEnd());
  EXPECT_NE(db_.LastError().find("overflow"), std::string::npos) << db_.LastError();
}

}  // namespace

// The driver's SQLite took the program's settings before it started: it
// counts no allocations, and it runs without a mutex per call, so
// connections of their own on several threads at once must each see exactly
// their own work and the others' committed rows.
TEST_F(OdbcTest, ConnectionsOnThreadsOfTheirOwnWorkAtOnce) {
  auto first = db_.RunQuery("select count(*) from t");
  ASSERT_TRUE(first);
  EXPECT_EQ(sqlite3_memory_used(), 0);
  first->Close();

  constexpr int kThreads = 4, kRows = 100;
  // Each thread writes only its own slot of errors and seen, and the main thread reads them after
  // the joins; -1 marks a thread that never counted.
  std::vector<std::string> errors(kThreads);
  std::vector<int> seen(kThreads, -1);
  std::vector<std::thread> threads;
  for (int n = 0; n < kThreads; ++n)
    threads.emplace_back([&, n] {
      DatabaseConnection own;
      // A 20000 ms timeout lets each thread wait out the others' writes instead of failing as
      // busy.
      if (!own.OpenConnection(SqliteConnectionText(path_, 20000))) {
        errors[n] = own.LastError();
        return;
      }
      for (int i = 0; i < kRows; ++i)
        if (!own.ExecuteStatement("insert into t ([name]) values ('thread " + std::to_string(n) + "')")) {
          errors[n] = own.LastError();
          return;
        }
      auto count = own.RunQuery("select count(*) from t where [name]='thread " + std::to_string(n) + "'");
      if (!count || count->IsEnd()) {
        errors[n] = own.LastError();
        return;
      }
      seen[n] = std::stoi(count->Field(0));
    });
  for (std::thread& thread : threads) thread.join();
  for (int n = 0; n < kThreads; ++n) {
    EXPECT_EQ(errors[n], "") << "thread " << n;
    EXPECT_EQ(seen[n], kRows) << "thread " << n;
  }
  auto total = db_.RunQuery("select count(*) from t");
  ASSERT_TRUE(total && !total->IsEnd());
  // The 3 original rows plus 4 × 100 inserted ones make 403.
  EXPECT_EQ(total->Field(0), std::to_string(3 + kThreads * kRows));
}
