#pragma once

namespace korva::test {

// Waits until the test server's hot standby (KORVA_TEST_STANDBY) has replayed
// every write the test server (KORVA_TEST_SERVER) has made so far: the
// standby's replay position reaches the primary's WAL position taken now.
// Asks the standby again each millisecond; throws korva::Exception with both
// positions when a minute goes by first.
void awaitStandbyReplay();

} // namespace korva::test
