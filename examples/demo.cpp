// A tour of the exported API on the example rack, whose hardware is simulated. scripts/demo runs it on a fresh copy.

#include "demo.h"

int main() {
  showSwitching();
  showConfiguring();
}
