// user_item_cycle --program-dir DIR [--mode cycle|add|delete|rename]
//
// Changes user items as the label design window does, over and over until
// it is stopped; prints "cycling" once it has opened the goods database. A
// test stops it at random moments and reads what it leaves behind. Modes:
//   cycle   deletes the first user item and adds it again (the default);
//   add     adds new user items n1, n2, ... (names not listed yet);
//   delete  deletes the last user item; once none is left, adds the ones it
//           started with again, in their order;
//   rename  gives a user item's column blanks around its name, as older
//           versions of the program stored typed names, and lets the
//           program trim it again (goods::TrimUserColumnNames).
#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "goods/goods_database.h"
#include "goods/sql_text.h"
#include "goods/user_columns.h"
#include "label/user_items.h"
#include "platform/odbc.h"
#include "platform/system.h"
#include "support/tool_start.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: user_item_cycle --program-dir DIR [--mode cycle|add|delete|rename]\n");
  return 2;
}

bool Listed(const std::string& name) {
  const std::vector<std::string> names = goods::UserColumnNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

int main(int argc, char** argv) {
  std::string programDir, mode = "cycle";
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--program-dir")
      programDir = argv[i + 1];
    else if (arg == "--mode")
      mode = argv[i + 1];
    else
      return Usage();
  }
  if (programDir.empty() || argc % 2 == 0) return Usage();
  if (mode != "cycle" && mode != "add" && mode != "delete" && mode != "rename") return Usage();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (!testsupport::EnterProgramDirectory(programDir)) return 1;
  platform::DatabaseConnection connection;
  if (!goods::OpenGoodsDatabase(connection)) return 1;
  const std::vector<std::string> initial = goods::UserColumnNames();
  std::printf("cycling\n");
  std::fflush(stdout);
  for (size_t round = 0;; ++round) {
    const std::vector<std::string> names = goods::UserColumnNames();
    if (mode == "cycle") {
      if (names.empty()) return 1;
      if (label::DeleteUserItemColumn(&connection, names.front()) != label::ColumnChange::Done) return 1;
      if (label::AddUserItemColumn(&connection, names.front()) != label::ColumnChange::Done) return 1;
    } else if (mode == "add") {
      const std::string name = "n" + std::to_string(round + 1);
      if (!Listed(name) && label::AddUserItemColumn(&connection, name) != label::ColumnChange::Done) return 1;
    } else if (mode == "delete") {
      if (!names.empty()) {
        if (label::DeleteUserItemColumn(&connection, names.back()) != label::ColumnChange::Done) return 1;
      } else {
        for (const std::string& name : initial)
          if (label::AddUserItemColumn(&connection, name) != label::ColumnChange::Done) return 1;
      }
    } else {
      if (names.empty()) return 1;
      const std::string& name = names[round % names.size()];
      if (!connection.ExecuteStatement("alter table tGoods rename column " + goods::QuotedColumn(name) + " to " +
                                       goods::QuotedColumn(" " + name + " ") + ";") ||
          !goods::TrimUserColumnNames(connection))
        return 1;
    }
  }
}
