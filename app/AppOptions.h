#pragma once
// The mowland command line: what the run should be (windowed or headless, how long, with which
// data folder, seed, scripted input and log level), parsed from argv with clear errors.

#include "engine/core/Log.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
    bool headless = false;
    // A window whose frames each advance 1/60 s, whatever the wall clock does (screenshots).
    bool fixedStep = false;
    uint64_t frames = 0;  // 0: until the window closes or a signal
    // Only the last this many of the frames are drawn (0: all); the others run as a headless
    // frame does, so a long scripted run reaches its screenshot sooner.
    uint64_t drawLast = 0;
    std::string dataDir;  // empty: the default data folder
    std::optional<uint64_t> seed;
    std::string screenshot;
    std::string inputScript;
    engine::LogLevel logLevel = engine::LogLevel::Info;
    // Who answers the privacy window and the consent form; none given: ask in a window, accept
    // headless (a headless run has no player).
    enum class Consent { Ask, Accept, Reject };
    std::optional<Consent> consent;
    Consent EffectiveConsent() const { return consent ? *consent : headless ? Consent::Accept : Consent::Ask; }
    // Antialiasing chosen for this run, over what the game's look asks: none, the edge
    // smoothing pass, or a 4x multisampled window.
    enum class Antialias { Off, Edges, Msaa };
    std::optional<Antialias> antialias;
    bool help = false;

    // False with a message ("unknown flag --x") for anything it cannot take.
    static bool Parse(const std::vector<std::string>& args, AppOptions& out, std::string& error);
    static std::string Usage();
};

}  // namespace app
