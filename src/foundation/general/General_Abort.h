#pragma once
// The three ways a routine gives up (see platform/base/Exceptions.h).
#include <QString>

namespace General {

[[noreturn]] void AbortSilent();
void AbortIf(bool condition);
// A blank message raises the silent abort instead.
[[noreturn]] void AbortMsg(const QString& message);
void AbortMsgIf(bool condition, const QString& message);
[[noreturn]] void RaiseParamError(const QString& routineName, const QString& parameters);
void RaiseParamErrorIf(bool condition, const QString& routineName, const QString& parameters);
inline void DoNothing() {}

} // namespace General
