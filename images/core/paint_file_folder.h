#pragma once

#include <QString>

class TextTable;

// The folder of our own in which the edit command puts the picture for the
// paint program: "hoardwick" in the per-user cache folder (~/.cache/hoardwick
// on Linux). Unlike the temporary folder it is not replaced by a private one
// in a Flatpak sandbox. Made when missing; only its owner may enter it, every
// time it is asked for. Raises ImageFileError naming the folder when it
// cannot be made so, in the lines of messages.
QString paintFileFolder(const TextTable &messages);
