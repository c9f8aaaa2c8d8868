// The check of an external source's connection text: the options it may
// hold, read as the driver manager and the drivers read them.
#include <algorithm>
#include <initializer_list>

#include "goods/query_check.h"
#include "platform/odbc.h"
#include "platform/text.h"

namespace goods {

namespace {

// One option of a connection text: its name and value, blanks and braces
// around them dropped; and the value as the driver manager takes it, which
// keeps every blank and tab unless the value starts with "{" at once.
struct ConnectionOption {
  std::string name, value;
  std::string asTaken;
};

std::string Trimmed(const std::string& text) { return platform::TrimAscii(text, " \t"); }

// How a driver reads a connection text: the SQLite driver ends an option at
// every ";"; the driver manager keeps "{...}" whole up to the first "}";
// psqlODBC does so too, but takes "}}" inside for one "}".
enum class Reading { EverySemicolon, Braces, EscapedBraces };

std::vector<ConnectionOption> ConnectionOptions(const std::string& text, Reading reading) {
  std::vector<ConnectionOption> options;
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const size_t equals = text.find('=', i);
    const size_t semicolon = std::min(text.find(';', i), n);
    if (equals == std::string::npos || semicolon < equals) {  // no value
      i = semicolon + 1;
      continue;
    }
    ConnectionOption option{Trimmed(text.substr(i, equals - i)), {}, text.substr(equals + 1, semicolon - equals - 1)};
    size_t v = equals + 1;
    while (v < n && (text[v] == ' ' || text[v] == '\t')) ++v;
    if (reading != Reading::EverySemicolon && v < n && text[v] == '{') {
      size_t j = v + 1;
      for (; j < n && !(text[j] == '}' && !(reading == Reading::EscapedBraces && j + 1 < n && text[j + 1] == '}'));
           ++j) {
        option.value += text[j];
        if (text[j] == '}') ++j;  // "}}"
      }
      if (v == equals + 1) option.asTaken = option.value;
      i = std::min(text.find(';', j), n) + 1;
    } else {
      option.value = Trimmed(text.substr(v, semicolon - v));
      if (option.value.size() >= 2 && option.value.front() == '{' && option.value.back() == '}')
        option.value = option.value.substr(1, option.value.size() - 2);
      i = semicolon + 1;
    }
    options.push_back(std::move(option));
  }
  return options;
}

bool IsSpaceByte(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The keywords and values of a libpq connection string, read as libpq
// reads one (keyword = value, a value in '' or not, a backslash escaping
// the byte after it); false when libpq reads no such string in it (a URI,
// whose percent-encoding can spell any keyword, included).
bool LibpqOptions(const std::string& text, std::vector<ConnectionOption>* options) {
  const size_t n = text.size();
  size_t i = 0;
  const auto skipBlanks = [&] {
    while (i < n && IsSpaceByte(text[i])) ++i;
  };
  while (true) {
    skipBlanks();
    if (i >= n) return true;
    const size_t start = i;
    while (i < n && text[i] != '=' && !IsSpaceByte(text[i])) ++i;
    ConnectionOption option{text.substr(start, i - start), {}};
    skipBlanks();
    if (i >= n || text[i] != '=') return false;
    ++i;
    skipBlanks();
    if (i < n && text[i] == '\'') {
      for (++i;; ++i) {
        if (i >= n) return false;
        if (text[i] == '\\' && i + 1 < n) ++i;
        else if (text[i] == '\'') break;
        option.value += text[i];
      }
      ++i;
    } else {
      for (; i < n && !IsSpaceByte(text[i]); ++i) {
        if (text[i] == '\\' && i + 1 < n) ++i;
        option.value += text[i];
      }
    }
    options->push_back(std::move(option));
  }
}

bool IsName(const std::string& name, std::initializer_list<const char*> names) {
  return std::any_of(names.begin(), names.end(),
                     [&name](const char* one) { return platform::EqualsIgnoreAsciiCase(name, one); });
}

// libpq options of psqlODBC's pqopt that only say where and how to
// connect: none sets the session's settings (options, a service or the
// database name that may bring them, the client encoding), which could
// change how the server reads the query's text.
bool HarmlessLibpqOptions(const std::string& text) {
  std::vector<ConnectionOption> options;
  if (!LibpqOptions(text, &options)) return false;
  return std::all_of(options.begin(), options.end(), [](const ConnectionOption& option) {
    return IsName(option.name,
                  {"host", "hostaddr", "port", "user", "password", "passfile", "connect_timeout", "application_name",
                   "fallback_application_name", "keepalives", "keepalives_idle", "keepalives_interval",
                   "keepalives_count", "tcp_user_timeout", "sslmode", "sslcompression", "sslcert", "sslkey",
                   "sslpassword", "sslrootcert", "sslcrl", "sslcrldir", "sslsni", "requirepeer",
                   "ssl_min_protocol_version", "ssl_max_protocol_version", "gssencmode", "krbsrvname", "gsslib",
                   "target_session_attrs", "channel_binding"});
  });
}

// Options that run statements, write files or change how the server
// reads text, by the drivers that take them.
bool IsRefusedOption(const ConnectionOption& option) {
  const bool off = option.value.empty() || option.value == "0";
  // psqlODBC: statements at every connect; libpq options beyond where and
  // how to connect, however written; the two that write log files.
  if (IsName(option.name, {"ConnSettings", "A6", "CX"})) return true;
  if (IsName(option.name, {"pqopt", "D5"})) return !HarmlessLibpqOptions(option.value);
  if (IsName(option.name, {"Debug", "B2", "CommLog", "B3"})) return !off;
  // The SQLite driver: a trace file, a journal mode that rewrites the
  // database, a library to load. The driver manager: a file DSN written.
  if (IsName(option.name, {"TraceFile", "JournalMode", "SAVEFILE"})) return true;
  if (IsName(option.name, {"LoadExt"})) return !option.value.empty();
  return false;
}

// The options the program sets itself for the bounds of a load: the SQLite
// driver reads rows as they are fetched and makes no file, psqlODBC reads
// through a cursor of its usual size, and the connect waits the load's
// time. A value of the user's own would hold instead of the program's.
std::string ProgramOptionOf(const ConnectionOption& option) {
  if (IsName(option.name, {"UseDeclareFetch", "B6", "Fetch", "A7", "StepAPI", "NoCreat", "LoadExt"}))
    return option.name;
  if (IsName(option.name, {"pqopt", "D5"})) {
    std::vector<ConnectionOption> options;
    if (LibpqOptions(option.value, &options))
      for (const ConnectionOption& inner : options)
        if (IsName(inner.name, {"connect_timeout"})) return inner.name;
  }
  return {};
}

constexpr Reading kReadings[] = {Reading::EverySemicolon, Reading::Braces, Reading::EscapedBraces};

// The text with %XX spelt out, as a URI's reader takes it.
std::string PercentDecoded(const std::string& text) {
  std::string out;
  const auto hex = [](char c) {
    return c >= '0' && c <= '9' ? c - '0' : (c | 0x20) >= 'a' && (c | 0x20) <= 'f' ? (c | 0x20) - 'a' + 10 : -1;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
      out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// A password inside an option's value: a libpq "password=" or a URI's
// "user:password@".
bool ValueGivesPassword(const std::string& value) {
  const std::string text = platform::LowerAscii(PercentDecoded(value));
  std::vector<ConnectionOption> options;
  if (LibpqOptions(text, &options))
    for (const ConnectionOption& option : options)
      if (IsName(option.name, {"password", "sslpassword"}) && !option.value.empty()) return true;
  for (size_t at = text.find("password"); at != std::string::npos; at = text.find("password", at + 1)) {
    size_t j = at + 8;
    while (j < text.size() && IsSpaceByte(text[j])) ++j;
    if (j < text.size() && text[j] == '=') return true;
  }
  const size_t scheme = text.find("://");
  if (scheme == std::string::npos) return false;
  const size_t hostEnd = std::min(text.find_first_of("/?", scheme + 3), text.size());
  const size_t at = text.rfind('@', hostEnd);
  return at != std::string::npos && at > scheme && text.find(':', scheme + 3) < at;
}

}  // namespace

std::string RefusedConnectionOption(const std::string& connectionText) {
  for (const Reading reading : kReadings)
    for (const ConnectionOption& option : ConnectionOptions(connectionText, reading))
      if (IsRefusedOption(option)) return option.name;
  return {};
}

std::string ProgramOptionInText(const std::string& connectionText) {
  for (const Reading reading : kReadings)
    for (const ConnectionOption& option : ConnectionOptions(connectionText, reading)) {
      const std::string name = ProgramOptionOf(option);
      if (!name.empty()) return name;
    }
  return {};
}

std::string LibraryNamedInText(const std::string& connectionText, const std::vector<std::string>& drivers) {
  for (const Reading reading : kReadings)
    for (const ConnectionOption& option : ConnectionOptions(connectionText, reading)) {
      // A file DSN holds options of its own, a driver's path among them;
      // psqlODBC's translation library is loaded by its name.
      if (IsName(option.name, {"FILEDSN", "TranslationDLL", "TranslationName"})) return option.name;
      // The driver manager looks for the driver by its value with every
      // blank kept; a name it does not know is taken for a library's file.
      const std::string& driverName = reading == Reading::EverySemicolon ? option.value : option.asTaken;
      if (IsName(option.name, {"Driver"}) &&
          std::none_of(drivers.begin(), drivers.end(), [&driverName](const std::string& driver) {
            return platform::EqualsIgnoreAsciiCase(driver, driverName);
          }))
        return driverName;
    }
  return {};
}

bool ConnectionTextHasPassword(const std::string& connectionText) {
  for (const Reading reading : kReadings)
    for (const ConnectionOption& option : ConnectionOptions(connectionText, reading)) {
      if (IsName(option.name, {"PWD", "Password"}) && !platform::IsBlank(option.value)) return true;
      if (ValueGivesPassword(option.value)) return true;
    }
  return false;
}

}  // namespace goods
