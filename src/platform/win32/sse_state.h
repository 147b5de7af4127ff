// Whether Windows saves the SSE registers of a program across task switches,
// which it reports through IsProcessorFeaturePresent (PF_XMMI64_INSTRUCTIONS_
// AVAILABLE: SSE2 usable). That call is missing from Windows 95 and from early
// NT 4.0, and those systems do not save the registers: without the call, SSE is
// never used.
#pragma once

#include <windows.h>

using ProcessorFeatureCall = BOOL(WINAPI*)(DWORD);

// The answer of isPresent for SSE2; false when isPresent is null.
bool sseStateReportedBy(ProcessorFeatureCall isPresent);
