// The whole print job: Settings.ini and a language file made from the input,
// goods rows of any bytes in a real goods database (SQLite through ODBC),
// the print list filled from it, rows marked with quantities, and the job
// printed onto the recording surface with a printer that may refuse to
// start or fail at a page. A job that printed adds to every goods row
// exactly the labels it printed of it, except to a total that cannot grow
// exactly, which stays as it was; any other leaves the database file as it
// was, byte for byte.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/translation.h"
#include "fuzz_support.h"
#include "goods/goods_database.h"
#include "goods/goods_writes.h"
#include "goods/list_columns.h"
#include "goods/list_fill.h"
#include "goods/list_queries.h"
#include "goods/list_rows.h"
#include "goods/sql_text.h"
#include "label/label_settings.h"
#include "label/print_job.h"
#include "label/print_job_settings.h"
#include "platform/dialogs.h"
#include "platform/odbc.h"
#include "platform/text.h"
#include "support/recording_print_target.h"

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const std::string& path) {
  std::string bytes;
  if (FILE* file = std::fopen(path.c_str(), "rb")) {
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
    std::fclose(file);
  }
  return bytes;
}

// An empty goods database made once from the schema; each input starts
// from a copy.
const std::string& EmptyDatabase() {
  static const std::string path = [] {
    const std::string file = fuzz::ScratchDirectory() + "/empty.db";
    platform::DatabaseConnection connection;
    FUZZ_CHECK(connection.OpenConnection("Driver=SQLite3;Database=" + platform::SqliteFileUri(file) + ";"));
    // Comment lines go first (they hold semicolons), then one statement per ";".
    const std::string script = ReadBytes(std::string(STELVANE_SOURCE_DIR) + "/db/schema.sql");
    std::string schema;
    for (std::string_view line : platform::SplitLines(script))
      if (line.rfind("--", 0) != 0) schema.append(line).append("\n");
    size_t start = 0;
    for (size_t end; (end = schema.find(';', start)) != std::string::npos; start = end + 1)
      FUZZ_CHECK(connection.ExecuteStatement(schema.substr(start, end - start)));
    return file;
  }();
  return path;
}

// Totals as stored, by ID.
std::map<int64_t, std::string> Totals(platform::DatabaseConnection& connection) {
  std::map<int64_t, std::string> totals;
  auto records = connection.RunQuery("select ID, IFNULL(item_totalpri,'') from tGoods");
  FUZZ_CHECK(records != nullptr);
  for (; !records->IsEnd(); records->MoveNext()) totals[std::stoll(records->Field(0))] = records->Field(1);
  return totals;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::EnsureApplication();
  const std::string& dir = fuzz::ScratchDirectory();
  FuzzedDataProvider input(data, size);
  const std::string settingsBody = input.ConsumeRandomLengthString(2000);
  const std::string languageBody = input.ConsumeRandomLengthString(1000);
  struct Row {
    std::string number, name, barcode, total;
    bool marked;
    int quantity;
  };
  std::vector<Row> rows(input.ConsumeIntegralInRange<size_t>(0, 6));
  for (Row& row : rows) {
    row.number = input.ConsumeRandomLengthString(16);
    row.name = input.ConsumeRandomLengthString(24);
    row.barcode = input.ConsumeRandomLengthString(16);
    row.total = input.ConsumeRandomLengthString(8);
    row.marked = input.ConsumeBool();
    row.quantity = input.ConsumeIntegralInRange(-1, 4);
  }
  testsupport::RecordingPrintTarget target;
  target.copies = input.ConsumeIntegralInRange(1, 2);
  const int start = input.ConsumeIntegralInRange(0, 4);
  target.startResult = start == 1   ? platform::DocumentStart::Cancelled
                       : start == 2 ? platform::DocumentStart::Failed
                                    : platform::DocumentStart::Started;
  target.failNewPageAt = start == 3 ? input.ConsumeIntegralInRange(1, 3) : 0;

  fuzz::WriteFile(dir + "/Settings.ini", settingsBody + "\r\n[Language]\r\nCufile=fuzz.lng\r\n");
  fuzz::WriteFile(dir + "/language/fuzz.lng", languageBody);
  const std::string database = dir + "/StelvaneDB.db";
  fs::copy_file(EmptyDatabase(), database, fs::copy_options::overwrite_existing);
  {
    platform::DatabaseConnection writer;
    FUZZ_CHECK(writer.OpenConnection(platform::SqliteConnectionText(database)));
    auto insert = writer.Prepare(
        "insert into tGoods (item_no,item_name,item_subno,item_prinum,item_totalpri) values (?,?,?,'0',?)");
    FUZZ_CHECK(insert != nullptr);
    for (const Row& row : rows) FUZZ_CHECK(insert->Execute({row.number, row.name, row.barcode, row.total}));
  }

  platform::ScriptedDialogs dialogs;
  platform::ScopedDialogProvider provider(&dialogs);
  platform::DatabaseConnection connection;
  FUZZ_CHECK(goods::OpenGoodsDatabase(connection));
  platform::ListView list;
  goods::AddPrintListColumns(list);
  core::TranslateListColumns(list, "e");
  goods::FillListFromQuery(connection, list, goods::PrintListQuery(""), 0, false, nullptr, false);
  FUZZ_CHECK(list.RowCount() == static_cast<int>(rows.size()));
  const int quantityColumn = goods::FindColumnByTitle(list, goods::ListTitle("MainWinListVewe1", platform::Gbk("打印数量")));
  for (int index = 0; index < list.RowCount(); ++index) {
    const Row& row = rows[static_cast<size_t>(list.RowValue(index) - 1)];
    list.SetRowChecked(index, row.marked);
    list.SetCellText(index, quantityColumn, std::to_string(row.quantity));
  }

  // The labels each row gets, in list order, as the job hands them out.
  label::LabelSettings settings;
  const label::PrintJobSettings job = label::ReadPrintJobSettings(settings);
  int64_t wanted = 0, fromRows = 0;
  for (int index = 0; index < list.RowCount(); ++index)
    if (list.RowChecked(index)) {
      const int64_t q = quantityColumn < 0 ? 0 : rows[static_cast<size_t>(list.RowValue(index) - 1)].quantity;
      wanted += q;
      fromRows += std::max<int64_t>(q, 0);
    }
  if (wanted <= 0) wanted = job.fallbackQuantity;
  wanted = std::min(wanted, fromRows);
  std::map<int64_t, int64_t> expected;
  int64_t left = wanted;
  for (int index = 0; index < list.RowCount() && left > 0; ++index) {
    if (!list.RowChecked(index) || quantityColumn < 0) continue;
    const int64_t q = std::min<int64_t>(std::max(rows[static_cast<size_t>(list.RowValue(index) - 1)].quantity, 0), left);
    expected[list.RowValue(index)] += q * target.copies;
    left -= q;
  }

  const std::map<int64_t, std::string> before = Totals(connection);
  const std::string bytesBefore = ReadBytes(database);
  const label::PrintOutcome outcome = label::PrintLabels(target, list, &connection, settings);
  connection.Close();

  platform::DatabaseConnection reader;
  FUZZ_CHECK(reader.OpenConnection(platform::SqliteConnectionText(database)));
  if (outcome == label::PrintOutcome::Printed || outcome == label::PrintOutcome::CountsNotRecorded) {
    // A total that cannot grow exactly stays, and only such a total makes
    // the counts not recorded.
    const std::map<int64_t, std::string> after = Totals(reader);
    bool stuck = false;
    for (const auto& [id, total] : before) {
      const auto found = expected.find(id);
      if (found == expected.end()) {
        FUZZ_CHECK(after.at(id) == total);
        continue;
      }
      const std::optional<int64_t> base = goods::GrowableTotal(total);
      int64_t grown = 0;
      if (!base || __builtin_add_overflow(*base, found->second, &grown)) {
        stuck = true;
        FUZZ_CHECK(after.at(id) == total);
      } else {
        FUZZ_CHECK(after.at(id) == std::to_string(grown));
      }
    }
    FUZZ_CHECK(stuck == (outcome == label::PrintOutcome::CountsNotRecorded));
  } else {
    reader.Close();
    FUZZ_CHECK(ReadBytes(database) == bytesBefore);
  }
  return 0;
}
