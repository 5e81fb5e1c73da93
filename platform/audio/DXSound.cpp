#include "platform/audio/DXSound.h"

#include "platform/audio/Mixer.h"
#include "platform/audio/SoundPack.h"
#include "platform/backend/Backend.h"
#include "platform/system/Files.h"
#include "platform/system/Strings.h"

#include <new>

namespace plat {
namespace {

// Counted unsigned so that it wraps without fault; ids only need to differ among the waves
// alive at one time.
int NextWaveId() {
    static std::uint32_t lastId = 0;
    lastId = lastId == 0x7FFFFFFF ? 1 : lastId + 1;
    return static_cast<int>(lastId);
}

} // namespace

int TDXSound::Initialize() {
    AudioMixer().Start(Backend());
    return 0;
}

void TDXSound::Finalize() {
    AudioMixer().Stop();
}

bool TDXSound::Initialized() const {
    return AudioMixer().Running();
}

TWaveCollectionItem::TWaveCollectionItem(const TSoundPackEntry& entry, int id)
    : Name(entry.Name), Looped(entry.Looped),
      wave_(std::make_shared<const TWaveData>(ConvertToMixRate(entry))), id_(id) {}

void TWaveCollectionItem::Play(bool /*wait*/) {
    AudioRecord.Add("Play", Name, 0, 0);
    TMixCommand command;
    command.Op = TMixOp::PlayWave;
    command.Wave = wave_;
    command.WaveId = id_;
    command.Looped = Looped;
    AudioMixer().Post(std::move(command));
}

void TWaveCollectionItem::Stop() {
    AudioRecord.Add("Stop", Name, 0, 0);
    TMixCommand command;
    command.Op = TMixOp::StopWave;
    command.WaveId = id_;
    AudioMixer().Post(std::move(command));
}

bool TWaveCollection::LoadFromFile(const std::string& path) {
    const std::optional<std::string> real = ResolvePath(path);
    std::vector<TSoundPackEntry> entries;
    if (!real || !LoadSoundPack(*real, entries)) return false;
    // The waves are converted into a list of their own, so a pack that cannot be held in
    // memory leaves the old list as it was instead of half replaced.
    std::vector<std::unique_ptr<TWaveCollectionItem>> items;
    try {
        for (const TSoundPackEntry& entry : entries)
            items.push_back(std::make_unique<TWaveCollectionItem>(entry, NextWaveId()));
    } catch (const std::bad_alloc&) {
        return false;
    }
    items_ = std::move(items);
    return true;
}

TWaveCollectionItem& TWaveCollection::Add(const TSoundPackEntry& entry) {
    items_.push_back(std::make_unique<TWaveCollectionItem>(entry, NextWaveId()));
    return *items_.back();
}

TWaveCollectionItem* TWaveCollection::Find(std::string_view name) {
    for (auto& item : items_) {
        if (SameText(item->Name, name)) return item.get();
    }
    return nullptr;
}

} // namespace plat
