#include "support/tool_start.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/system.h"

namespace testsupport {

bool EnterProgramDirectory(const std::string& programDir) {
  std::error_code ec;
  const std::string dir = std::filesystem::absolute(programDir, ec).string();
  if (ec || chdir(dir.c_str()) != 0) return false;
  platform::SetProgramDirectory(dir);
  return true;
}

}  // namespace testsupport
