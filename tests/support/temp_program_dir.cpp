#include "support/temp_program_dir.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "core/translation.h"
#include "goods/goods_database.h"
#include "platform/ini.h"
#include "platform/odbc.h"
#include "platform/system.h"
#include "platform/text.h"

namespace testsupport {
namespace {

namespace fs = std::filesystem;

std::string MakeTempFolder(const char* prefix) {
  std::string pattern = (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

// Databases are made once per test program and copied for every test.
class DatabaseTemplates {
 public:
  ~DatabaseTemplates() {
    std::error_code ec;
    if (!folder_.empty()) fs::remove_all(folder_, ec);
  }

  const std::string& Get(TempProgramDir::Database kind) {
    auto found = made_.find(kind);
    if (found != made_.end()) return found->second;
    if (folder_.empty()) folder_ = MakeTempFolder("stelvane-db");
    std::vector<std::string> scripts = {std::string(STELVANE_SOURCE_DIR) + "/db/schema.sql"};
    if (kind == TempProgramDir::Database::Sample)
      scripts.push_back(std::string(STELVANE_SOURCE_DIR) + "/db/sample.sql");
    const std::string path = folder_ + "/" + std::to_string(static_cast<int>(kind)) + ".db";
    const std::string error = CreateDatabase(path, scripts);
    if (!error.empty()) throw std::runtime_error("cannot create the test database: " + error);
    return made_[kind] = path;
  }

 private:
  std::string folder_;
  std::map<TempProgramDir::Database, std::string> made_;
};

DatabaseTemplates& Templates() {
  static DatabaseTemplates templates;
  return templates;
}

}  // namespace

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> SplitSqlStatements(const std::string& script) {
  std::vector<std::string> statements;
  std::string current;
  char quote = 0;
  for (size_t i = 0; i < script.size(); ++i) {
    const char c = script[i];
    if (quote) {
      current.push_back(c);
      if (c == quote) quote = 0;  // a doubled quote reopens at once
      continue;
    }
    if (c == '-' && i + 1 < script.size() && script[i + 1] == '-') {
      while (i < script.size() && script[i] != '\n') ++i;
      continue;
    }
    if (c == '\'' || c == '"' || c == '[') {
      quote = c == '[' ? ']' : c;
    } else if (c == ';') {
      if (current.find_first_not_of(" \t\r\n") != std::string::npos) statements.push_back(current);
      current.clear();
      continue;
    }
    current.push_back(c);
  }
  if (current.find_first_not_of(" \t\r\n") != std::string::npos) statements.push_back(current);
  return statements;
}

std::string CreateDatabase(const std::string& path, const std::vector<std::string>& scriptFiles) {
  platform::DatabaseConnection connection;
  // Without NoCreat the driver creates the file.
  if (!connection.OpenConnection("Driver=SQLite3;Database=" + platform::SqliteFileUri(path) + ";"))
    return platform::GbkToUtf8(connection.LastError());
  if (!connection.ExecuteStatement("begin")) return platform::GbkToUtf8(connection.LastError());
  for (const std::string& file : scriptFiles) {
    const std::string script = ReadFileBytes(file);
    if (script.empty()) return "cannot read " + file;
    for (const std::string& statement : SplitSqlStatements(script))
      if (!connection.ExecuteStatement(platform::Utf8ToGbk(statement)))
        return platform::GbkToUtf8(connection.LastError()) + " in: " + statement;
  }
  if (!connection.ExecuteStatement("commit")) return platform::GbkToUtf8(connection.LastError());
  return {};
}

TempProgramDir::TempProgramDir(Database database)
    : path_(MakeTempFolder("stelvane-program")), previousProgramDirectory_(platform::ProgramDirectory()) {
  fs::create_directory(path_ + "/language");
  if (database != Database::None) fs::copy_file(Templates().Get(database), DatabasePath());
  WriteFileBytes(SettingsPath(), "[Language]\r\nCufile=\r\nCuname=\r\n");
  platform::SetProgramDirectory(path_);
  goods::ResetGoodsDatabasePath();
}

TempProgramDir::~TempProgramDir() {
  platform::SetProgramDirectory(previousProgramDirectory_);
  goods::ResetGoodsDatabasePath();
  std::error_code ec;
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

void TempProgramDir::UseLanguage(const std::string& fileName, const std::string& languageName,
                                 const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string text = "[Softsystem]\r\nPrname=" + std::string(core::kProductName) + "\r\nLangname=" + languageName +
                     "\r\n[TranslateLang]\r\n";
  for (const auto& [key, value] : entries) text += key + "=" + value + "\r\n";
  WriteFileBytes(path_ + "/language/" + fileName, text);
  platform::WriteSetting(SettingsPath(), "Language", "Cufile", fileName);
  platform::WriteSetting(SettingsPath(), "Language", "Cuname", languageName);
}

}  // namespace testsupport
