#pragma once
// Values kept by where a string's characters are: a string asked again (a
// view's text at every row, a variable's name set by an event) is found
// without hashing its text.  Each entry keeps its string, so the characters
// stay alive and unchanged (shared strings are copied before they change)
// and an address means one text while it is here.

#include <QString>

#include <cstddef>
#include <unordered_map>

namespace report {

template <class V>
class TByAddress {
public:
    // At most `bound` entries: past it they all go (texts that change every
    // row would otherwise pile up).
    explicit TByAddress(std::size_t bound) : FBound(bound) {}

    const V* Find(const QString& s) const
    {
        const auto it = FEntries.find(s.constData());
        return it != FEntries.end() && it->second.Text.size() == s.size() ? &it->second.Value : nullptr;
    }

    void Put(const QString& s, V value)
    {
        if (FEntries.size() >= FBound)
            FEntries.clear();
        FEntries.insert_or_assign(s.constData(), Entry{s, std::move(value)});
    }

private:
    struct Entry {
        QString Text;
        V Value;
    };
    std::unordered_map<const QChar*, Entry> FEntries;
    std::size_t FBound;
};

} // namespace report
