// Time from the splash's end to a usable main window: the window built,
// translated, user columns inserted, the goods database opened, the label
// settings read, and the print page shown with its list loaded.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/main_window.h"
#include "qt_bench_main.h"
#include "support/temp_program_dir.h"

namespace {

void BM_MainWindowReady(benchmark::State& state) {
  testsupport::TempProgramDir dir;
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  for (auto _ : state) {
    app::MainWindow window;
    if (!window.OnMainWindowCreated()) {
      state.SkipWithError("goods database not opened");
      break;
    }
    window.show();
    window.ShowPage(3);
    QApplication::processEvents();
    benchmark::DoNotOptimize(window.PrintList().RowCount());
  }
  std::filesystem::current_path(previous);
}
BENCHMARK(BM_MainWindowReady)->Unit(benchmark::kMillisecond);

}  // namespace

STELVANE_QT_BENCHMARK_MAIN()
