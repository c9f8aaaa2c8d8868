// The print job's messages: its notices and the closing message of each
// outcome, and why a job prints nothing.
#include "label/print_messages.h"

#include <algorithm>

#include "core/translation.h"
#include "goods/goods_database.h"
#include "platform/text.h"

namespace label {

// Every notice shares one translated title (key "MainWinInfoa") and a single OK button; only the
// text and the icon differ from call to call.
void ShowPrintNotice(const std::string& text, platform::MessageIcon icon) {
  platform::ShowMessage(text, core::Translated("MainWinInfoa", "提示"), platform::MessageButtons::Ok, icon);
}

// Each cause picks its own translated text; any cause not listed here, None included, falls to the
// default text, which points at the rows and columns.
std::string NoSlotText(NoSlotCause cause) {
  std::string text;
  switch (cause) {
    case NoSlotCause::Offsets:
      text = core::Translated("MainWinInfo51", "打印偏移把标签的内容移出了纸张，纸张上没有可打印的标签，请检查水平偏移和垂直偏移！");
      break;
    case NoSlotCause::LeftMargin:
      text = core::Translated("MainWinInfo54", "左边边距把标签的内容移出了纸张，纸张上没有可打印的标签，请检查左边边距！");
      break;
    case NoSlotCause::TopMargin:
      text = core::Translated("MainWinInfo55", "顶边边距把标签的内容移出了纸张，纸张上没有可打印的标签，请检查顶边边距！");
      break;
    case NoSlotCause::Margins:
      text = core::Translated("MainWinInfo56", "边距把标签的内容移出了纸张，纸张上没有可打印的标签，请检查顶边边距和左边边距！");
      break;
    case NoSlotCause::LabelLargerThanPaper:
      text = core::Translated("MainWinInfo52", "标签大于纸张，纸张上排不下任何标签，请检查标签尺寸和纸张尺寸！");
      break;
    default:
      text = core::Translated("MainWinInfo21", "纸张上排不下任何标签，请检查行数和列数！");
      break;
  }
  return text;
}

// A missing slot always ends the job before printing, so this notice is always a warning.
void ShowNoSlotNotice(NoSlotCause cause) { ShowPrintNotice(NoSlotText(cause), platform::MessageIcon::Warning); }

// The limits are appended after the text as "start > per page". For example, a start of 25 on a
// page of 24 labels shows "25 > 24".
void ShowStartBeyondPageNotice(int64_t startPosition, int64_t perPage) {
  ShowPrintNotice(core::Translated("MainWinInfo53", "起始位置超出了一页的标签数，没有打印任何标签，请检查起始位置：") + " " +
                      std::to_string(startPosition) + " > " + std::to_string(perPage),
                  platform::MessageIcon::Warning);
}

// The row number is shown as given. The name and the quantity pass through ShownCellText before
// they are joined into the "row [name] [quantity] quantity" line.
void ShowQuantityRefusedNotice(int64_t row, const std::string& name, const std::string& quantity) {
  ShowPrintNotice(core::Translated("MainWinInfo16", "第") + std::to_string(row) + core::Translated("MainWinInfo17", "行[") +
                      platform::ShownCellText(name) + "] [" + core::Translated("MainWinListVewe1", "打印数量") + "] " +
                      platform::ShownCellText(quantity) + core::Translated("MainWinInfo96", "：不是能够准确打印的整数，没有打印任何标签。"),
                  platform::MessageIcon::Warning);
}

void ShowItemsOffLabelNotice(const std::vector<ItemOverrun>& overruns) {
  // A single overrun with a row above 0 selects the text asking for the rows' data to change. When
  // every row is 0, or the list is empty, only the label-design text is used.
  const bool rowsNamed =
      std::any_of(overruns.begin(), overruns.end(), [](const ItemOverrun& overrun) { return overrun.row > 0; });
  ShowPrintNotice((rowsNamed ? core::Translated("MainWinInfo135", "这些行的数据使标签上的项目超出了标签的边缘，这样的标签打印不全，没有打印任何标签，请修改这些行的数据，或在标签设计中调整这些项目的位置和大小：")
                             : core::Translated("MainWinInfo80", "标签上有项目超出了标签的边缘，这样的标签打印不全，没有打印任何标签，请在标签设计中调整这些项目的位置和大小：")) +
                      OverrunLines(overruns),
                  platform::MessageIcon::Warning);
}

// The limit kMostJobLabels is appended after the text, so the user sees the ceiling that this
// row's quantity crossed.
void ShowTooManyLabelsNotice(int64_t row, const std::string& name, const std::string& quantity) {
  ShowPrintNotice(core::Translated("MainWinInfo16", "第") + std::to_string(row) + core::Translated("MainWinInfo17", "行[") +
                      platform::ShownCellText(name) + "] [" + core::Translated("MainWinListVewe1", "打印数量") + "] " +
                      platform::ShownCellText(quantity) + core::Translated("MainWinInfo138", "：到这一行，本次打印的标签超过了一次最多能打印的张数，没有打印任何标签。一次最多打印：") +
                      " " + std::to_string(kMostJobLabels),
                  platform::MessageIcon::Warning);
}

// The user's answer is passed straight through from Confirm. The caller decides what stopping
// means.
bool AskStopPrinting(platform::StopRequests& stops) {
  return stops.Confirm(core::Translated("MainWinInfo140", "是否停止打印？停止后不打印任何标签，也不记录打印数量。"),
                       core::Translated("MainWinInfoa", "提示"));
}

// The limit is compared with labels times copies. For example, 4,000,000 labels and 3 copies show
// "10000000 < 4000000 x 3".
void ShowTooManyCopiesNotice(int64_t labels, int copies) {
  ShowPrintNotice(core::Translated("MainWinInfo139", "本次打印的标签（张数乘以份数）超过了一次最多能打印的张数，没有打印任何标签。一次最多打印：") +
                      " " + std::to_string(kMostJobLabels) + " < " + std::to_string(labels) + " x " +
                      std::to_string(copies),
                  platform::MessageIcon::Warning);
}

namespace {

// The goods database's file, on a line of its own, for a write it refused.
std::string DatabaseLine() {
  // An empty resolved path falls back to kGoodsDatabaseFile. Either name is converted to GBK for
  // the message box.
  const std::string path = goods::ResolveGoodsDatabasePath();
  return "\r\n" + core::Translated("MainWinInfo232", "商品数据库：") + " " +
         platform::Utf8ToGbk(path.empty() ? std::string(goods::kGoodsDatabaseFile) : path);
}

// The label count leads, and the reason follows on a line of its own after "\r\n".
std::string NotRecordedText(int64_t labels, const std::string& why) {
  return core::Translated("MainWinInfo31", "标签已打印") + " " + std::to_string(labels) + " " +
         core::Translated("MainWinInfo32", "张，但它们的打印数量没能记入商品数据库：") + "\r\n" + why;
}

// TotalCannotGrow and any unlisted value share the default text. MissedCountLines asks only for
// NoRow, SeveralRows and TotalCannotGrow.
std::string MissReason(goods::CountMiss why) {
  switch (why) {
    case goods::CountMiss::NoRow:
      return core::Translated("MainWinInfo41", "这一行已不在商品数据库中");
    case goods::CountMiss::SeveralRows:
      return core::Translated("MainWinInfo42", "商品数据库中有多行商品同用这一编号");
    case goods::CountMiss::TotalCannotGrow:
    default:
      return core::Translated("MainWinInfo46", "共计印数不是能够准确累加的整数，保持不变");
  }
}

// The counts that found no row, or several, or whose total cannot grow:
// every one named by its goods number, grouped by why; labels receives
// their labels.
std::string MissedCountLines(const std::vector<goods::PrintCount>& counts, const RowNames& rowName,
                             const std::vector<goods::CountMiss>& missed, int64_t* labels) {
  // Three passes over counts and missed, stopping at the shorter of the two. Their conditions
  // exclude one another, so each missed count is listed, and its added labels summed into *labels,
  // at most once. *labels is added to, not reset, so the caller starts it at 0.
  std::string lines;
  // A row without a goods number, by its place and name.
  for (size_t i = 0; i < counts.size() && i < missed.size(); ++i) {
    // Only counts that have no goods number and did miss are listed in this pass; the rest wait
    // for the later passes.
    if (!counts[i].numberMissing || missed[i] == goods::CountMiss::None) continue;
    *labels += counts[i].added;
    // listRow counts from 0, so it is shown plus one. Lines after the first start with "\r\n".
    lines += (lines.empty() ? "" : "\r\n") + core::Translated("MainWinInfo16", "第") +
             std::to_string(counts[i].listRow + 1) + core::Translated("MainWinInfo17", "行[") +
             platform::ShownCellText(rowName(counts[i].listRow)) +
             "]" + core::NameSeparator() +
             core::Translated("MainWinInfo190", "这一行没有商品编号，无法在商品数据库中找到");
  }
  // A count by goods number that found no row: named by its row, as the
  // number may never have been in the goods database (a row of an outside
  // source), with the number as it stands, blanks and all.
  const auto byNumber = [&counts](size_t i) { return !counts[i].rowId && !counts[i].idMissing; };
  for (size_t i = 0; i < counts.size() && i < missed.size(); ++i) {
    // This pass takes only counts keyed by goods number (no row ID and no missing ID) that found
    // no goods row.
    if (counts[i].numberMissing || missed[i] != goods::CountMiss::NoRow || !byNumber(i)) continue;
    *labels += counts[i].added;
    // Each of these gets its own line naming the list row as well as the goods number, shown as it
    // stands in quotes.
    lines += (lines.empty() ? "" : "\r\n") + core::Translated("MainWinInfo16", "第") +
             std::to_string(counts[i].listRow + 1) + core::Translated("MainWinInfo17", "行[") + rowName(counts[i].listRow) +
             "] " + core::Translated("MainWinListVewe13", "商品编号") + " '" +
             platform::ShownCellText(counts[i].goodsNumber) + "'" + core::NameSeparator() +
             core::Translated("MainWinInfo191", "商品数据库中没有这个商品编号");
  }
  // The remaining counts are grouped by reason in this fixed order, one line per reason. For
  // example, two SeveralRows counts "A1" and "B2" make one line: goods number A1, B2, then the
  // shared reason.
  for (const goods::CountMiss why :
       {goods::CountMiss::NoRow, goods::CountMiss::SeveralRows, goods::CountMiss::TotalCannotGrow}) {
    std::string numbers;
    for (size_t i = 0; i < counts.size() && i < missed.size(); ++i) {
      // NoRow reaches this pass only for counts looked up by row ID, since those found by goods
      // number were listed above.
      if (missed[i] != why || counts[i].numberMissing || (why == goods::CountMiss::NoRow && byNumber(i))) continue;
      *labels += counts[i].added;
      numbers += (numbers.empty() ? "" : core::ListSeparator()) + platform::ShownCellText(counts[i].goodsNumber);
    }
    // A reason that no count has adds no line.
    if (numbers.empty()) continue;
    lines += (lines.empty() ? "" : "\r\n") + core::Translated("MainWinListVewe13", "商品编号") + " " + numbers +
             core::NameSeparator() + MissReason(why);
  }
  return lines;
}

// Those counts with their labels.
std::string MissedCountsText(const std::vector<goods::PrintCount>& counts, const RowNames& rowName,
                             const std::vector<goods::CountMiss>& missed) {
  // The closing text names the total labels of the listed counts only, not every label the job
  // printed.
  int64_t labels = 0;
  const std::string lines = MissedCountLines(counts, rowName, missed, &labels);
  return NotRecordedText(labels, lines);
}

}  // namespace

void ShowPrintOutcome(PrintOutcome outcome, int64_t printed, const std::vector<goods::PrintCount>& counts,
                      const RowNames& rowName, const std::vector<goods::CountMiss>& missed,
                      platform::DatabaseConnection* goodsConnection) {
  switch (outcome) {
    case PrintOutcome::Printed:
      ShowPrintNotice(core::Translated("MainWinInfo15", "商品条码标签打印完成！"), platform::MessageIcon::Information);
      break;
    case PrintOutcome::Cancelled:
      ShowPrintNotice(core::Translated("MainWinInfo19", "打印已取消，没有打印任何标签。"), platform::MessageIcon::Information);
      break;
    case PrintOutcome::Failed:
      // With printed at 0 the notice says nothing printed; otherwise it says the labels were not
      // all printed.
      if (printed == 0)
        ShowPrintNotice(core::Translated("MainWinInfo66", "打印机出错，没有打印任何标签！"), platform::MessageIcon::Warning);
      else
        ShowPrintNotice(core::Translated("MainWinInfo20", "打印机出错，标签没有全部打印！"), platform::MessageIcon::Warning);
      break;
    case PrintOutcome::CountsNotRecorded:
      // An empty missed means the whole write failed. The printed total, the connection's last
      // error and the database's file are then shown in place of per-count lines.
      if (missed.empty())
        ShowPrintNotice(NotRecordedText(printed, goodsConnection->LastError()) + DatabaseLine(),
                        platform::MessageIcon::Warning);
      else
        ShowPrintNotice(MissedCountsText(counts, rowName, missed), platform::MessageIcon::Warning);
      break;
    case PrintOutcome::NoLabelSlot:
    case PrintOutcome::StartBeyondPage:
    case PrintOutcome::ItemsOffLabel:
    case PrintOutcome::NothingToPrint:
    case PrintOutcome::QuantityRefused:
    case PrintOutcome::BarcodeRefused:
    case PrintOutcome::TooManyLabels:
      // These outcomes get no closing message here.
      break;  // told before the job began
    case PrintOutcome::Stopped:
      ShowPrintNotice(core::Translated("MainWinInfo141", "打印已停止，没有打印任何标签，打印数量也没有记录。"),
                      platform::MessageIcon::Information);
      break;
    case PrintOutcome::NoPrinter:
      ShowPrintNotice(core::Translated("MainWinInfo70", "没有指定打印机，打印服务也没有默认打印机，没有打印任何标签。请设置默认打印机，或在打印项目中取消“使用系统默认打印机”，打印时在打印对话框中选择打印机。"),
                      platform::MessageIcon::Warning);
      break;
    case PrintOutcome::NotAccepted:
    case PrintOutcome::NotCounted:
    case PrintOutcome::NotWritten:
      // These outcomes return here with no message, since ShowPrintServiceOutcome writes their
      // text.
      break;  // told by ShowPrintServiceOutcome
  }
}

// The branches are tried in order, and the first that fits speaks. A NotAccepted with a timeout
// and a job left is matched before a timeout alone, which is matched before a plain NotAccepted.
// Returns false only when no branch fits.
bool ShowPrintServiceOutcome(PrintOutcome outcome, const platform::DocumentReport& report,
                             platform::DatabaseConnection* goodsConnection,
                             const std::vector<goods::PrintCount>& counts, const RowNames& rowName,
                             const std::vector<goods::CountMiss>& missed) {
  // An empty queue names no printer, which is the case the NotCounted and Printed texts treat as a
  // PDF file.
  const std::string printer = report.queue.empty() ? std::string()
                                                   : "\r\n" + core::Translated("MainWinInfo62", "打印机：") + " " +
                                                         report.queue;
  const std::string job = "\r\n" + core::Translated("MainWinInfo67", "作业：") + " " + std::to_string(report.jobId);
  // This prefix is always followed by report.reason or the connection's last error.
  const std::string why = "\r\n" + core::Translated("MainWinInfo63", "原因：") + " ";
  // A job the service made says "cancelled" only when the service confirmed it.
  const std::string stillHeld =
      "\r\n" + core::Translated("MainWinInfo102", "作业仍挂起在打印队列中，程序下次启动时取消。");
  if (outcome == PrintOutcome::NotWritten) {
    ShowPrintNotice(core::Translated("MainWinInfo100", "打印文件没能完整写入，没有打印任何标签，打印数量也没有记录。") +
                        "\r\n" + core::Translated("MainWinInfo101", "文件：") + " " + report.file + why + report.reason +
                        printer,
                    platform::MessageIcon::Warning);
  } else if (outcome == PrintOutcome::NotAccepted && report.timedOut && report.jobLeft) {
    // The service timed out while its job stayed in the queue, so the text adds that the job is
    // cancelled at the next start.
    ShowPrintNotice(core::Translated("MainWinInfo103", "打印服务没有应答，没有打印任何标签，打印数量也没有记录。") +
                        stillHeld + printer,
                    platform::MessageIcon::Warning);
  } else if (outcome == PrintOutcome::NotAccepted && report.timedOut) {
    // The service timed out with no job left, so the text says the print was cancelled.
    ShowPrintNotice(core::Translated("MainWinInfo72", "打印服务没有应答，打印已取消，没有打印任何标签，打印数量也没有记录。") + printer,
                    platform::MessageIcon::Warning);
  } else if (outcome == PrintOutcome::NotCounted && report.jobLeft) {
    // The job was not confirmed cancelled. The connection's error is added only when a connection
    // exists.
    ShowPrintNotice(core::Translated("MainWinInfo104", "打印数量没能记入商品数据库，打印服务没有确认取消打印作业；没有打印任何标签，打印数量也没有记录。") +
                        stillHeld + printer + DatabaseLine() + why +
                        (goodsConnection ? goodsConnection->LastError() : std::string()),
                    platform::MessageIcon::Warning);
  } else if (outcome == PrintOutcome::NotCounted && report.queue.empty()) {
    // With no queue, the PDF file is named and said to be unchanged.
    ShowPrintNotice(core::Translated("MainWinInfo231", "打印数量没能记入商品数据库，PDF 文件保持原样，没有打印任何标签，打印数量也没有记录。") +
                        "\r\n" + core::Translated("MainWinInfo101", "文件：") + " " + report.file + DatabaseLine() +
                        why + (goodsConnection ? goodsConnection->LastError() : std::string()),
                    platform::MessageIcon::Warning);
  } else if (outcome == PrintOutcome::NotAccepted) {
    std::string text = core::Translated("MainWinInfo61", "打印服务没有接受这次打印，没有打印任何标签，打印数量也没有记录。") +
                       printer + why;
    // An unreachable service is stated before the service's own reason.
    if (report.unreachable) text += core::Translated("MainWinInfo65", "无法连接打印服务。") + " ";
    ShowPrintNotice(text + report.reason, platform::MessageIcon::Warning);
  } else if (outcome == PrintOutcome::NotCounted) {
    // The remaining NotCounted case: a queue, and the job no longer held, so it is reported as
    // cancelled.
    ShowPrintNotice(core::Translated("MainWinInfo73", "打印数量没能记入商品数据库，打印作业已取消，没有打印任何标签，打印数量也没有记录。") +
                        printer + DatabaseLine() + why + (goodsConnection ? goodsConnection->LastError() : std::string()),
                    platform::MessageIcon::Warning);
  } else if (outcome == PrintOutcome::CountsNotRecorded && !report.queue.empty() && !missed.empty()) {
    int64_t labels = 0;
    const std::string lines = MissedCountLines(counts, rowName, missed, &labels);
    ShowPrintNotice(core::Translated("MainWinInfo75", "商品条码标签已交给打印服务，但以下商品的打印数量没能记入商品数据库：") +
                        "\r\n" + lines + printer + job,
                    platform::MessageIcon::Warning);
  } else if (outcome == PrintOutcome::Printed && report.queue.empty() && report.notReleased) {
    // Counts were recorded, but the new PDF file was not put in place; it is named with the
    // reason.
    ShowPrintNotice(core::Translated("MainWinInfo233", "商品条码标签已打印，打印数量已记录；但新的 PDF 文件没能放到它的位置，程序下次启动时放到位。") +
                        "\r\n" + core::Translated("MainWinInfo101", "文件：") + " " + report.file + why + report.reason,
                    platform::MessageIcon::Warning);
  } else if (outcome == PrintOutcome::Printed && !report.queue.empty()) {
    std::string text;
    // A job not released outranks a waiting one. Only when neither applies is the plain
    // handed-over text used.
    if (report.notReleased)
      text = core::Translated("MainWinInfo74", "商品条码标签已交给打印服务，打印数量已记录；打印服务没有应答放行，作业仍挂起在打印队列中，程序下次启动时放行。");
    else if (report.waiting)
      text = core::Translated("MainWinInfo64", "商品条码标签已交给打印服务，打印数量已记录；打印机已暂停或作业被挂起，作业正在打印队列中等待打印。");
    else
      text = core::Translated("MainWinInfo71", "商品条码标签已交给打印服务，打印数量已记录。");
    ShowPrintNotice(text + printer + job, platform::MessageIcon::Information);
  } else {
    // For example, Printed to a PDF file that was put in place reaches here and returns false.
    return false;
  }
  return true;
}

}  // namespace label
