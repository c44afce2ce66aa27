// Names in the current directory that are no regular file: what a hostile or
// careless folder may hold in place of the program's files.
#pragma once

#include <sys/types.h>

namespace vornak::test {

// A FIFO, whose open for reading blocks until someone writes.
void MakeFifo(const char* name);

// A socket bound to `name` (the name stays after the socket is closed).
void MakeSocket(const char* name);

// The devices that the program must refuse as its files, as character
// nodes of the test's own: a test never leads the program to the machine's
// own /dev nodes, which a faulty program could write to, replace or delete.
enum class Device { kNull, kZero, kFull };

// A node of `device` named `name` in the current folder. False, with errno
// set, where this machine refuses to make one (mknod needs root).
bool MakeDeviceNode(Device device, const char* name);

// A symbolic link `name` to `target`, owned by `owner` (which needs root
// unless it is the user running the test).
void MakeLink(const char* target, const char* name, uid_t owner);

}  // namespace vornak::test
