// What the program's file writers share: a write loop that takes writes returning in pieces,
// the file that writing a path replaces (at the end of its symbolic links), making folders and
// making their entries durable. Standard C++ and POSIX only.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

// The write call of QN_WriteAll: ::write unless a test put another in place (one that takes a
// few bytes at a time, fails, or stops the process at a chosen byte).
using QN_WriteFunction = ssize_t (*)(int fd, const void* pData, size_t nBytes);
// Installs the write call (nullptr: ::write again); returns the previous one.
QN_WriteFunction QN_SetWriteFunction(QN_WriteFunction fn);

// Writes every byte, however few each call takes; 0, or the errno of the failure (a call
// that takes nothing counts as a full disk).
int QN_WriteAll(int fd, const void* pData, size_t nBytes);

// The file that writing the path replaces: at the end of its symbolic links (a relative link
// taken from the link's folder), so that the links stay; the end need not exist yet. Empty,
// with errno ELOOP, for links that never end.
std::string QN_FollowLinks(std::string path);

// The folder of a path ("." for a bare name) and its last component.
std::string QN_FolderOf(const std::string& path);
std::string QN_NameOf(const std::string& path);

// Makes the folder and its missing parents (private to the user when new); false, errno set,
// when something in the way is no folder or cannot be made.
bool QN_MakeFolders(const std::string& folder);

// Flushes the folder's entries to disk, so that a rename, a new file or a removal in it
// survives a crash.
void QN_SyncFolder(const std::string& folder);
