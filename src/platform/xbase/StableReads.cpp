#include "platform/xbase/StableReads.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace xbase {

namespace {

std::atomic<quint64> nextId{1};

// The spans live on this thread (a few at most: spans nest rarely).
std::vector<quint64>& liveSpans()
{
    thread_local std::vector<quint64> spans;
    return spans;
}

} // namespace

StableReads::StableReads() : id_(nextId.fetch_add(1, std::memory_order_relaxed))
{
    liveSpans().push_back(id_);
}

StableReads::~StableReads()
{
    std::vector<quint64>& spans = liveSpans();
    spans.erase(std::remove(spans.begin(), spans.end(), id_), spans.end());
}

bool StableReads::live(quint64 id)
{
    if (id == 0)
        return false;
    const std::vector<quint64>& spans = liveSpans();
    return std::find(spans.begin(), spans.end(), id) != spans.end();
}

} // namespace xbase
