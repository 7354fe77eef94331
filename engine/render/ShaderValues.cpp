/*
 * Keeps uniform values in a small list searched from the front by name, and gives the set a fresh
 * stamp on each change.
 */
#include "engine/render/ShaderValues.h"

#include <atomic>

namespace engine {

uint64_t ShaderValues::NextStamp() {
    static std::atomic<uint64_t> next{0};
    // Counts up before returning, so the first stamp is 1 and 0 stays the mark of a set never
    // changed.
    return ++next;
}

void ShaderValues::Set(std::string_view name, Value value) {
    _stamp = NextStamp();
    for (Property& p : _properties) {
        if (p.name == name) {
            p.value = std::move(value);
            return;
        }
    }
    // Growing the list can move its entries, so pointers from Find don't outlive a Set.
    _properties.push_back({std::string(name), std::move(value)});
}

const ShaderValues::Value* ShaderValues::Find(std::string_view name) const {
    for (const Property& p : _properties)
        if (p.name == name) return &p.value;
    return nullptr;
}

std::shared_ptr<Texture2D> ShaderValues::GetTexture2D(std::string_view name) const {
    const auto* t = Get<std::shared_ptr<Texture2D>>(name);
    return t ? *t : nullptr;
}

std::shared_ptr<Texture3D> ShaderValues::GetTexture3D(std::string_view name) const {
    const auto* t = Get<std::shared_ptr<Texture3D>>(name);
    return t ? *t : nullptr;
}

}  // namespace engine
