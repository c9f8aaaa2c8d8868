// The start shared by the command-line tools that run on a program directory.
#pragma once

#include <string>

namespace testsupport {

// Makes the folder the current directory and the program directory (the
// goods database is looked for in the current directory first). False when
// it cannot be entered.
bool EnterProgramDirectory(const std::string& programDir);

}  // namespace testsupport
