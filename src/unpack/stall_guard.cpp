// Cycle search over the decoder state at symbols that produce nothing.
#include "unpack/stall_guard.h"

#include <cstring>

namespace {

// Copies everything sameState compares: the input buffer, the saved lengths, the four coding
// tables into slots 0..3, the audio table stores from slot 4 on, and the scalar fields, with
// recentIndex kept only as its slot mod 4.
void captureState(const ArchiveContext* context, DecoderState* state) {
  std::memcpy(state->inputBuffer, context->inputBuffer, InputBufferSize);
  std::memcpy(state->savedLengths, context->savedLengths, SavedLengthCount);
  state->tables[0] = context->preTable;
  state->tables[1] = context->mainTable;
  state->tables[2] = context->distanceTable;
  state->tables[3] = context->repeatLengthTable;
  for (int i = 0; i < AudioTableCount; ++i) state->tables[4 + i] = context->audioTableStore[i];
  state->inputPos = context->inputPos;
  state->inputBit = context->inputBit;
  state->inputEnd = context->inputEnd;
  state->packedEnd = context->packedEnd;
  state->packedLeft = context->packedLeft;
  state->writePos = context->writePos;
  state->flushedPos = context->flushedPos;
  state->prevDistance = context->prevDistance;
  state->prevLength = context->prevLength;
  std::memcpy(state->recentDistances, context->recentDistances, sizeof(state->recentDistances));
  state->recentSlot = context->recentIndex & 3;
  state->audioMode = context->audioMode;
  state->channelCount = context->channelCount;
  state->activeChannel = context->activeChannel;
  state->decodedSymbol = context->decodedSymbol;
}

// Compares the whole tables byte by byte, so entries no code reaches and the extraBits pointer
// also count.
bool sameTable(const HuffmanTable& a, const HuffmanTable& b) {
  return std::memcmp(&a, &b, sizeof(HuffmanTable)) == 0;
}

bool sameState(const ArchiveContext* context, const DecoderState* state) {
  // The small fields first: they differ in almost every comparison.
  if (state->inputPos != context->inputPos || state->inputBit != context->inputBit ||
      state->inputEnd != context->inputEnd || state->packedEnd != context->packedEnd ||
      state->packedLeft != context->packedLeft || state->writePos != context->writePos ||
      state->flushedPos != context->flushedPos || state->prevDistance != context->prevDistance ||
      state->prevLength != context->prevLength || state->recentSlot != (context->recentIndex & 3) ||
      state->audioMode != context->audioMode || state->channelCount != context->channelCount ||
      state->activeChannel != context->activeChannel ||
      state->decodedSymbol != context->decodedSymbol ||
      std::memcmp(state->recentDistances, context->recentDistances,
                  sizeof(state->recentDistances)) != 0) {
    return false;
  }
  if (!sameTable(state->tables[0], context->preTable) ||
      !sameTable(state->tables[1], context->mainTable) ||
      !sameTable(state->tables[2], context->distanceTable) ||
      !sameTable(state->tables[3], context->repeatLengthTable)) {
    return false;
  }
  for (int i = 0; i < AudioTableCount; ++i) {
    if (!sameTable(state->tables[4 + i], context->audioTableStore[i])) return false;
  }
  // The saved lengths and the input buffer are the largest comparisons, so they come last, after
  // every cheaper check has matched.
  return std::memcmp(state->savedLengths, context->savedLengths, SavedLengthCount) == 0 &&
         std::memcmp(state->inputBuffer, context->inputBuffer, InputBufferSize) == 0;
}

}  // namespace

// Brent's search: each call compares the current state with the saved one, and the saved state is
// replaced by the current one after 1, 2, 4, ... further calls. Example, states A, B, C repeating
// from A: A is saved, then B one call later, then A two calls after that; three calls later A
// matches and a stall is reported.
bool stallDetected(const ArchiveContext* context, StallGuard* guard) {
  // A first call, or a changed unpackedLeft (a byte was produced since), starts a fresh search
  // from this state without comparing.
  if (!guard->armed || guard->unpackedLeft != context->unpackedLeft) {
    guard->armed = true;
    guard->unpackedLeft = context->unpackedLeft;
    guard->steps = 0;
    guard->stepLimit = 1;
    captureState(context, &guard->saved);
    return false;
  }
  // The comparison comes before the saved state may be replaced, so a call's state is never
  // compared with itself.
  if (sameState(context, &guard->saved)) return true;
  if (++guard->steps == guard->stepLimit) {
    captureState(context, &guard->saved);
    guard->steps = 0;
    guard->stepLimit *= 2;
  }
  return false;
}
