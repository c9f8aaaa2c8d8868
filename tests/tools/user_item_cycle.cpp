// user_item_cycle --program-dir DIR
//
// Deletes the first user item and adds it again, as the label design window
// does, over and over until it is stopped; prints "cycling" once it has
// opened the goods database. A test stops it at random moments and reads
// what it leaves behind.
#include <QApplication>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "goods/goods_database.h"
#include "goods/user_columns.h"
#include "label/user_items.h"
#include "platform/odbc.h"
#include "platform/system.h"

int main(int argc, char** argv) {
  if (argc != 3 || std::string(argv[1]) != "--program-dir") {
    std::fprintf(stderr, "usage: user_item_cycle --program-dir DIR\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::error_code ec;
  const std::string dir = std::filesystem::absolute(argv[2], ec).string();
  if (ec || chdir(dir.c_str()) != 0) return 1;
  platform::SetProgramDirectory(dir);
  platform::DatabaseConnection connection;
  if (!goods::OpenGoodsDatabase(connection)) return 1;
  std::printf("cycling\n");
  std::fflush(stdout);
  for (;;) {
    const std::vector<std::string> names = goods::UserColumnNames();
    if (names.empty()) return 1;
    if (label::DeleteUserItemColumn(&connection, names.front()) != label::ColumnChange::Done) return 1;
    if (label::AddUserItemColumn(&connection, names.front()) != label::ColumnChange::Done) return 1;
  }
}
