// Every caption and message passes through TranslateText: the key looked up
// in the language file the user chose, the built-in Chinese text (GBK) as the
// default. Settings.ini is read at every call; the language file is parsed
// once and read again only when it changes.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {
class ListView;
}

namespace core {

// The product name a language file must carry in [Softsystem] Prname.
inline constexpr const char* kProductName = "Stelvane";
// Key prefix of the main window's list columns.
inline constexpr const char* kListColumnPrefix = "MainWinListVew";

// A main-window list title (keys "MainWinListVew" + list letter a..e + index)
// that cannot serve as an alias in the list queries, or that comes out equal
// to another title of its list, gives the list's built-in title, so headers,
// queries and every reader of the list agree.
std::string TranslateText(const std::string& key, const std::string& defaultText);

// TranslateText with the built-in text as written in the source (UTF-8).
std::string Translated(const char* key, const char* chinese);

// The separators inside messages, from the language file: between the
// entries of a list ("、") and between a name and what is said of it ("：").
std::string ListSeparator();
std::string NameSeparator();

// The built-in (GBK) titles of a main-window list by key index, for list
// letters a (class list), b and d (class pickers), c (goods list) and e
// (print list); nullptr for any other letter.
const std::vector<std::string>* BuiltInListTitles(char letter);

// The titles that a language file (a path; "" for none) gives a main-window
// list, by key index, as TranslateText gives them while that file is in use.
std::vector<std::string> ListTitlesIn(const std::string& languageFile, char letter);

// True when a title or column name can stand between square brackets once
// converted for the driver: not empty, decodable GBK, no "]", no "?" (the
// SQLite driver takes it for a parameter even inside brackets) and no
// control character.
bool IsUsableListTitle(const std::string& title);
// The same for a list title that a language file gives, which falls back to
// the built-in title at no cost, so nothing else the driver looks for inside
// brackets may stand in it either: ";" (the end of the statement), "{" (an
// escape that the driver rewrites) and "'" (after which it takes the rest of
// the statement for a text, so that a "?" or ";" in a later value breaks it).
bool IsUsableTranslatedListTitle(const std::string& title);

// Sets each column title to TranslateText(prefix + listLetter + key index,
// the current title). The prefix is keyPrefix unless it is blank, else
// "MainWinListVew". With userColumnsAfter and userColumnCount (above 0) the
// columns userColumnsAfter + 1 .. userColumnsAfter + userColumnCount keep
// their titles and the columns after them are looked up userColumnCount
// lower, so the base columns keep their keys. A negative userColumnsAfter
// means the user columns stand at the end of the list.
void TranslateListColumns(platform::ListView& list, const std::string& listLetter, const std::string& keyPrefix = "",
                          std::optional<int> userColumnsAfter = std::nullopt,
                          std::optional<int> userColumnCount = std::nullopt);

// Path of Settings.ini next to the program.
std::string SettingsPath();

// Path of the language folder next to the program.
std::string LanguageDirectory();

// The name of a language file as Settings.ini keeps it (Cufile), from its
// name on disk: as program text, or as its very bytes when the name is no
// UTF-8 (a name made on another system), so LanguageFilePath finds it again.
std::string LanguageFileSetting(const std::string& diskName);

// Path of a language file, given its name inside the language folder as
// Settings.ini keeps it; "" when the name is not a plain file name (empty,
// "." or "..", a path separator).
std::string LanguageFilePath(const std::string& fileName);

// The language file in use, or "" when the built-in texts apply.
std::string LanguageFileInUse();

// [Softsystem] of a language file: whether it exists and carries our
// product name, and its Langname.
bool IsProgramLanguageFile(const std::string& path);
std::string LanguageFileName(const std::string& path);

}  // namespace core
