// Opening the label design window and pressing OK without an edit leaves a
// Settings.ini whose lines end in LF byte for byte as it was.
#include <QPushButton>

#include "label_design_fixture.h"

namespace labeltest {
namespace {

TEST_F(LabelDesignTest, OkWithoutAnEditKeepsAFileOfLfLineEnds) {
  std::string bytes =
      testsupport::ReadFileBytes(std::string(STELVANE_SOURCE_DIR) + "/resources/program/Settings.ini");
  for (size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at)) bytes.erase(at, 1);
  ASSERT_EQ(bytes.find('\r'), std::string::npos);
  testsupport::WriteFileBytes(dir_.SettingsPath(), bytes);
  Open();
  C().OkButton->click();
  EXPECT_FALSE(window_->isVisible());
  EXPECT_EQ(U(testsupport::ReadFileBytes(dir_.SettingsPath())), U(bytes));
}

}  // namespace
}  // namespace labeltest
