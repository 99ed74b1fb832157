#pragma once
// Standard input, output and error as the process found them.

namespace app {

// A descriptor the shell left closed would be taken by the first file or
// pipe we open, and read or written as if it were the console. Each one is
// held open on /dev/null the wrong way round, so using it fails as a closed
// one would: no keys from standard input, a broken console on standard output.
void HoldClosedStandardDescriptors();

}  // namespace app
