// How a print job ended.
#pragma once

namespace label {

enum class PrintOutcome {
  Printed,            // the document went to the printer and its counts were recorded
  Cancelled,          // the printer dialog was cancelled
  Failed,             // the printer could not start or stopped printing; no count changed
  NotAccepted,        // the print service took no job for the document, or stopped answering; nothing
                      // printed, no count changed
  NoPrinter,          // no printer named or chosen, and the print service has no default printer; nothing printed
  NotCounted,         // the goods database did not take the counts, so the service's job was cancelled; nothing printed
  NoLabelSlot,        // not even one label fits on the page; nothing was printed
  StartBeyondPage,    // the start position lies beyond the first page's labels; nothing was printed
  ItemsOffLabel,      // items run past the label's edges; nothing was printed
  NothingToPrint,     // no marked row asks for a whole label; nothing was printed
  CountsNotRecorded,  // printed, but the goods database did not take all of the counts
  QuantityRefused,    // a marked row's quantity is no whole number the job prints exactly; nothing was printed
  BarcodeRefused,     // printed rows' barcode data the symbology cannot encode exactly; nothing was printed
  NotWritten,         // the document's file could not be written whole; nothing printed or handed over, no count changed
  TooManyLabels,      // the job would print more than kMostJobLabels labels; nothing was printed
  Stopped,            // the user stopped the job while it printed; nothing printed, no count changed
};

}  // namespace label
