// mowland: parses the flags, builds the engine host, installs the content and runs it.
// Exit codes: 0 clean quit (window close, SIGINT, SIGTERM, --frames), 1 the run could not start
// or failed, 2 bad command line.

#include "app/AppOptions.h"
#include "app/EngineHost.h"
#include "app/PlaceholderScene.h"
#include "engine/core/Log.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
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
        return 1;
    }
    // The game's start-up plugs in here, in place of the placeholder: game::GameMain::Install(host).
    app::PlaceholderScene::Install(host);
    return host.Run();
}
