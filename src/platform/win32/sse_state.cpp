/*
 * Asks IsProcessorFeaturePresent, fetched through kernelCall, whether SSE2 is available, and uses
 * that answer to decide whether SSE may be used.
 */
#include "platform/win32/sse_state.h"

#include "platform/platform.h"
#include "platform/win32/kernel_call.h"

bool sseStateReportedBy(ProcessorFeatureCall isPresent) {
  // A null call counts as no, so SSE is never used on a system without it.
  return isPresent != nullptr && isPresent(PF_XMMI64_INSTRUCTIONS_AVAILABLE) != 0;
}

bool platformSavesSseState() {
  return sseStateReportedBy(kernelCall<ProcessorFeatureCall>("IsProcessorFeaturePresent"));
}
