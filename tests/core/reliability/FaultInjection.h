// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace quorvane::test {

// The durable writes' system calls, as the core's test hook counts them.
enum class FaultCall { Write = 1, Sync = 2, Rename = 3, Unlink = 4 };

// From now on, the nth call of that kind in this process fails with error, or ends the process
// with SIGKILL when error is 0; every other call runs as usual.
void ArmFault(FaultCall call, int nth, int error);
// Calls of the armed kind seen since ArmFault.
int FaultCallsSeen();

} // namespace quorvane::test
