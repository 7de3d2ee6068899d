#pragma once
// Engine-wide settings read by every table (the environment component of the
// engine the program was written against).
namespace xbase {

struct Environment {
    bool deleted = false;   // records marked deleted are skipped by navigation
    bool softSeek = false;  // a failed seek stays on the next greater key
    bool exact = false;     // seeks compare whole keys

    // The process-wide settings; tables use them unless given their own.
    static Environment& global();
};

} // namespace xbase
