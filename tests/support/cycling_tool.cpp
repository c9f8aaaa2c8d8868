// Starting the tools that a test stops at random moments.
#include "support/cycling_tool.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

namespace testsupport {

// Resolves the running binary through /proc/self/exe, so the tool is found beside it whatever the
// current folder is.
std::string ToolBesideTest(const std::string& name) {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/" + name;
}

RunningTool LaunchTool(const std::string& tool, const std::string& folder, const std::vector<std::string>& options,
                       const std::string& errorFile) {
  int out[2];
  if (pipe(out) != 0) return {};
  // The child sends its standard output into the pipe, and its standard error into errorFile
  // truncated when that opens; a failed open leaves standard error as it was.
  const pid_t child = fork();
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    if (!errorFile.empty()) {
      const int error = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (error >= 0) dup2(error, STDERR_FILENO);
    }
    close(out[0]);
    close(out[1]);
    std::vector<const char*> args = {tool.c_str(), "--program-dir", folder.c_str()};
    for (const std::string& option : options) args.push_back(option.c_str());
    args.push_back(nullptr);
    execv(tool.c_str(), const_cast<char* const*>(args.data()));
    _exit(127);
  }
  // The parent closes its write end so that a read sees end-of-file once the tool exits.
  close(out[1]);
  return {child, out[0]};
}

bool WaitUntilCycling(RunningTool& running) {
  if (running.out < 0) return false;
  char line[16] = {};
  // One read of at most 15 bytes must hold exactly "cycling\n"; end-of-file or any other text
  // first gives false.
  const ssize_t got = read(running.out, line, sizeof line - 1);
  close(running.out);
  running.out = -1;
  return got > 0 && std::string(line) == "cycling\n";
}

}  // namespace testsupport
