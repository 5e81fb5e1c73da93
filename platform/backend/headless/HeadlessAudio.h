// Virtual audio time for runs on the headless backend: what a device would have taken from
// the mixer, pulled in device-sized buffers and dropped. Links with the headless backend.
#pragma once

#include "platform/audio/AudioSources.h"
#include "platform/backend/headless/HeadlessBackend.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace plat {

// False when no audio was opened.
inline bool AdvanceAudioFrames(THeadlessBackend& backend, std::int64_t frames) {
    constexpr int kBufferFrames = 1024;
    std::vector<std::int16_t> buffer(kBufferFrames * 2);
    bool opened = true;
    for (std::int64_t done = 0; done < frames && opened; done += kBufferFrames)
        opened = backend.PullAudio(buffer.data(),
                                   static_cast<int>(std::min<std::int64_t>(kBufferFrames, frames - done)));
    return opened;
}

// Whole frames of `milliseconds`; a caller stepping ticks of 1/33 s keeps its own count of
// frames so that the fractions add up.
inline bool AdvanceAudio(THeadlessBackend& backend, int milliseconds) {
    return AdvanceAudioFrames(backend, std::int64_t(milliseconds) * kMixRate / 1000);
}

} // namespace plat
