#pragma once
// The engine's refusal of a record another process holds.
#include "platform/base/Exceptions.h"

namespace xbase {

// A record whose lock another process holds (an edit, a delete, a recall
// refused at once): worth trying again once that process lets it go. Every
// other refusal of those operations is not a lock.
class ERecordLocked : public talvex::EMessageAbort {
public:
    using EMessageAbort::EMessageAbort;
};

} // namespace xbase
