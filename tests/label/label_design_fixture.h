// The label design window offscreen in a temporary program directory with
// the sample goods database, its messages answered by scripted dialogs and
// the goods connection shared as the main window shares it.
#pragma once

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/globals.h"
#include "goods/goods_database.h"
#include "label/label_design_window.h"
#include "label/label_settings.h"
#include "platform/dialogs.h"
#include "platform/ini.h"
#include "platform/list_view.h"
#include "platform/odbc.h"
#include "platform/qt_text.h"
#include "platform/text.h"
#include "support/temp_program_dir.h"

namespace labeltest {

using label::DesignEdit;
using label::LabelDesignWindow;
using platform::Gbk;

// GBK to UTF-8, for readable comparisons.
inline std::string U(const std::string& gbk) { return platform::GbkToUtf8(gbk); }
inline std::string U(const DesignEdit* edit) { return U(edit->Text()); }
inline std::string U(const QLabel* label) { return label->text().toStdString(); }
inline std::string U(const QAbstractButton* button) { return button->text().toStdString(); }

class LabelDesignTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(goods::OpenGoodsDatabase(connection_)) << U(connection_.LastError());
    core::SharedGoodsConnection = &connection_;
  }
  void TearDown() override {
    window_.reset();
    core::SharedGoodsConnection = nullptr;
  }

  // Settings.ini from UTF-8 lines, stored as GBK with CRLF line ends.
  void WriteSettings(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += Gbk(line) + "\r\n";
    testsupport::WriteFileBytes(dir_.SettingsPath(), bytes);
  }
  std::string Setting(const std::string& section, const std::string& key) {
    return U(platform::ReadSetting(dir_.SettingsPath(), section, key, "<missing>"));
  }
  // The keys of a section of Settings.ini, as stored.
  std::set<std::string> SectionKeys(const std::string& section) {
    std::set<std::string> keys;
    std::string current;
    std::string bytes = testsupport::ReadFileBytes(dir_.SettingsPath());
    size_t start = 0;
    while (start < bytes.size()) {
      size_t end = bytes.find("\r\n", start);
      if (end == std::string::npos) end = bytes.size();
      const std::string line = bytes.substr(start, end - start);
      start = end + 2;
      if (!line.empty() && line[0] == '[') {
        current = line.substr(1, line.find(']') - 1);
      } else if (current == section && line.find('=') != std::string::npos) {
        keys.insert(line.substr(0, line.find('=')));
      }
    }
    return keys;
  }
  // Makes Settings.ini impossible to rewrite: the place of the lock file that
  // writers take is taken by a folder (root ignores permissions).
  void BlockSettingsWrites() { std::filesystem::create_directory(dir_.SettingsPath() + ".lock"); }
  void UnblockSettingsWrites() { std::filesystem::remove(dir_.SettingsPath() + ".lock"); }

  // Loads LabelSettings from the file as the main window does (then lets the
  // test change them) and opens the window.
  LabelDesignWindow& Open(const std::function<void(label::LabelSettings&)>& adjust = nullptr) {
    label::LoadLabelSettings(label::ProgramLabelSettings());
    if (adjust) adjust(label::ProgramLabelSettings());
    window_.reset();
    window_ = std::make_unique<LabelDesignWindow>();
    window_->show();
    return *window_;
  }
  const label::DesignControls& C() const { return window_->Controls(); }

  // The messages shown so far, UTF-8; forgets them.
  std::vector<std::string> TakeMessages() {
    std::vector<std::string> texts;
    for (const auto& shown : dialogs_.shown)
      if (shown.kind == "message") texts.push_back(U(shown.text));
    dialogs_.shown.clear();
    return texts;
  }

  // What the user does.
  static void Choose(QComboBox* combo, int entry) {
    combo->setCurrentIndex(entry);
    emit combo->activated(entry);
  }
  static void Focus(QWidget* widget) {
    QFocusEvent event(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(widget, &event);
  }
  static void Blur(QWidget* widget) {
    QFocusEvent event(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(widget, &event);
  }
  static void Enter(QWidget* widget) { QTest::keyClick(widget, Qt::Key_Return); }
  // Focus, new text, Enter: a value typed and confirmed.
  static void Type(DesignEdit* edit, const std::string& utf8) {
    Focus(edit);
    edit->SetText(Gbk(utf8));
    Enter(edit);
  }
  static std::string ComboEntry(const QComboBox* combo) {
    return combo->currentIndex() < 0 ? "<none>" : combo->currentText().toStdString();
  }

  testsupport::TempProgramDir dir_;
  platform::ScriptedDialogs dialogs_;
  platform::ScopedDialogProvider scoped_{&dialogs_};
  platform::DatabaseConnection connection_;
  std::unique_ptr<LabelDesignWindow> window_;
};

}  // namespace labeltest
