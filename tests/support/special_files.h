// Names in the current directory that are no regular file: what a hostile or
// careless folder may hold in place of the program's files.
#pragma once

#include <sys/types.h>

namespace vornak::test {

// A FIFO, whose open for reading blocks until someone writes.
void MakeFifo(const char* name);

// A socket bound to `name` (the name stays after the socket is closed).
void MakeSocket(const char* name);

// A symbolic link `name` to `target`, owned by `owner` (which needs root
// unless it is the user running the test).
void MakeLink(const char* target, const char* name, uid_t owner);

}  // namespace vornak::test
