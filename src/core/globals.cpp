// Program-wide state: creating and releasing it once.
#include "core/globals.h"

#include <cstdlib>

#include "barcode/encoders.h"

namespace core {

int32_t LanguageChanged = 0;
int32_t EditorMode = kEditorAdd;
platform::ListView* EditorCallerList = nullptr;
std::string SelectedClassNumber;
platform::DatabaseConnection* SharedGoodsConnection = nullptr;

namespace {

bool allocated = false;
int releaseCount = 0;

void FreeGlobalsAtExit() { FreeGlobals(); }

}  // namespace

void AllocateGlobals() {
  // A second allocation without a release in between must not leak the tables.
  FreeGlobals();
  LanguageChanged = 0;
  EditorMode = kEditorAdd;
  EditorCallerList = nullptr;
  SelectedClassNumber.clear();
  SharedGoodsConnection = nullptr;
  barcode::AllocateAustraliaPostGfTables();
  allocated = true;
  // std::exit from anywhere still releases the state.
  static const bool registered = std::atexit(FreeGlobalsAtExit) == 0;
  (void)registered;
}

void FreeGlobals() {
  if (!allocated) return;
  allocated = false;
  barcode::FreeAustraliaPostGfTables();
  SelectedClassNumber.clear();
  SelectedClassNumber.shrink_to_fit();
  // These only point at objects that their windows own.
  EditorCallerList = nullptr;
  SharedGoodsConnection = nullptr;
  ++releaseCount;
}

bool GlobalsAllocated() { return allocated; }

int GlobalsReleaseCount() { return releaseCount; }

}  // namespace core
