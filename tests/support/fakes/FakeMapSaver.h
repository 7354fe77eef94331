/*
 * Encodes chunks to text on saving and decodes them on loading, so a round trip passes through the
 * same form a test can inspect. Whole-map saving, loading and deleting are inert.
 */
#pragma once
// A chunk store over a map: keys and Base64 values exactly as stored, and every write kept.

#include "core/save/IMapSaver.h"

#include "engine/text/base64.h"

#include <fmt/format.h>

#include <map>
#include <span>
#include <string>
#include <tuple>
#include <vector>

namespace game::testing {

class FakeMapSaver final : public IMapSaver {
public:
    // The prefix ends in an underscore and the format adds another, so chunk (3, 5) becomes
    // "GrassChunk__3_5".
    static std::string Key(glm::ivec2 c) { return fmt::format("{0}_{1}_{2}", "GrassChunk_", c.x, c.y); }
    bool HasSave(glm::ivec2 c) const override { return store.count(Key(c)) != 0; }
    void SaveMap(const std::string&, int, int) override {}
    std::tuple<std::string, int, int> LoadMap() const override { return {"", 0, 0}; }
    void DeleteSave() override {}
    void SaveChunk(glm::ivec2 c, std::span<const std::uint8_t> value) override {
        store[Key(c)] = engine::Base64Encode(value);
        ++writes;
        written.push_back(c);
    }
    // A missing chunk returns false and leaves the output untouched.
    bool TryLoadChunk(glm::ivec2 c, std::vector<std::uint8_t>& value) const override {
        auto it = store.find(Key(c));
        if (it == store.end()) return false;
        return engine::Base64Decode(it->second, value);
    }
    // Covers x from 0 to width - 1 and y likewise; chunks outside that range stay stored.
    void DeleteAllGrassChunks(int width, int height) override {
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y) store.erase(Key({x, y}));
    }

    std::map<std::string, std::string> store;
    int writes = 0;
    std::vector<glm::ivec2> written;
};

}  // namespace game::testing
