// What a print to the print service or into a PDF file that was cut short
// left behind (a kill, a crash, a service that stopped answering), settled
// at the next start.
#pragma once

#include <string>

#include "platform/odbc.h"

namespace label {

// The owner of the spool folders of this run's jobs for the print service:
// named after the goods database their counts go to.
std::string PrintSpoolOwner();

// A job whose counts the goods database recorded and that still waits held
// is let go to print (or kept held when the user asked for that); a held job
// of this program whose counts were not recorded is cancelled; and the spool
// folders of earlier runs, with their job files, are removed. Only the jobs
// and folders of runs that counted in this goods database are settled; what
// belongs to a copy of the program still running, or to another goods
// database, is left alone, and so is what the print service cannot be asked
// about now: the next start tries again.
// The PDF files first (FinishLeftPrintFiles).
void FinishLeftPrintJobs(platform::DatabaseConnection& goodsConnection);

// A PDF file whose counts the goods database recorded and that a print cut
// short left whole beside its path takes the path's place, and its record
// goes; one whose writer still runs is left to it. Also at the start of
// every print, before any print removes the new files dead writers left.
void FinishLeftPrintFiles(platform::DatabaseConnection& goodsConnection);

}  // namespace label
