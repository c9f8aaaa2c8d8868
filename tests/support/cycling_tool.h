// The command-line tools (tests/tools) that a test starts on a program
// directory and stops at a random moment: each prints "cycling" once it has
// opened the directory and then changes it over and over.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

// The tool of that name, built beside the running test binary.
std::string ToolBesideTest(const std::string& name);

// A tool started on a folder: its process and the pipe it reports on.
struct RunningTool {
  pid_t pid = -1;
  int out = -1;
};

// Starts the tool with "--program-dir folder" and the options; pid -1 when
// it could not be started. Its standard error goes to errorFile when one is
// named.
RunningTool LaunchTool(const std::string& tool, const std::string& folder, const std::vector<std::string>& options,
                       const std::string& errorFile = "");

// Waits until the tool reports that it cycles, and closes the pipe. False
// when it ended or said anything else first.
bool WaitUntilCycling(RunningTool& running);

}  // namespace testsupport
