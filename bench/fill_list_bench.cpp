// Time to fill the print list with 100,000 goods rows from the goods
// database through the ODBC driver, as the print page does, and the longest
// time the event loop waited meanwhile: a timer asks to run every
// millisecond, and the longest gap between two of its runs while the list
// fills is the longest the window could not repaint. Each round's figures
// are kept: the fastest and the median round are reported, as on a busy
// machine the mean mostly tells how busy it was.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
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

constexpr int kGoodsRows = 100000;

// The sample database with 100,000 goods of three classes.
void FillGoods(platform::DatabaseConnection& db) {
  const std::string insert = platform::Utf8ToGbk(
      "insert into tGoods (item_no,item_name,item_clsno,item_subno,item_salpri,item_period,item_netwei,"
      "item_proarea,item_supoth,item_prinum,item_totalpri) "
      "with recursive n(i) as (select 1 union all select i+1 from n where i<" +
      std::to_string(kGoodsRows) +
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

void BM_FillPrintList(benchmark::State& state) {
  testsupport::TempProgramDir dir(testsupport::TempProgramDir::Database::SchemaOnly);
  platform::DatabaseConnection db;
  if (!goods::OpenGoodsDatabase(db)) {
    state.SkipWithError("cannot open the goods database");
    return;
  }
  FillGoods(db);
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
    if (list.RowCount() != kGoodsRows) state.SkipWithError("wrong row count");
  }
  const auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  state.counters["rows"] = list.RowCount();
  state.counters["fill_min_ms"] = *std::min_element(fills.begin(), fills.end());
  state.counters["fill_median_ms"] = median(fills);
  state.counters["stall_min_ms"] = *std::min_element(stalls.begin(), stalls.end());
  state.counters["stall_median_ms"] = median(stalls);
  state.counters["stall_max_ms"] = *std::max_element(stalls.begin(), stalls.end());
}
BENCHMARK(BM_FillPrintList)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

STELVANE_QT_BENCHMARK_MAIN()
