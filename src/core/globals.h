// Program-wide state: the few values that the windows pass to each other.
// AllocateGlobals creates it before any window opens; FreeGlobals releases it
// once when the program ends, whatever ends it.
#pragma once

#include <cstdint>
#include <string>

namespace platform {
class DatabaseConnection;
class ListView;
}  // namespace platform

namespace core {

// 1 when the language window stored a new interface language.
extern int32_t LanguageChanged;
// Mode of the class and goods editors: 0 add, 1 modify.
extern int32_t EditorMode;
inline constexpr int32_t kEditorAdd = 0;
inline constexpr int32_t kEditorModify = 1;
// The list that opened an editor; the editor reloads it after a save.
extern platform::ListView* EditorCallerList;
// Class number proposed to the goods editor when it opens for adding.
extern std::string SelectedClassNumber;
// The main window's goods connection, published once the database is open.
extern platform::DatabaseConnection* SharedGoodsConnection;

// Sets every value to its start (0, no window, empty text) and creates the
// Australia Post work tables. Also registers FreeGlobals to run at exit.
void AllocateGlobals();
// Releases what AllocateGlobals created; does nothing when nothing is held,
// so it runs at most once per allocation whichever path ends the program.
void FreeGlobals();

// True between AllocateGlobals and FreeGlobals.
bool GlobalsAllocated();
// How many times FreeGlobals has released the state in this process (tests).
int GlobalsReleaseCount();

}  // namespace core
