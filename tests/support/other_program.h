// Another program that holds the goods database: a child process with its
// own connection inside a transaction, until the test lets it go.
#pragma once

#include <sys/types.h>

#include <string>

namespace testsupport {

class OtherProgram {
 public:
  enum class Holds {
    Everything,  // an exclusive transaction: nobody else reads or writes
    Writing,     // a write not yet committed: others read, nobody else writes
  };
  OtherProgram(const std::string& databasePath, Holds holds = Holds::Everything);
  ~OtherProgram();
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;
  bool Holding() const { return holding_; }
  void LetGo();

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool holding_ = false;
};

}  // namespace testsupport
