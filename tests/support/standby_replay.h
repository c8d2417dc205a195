#pragma once

namespace korva::test {

// Waits until the test server's hot standby (KORVA_TEST_STANDBY) has replayed
// every transaction the test server (KORVA_TEST_SERVER) has committed so far:
// the standby's replay position reaches the server's WAL write position,
// taken after a commit that makes the server write every earlier one. Asks
// the standby again each millisecond; throws korva::Exception with both
// positions when a minute goes by first.
void awaitStandbyReplay();

} // namespace korva::test
