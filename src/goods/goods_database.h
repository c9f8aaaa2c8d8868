// Opening the goods database: where the file is, the connection on it, the
// probe that tells whether it can be read, and whether another program holds it.
#pragma once

#include <string>

#include "platform/odbc.h"

namespace goods {

using platform::DatabaseConnection;

// The file name of the goods database next to the program.
inline constexpr const char* kGoodsDatabaseFile = "StelvaneDB.db";

// Resolves the goods database path once (the current directory first, then
// the program directory) and keeps it for every connection of the run.
// Returns "" when the file is in neither place.
std::string ResolveGoodsDatabasePath();
// Forgets the resolved path (tests that switch program directories).
void ResetGoodsDatabasePath();

// Opens the connection on the resolved goods database. False when the file
// is missing or the driver refuses; connection.LastError() then tells why.
// Adds the indexes of the goods and class numbers when the file lacks them
// (quietly left out when the file cannot be written).
bool OpenGoodsDatabase(DatabaseConnection& connection);

// How long the driver waits for a goods database that another connection
// holds, in milliseconds.
inline constexpr int kGoodsDatabaseTimeoutMs = 5000;

// Reads the goods database once, on the given connection of its own: false
// when the file is missing, is no goods database (not a database, a damaged
// header, its tables missing) or is held by another program, which the
// driver waits for kGoodsDatabaseTimeoutMs in all; probe.LastError() then
// tells why.
bool ProbeGoodsDatabase(DatabaseConnection& probe);
// True when the last failure on the connection was a goods database that
// another program holds.
bool GoodsDatabaseInUse(const DatabaseConnection& connection);

}  // namespace goods
