// Paths as the whole system keeps them: narrow strings in the system's 8-bit
// code page, in buffers of 260 bytes, so at most 259 characters.
#pragma once

constexpr int PathBufferSize = 260;
constexpr int MaxNameLength = PathBufferSize - 1;
