#pragma once
// One component type's values for every entity slot of a World, with a presence flag per slot
// and, per chunk of ChunkSize slots, a count and the version at which the chunk's values were
// last opened for writing. Change filters compare that version with a system's last run.

#include "engine/ecs/ComponentType.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine::ecs {

inline constexpr std::uint32_t ChunkSize = 256;

class IComponentStorage {
public:
    virtual ~IComponentStorage() = default;

    bool Has(std::uint32_t index) const { return index < _present.size() && _present[index]; }
    std::uint32_t ChunkCount(std::uint32_t chunk) const { return chunk < _chunkCount.size() ? _chunkCount[chunk] : 0; }
    std::uint32_t ChunkVersion(std::uint32_t chunk) const {
        return chunk < _chunkVersion.size() ? _chunkVersion[chunk] : 0;
    }
    void MarkWritten(std::uint32_t chunk, std::uint32_t version) {
        if (chunk < _chunkVersion.size()) _chunkVersion[chunk] = version;
    }
    std::size_t Count() const { return _count; }
    // Bumped whenever a slot gains or loses the component: while it stands still, the same
    // entities have it.
    std::uint64_t LayoutVersion() const { return _layoutVersion; }
    // One flag per slot (the world keeps every storage as long as its slot count).
    const std::uint8_t* PresentFlags() const { return _present.data(); }

    virtual void Resize(std::uint32_t slots) = 0;
    virtual void Remove(std::uint32_t index) = 0;
    virtual void CopySlot(std::uint32_t from, std::uint32_t to, std::uint32_t version) = 0;

protected:
    void SetPresent(std::uint32_t index, bool present, std::uint32_t version) {
        const std::uint32_t chunk = index / ChunkSize;
        if (present == static_cast<bool>(_present[index])) {
            if (present) _chunkVersion[chunk] = version;
            return;
        }
        _present[index] = present;
        ++_layoutVersion;
        if (present) {
            ++_chunkCount[chunk];
            ++_count;
        } else {
            --_chunkCount[chunk];
            --_count;
        }
        _chunkVersion[chunk] = version;
    }
    void ResizeFlags(std::uint32_t slots) {
        _present.resize(slots, 0);
        const std::uint32_t chunks = (slots + ChunkSize - 1) / ChunkSize;
        _chunkCount.resize(chunks, 0);
        _chunkVersion.resize(chunks, 0);
    }

private:
    std::vector<std::uint8_t> _present;
    std::vector<std::uint32_t> _chunkCount;
    std::vector<std::uint32_t> _chunkVersion;
    std::size_t _count = 0;
    std::uint64_t _layoutVersion = 0;
};

template <typename T>
class ComponentStorage final : public IComponentStorage {
public:
    T& operator[](std::uint32_t index) { return _data[index]; }
    const T& operator[](std::uint32_t index) const { return _data[index]; }

    void Set(std::uint32_t index, const T& value, std::uint32_t version) {
        _data[index] = value;
        SetPresent(index, true, version);
    }

    void Resize(std::uint32_t slots) override {
        _data.resize(slots);
        ResizeFlags(slots);
    }
    void Remove(std::uint32_t index) override {
        if (!Has(index)) return;
        _data[index] = T{};
        SetPresent(index, false, ChunkVersion(index / ChunkSize));
    }
    void CopySlot(std::uint32_t from, std::uint32_t to, std::uint32_t version) override {
        if (Has(from)) Set(to, _data[from], version);
    }

private:
    std::vector<T> _data;
};

}  // namespace engine::ecs
