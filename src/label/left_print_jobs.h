// What a print to the print service that was cut short left behind (a kill,
// a crash, a service that stopped answering), settled at the next start.
#pragma once

#include "platform/odbc.h"

namespace label {

// A job whose counts the goods database recorded and that still waits held
// is let go to print (or kept held when the user asked for that); a held job
// of this program whose counts were not recorded is cancelled; and the spool
// folders of earlier runs, with their job files, are removed. What belongs
// to a copy of the program still running is left alone, and so is what the
// print service cannot be asked about now: the next start tries again.
void FinishLeftPrintJobs(platform::DatabaseConnection& goodsConnection);

}  // namespace label
