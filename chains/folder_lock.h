// The lock of one chain folder: a run holds it from the moment it decides
// to (re)write the folder until its engine has ended, so that two runs never
// write one chain at the same time. The lock is flock(2) on the file
// ".chain_K.lock" beside the folder (not inside: preparing a chain empties
// its folder; hidden, so that "chains/chain_*" still names the folders
// alone); the file holds the process id of the holder, for messages.
// The lock ends when every descriptor of it is closed, so an engine that
// inherits it keeps the folder locked for as long as it runs.
#pragma once

#include <filesystem>
#include <string>

namespace chains {

struct FolderLock {
  int fd = -1;  // the open lock file, close-on-exec; -1 when not held
};

// Takes the lock of chainDir without waiting. Returns an empty string when
// taken; otherwise one line naming the folder and, when known, the process
// that holds it.
std::string lockChainFolder(const std::filesystem::path& chainDir, FolderLock& lock);

// Gives the lock up (a no-op when not held).
void unlockChainFolder(FolderLock& lock);

}  // namespace chains
