#include "support/print_labels_run.h"

#include <signal.h>

#include <QApplication>

#include "core/translation.h"
#include "goods/goods_database.h"
#include "goods/list_columns.h"
#include "goods/list_queries.h"
#include "goods/list_rows.h"
#include "goods/parameter_window.h"
#include "goods/user_columns.h"
#include "label/label_settings.h"
#include "platform/dialogs.h"
#include "platform/odbc.h"
#include "platform/print_surface.h"
#include "platform/text.h"
#include "support/window_steps.h"

namespace testsupport {

namespace {

// Prints as the program does with the printer dialog off, whatever
// Settings.ini says: to the queue named (or the file), never to one that a
// dialog would put in its place.
class NoDialogSurface : public platform::PrintSurface {
 public:
  explicit NoDialogSurface(PrintPause pause) : pause_(pause) {}
  platform::DocumentStart StartDocument(bool, int32_t paperWidthHundredths, int32_t paperHeightHundredths,
                                        platform::PaperOrientation orientation, int* copies) override {
    return PrintSurface::StartDocument(false, paperWidthHundredths, paperHeightHundredths, orientation, copies);
  }
  bool EndDocument() override {
    const bool ended = PrintSurface::EndDocument();
    if (ended) PauseAt(PrintPause::FileWhole);
    return ended;
  }
  bool ReleaseJob() override {
    PauseAt(PrintPause::CountsWritten);
    const bool released = PrintSurface::ReleaseJob();
    PauseAt(PrintPause::FilePlaced);
    return released;
  }

 private:
  // Only for a file: a job for the print service has no such moments here.
  void PauseAt(PrintPause moment) const {
    if (pause_ == moment && LastDocument().queue.empty()) ::raise(SIGSTOP);
  }
  const PrintPause pause_;
};

}  // namespace

void AddPrintPageColumns(platform::ListView& list) {
  goods::AddPrintListColumns(list);
  core::TranslateListColumns(list, "e");
}

int PrintListColumn(platform::ListView& list, const char* key, const char* title) {
  return goods::FindColumnByTitle(list, core::TranslateText(key, platform::Gbk(title)));
}

std::vector<std::string> ShownPrintCounts(platform::ListView& list) {
  const int last = PrintListColumn(list, "MainWinListVewe11", "最近印数");
  const int total = PrintListColumn(list, "MainWinListVewe12", "共计印数");
  std::vector<std::string> counts;
  for (int row = 0; row < list.RowCount(); ++row)
    counts.push_back(list.CellText(row, last) + "/" + list.CellText(row, total));
  return counts;
}

PdfPrintResult PrintGoodsToPdf(const std::string& pdfPath, int quantity, bool coalescing, bool showList,
                               const std::string& printer, bool external, PrintPause pause) {
  PdfPrintResult result;
  platform::DatabaseConnection connection;
  if (!goods::OpenGoodsDatabase(connection)) {
    result.error = connection.LastError();
    return result;
  }
  result.opened = true;
  platform::ScriptedDialogs dialogs;
  platform::ScopedDialogProvider provider(&dialogs);
  const auto keepMessages = [&] {
    for (const auto& shown : dialogs.shown)
      if (shown.kind == "message") result.messages.push_back(shown.text);
  };

  platform::ListView list;
  AddPrintPageColumns(list);
  int userColumns = 0;
  goods::AddPrintListUserColumns(list, &userColumns);
  if (external) {
    std::shared_ptr<platform::DatabaseConnection> source;
    result.listRead = goods::LoadExternalPrintList(nullptr, source, list, nullptr) && dialogs.shown.empty();
  } else {
    result.listRead = goods::FillPrintList(connection, list, "", nullptr);
  }
  if (!result.listRead) {
    keepMessages();
    return result;
  }
  const int quantityColumn = PrintListColumn(list, "MainWinListVewe1", "打印数量");
  const int barcodeColumn = PrintListColumn(list, "MainWinListVewe4", "条码");
  list.SetAllRowsChecked(true);
  for (int row = 0; row < list.RowCount(); ++row) {
    list.SetCellText(row, quantityColumn, std::to_string(quantity));
    result.barcodes.push_back(list.CellText(row, barcodeColumn));
  }
  result.rows = list.RowCount();
  if (showList) {
    list.resize(1000, 600);
    list.show();
    QApplication::processEvents();
  }
  result.labels = static_cast<int64_t>(result.rows) * quantity;

  label::LabelSettings& settings = label::ProgramLabelSettings();
  label::LoadLabelSettings(settings);
  NoDialogSurface surface(pause);
  if (printer.empty())
    surface.SetPdfOutput(pdfPath);
  else
    surface.SetPrinterName(printer);
  surface.SetCoalescing(coalescing);
  auto steps = std::make_shared<WindowSteps>();
  result.outcome = label::PrintLabels(surface, list, &connection, settings, nullptr,
                                      external ? label::CountRowsBy::GoodsNumber : label::CountRowsBy::Id);
  steps->Stop();
  result.longestWaitMs = steps->LongestWaitMs();
  result.steps = steps;
  result.jobId = surface.LastDocument().jobId;
  keepMessages();
  return result;
}

}  // namespace testsupport
