/*
 * Turns a creative's art path into a picture and hands it to the caller's callback.
 * CrossPromoContentProviders asks its loaders in order and passes the request to the first one
 * that accepts the path, so a loader that accepts everything has to stand last. The loaders answer
 * before Load returns, on the caller's stack, either with art and true or, after logging an error,
 * with empty art and false.
 */
#include "sdk/providers/crosspromo/CrossPromoContent.h"

#include "sdk/core/Quorlane.h"
#include "sdk/core/settings/SettingsAssets.h"

#include "engine/render/Texture2D.h"
#include "engine/ui/SpriteRegistry.h"

#include <algorithm>
#include <filesystem>

namespace sdk {

namespace {

// An unset callback is skipped here, so callers need no test of their own. Receivers must look at
// the flag, since empty art also arrives with true when there was no path to load.
void Fail(const CrossPromoArtCallback& done) {
    if (done) done(CrossPromoArt{}, false);
}

}  // namespace

AtlasContentLoader::AtlasContentLoader(std::map<std::string, engine::ui::SpriteRegistry*, std::less<>> atlases)
    : _atlases(std::move(atlases)) {
    // The shared registry is added only to an empty map; a caller that passes atlases without "ui"
    // has no "ui" atlas. The registries are not owned and must outlive this loader.
    if (_atlases.empty()) _atlases.emplace("ui", &engine::ui::SpriteRegistry::Shared());
}

void AtlasContentLoader::Load(const std::string& path, CrossPromoArtCallback done) {
    const std::string_view rest = std::string_view(path).substr(Prefix.size());
    const std::size_t slash = rest.find('/');
    const std::string_view atlasName = slash == std::string_view::npos ? rest : rest.substr(0, slash);
    const std::string_view spriteName = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    auto atlas = _atlases.find(atlasName);
    if (atlas == _atlases.end() || !atlas->second) {
        Quorlane::Logger().LogError("[CrossPromo] Failed to load Atlas " + std::string(atlasName));
        Fail(done);
        return;
    }
    const engine::ui::NamedSprite* sprite = spriteName.empty() ? nullptr : atlas->second->Find(spriteName);
    if (!sprite) {
        Quorlane::Logger().LogError("[CrossPromo] Failed to load Sprite " + std::string(spriteName));
        Fail(done);
        return;
    }
    if (done) done(CrossPromoArt{sprite, {}}, true);
}

void WebContentLoader::Load(const std::string& path, CrossPromoArtCallback done) {
    Quorlane::Logger().LogError("[CrossPromo] Task exception: remote content is not fetched in this build (" + path +
                                ")");
    Fail(done);
}

void FileContentLoader::Load(const std::string& path, CrossPromoArtCallback done) {
    const std::string file = path.substr(Prefix.size());
    std::string error;
    auto texture = file.empty() ? nullptr : engine::Texture2D::LoadPng(file, error);
    if (!texture) {
        Quorlane::Logger().LogError("[CrossPromo] Failed to load Sprite " + file + (error.empty() ? "" : ": " + error));
        Fail(done);
        return;
    }
    if (done) done(CrossPromoArt{nullptr, engine::ui::Sprite{std::move(texture)}}, true);
}

void BuiltInContentLoader::Load(const std::string& path, CrossPromoArtCallback done) {
    // A picture read before comes from the kept ones, without building its file's path again.
    if (auto kept = _pictures.find(path); kept != _pictures.end()) {
        // The texture pointer is copied, so the kept entry holds on to its share for the next
        // request.
        if (done) done(CrossPromoArt{nullptr, engine::ui::Sprite{kept->second}}, true);
        return;
    }
    const std::filesystem::path root =
        _root.empty() ? std::filesystem::path(SettingsAssets::Root()) / "resources" : std::filesystem::path(_root);
    // Whole path components are compared below, so "icons/../x" is refused while "a..b" is
    // accepted.
    const std::filesystem::path relative(path);
    std::string error;
    std::shared_ptr<engine::Texture2D> texture;
    // A built-in name stays inside the resources folder.
    if (!path.empty() && relative.is_relative() &&
        std::none_of(relative.begin(), relative.end(), [](const auto& part) { return part == ".."; })) {
        texture = engine::Texture2D::LoadPng((root / (path + ".png")).string(), error);
        // A failed read is not remembered, so the next request for the same name tries the file
        // again.
        if (texture) _pictures.emplace(path, texture);
    }
    if (!texture) {
        Quorlane::Logger().LogError("[CrossPromo] Failed to load Sprite " + path);
        Fail(done);
        return;
    }
    if (done) done(CrossPromoArt{nullptr, engine::ui::Sprite{std::move(texture)}}, true);
}

CrossPromoContentProviders::CrossPromoContentProviders() {
    _loaders.push_back(std::make_unique<AtlasContentLoader>());
    _loaders.push_back(std::make_unique<WebContentLoader>());
    _loaders.push_back(std::make_unique<FileContentLoader>());
    _loaders.push_back(std::make_unique<BuiltInContentLoader>());
}

IContentLoader* CrossPromoContentProviders::LoaderFor(std::string_view path) const {
    for (const auto& loader : _loaders)
        if (loader->CanLoad(path)) return loader.get();
    return nullptr;
}

void CrossPromoContentProviders::Load(const std::string& path, CrossPromoArtCallback done) const {
    if (path.empty()) {
        // A creative may leave a picture out, so an empty path must not count as a failure.
        if (done) done(CrossPromoArt{}, true);
        return;
    }
    IContentLoader* loader = LoaderFor(path);
    // This happens only with a loader list given by the caller, as the default list ends with a
    // loader that takes any path.
    if (!loader) {
        Quorlane::Logger().LogError("[CrossPromo] Failed to load Sprite " + path);
        Fail(done);
        return;
    }
    loader->Load(path, std::move(done));
}

}  // namespace sdk
