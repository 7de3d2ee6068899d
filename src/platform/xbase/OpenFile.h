#pragma once

namespace xbase {

// ::open(path, flags, mode), again when interrupted, and without updating
// the file's access time at each read where the system allows it (the
// caller's own files): a seek's reads are system calls, and the access time
// is checked at every one of them otherwise.  -1 with errno set on failure.
int openFile(const char* path, int flags, int mode = 0666);

} // namespace xbase
