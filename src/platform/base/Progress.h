#pragma once
// The one progress interface.  A long operation reports how far it is and
// what it is doing through a Progress*; whoever shows progress implements it
// (the progress window, a form's bar and label, a test's recorder).  Every
// Progress* an operation takes may be null: nothing is shown.
#include <QString>

#include <functional>
#include <utility>

namespace talvex {

class Progress {
public:
    virtual ~Progress() = default;
    // How far the operation is, 0 to 100.
    virtual void SetPosition(int percent) = 0;
    // What it is doing now (the window's second line, a label's caption).
    virtual void SetText(const QString& text) { FText = text; }
    // The text last set.
    virtual QString Text() const { return FText; }
    // Called now and then by an operation that waits for other threads, so
    // that a window showing the progress handles its pending events.
    virtual void KeepAlive() {}

private:
    QString FText;
};

// A progress that hands each position to a function.
class ProgressFunction : public Progress {
public:
    explicit ProgressFunction(std::function<void(int percent)> f) : FFunction(std::move(f)) {}
    void SetPosition(int percent) override
    {
        if (FFunction)
            FFunction(percent);
    }

private:
    std::function<void(int)> FFunction;
};

// Null-safe reports.
inline void Progress_SetPosition(Progress* progress, int percent)
{
    if (progress)
        progress->SetPosition(percent);
}
inline void Progress_SetText(Progress* progress, const QString& text)
{
    if (progress)
        progress->SetText(text);
}
inline void Progress_KeepAlive(Progress* progress)
{
    if (progress)
        progress->KeepAlive();
}

} // namespace talvex
