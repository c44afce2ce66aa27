// The two signals a failing write sends: SIGXFSZ (past the file size limit)
// and SIGPIPE (to a pipe or socket nobody reads). Their default action ends
// the process on the spot, the terminal raw and the profile's failure unsaid;
// ignored, they let the write fail with EFBIG or EPIPE, which the program
// reports like any failing write ("Disk full" for the file size limit).
#pragma once

namespace vornak {

// Ignores both for the rest of the process. Every host calls it before it
// sets up anything that may write (a sound library writes its own files).
void IgnoreWriteSignals();

}  // namespace vornak
