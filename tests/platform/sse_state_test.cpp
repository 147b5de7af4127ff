// The system's SSE answer: asked for SSE2 where IsProcessorFeaturePresent
// exists, never assumed where it does not.
#include "platform/win32/sse_state.h"

#include <gtest/gtest.h>

namespace {

DWORD askedFeature;
BOOL WINAPI saysYes(DWORD feature) {
  askedFeature = feature;
  return TRUE;
}
BOOL WINAPI saysNo(DWORD feature) {
  askedFeature = feature;
  return FALSE;
}

TEST(SseState, WithoutTheCallSseIsNeverUsed) {
  EXPECT_FALSE(sseStateReportedBy(nullptr));
}

TEST(SseState, TheCallIsAskedForSse2AndDecides) {
  askedFeature = 0;
  EXPECT_TRUE(sseStateReportedBy(saysYes));
  EXPECT_EQ(askedFeature, DWORD{PF_XMMI64_INSTRUCTIONS_AVAILABLE});
  askedFeature = 0;
  EXPECT_FALSE(sseStateReportedBy(saysNo));
  EXPECT_EQ(askedFeature, DWORD{PF_XMMI64_INSTRUCTIONS_AVAILABLE});
}

}  // namespace
