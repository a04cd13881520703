#pragma once

#include <QString>

// The command line's names as bytes. Qt decodes arguments in the system's
// encoding and replaces bytes that do not decode (a Shift-JIS "tzl\x83\x65.pac"
// under UTF-8), so such a name would reach the file system as another name:
// a file that exists is not found, and one written lands under the other
// name. Returns the first argument whose bytes do not survive decoding and
// encoding again, shown with those bytes as \xHH; empty when all do.
QString firstArgumentNotInSystemEncoding(int argc, char **argv);
