// Linux and the BSDs save the SSE registers of every process on x86; the
// processor's own answer (CPUID) is all a program needs there.
#include "platform/platform.h"

bool platformSavesSseState() {
  return true;
}
