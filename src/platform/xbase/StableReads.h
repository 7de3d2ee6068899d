#pragma once

#include <QtGlobal>

namespace xbase {

// A span of reads in which the tables marked with it may answer from what
// they read earlier in the span: an index whose tree is held does not read
// its header again before each seek, and a read-only table reads its records
// a block at a time.  Within the span such a table answers as it was when it
// first read; what other opens write meanwhile shows after the span (a page
// the index must read from the file still checks the header, and reads the
// tree again when it changed).  For the reads of one calculation that keeps
// what it read anyway.
//
// A span lives on the thread that made it; a table marked with a span that
// ended, or made on another thread, reads as usual.  The mark is a number,
// so a table never refers to a span that is gone.
class StableReads {
public:
    StableReads();
    ~StableReads();
    StableReads(const StableReads&) = delete;
    StableReads& operator=(const StableReads&) = delete;

    quint64 id() const { return id_; }
    // Whether the span of this number is live on the calling thread.
    static bool live(quint64 id);

private:
    quint64 id_;
};

} // namespace xbase
