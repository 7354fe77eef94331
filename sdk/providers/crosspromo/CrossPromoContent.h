#pragma once
// Where a creative's pictures come from, chosen by the path's prefix: "atlas://<atlas>/<sprite>"
// a sprite of a sprite atlas, "https://" a web content, "file://" a local PNG, anything else a
// built-in resource (<assets>/resources/<path>.png). A loader answers through its callback,
// possibly at once, and logs every failure with the "[CrossPromo] " prefix.

#include "engine/ui/Sprite.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine::ui {
struct NamedSprite;
class SpriteRegistry;
}  // namespace engine::ui

namespace sdk {

// A loaded picture: a named sprite of an atlas (art drawn with primitives or a texture), or a
// texture.
struct CrossPromoArt {
    const engine::ui::NamedSprite* Named = nullptr;
    engine::ui::Sprite Texture;

    bool IsEmpty() const { return Named == nullptr && Texture.texture == nullptr; }
};

// What a load answers to: a callable, or a shared target told which of its parts answered. The
// target form is copied without allocating, which the banner's loads rely on.
class ICrossPromoArtAnswer {
public:
    virtual ~ICrossPromoArtAnswer() = default;
    virtual void Answer(int part, const CrossPromoArt& art, bool success) = 0;
};

class CrossPromoArtCallback {
public:
    CrossPromoArtCallback() = default;
    template <typename F>
    requires(!std::is_same_v<std::decay_t<F>, CrossPromoArtCallback> &&
             std::is_invocable_v<F&, const CrossPromoArt&, bool>) CrossPromoArtCallback(F&& function)
        : _function(std::forward<F>(function)) {}
    CrossPromoArtCallback(std::shared_ptr<ICrossPromoArtAnswer> target, int part)
        : _target(std::move(target)), _part(part) {}

    void operator()(const CrossPromoArt& art, bool success) const {
        if (_target)
            _target->Answer(_part, art, success);
        else if (_function)
            _function(art, success);
    }
    explicit operator bool() const { return _target || _function; }

private:
    std::function<void(const CrossPromoArt& art, bool success)> _function;
    std::shared_ptr<ICrossPromoArtAnswer> _target;
    int _part = 0;
};

class IContentLoader {
public:
    virtual ~IContentLoader() = default;
    virtual bool CanLoad(std::string_view path) const = 0;
    virtual void Load(const std::string& path, CrossPromoArtCallback done) = 0;
};

class AtlasContentLoader final : public IContentLoader {
public:
    static constexpr std::string_view Prefix = "atlas://";
    // Atlases by name; "ui" is the game's shared sprite registry unless given.
    explicit AtlasContentLoader(std::map<std::string, engine::ui::SpriteRegistry*, std::less<>> atlases = {});
    bool CanLoad(std::string_view path) const override { return path.starts_with(Prefix); }
    void Load(const std::string& path, CrossPromoArtCallback done) override;

private:
    std::map<std::string, engine::ui::SpriteRegistry*, std::less<>> _atlases;
};

// Remote content is not fetched in this build (no promotion service is contacted): every request
// fails, logged, and the creative is passed over.
class WebContentLoader final : public IContentLoader {
public:
    static constexpr std::string_view Prefix = "https://";
    bool CanLoad(std::string_view path) const override { return path.starts_with(Prefix); }
    void Load(const std::string& path, CrossPromoArtCallback done) override;
};

class FileContentLoader final : public IContentLoader {
public:
    static constexpr std::string_view Prefix = "file://";
    bool CanLoad(std::string_view path) const override { return path.starts_with(Prefix); }
    void Load(const std::string& path, CrossPromoArtCallback done) override;
};

class BuiltInContentLoader final : public IContentLoader {
public:
    // Resources under <resourcesRoot>; empty: the SDK's assets' "resources" folder.
    explicit BuiltInContentLoader(std::string resourcesRoot = {}) : _root(std::move(resourcesRoot)) {}
    bool CanLoad(std::string_view) const override { return true; }
    // A picture read once is kept: the creatives come round again and again.
    void Load(const std::string& path, CrossPromoArtCallback done) override;

private:
    std::string _root;
    // By the name asked for (the resources folder is fixed for the run); only pictures that loaded.
    std::map<std::string, std::shared_ptr<engine::Texture2D>, std::less<>> _pictures;
};

// The loaders in prefix order, the built-in one last.
class CrossPromoContentProviders {
public:
    CrossPromoContentProviders();
    explicit CrossPromoContentProviders(std::vector<std::unique_ptr<IContentLoader>> loaders)
        : _loaders(std::move(loaders)) {}

    IContentLoader* LoaderFor(std::string_view path) const;
    // An empty path answers at once: nothing to load, success.
    void Load(const std::string& path, CrossPromoArtCallback done) const;

private:
    std::vector<std::unique_ptr<IContentLoader>> _loaders;
};

}  // namespace sdk
