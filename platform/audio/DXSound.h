// The named sound effects: the sound device component, the wave list and its collection of
// waves, filled from the sound pack and played by name.
#pragma once

#include "platform/audio/AudioSources.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct TSoundPackEntry;

class TDXSound {
public:
    bool AutoInitialize = true;

    // Starts the mixer on the backend's audio device, or on a silent output when there is
    // none, so it never fails: 0.
    int Initialize();
    // Closes the device before the program's statics go, the music with it.
    void Finalize();
    bool Initialized() const;
};

class TWaveCollectionItem {
public:
    TWaveCollectionItem(const TSoundPackEntry& entry, int id);

    std::string Name;
    bool Looped = false; // from the pack: one instance that plays on until stopped

    // Starts the wave and returns at once; `wait` is accepted and never blocks. Another play
    // of the same wave overlaps the first, except for a looped wave, which starts over.
    void Play(bool wait = false);
    // Stops every instance of this wave.
    void Stop();

private:
    std::shared_ptr<const TWaveData> wave_;
    int id_ = 0; // unique in the process, so a stop never reaches another pack's wave
};

class TWaveCollection {
public:
    // Replaces the items by the waves of the pack; false (items kept) when the file is missing
    // or damaged. The path is written as the game writes paths.
    bool LoadFromFile(const std::string& path);
    TWaveCollectionItem& Add(const TSoundPackEntry& entry);
    void Clear() { items_.clear(); }

    // The first item whose name equals `name` without regard to ASCII case; nullptr when absent.
    TWaveCollectionItem* Find(std::string_view name);
    int Count() const { return static_cast<int>(items_.size()); }
    TWaveCollectionItem& Item(int index) { return *items_.at(static_cast<std::size_t>(index)); }

private:
    std::vector<std::unique_ptr<TWaveCollectionItem>> items_;
};

class TDXWaveList {
public:
    TDXSound* DXSound = nullptr;
    TWaveCollection Items;
};

} // namespace plat
