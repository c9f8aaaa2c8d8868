// A temporary program directory for one test: Settings.ini and the language
// folder live there while the test runs.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/globals.h"
#include "core/translation.h"
#include "platform/ini.h"
#include "platform/system.h"
#include "platform/text.h"

namespace testsupport {

using platform::Gbk;

class ProgramDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    platform::SetProgramDirectory(Root());
    core::LanguageChanged = 0;
  }
  void TearDown() override { platform::SetProgramDirectory(""); }

  std::string Root() const { return dir_.path().toStdString(); }

  // Writes a language file (name in UTF-8) into the language folder. Empty
  // prname or langname leave the key out.
  std::string WriteLanguageFile(const std::string& name, const std::string& prname, const std::string& langname,
                                const std::vector<std::pair<std::string, std::string>>& texts) {
    std::filesystem::create_directories(core::LanguageDirectory());
    const std::string path = core::LanguageDirectory() + "/" + name;
    WriteLanguageFileAt(path, prname, langname, texts);
    return path;
  }

  static void WriteLanguageFileAt(const std::string& path, const std::string& prname, const std::string& langname,
                                  const std::vector<std::pair<std::string, std::string>>& texts) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    if (!prname.empty()) {
      ASSERT_TRUE(platform::WriteSetting(path, "Softsystem", "Prname", prname));
    }
    if (!langname.empty()) {
      ASSERT_TRUE(platform::WriteSetting(path, "Softsystem", "Langname", langname));
    }
    for (const auto& [key, text] : texts) ASSERT_TRUE(platform::WriteSetting(path, "TranslateLang", key, text));
  }

  // Selects a language in Settings.ini as the language window would.
  static void SelectLanguage(const std::string& cufile, const std::string& cuname) {
    ASSERT_TRUE(platform::WriteSetting(core::SettingsPath(), "Language", "Cufile", cufile));
    ASSERT_TRUE(platform::WriteSetting(core::SettingsPath(), "Language", "Cuname", cuname));
  }

  static std::string Setting(const std::string& key) {
    return platform::ReadSetting(core::SettingsPath(), "Language", key, "<absent>");
  }

 private:
  QTemporaryDir dir_;
};

}  // namespace testsupport
