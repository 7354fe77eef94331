/*
 * Turns the argument strings into an AppOptions value in a single left-to-right pass. A long flag
 * is first split at its '=', then an if-chain matches the name and takes its value through one of
 * two local helpers, which also word the error. Numbers go through ParseCount, and named choices
 * are compared as exact, lower-case words. Parsing stops at the first problem with one message in
 * error, and what was read up to then stays in out, so callers should use out only after true.
 * Rules that span two flags are checked after the loop.
 */
#include "app/AppOptions.h"

#include <fmt/format.h>

#include <charconv>
#include <string_view>

namespace app {

namespace {

// Accepts plain decimal digits and nothing else: from_chars skips no blanks and takes no sign for
// an unsigned type, so "-1", "+5" and " 7" fail. A number too large for 64 bits fails through ec.
// With "12x" the end pointer stops at the x, so the result is false although out already holds 12.
bool ParseCount(std::string_view text, uint64_t& out) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

bool AppOptions::Parse(const std::vector<std::string>& args, AppOptions& out, std::string& error) {
    out = AppOptions{};
    for (size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> inlineValue;
        // Only the first '=' splits, so "--data-dir=a=b" gives the value "a=b". A short flag is
        // never split, which makes "-h=1" an unknown flag.
        if (const size_t eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = flag.substr(eq + 1);
            flag.resize(eq);
        }
        // The value of a flag that takes one: "--frames 60" or "--frames=60".
        auto value = [&](std::string& into) {
            if (inlineValue) {
                into = *inlineValue;
            } else if (i + 1 < args.size()) {
                // Moving i on consumes the value, so the loop does not read it as a flag on its
                // next turn.
                into = args[++i];
            } else {
                error = fmt::format("{} needs a value", flag);
                return false;
            }
            // Catches both "--frames=" and an empty argument after the flag, so no branch below
            // sees an empty value.
            if (into.empty()) {
                error = fmt::format("{} needs a value", flag);
                return false;
            }
            return true;
        };
        // Refuses "--headless=false" rather than dropping the "false" and switching headless on.
        auto noValue = [&] {
            if (!inlineValue) return true;
            error = fmt::format("{} takes no value", flag);
            return false;
        };

        std::string v;
        if (flag == "--help" || flag == "-h") {
            if (!noValue()) return false;
            out.help = true;
        } else if (flag == "--headless") {
            if (!noValue()) return false;
            out.headless = true;
        } else if (flag == "--fixed-step") {
            if (!noValue()) return false;
            out.fixedStep = true;
        } else if (flag == "--frames") {
            if (!value(v)) return false;
            // Zero is refused because the field uses 0 for "no limit"; an explicit 0 could not be
            // told from a flag that was not given.
            if (!ParseCount(v, out.frames) || out.frames == 0) {
                error = fmt::format("--frames expects a whole number of 1 or more, not '{}'", v);
                return false;
            }
        } else if (flag == "--draw-last") {
            if (!value(v)) return false;
            if (!ParseCount(v, out.drawLast) || out.drawLast == 0) {
                error = fmt::format("--draw-last expects a whole number of 1 or more, not '{}'", v);
                return false;
            }
        } else if (flag == "--seed") {
            if (!value(v)) return false;
            // Parsed into a local because the field is an optional: 0 is a valid seed, and only an
            // engaged optional says that one was asked for.
            uint64_t seed = 0;
            if (!ParseCount(v, seed)) {
                error = fmt::format("--seed expects a whole number of 0 or more, not '{}'", v);
                return false;
            }
            out.seed = seed;
        } else if (flag == "--data-dir") {
            if (!value(out.dataDir)) return false;
        } else if (flag == "--screenshot") {
            if (!value(out.screenshot)) return false;
        } else if (flag == "--input") {
            if (!value(out.inputScript)) return false;
        } else if (flag == "--log-level") {
            if (!value(v)) return false;
            // Off is refused even when the name parses, so the accepted levels match the four in
            // the message.
            if (!engine::ParseLogLevel(v, out.logLevel) || out.logLevel == engine::LogLevel::Off) {
                error = fmt::format("--log-level expects debug, info, warning or error, not '{}'", v);
                return false;
            }
        } else if (flag == "--consent") {
            if (!value(v)) return false;
            if (v == "accept")
                out.consent = Consent::Accept;
            else if (v == "reject")
                out.consent = Consent::Reject;
            else if (v == "ask")
                out.consent = Consent::Ask;
            else {
                error = fmt::format("--consent expects accept, reject or ask, not '{}'", v);
                return false;
            }
        } else if (flag == "--antialias") {
            if (!value(v)) return false;
            if (v == "off")
                out.antialias = Antialias::Off;
            else if (v == "edges")
                out.antialias = Antialias::Edges;
            else if (v == "msaa")
                out.antialias = Antialias::Msaa;
            else {
                error = fmt::format("--antialias expects off, edges or msaa, not '{}'", v);
                return false;
            }
        } else {
            error = fmt::format("unknown flag {}", args[i]);
            return false;
        }
    }
    // Checked after the loop so that the two flags may come in either order. A drawLast larger
    // than frames passes: "--frames 5 --draw-last 60" simply draws the whole run.
    if (out.drawLast > 0 && out.frames == 0) {
        error = "--draw-last needs --frames: the last frames are counted from the end";
        return false;
    }
    return true;
}

std::string AppOptions::Usage() {
    return "Usage: mowland [flags]\n"
           "  --headless           run without a window: every frame advances 1/60 s, as fast as possible\n"
           "  --fixed-step         in a window too, every frame advances 1/60 s (repeatable screenshots)\n"
           "  --frames N           quit cleanly after N frames\n"
           "  --draw-last N        with --frames, draw only the last N frames (screenshots of long runs)\n"
           "  --data-dir DIR       keep preferences and the log in DIR (default $XDG_DATA_HOME/mowland)\n"
           "  --seed N             seed the shared random source\n"
           "  --screenshot FILE    write the last frame as PNG when the run ends (windowed runs)\n"
           "  --input FILE         replay scripted input (JSON lines, see README)\n"
           "  --log-level LEVEL    debug, info, warning or error (default info)\n"
           "  --consent ANSWER     accept, reject or ask: who answers the privacy window and the consent\n"
           "                       form (default ask in a window, accept with --headless)\n"
           "  --antialias MODE     off, edges (edge smoothing) or msaa (4x multisampling), over what the\n"
           "                       game's look asks (its default: off)\n"
           "  --help               show this text\n";
}

}  // namespace app
