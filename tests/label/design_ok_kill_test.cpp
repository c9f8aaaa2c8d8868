// A program killed at any moment of the label design window's OK leaves
// Settings.ini holding the whole design from before the OK or the whole
// design after it, never a mix: the window's real widgets run in a child
// process (tests/tools/design_ok_cycle) that is killed at random moments.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/text.h"
#include "support/cycling_tool.h"
#include "support/temp_program_dir.h"

namespace {

using platform::Gbk;
using Settings = std::map<std::string, std::string>;  // "[section]key" to value

std::string Tool() { return testsupport::ToolBesideTest("design_ok_cycle"); }

// The keys of the sections that the window writes, with their values.
Settings DesignSettings(const std::string& file) {
  Settings settings;
  std::string section;
  const std::string bytes = testsupport::ReadFileBytes(file);
  for (size_t start = 0; start < bytes.size();) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '[') {
      section = line.substr(1, line.find(']') - 1);
    } else if (const size_t eq = line.find('='); eq != std::string::npos &&
               (section == "Labelparameter" || section == "StelvaneSettings" || section == "ListPrinterSettings")) {
      settings.emplace("[" + section + "]" + line.substr(0, eq), line.substr(eq + 1));
    }
  }
  return settings;
}

testsupport::RunningTool Launch(const std::string& folder, const std::vector<std::string>& options) {
  return testsupport::LaunchTool(Tool(), folder, options);
}

// Runs the tool to its end; its exit status, -1 when it did not end by itself.
int RunToEnd(const std::string& folder, const std::vector<std::string>& options) {
  testsupport::RunningTool running = Launch(folder, options);
  if (running.pid < 0) return -1;
  testsupport::WaitUntilCycling(running);
  int status = 0;
  waitpid(running.pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DesignOkKillTest, AKillAtAnyMomentOfOkLeavesTheWholeOldOrTheWholeNewDesign) {
  if (!std::filesystem::exists(Tool())) GTEST_SKIP() << "build design_ok_cycle to run this test";
  // The two designs as the tool stores them, the file holding design A,
  // and how long one OK takes.
  Settings designA, designB;
  std::string fileWithA;
  double millisecondsPerSave = 0;
  {
    testsupport::TempProgramDir program;
    testsupport::WriteFileBytes(program.SettingsPath(),
                                Gbk("[Labelparameter]\r\nlawidth=90.00\r\n[ListPrinterSettings]\r\nListtext=Dalitxt1\r\n"
                                    "Dalitxt1=品名,4,4,30,8,DejaVu Sans,9,0,0,0,400\r\n"));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(RunToEnd(program.Path(), {"--saves", "1"}), 0);
    const auto oneSave = std::chrono::steady_clock::now() - start;
    fileWithA = testsupport::ReadFileBytes(program.SettingsPath());
    designA = DesignSettings(program.SettingsPath());
    ASSERT_EQ(RunToEnd(program.Path(), {"--saves", "1", "--first", "b"}), 0);
    designB = DesignSettings(program.SettingsPath());
    const auto before = std::chrono::steady_clock::now();
    ASSERT_EQ(RunToEnd(program.Path(), {"--saves", "7"}), 0);  // A, B, ..., A
    const auto sevenSaves = std::chrono::steady_clock::now() - before;
    EXPECT_EQ(DesignSettings(program.SettingsPath()), designA);
    millisecondsPerSave = std::chrono::duration<double, std::milli>(sevenSaves - oneSave).count() / 6;
  }
  // Several settings and an item differ.
  for (const char* key : {"[Labelparameter]lawidth", "[Labelparameter]lahight", "[Labelparameter]codetype",
                          "[Labelparameter]CheckDigit", "[Labelparameter]PaperDirec", "[Labelparameter]Pouto",
                          "[StelvaneSettings]Direction", "[StelvaneSettings]xoffset",
                          "[ListPrinterSettings]Dalitxt1", "[ListPrinterSettings]Listtext"})
    EXPECT_NE(designA[key], designB[key]) << key;
  EXPECT_EQ(designA.count("[ListPrinterSettings]Dalitxt2"), 0u);
  EXPECT_EQ(designB.count("[ListPrinterSettings]Dalitxt2"), 1u);

  // Each trial starts from design A and is killed within its first four
  // OKs (B, A, B, A); three trials run side by side.
  std::mt19937 random(20270114);
  const int longest = std::max(1000, static_cast<int>(millisecondsPerSave * 4000));  // microseconds
  constexpr int kTrials = 30;
  constexpr int kSideBySide = 3;
  int oldOnes = 0, newOnes = 0;
  for (int first = 0; first < kTrials; first += kSideBySide) {
    std::vector<std::unique_ptr<testsupport::TempProgramDir>> programs;
    std::vector<testsupport::RunningTool> tools;
    for (int trial = first; trial < first + kSideBySide; ++trial) {
      programs.push_back(std::make_unique<testsupport::TempProgramDir>());
      testsupport::WriteFileBytes(programs.back()->SettingsPath(), fileWithA);
      tools.push_back(Launch(programs.back()->Path(), {"--first", "b"}));
      ASSERT_GT(tools.back().pid, 0);
    }
    for (testsupport::RunningTool& tool : tools) ASSERT_TRUE(testsupport::WaitUntilCycling(tool));
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::pair<int, size_t>> kills;  // microseconds after the start, tool
    for (size_t i = 0; i < tools.size(); ++i)
      kills.push_back({std::uniform_int_distribution<int>(0, longest)(random), i});
    std::sort(kills.begin(), kills.end());
    for (const auto& [at, i] : kills) {
      std::this_thread::sleep_until(started + std::chrono::microseconds(at));
      kill(tools[i].pid, SIGKILL);
    }
    for (size_t i = 0; i < tools.size(); ++i) {
      SCOPED_TRACE("trial " + std::to_string(first + static_cast<int>(i)));
      int status = 0;
      waitpid(tools[i].pid, &status, 0);
      ASSERT_TRUE(WIFSIGNALED(status)) << "the tool ended by itself: " << status;
      const Settings stored = DesignSettings(programs[i]->SettingsPath());
      if (stored == designA) {
        ++oldOnes;
      } else if (stored == designB) {
        ++newOnes;
      } else {
        std::string mixed;
        for (const auto& [key, value] : designB) {
          const auto found = stored.find(key);
          mixed += key + "=" + (found == stored.end() ? "<missing>" : found->second) +
                   (found != stored.end() && found->second == value ? " (B)\n" : " (not B)\n");
        }
        ADD_FAILURE() << "a mix of both designs:\n" << mixed;
      }
    }
    // Each folder gives back the program directory it found: last first.
    while (!programs.empty()) programs.pop_back();
  }
  // The kills fell before, between and after OKs.
  EXPECT_GT(oldOnes, 0);
  EXPECT_GT(newOnes, 0);
}

}  // namespace
