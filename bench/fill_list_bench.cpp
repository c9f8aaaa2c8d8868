// Time to fill the print list with 100,000 and 300,000 goods rows from the
// goods database through the ODBC driver, as the print page does, and the
// longest time the event loop waited meanwhile: a timer asks to run every
// millisecond, and the longest gap between two of its runs while the list
// fills is the longest the window could not repaint, as the user sees it.
// Each round's figures are kept: the fastest, the median and the longest
// round are reported.
//
// It fails when the longest wait of any round passes 50 ms at 100,000 rows
// or 100 ms at 300,000: the user waits for the longest step, not the usual
// one. Run it on a quiet machine; a busy one stretches the waits.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "goods/goods_database.h"
#include "goods/list_fill.h"
#include "goods/list_queries.h"
#include "platform/text.h"
#include "qt_bench_main.h"
#include "support/temp_program_dir.h"

namespace {

using platform::Gbk;
using platform::ListView;

// The longest wait each size may show, in milliseconds.
const std::map<int, double> kMostWaitMs = {{100000, 50.0}, {300000, 100.0}};

// The goods database with rows goods of three classes.
void FillGoods(platform::DatabaseConnection& db, int rows) {
  const std::string insert = platform::Utf8ToGbk(
      "insert into tGoods (item_no,item_name,item_clsno,item_subno,item_salpri,item_period,item_netwei,"
      "item_proarea,item_supoth,item_prinum,item_totalpri) "
      "with recursive n(i) as (select 1 union all select i+1 from n where i<" +
      std::to_string(rows) +
      ") select printf('%06d',i),'商品'||i,printf('%02d',i%3+1),printf('69%011d',i),printf('%d.%02d',i%100,i%97),"
      "'12个月','500g','GB 7099','水、白砂糖','0',cast(i%50 as text) from n");
  if (!db.ExecuteStatement(insert)) throw std::runtime_error(platform::GbkToUtf8(db.LastError()));
}

void AddPrintListColumns(ListView& list) {
  const std::pair<const char*, int> columns[] = {
      {"打印", ListView::AlignLeft},       {"打印数量", ListView::AlignLeft}, {"生产日期", ListView::AlignLeft},
      {"品名", ListView::AlignLeft},       {"条码", ListView::AlignLeft},     {"品类", ListView::AlignCentre},
      {"价格", ListView::AlignRight},      {"净含量", ListView::AlignLeft},   {"保质期", ListView::AlignLeft},
      {"生产标准号", ListView::AlignLeft}, {"配料", ListView::AlignLeft},     {"最近印数", ListView::AlignLeft},
      {"共计印数", ListView::AlignLeft},   {"商品编号", ListView::AlignLeft},
  };
  for (const auto& [title, alignment] : columns) list.AddColumn(Gbk(title), 80, alignment);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0.0 : values[values.size() / 2];
}

// Each size's longest wait per round, for the summary.
std::map<int, std::vector<double>> stallsBySize;

void BM_FillPrintList(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  testsupport::TempProgramDir dir(testsupport::TempProgramDir::Database::SchemaOnly);
  platform::DatabaseConnection db;
  if (!goods::OpenGoodsDatabase(db)) {
    state.SkipWithError("cannot open the goods database");
    return;
  }
  FillGoods(db, rows);
  ListView list;
  AddPrintListColumns(list);
  list.resize(1000, 600);
  list.show();
  QApplication::processEvents();  // the window is on the screen before the list fills, as in the program
  // As the print page asks for it: only the fields the list reads.
  const std::string query = goods::PrintListQuery("", goods::GoodsFieldsForList(db, list));
  QElapsedTimer clock;
  qint64 last = 0, longest = 0;
  QTimer ticker;
  ticker.setInterval(1);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    longest = std::max(longest, now - last);
    last = now;
  });
  std::vector<double> fills, stalls;
  for (auto _ : state) {
    ticker.start();
    clock.start();
    last = 0;
    longest = 0;
    goods::FillListFromQuery(db, list, query, 0, false, nullptr, false);
    QApplication::processEvents();  // the list paints its first screen
    longest = std::max(longest, clock.nsecsElapsed() - last);
    fills.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    ticker.stop();
    stalls.push_back(static_cast<double>(longest) / 1e6);
    if (list.RowCount() != rows) state.SkipWithError("wrong row count");
  }
  stallsBySize[rows] = stalls;
  state.counters["rows"] = list.RowCount();
  state.counters["fill_min_ms"] = *std::min_element(fills.begin(), fills.end());
  state.counters["fill_median_ms"] = Median(fills);
  state.counters["stall_min_ms"] = *std::min_element(stalls.begin(), stalls.end());
  state.counters["stall_median_ms"] = Median(stalls);
  state.counters["stall_max_ms"] = *std::max_element(stalls.begin(), stalls.end());
}
BENCHMARK(BM_FillPrintList)->Arg(100000)->Arg(300000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The check of the waits; false when a size's longest round waited too long.
bool Summarise() {
  bool ok = true;
  std::printf("\n");
  for (const auto& [rows, stalls] : stallsBySize) {
    const auto bound = kMostWaitMs.find(rows);
    const double longest = stalls.empty() ? 0.0 : *std::max_element(stalls.begin(), stalls.end());
    const bool within = bound == kMostWaitMs.end() || longest <= bound->second;
    std::printf("%7d goods: longest event-loop wait %.0f ms of all rounds, %.0f ms in the median round (rounds:", rows,
                longest, Median(stalls));
    for (const double stall : stalls) std::printf(" %.0f", stall);
    if (bound != kMostWaitMs.end()) std::printf("; at most %.0f): %s\n", bound->second, within ? "ok" : "FAIL");
    else std::printf(")\n");
    ok = ok && within;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return Summarise() ? 0 : 1;
}
