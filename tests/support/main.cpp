/*
 * Runs the program as the child role named on its command line or, without one, as the test
 * program with all its tests.
 */
#include <gmock/gmock.h>

#include <cstdio>

#include "support/machine.h"
#include "support/tChildProcess.h"

int main(int count, char** arguments) {
  if (count > 2 && arguments[1] == std::string(kChildRoleOption)) {
    endWithParent();
    // Without a buffer, output is passed on at once, even if the child ends abruptly.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    return childRoles().at(arguments[2])({arguments + 3, arguments + count});
  }
  installOnThisMachine();
  testing::InitGoogleMock(&count, arguments);
  return RUN_ALL_TESTS();
}
