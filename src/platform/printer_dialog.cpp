// The program's own printer dialog, fed by the print service's worker.
#include "platform/printer_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/qt_text.h"
#include "platform/text.h"

namespace platform {

PrinterDialogTexts::PrinterDialogTexts()
    : title(Gbk("打印")),
      queue(Gbk("打印机")),
      state(Gbk("状态")),
      location(Gbk("位置")),
      description(Gbk("说明")),
      idle(Gbk("空闲")),
      printing(Gbk("正在打印")),
      stopped(Gbk("已停止")),
      notAccepting(Gbk("不接受作业")),
      asking(Gbk("正在询问打印服务…")),
      silent(Gbk("打印服务没有应答。")),
      noQueue(Gbk("打印服务没有可用的打印机。")),
      toFile(Gbk("打印到文件(PDF)")),
      browse(Gbk("浏览…")),
      chooseFile(Gbk("选择PDF文件")),
      pdfFiles(Gbk("PDF文件 (*.pdf)")),
      copies(Gbk("份数：")),
      collate(Gbk("逐份打印")),
      resolution(Gbk("分辨率：")),
      ownResolution(Gbk("打印机默认")),
      savedResolution(Gbk("已保存的设置")),
      sides(Gbk("双面：")),
      oneSided(Gbk("单面")),
      twoSidedLong(Gbk("双面，长边翻转")),
      twoSidedShort(Gbk("双面，短边翻转")),
      hold(Gbk("打印时间：")),
      printNow(Gbk("立即打印")),
      holdJob(Gbk("保留，待放行")),
      driverOptions(Gbk("打印机选项")),
      print(Gbk("打印")),
      cancel(Gbk("取消")) {}

namespace {

constexpr int kMostCopies = 9999;

class OwnPrinterDialog : public QDialog {
 public:
  OwnPrinterDialog(const PrinterRequest& request, QWidget* parent)
      : QDialog(parent), request_(request), texts_(request.texts) {
    setObjectName(QStringLiteral("printerDialog"));
    setWindowTitle(T(texts_.title));
    auto* layout = new QVBoxLayout(this);

    queues_ = new QTreeWidget(this);
    queues_->setObjectName(QStringLiteral("queues"));
    queues_->setRootIsDecorated(false);
    queues_->setHeaderLabels({T(texts_.queue), T(texts_.state), T(texts_.location), T(texts_.description)});
    queues_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    queues_->setMinimumSize(520, 140);
    layout->addWidget(queues_);
    serviceState_ = new QLabel(T(texts_.asking), this);
    serviceState_->setObjectName(QStringLiteral("serviceState"));
    serviceState_->setWordWrap(true);
    layout->addWidget(serviceState_);

    auto* fileRow = new QHBoxLayout;
    toFile_ = new QCheckBox(T(texts_.toFile), this);
    toFile_->setObjectName(QStringLiteral("toFile"));
    fileName_ = new QLineEdit(this);
    fileName_->setObjectName(QStringLiteral("fileName"));
    browse_ = new QPushButton(T(texts_.browse), this);
    browse_->setObjectName(QStringLiteral("browse"));
    fileRow->addWidget(toFile_);
    fileRow->addWidget(fileName_, 1);
    fileRow->addWidget(browse_);
    layout->addLayout(fileRow);

    auto* form = new QFormLayout;
    resolution_ = new QComboBox(this);
    resolution_->setObjectName(QStringLiteral("resolution"));
    form->addRow(T(texts_.resolution), resolution_);
    sides_ = new QComboBox(this);
    sides_->setObjectName(QStringLiteral("sides"));
    form->addRow(T(texts_.sides), sides_);
    hold_ = new QComboBox(this);
    hold_->setObjectName(QStringLiteral("hold"));
    hold_->addItem(T(texts_.printNow), QString());
    hold_->addItem(T(texts_.holdJob), QStringLiteral("indefinite"));
    form->addRow(T(texts_.hold), hold_);
    auto* copiesRow = new QHBoxLayout;
    copies_ = new QSpinBox(this);
    copies_->setObjectName(QStringLiteral("copies"));
    copies_->setRange(1, kMostCopies);
    collate_ = new QCheckBox(T(texts_.collate), this);
    collate_->setObjectName(QStringLiteral("collate"));
    collate_->setChecked(true);
    copiesRow->addWidget(copies_);
    copiesRow->addWidget(collate_);
    copiesRow->addStretch(1);
    form->addRow(T(texts_.copies), copiesRow);
    layout->addLayout(form);
    // The picked queue's own options, from its driver.
    driverOptions_ = new QGroupBox(T(texts_.driverOptions), this);
    driverOptions_->setObjectName(QStringLiteral("driverOptions"));
    new QFormLayout(driverOptions_);
    layout->addWidget(driverOptions_);

    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons_->button(QDialogButtonBox::Ok)->setText(T(texts_.print));
    buttons_->button(QDialogButtonBox::Cancel)->setText(T(texts_.cancel));
    layout->addWidget(buttons_);

    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A queue picked by the user is where the print goes, not the file.
    connect(queues_, &QTreeWidget::currentItemChanged, this, [this] {
      if (!filling_) toFile_->setChecked(false);
      QueuePicked();
    });
    connect(queues_, &QTreeWidget::itemClicked, this, [this] { toFile_->setChecked(false); });
    connect(toFile_, &QCheckBox::toggled, this, [this] { Refresh(); });
    connect(fileName_, &QLineEdit::textChanged, this, [this] { Refresh(); });
    connect(browse_, &QPushButton::clicked, this, [this] { ChooseFile(); });

    if (!request.pdfPath.empty()) {
      toFile_->setChecked(true);
      fileName_->setText(QString::fromStdString(request.pdfPath));
    }
    QueuePicked();
    // The service's answer is looked for while the dialog is open.
    connect(&watch_, &QTimer::timeout, this, [this] { LookForAnswer(); });
    watch_.start(50);
    Refresh();
  }

  PrinterChoice Choice() const {
    PrinterChoice choice;
    choice.serviceSilent = closedSilent_;
    if (closedSilent_) choice.queue = request_.queue;
    if (result() != QDialog::Accepted) return choice;
    choice.accepted = true;
    choice.copies = copies_->value();
    choice.collate = collate_->isChecked();
    if (toFile_->isChecked()) {
      choice.pdfPath = fileName_->text().toStdString();
      return choice;
    }
    const QueueInfo* queue = Picked();
    if (!queue) return choice;
    choice.queue = queue->name;
    const std::string resolution = resolution_->currentData().toString().toStdString();
    choice.dpi = ResolutionDpi(resolution);
    // The saved resolution goes with the job already; another is asked for.
    const std::string standing = queue->savedResolution.empty() ? queue->ownResolution : queue->savedResolution;
    if (!resolution.empty() && resolution != standing) choice.options.emplace_back("Resolution", resolution);
    if (const QString sides = sides_->currentData().toString(); !sides.isEmpty())
      choice.options.emplace_back("sides", sides.toStdString());
    if (const QString hold = hold_->currentData().toString(); !hold.isEmpty())
      choice.options.emplace_back("job-hold-until", hold.toStdString());
    // What differs from the queue's saved or driver's own goes with the job.
    for (const PrinterOption& option : queue->options) {
      const auto* box = driverOptions_->findChild<QComboBox*>(QString::fromStdString("option:" + option.name));
      if (!box) continue;
      const std::string value = box->currentData().toString().toStdString();
      if (value != option.standing) choice.options.emplace_back(option.name, value);
    }
    return choice;
  }

  void accept() override {
    if (!buttons_->button(QDialogButtonBox::Ok)->isEnabled()) return;
    QDialog::accept();
  }

 private:
  static QString T(const std::string& gbk) { return ToQString(gbk); }

  const QueueInfo* Picked() const {
    const QTreeWidgetItem* item = queues_->currentItem();
    if (!item) return nullptr;
    const int index = item->data(0, Qt::UserRole).toInt();
    return index >= 0 && index < static_cast<int>(list_.queues.size()) ? &list_.queues[index] : nullptr;
  }

  void LookForAnswer() {
    const QueueListing::State state = listing_.Look();
    if (state == QueueListing::State::Asking) return;
    watch_.stop();
    // The library gave up at the limit itself: as silent as no answer.
    if (state == QueueListing::State::Silent || listing_.Result().answer.timedOut) {
      silent_ = true;
      serviceState_->setText(T(texts_.silent));
      // A file needs no service; without one there is nothing to print to.
      if (!toFile_->isChecked()) {
        closedSilent_ = true;
        reject();
      }
      Refresh();
      return;
    }
    list_ = listing_.Result();
    Fill();
  }

  QString StateText(const QueueInfo& queue) const {
    QString text = T(queue.state == 5 ? texts_.stopped : queue.state == 4 ? texts_.printing : texts_.idle);
    if (!queue.accepting) text += QStringLiteral(", ") + T(texts_.notAccepting);
    if (!queue.stateMessage.empty()) text += QStringLiteral(" (") + QString::fromStdString(queue.stateMessage) + ")";
    return text;
  }

  void Fill() {
    if (!list_.answered) {
      serviceState_->setText(T(texts_.noQueue) + QStringLiteral(" ") + QString::fromStdString(list_.answer.reason));
    } else if (list_.queues.empty()) {
      serviceState_->setText(T(texts_.noQueue));
    } else {
      serviceState_->hide();
    }
    QTreeWidgetItem* pick = nullptr;
    filling_ = true;
    for (size_t i = 0; i < list_.queues.size(); ++i) {
      const QueueInfo& queue = list_.queues[i];
      auto* item = new QTreeWidgetItem(queues_, {QString::fromStdString(queue.name), StateText(queue),
                                                 QString::fromStdString(queue.location),
                                                 QString::fromStdString(queue.info)});
      item->setData(0, Qt::UserRole, static_cast<int>(i));
      // The queue named, else the default printer, else the first.
      if (request_.queue.empty() ? queue.isDefault : queue.name == request_.queue) pick = item;
    }
    if (!pick && request_.queue.empty()) pick = queues_->topLevelItem(0);
    if (pick) queues_->setCurrentItem(pick);
    filling_ = false;
    QueuePicked();
  }

  // The options the picked queue offers.
  void QueuePicked() {
    resolution_->clear();
    sides_->clear();
    const QueueInfo* queue = Picked();
    if (queue) {
      if (!queue->savedResolution.empty())
        resolution_->addItem(T(texts_.savedResolution) + " (" + QString::fromStdString(queue->savedResolution) + ")",
                             QString::fromStdString(queue->savedResolution));
      if (!queue->ownResolution.empty() && queue->ownResolution != queue->savedResolution)
        resolution_->addItem(T(texts_.ownResolution) + " (" + QString::fromStdString(queue->ownResolution) + ")",
                             QString::fromStdString(queue->ownResolution));
      for (const std::string& offered : queue->resolutions)
        if (offered != queue->savedResolution && offered != queue->ownResolution)
          resolution_->addItem(QString::fromStdString(offered), QString::fromStdString(offered));
    }
    if (resolution_->count() == 0) resolution_->addItem(T(texts_.ownResolution), QString());
    auto* options = static_cast<QFormLayout*>(driverOptions_->layout());
    while (options->rowCount() > 0) options->removeRow(0);
    if (queue)
      for (const PrinterOption& option : queue->options) {
        auto* box = new QComboBox(driverOptions_);
        box->setObjectName(QString::fromStdString("option:" + option.name));
        for (const auto& [value, text] : option.choices) {
          box->addItem(QString::fromStdString(text), QString::fromStdString(value));
          if (value == option.standing) box->setCurrentIndex(box->count() - 1);
        }
        options->addRow(QString::fromStdString(option.text) + QStringLiteral(":"), box);
      }
    driverOptions_->setVisible(options->rowCount() > 0);
    sides_->addItem(T(texts_.oneSided), QStringLiteral("one-sided"));
    if (queue && queue->twoSided) {
      sides_->addItem(T(texts_.twoSidedLong), QStringLiteral("two-sided-long-edge"));
      sides_->addItem(T(texts_.twoSidedShort), QStringLiteral("two-sided-short-edge"));
    }
    Refresh();
  }

  void ChooseFile() {
    const QString chosen = QFileDialog::getSaveFileName(this, T(texts_.chooseFile), fileName_->text(),
                                                        T(texts_.pdfFiles), nullptr, QFileDialog::DontUseNativeDialog);
    if (chosen.isEmpty()) return;
    fileName_->setText(chosen);
    toFile_->setChecked(true);
  }

  // What can be chosen now: a file needs a name, a queue the service's answer.
  void Refresh() {
    const bool toFile = toFile_->isChecked();
    const bool queueReady = !silent_ && Picked() != nullptr;
    queues_->setEnabled(!silent_);
    fileName_->setEnabled(toFile);
    resolution_->setEnabled(!toFile && queueReady);
    sides_->setEnabled(!toFile && queueReady && sides_->count() > 1);
    hold_->setEnabled(!toFile && queueReady);
    driverOptions_->setEnabled(!toFile && queueReady);
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(toFile ? !fileName_->text().trimmed().isEmpty() : queueReady);
  }

  PrinterRequest request_;
  PrinterDialogTexts texts_;
  QueueListing listing_;
  QueueList list_;
  QTimer watch_;
  bool silent_ = false;
  bool closedSilent_ = false;  // closed by the service's silence
  bool filling_ = false;       // the list is being filled: no user's pick
  QTreeWidget* queues_ = nullptr;
  QLabel* serviceState_ = nullptr;
  QCheckBox* toFile_ = nullptr;
  QLineEdit* fileName_ = nullptr;
  QPushButton* browse_ = nullptr;
  QComboBox* resolution_ = nullptr;
  QComboBox* sides_ = nullptr;
  QComboBox* hold_ = nullptr;
  QGroupBox* driverOptions_ = nullptr;
  QSpinBox* copies_ = nullptr;
  QCheckBox* collate_ = nullptr;
  QDialogButtonBox* buttons_ = nullptr;
};

}  // namespace

PrinterChoice RunPrinterDialog(const PrinterRequest& request, QWidget* parent) {
  OwnPrinterDialog dialog(request, parent);
  dialog.exec();
  return dialog.Choice();
}

}  // namespace platform
