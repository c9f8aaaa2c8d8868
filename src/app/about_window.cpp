// The about window: its layout, texts and picture.
#include "app/about_window.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "app/pictures.h"
#include "core/translation.h"
#include "platform/captions.h"
#include "platform/qt_text.h"
#include "platform/system.h"
#include "platform/text.h"

namespace app {

std::string AboutBodyText(int year) {
  using platform::Gbk;
  const std::string product = core::kProductName;
  std::string text = "Brevantic " + product;
  text += "\r\n";
  text += core::TranslateText("AboutWinLabel21", Gbk("版本")) + " " + kVersion +
          core::TranslateText("AboutWinLabel22", Gbk("（内部版本")) + kBuild +
          core::TranslateText("AboutWinLabel23", Gbk("）"));
  text += "\r\n";
  // The language file trims its values, so the spaces around the year are ours.
  text += core::TranslateText("AboutWinLabel24", Gbk("版权所有 (C)")) + " " + std::to_string(year) + " " +
          core::TranslateText("AboutWinLabel25", Gbk("Brevantic 保留所有权利。"));
  text += "\r\n";
  text += product + " " + core::TranslateText("AboutWinLabel26", Gbk("受著作权法和国际条约保护。"));
  return text;
}

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutWindow"));
  setModal(true);
  setFixedSize(380, 238);

  auto* picture = new QLabel(this);
  picture->setGeometry(16, 16, 32, 32);
  picture->setPixmap(QPixmap::fromImage(ProgramEmblem()));

  product_ = new QLabel(QString::fromLatin1(core::kProductName), this);
  product_->setGeometry(62, 16, 260, 32);
  QFont font = product_->font();
  font.setPointSize(16);
  font.setBold(true);
  product_->setFont(font);

  auto* line = new QFrame(this);
  line->setGeometry(15, 64, 344, 2);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);

  body_ = new QLabel(this);
  body_->setGeometry(15, 78, 344, 80);
  body_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  body_->setWordWrap(true);

  okButton_ = new QPushButton(QStringLiteral("确定(&O)"), this);
  okButton_->setGeometry(280, 168, 80, 24);
  okButton_->setDefault(true);
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);

  setWindowTitle(
      platform::ToQString(core::TranslateText("AboutWinTitle", platform::Gbk("关于")) + " " + core::kProductName));
  okButton_->setText(
      platform::ToQString(core::TranslateText("AboutWinButon1", platform::FromQString(okButton_->text()))));
  // Qt breaks lines at LF; the text itself keeps CR LF.
  body_->setText(platform::ToQString(AboutBodyText(platform::Now().tm_year + 1900))
                     .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  // A caption too long for the fixed window is cut to its control, the
  // text's lines to the text's box.
  platform::CutCaptionsToControls(this);
}

void ShowAboutWindow(QWidget* parent) {
  AboutWindow window(parent);
  window.exec();
}

}  // namespace app
