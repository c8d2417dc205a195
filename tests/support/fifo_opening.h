#pragma once

#include <QtGlobal>

namespace korva::test {

// Waits until process `pid` sleeps in opening a FIFO that has no reader yet
// (the kernel names that wait "wait_for_partner"); false when the process
// ends or one minute passes first.
bool waitUntilOpeningFifo(qint64 pid);

} // namespace korva::test
