// mowland: parses the flags, builds the engine host, installs the game and runs it.
// Exit codes: 0 clean quit (window close, SIGINT, SIGTERM, SIGHUP, --frames), 1 the run could not
// start or failed (also: another instance holds the data folder, the saved game cannot be
// opened), 2 bad command line, 3 the game gave up (for example no island could be loaded),
// 4 the run ended but its progress could not be saved.

#include "app/AppOptions.h"
#include "app/EngineHost.h"
#include "engine/core/Log.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/PrefsStore.h"
#include "game/GameMain.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // First of all: a signal during start-up is held until the game can quit cleanly.
    engine::AppEvents::InstallSignalHandlers();
    std::vector<std::string> args(argv + 1, argv + argc);
    app::AppOptions options;
    std::string error;
    if (!app::AppOptions::Parse(args, options, error)) {
        std::fprintf(stderr, "mowland: %s\n%s", error.c_str(), app::AppOptions::Usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(app::AppOptions::Usage().c_str(), stdout);
        return 0;
    }

    app::EngineHost host;
    if (!host.Open(options, error)) {
        std::fprintf(stderr, "mowland: %s\n", error.c_str());
        host.DiscardUnstartedRun();
        return 1;
    }

    // One key-value store for the whole run: the game's profile and the SDK's keys share it.
    std::unique_ptr<engine::PrefsStore> prefs = engine::PrefsStore::InFolder(host.Data().Path());
    if (!prefs->IsOpen()) {
        // Playing on from an empty profile would overwrite the real one at the first save.
        std::fprintf(stderr, "mowland: the saved game %s cannot be opened (%s); not starting\n", prefs->File().c_str(),
                     prefs->LastError().c_str());
        prefs.reset();
        host.DiscardUnstartedRun();
        return 1;
    }

    game::GameOptions gameOptions;
    gameOptions.dataDir = host.Data().Path();
    gameOptions.headless = host.IsHeadless();
    using Consent = app::AppOptions::Consent;
    const Consent consent = options.EffectiveConsent();
    gameOptions.consent = consent == Consent::Accept   ? game::EConsentAnswer::Accept
                          : consent == Consent::Reject ? game::EConsentAnswer::Reject
                                                       : game::EConsentAnswer::Ask;
    gameOptions.ui = &host.Ui();
    gameOptions.input = &host.GetInput();
    gameOptions.sdk.AppEvents = &host.Events();
    gameOptions.prefs = prefs.get();
    gameOptions.sdk.Prefs = prefs.get();

    // Declared after the host and the store, so the game is torn down before either.
    std::unique_ptr<game::GameMain> game;
    try {
        game = game::GameMain::Install(host.App(), std::move(gameOptions));
    } catch (const game::GameDataError& e) {
        std::fprintf(stderr, "mowland: %s\n", e.what());
        game.reset();
        prefs.reset();
        host.DiscardUnstartedRun();
        return 1;
    }

    int code = host.Run();
    if (game->ExitCode() != 0) {
        std::fprintf(stderr, "mowland: %s\n", game->ExitMessage().c_str());
        code = game->ExitCode();
    }
    // Disposing the game flushes its pending saves; then whatever else is buffered is committed.
    game.reset();
    if (!prefs->Save() || prefs->HasUnsavedChanges()) {
        std::fprintf(stderr, "mowland: progress was not saved: %s\n", prefs->LastError().c_str());
        engine::Log::Error("Progress of this run was not saved: {}", prefs->LastError());
        if (code == 0) code = 4;
    }
    return code;
}
