// SPDX-License-Identifier: GPL-3.0-or-later
#include "FaultInjection.h"

#include <csignal>

namespace {

int armedCall = 0;
int armedNth = 0;
int armedError = 0;
int seen = 0;

} // namespace

// The core calls this, when a program defines it, before each durable write's system call;
// a non-zero result is the error that call fails with.
extern "C" int quorvane_fault_hook(int call) {
    if (armedCall == 0 || call != armedCall || ++seen != armedNth)
        return 0;
    if (armedError == 0)
        ::raise(SIGKILL);
    return armedError;
}

namespace quorvane::test {

void ArmFault(FaultCall call, int nth, int error) {
    armedCall = static_cast<int>(call);
    armedNth = nth;
    armedError = error;
    seen = 0;
}

int FaultCallsSeen() {
    return seen;
}

} // namespace quorvane::test
