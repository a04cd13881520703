#pragma once

// Lets a write past a file-size limit (ulimit -f) fail with an error that
// the writers report like a full disk, instead of SIGXFSZ ending the
// process part-way with a half-written temporary file or folder behind it.
// The editor and hoardwick-pack call it at start-up. Does nothing where
// there is no such signal.
void ignoreFileSizeSignal();
