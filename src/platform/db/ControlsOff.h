#pragma once
// A data set's controls switched off for a scope and back on when it ends,
// however it ends (an error inside leaves them as they were).
#include "platform/db/DataSet.h"

#include <exception>

namespace db {

class TControlsOff {
public:
    explicit TControlsOff(TDataSet* dataSet) : FDataSet(dataSet), FUncaught(std::uncaught_exceptions())
    {
        if (FDataSet)
            FDataSet->DisableControls();
    }
    // What switching them back on raises is raised, unless an error is
    // already on its way out.
    ~TControlsOff() noexcept(false)
    {
        if (!FDataSet)
            return;
        if (std::uncaught_exceptions() == FUncaught) {
            FDataSet->EnableControls();
            return;
        }
        try {
            FDataSet->EnableControls();
        } catch (...) {
        }
    }
    TControlsOff(const TControlsOff&) = delete;
    TControlsOff& operator=(const TControlsOff&) = delete;

private:
    TDataSet* FDataSet;
    int FUncaught;
};

} // namespace db
