// Opening the goods database.
#include "goods/goods_database.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "goods/print_job_records.h"
#include "goods/user_columns.h"
#include "platform/system.h"
#include "platform/text.h"

namespace goods {
namespace {

using platform::Gbk;

std::optional<std::string> resolvedPath;

// Every count update and every class lookup finds its rows by these numbers.
void AddMissingIndexes(DatabaseConnection& connection) {
  struct Index {
    const char* name;
    const char* table;
    const char* column;
  };
  static const Index kIndexes[] = {{"ix_tGoods_item_no", "tGoods", "item_no"},
                                   {"ix_tClass_item_clsno", "tClass", "item_clsno"}};
  std::string names;
  for (const Index& index : kIndexes) names += std::string(names.empty() ? "'" : ",'") + index.name + "'";
  std::vector<std::string> present;
  {
    auto records = connection.RunQuery("select name from sqlite_master where type='index' and name in (" + names + ")");
    if (!records) return;  // not readable now: the next opening tries again
    for (; !records->IsEnd(); records->MoveNext()) present.push_back(records->Field(0));
  }
  for (const Index& index : kIndexes)
    if (std::find(present.begin(), present.end(), index.name) == present.end())
      // Fails on a read-only file, which then does without.
      connection.ExecuteStatement(std::string("create index if not exists [") + index.name + "] on [" + index.table +
                                  "]([" + index.column + "])");
}

bool ConnectGoodsDatabase(DatabaseConnection& connection, int timeoutMs) {
  const std::string path = ResolveGoodsDatabasePath();
  if (path.empty()) {
    connection.SetLastError(std::string(kGoodsDatabaseFile) + ": " + Gbk("文件不存在"));
    return false;
  }
  return connection.OpenConnection(platform::SqliteConnectionText(path, timeoutMs));
}

}  // namespace

std::string ResolveGoodsDatabasePath() {
  if (resolvedPath) return *resolvedPath;
  for (const std::string& folder : {platform::CurrentDirectory(), platform::ProgramDirectory()}) {
    const std::string path = folder + "/" + kGoodsDatabaseFile;
    if (platform::FileExists(path)) {
      resolvedPath = path;
      return path;
    }
  }
  return {};
}

void ResetGoodsDatabasePath() { resolvedPath.reset(); }

bool OpenGoodsDatabase(DatabaseConnection& connection) {
  if (!ConnectGoodsDatabase(connection, kGoodsDatabaseTimeoutMs)) return false;
  AddMissingIndexes(connection);
  AddPrintJobTable(connection);
  // A user item change that a killed program left half done is finished
  // before anything reads the goods columns.
  FinishUserItemChange(connection);
  connection.SetLastError({});
  return true;
}

bool ProbeGoodsDatabase(DatabaseConnection& probe) {
  if (!ConnectGoodsDatabase(probe, kGoodsDatabaseTimeoutMs)) return false;
  return probe.RunQuery("select (select count(*) from [tGoods] where 0 = 1) + (select count(*) from [tClass] where 0 = 1)") !=
         nullptr;
}

bool GoodsDatabaseInUse(const DatabaseConnection& connection) {
  constexpr int kSqliteBusy = 5;  // the primary result code, also under its extended ones
  return (connection.LastNativeError() & 0xFF) == kSqliteBusy;
}

}  // namespace goods
