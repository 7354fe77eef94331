// The real game's speed in one run, printed as tables: headless frames per second of a scripted
// mow-and-sell run on Island1 and Island8 (with the physics world the host builds; also with the
// frame prepared for drawing, as a windowed run does), the frame times on Island8 with 0, 10,000
// and 50,000 hay while settling and settled, the heap allocations of a steady frame, and the time
// from launch to the first island frame with a remote source that answers at once.
// Usage: bench_game_speed [frames of the scripted run, default 36000] [sections]

#include "app/AppOptions.h"
#include "app/EngineHost.h"
#include "core/config/EGrass.h"
#include "core/config/RootConfig.h"
#include "core/level/IGcLevel.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/ecs/EntityQuery.h"
#include "engine/ecs/TransformComponents.h"
#include "engine/ecs/World.h"
#include "engine/platform/PrefsStore.h"
#include "engine/render/Renderer.h"
#include "game/GameMain.h"
#include "game/scenes/GameScenes.h"
#include "sdk/core/Quorlane.h"
#include "services/IRemoteConfigLoader.h"
#include "services/RemoteConfigLoader.h"
#include "world/hay/CollectBanComponent.h"
#include "world/hay/GridPositionComponent.h"
#include "world/hay/HayComponent.h"
#include "world/hay/HayPrefabComponent.h"
#include "world/hay/IHayCollector.h"
#include "world/hay/JumpHayComponent.h"
#include "world/hay/LayingHayTag.h"
#include "world/hay/StaticSpawnedHayComponent.h"

#include <execinfo.h>
#include <sqlite3.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

// Counting allocator: every operator new, and every malloc of the C libraries (Bullet, SQLite,
// Detour, ...), adds one while counting is on, to the main thread's count (the frame) or to the
// other threads' (the SDK's watchdog, job workers). MOWLAND_BENCH_TRACE=N prints where the first N
// counted allocations of the main thread come from; MOWLAND_BENCH_TRACE_OTHERS=N those of the
// other threads.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace {
std::atomic<bool> g_counting{false};
std::atomic<unsigned long long> g_allocations{0};
std::atomic<unsigned long long> g_otherAllocations{0};
std::atomic<unsigned long long> g_cAllocations{0};
thread_local bool t_mainThread = false;
thread_local bool t_inTrace = false;
int g_trace = 0;
int g_traceOthers = 0;
void Count(bool fromC, std::size_t size) {
    if (!g_counting.load(std::memory_order_relaxed) || t_inTrace) return;
    const bool main = t_mainThread;
    if (main && fromC) g_cAllocations.fetch_add(1, std::memory_order_relaxed);
    const auto n = (main ? g_allocations : g_otherAllocations).fetch_add(1, std::memory_order_relaxed);
    if (static_cast<long long>(n) < (main ? g_trace : g_traceOthers)) {
        t_inTrace = true;
        void* frames[24];
        const int depth = backtrace(frames, 24);
        std::fprintf(stderr, "--- %s%sallocation %llu, %zu bytes\n", main ? "" : "other thread's ",
                     fromC ? "malloc " : "", n, size);
        backtrace_symbols_fd(frames, depth, 2);
        t_inTrace = false;
    }
}
void* Aligned(std::size_t size, std::size_t align) {
    return __libc_memalign(align, (size + align - 1) / align * align);
}
}  // namespace

// glibc lets the program replace malloc: these forward to its own after counting.
extern "C" {
void* malloc(std::size_t size) noexcept {
    Count(true, size);
    return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) noexcept {
    Count(true, n * size);
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) noexcept {
    Count(true, size);
    return __libc_realloc(p, size);
}
void* memalign(std::size_t align, std::size_t size) noexcept {
    Count(true, size);
    return __libc_memalign(align, size);
}
void* aligned_alloc(std::size_t align, std::size_t size) noexcept {
    Count(true, size);
    return __libc_memalign(align, size);
}
int posix_memalign(void** out, std::size_t align, std::size_t size) noexcept {
    Count(true, size);
    void* p = __libc_memalign(align, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void free(void* p) noexcept {
    __libc_free(p);
}
}

void* operator new(std::size_t size) {
    Count(false, size);
    if (void* p = __libc_malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    Count(false, size);
    if (void* p = Aligned(size, static_cast<std::size_t>(align))) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return operator new(size, align);
}
void operator delete(void* p) noexcept {
    __libc_free(p);
}
void operator delete[](void* p) noexcept {
    __libc_free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    __libc_free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    __libc_free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    __libc_free(p);
}

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// One headless game as mowland runs it, on its own data folder, starting on `level`. With
// `prepareDrawing` the renderer works its frames out for the null device as a windowed run would
// (mowland --headless skips that).
class HeadlessGame {
public:
    HeadlessGame(int level, const fs::path& script, bool remoteAnswersAtOnce, bool prepareDrawing = false) {
        _dir = fs::temp_directory_path() / ("mowland-bench-" + std::to_string(level) + "-" +
                                            std::to_string(Clock::now().time_since_epoch().count()));
        fs::create_directories(_dir);
        {
            auto prefs = engine::PrefsStore::InFolder(_dir);
            prefs->SetInt("GameProfile_LevelNumber", level);
            prefs->SetInt("GameProfile_SavedLevel", level);
            prefs->SetInt("GameProfile_MaxLevelReached", level);
            prefs->Save();
        }
        app::AppOptions options;
        options.headless = true;
        options.dataDir = _dir.string();
        options.inputScript = script.string();
        options.seed = 1;
        options.logLevel = engine::LogLevel::Warning;
        std::string error;
        if (!_host.Open(options, error)) {
            std::fprintf(stderr, "bench: %s\n", error.c_str());
            std::exit(1);
        }
        engine::Log::SetConsole(false);
        if (prepareDrawing) _host.GetRenderer().SetDrawing(true);
        _prefs = engine::PrefsStore::InFolder(_dir);
        game::GameOptions g;
        g.dataDir = _dir;
        g.headless = true;
        g.ui = &_host.Ui();
        g.input = &_host.GetInput();
        g.sdk.AppEvents = &_host.Events();
        g.prefs = _prefs.get();
        g.sdk.Prefs = _prefs.get();
        const auto start = Clock::now();
        _game = game::GameMain::Install(_host.App(), std::move(g));
        // Frames until the island's level is ready (the veil lifted).
        bool answered = false;
        while (!LevelLoaded()) {
            if (remoteAnswersAtOnce && !answered && _game->HasProjectContext()) {
                auto loader = _game->ProjectContainer().Resolve<game::IRemoteConfigLoader>();
                if (auto* real = dynamic_cast<game::RemoteConfigLoader*>(loader.get())) {
                    real->OnRemoteConfigInitialized();
                    answered = true;
                }
            }
            _host.App().Frame();
            if (++_loadFrames > 60 * 60) {
                std::fprintf(stderr, "bench: island %d never loaded\n", level);
                std::exit(1);
            }
        }
        _loadWall = Ms(Clock::now() - start);
    }
    ~HeadlessGame() {
        _game.reset();
        _prefs->Save();
        _prefs.reset();
        sdk::Quorlane::ResetForTests();
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }

    bool LevelLoaded() {
        engine::di::Container* main = game::GameScenes::SceneContainer(_host.App(), _game->Config().Scenes->Main);
        if (!main) return false;
        auto level = main->TryResolve<game::IGcLevel>();
        return level && level->IsLevelLoaded();
    }
    void Frame() { _host.App().Frame(); }
    engine::Application& App() { return _host.App(); }
    game::GameMain& Game() { return *_game; }
    engine::PrefsStore& Prefs() { return *_prefs; }
    int LoadFrames() const { return _loadFrames; }
    double LoadWallMs() const { return _loadWall; }

private:
    fs::path _dir;
    app::EngineHost _host;
    std::unique_ptr<engine::PrefsStore> _prefs;
    std::unique_ptr<game::GameMain> _game;
    int _loadFrames = 0;
    double _loadWall = 0;
};

// The mow-and-sell pattern of the farm test (up onto the island mowing, back onto the unload
// pad), repeated for the whole run.
fs::path WriteScript(int frames) {
    const fs::path path = fs::temp_directory_path() / "mowland-bench-mow-and-sell.jsonl";
    std::ofstream out(path);
    for (int base = 0; base + 600 <= frames + 600; base += 600) {
        out << "{\"frame\": " << base + 30 << ", \"key\": \"Up\", \"down\": true}\n";
        out << "{\"frame\": " << base + 330 << ", \"key\": \"Up\", \"down\": false}\n";
        out << "{\"frame\": " << base + 340 << ", \"key\": \"Down\", \"down\": true}\n";
        out << "{\"frame\": " << base + 600 << ", \"key\": \"Down\", \"down\": false}\n";
    }
    return path;
}

struct Times {
    double median = 0, p99 = 0, worst = 0;
    int frames = 0;
};
Times Summarise(std::vector<double> ms) {
    Times t;
    t.frames = static_cast<int>(ms.size());
    if (ms.empty()) return t;
    std::sort(ms.begin(), ms.end());
    t.median = ms[ms.size() / 2];
    t.p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    t.worst = ms.back();
    return t;
}

// CPU time of this thread: on a machine shared with other work it shows what the run cost even
// when the thread waited for a core.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Where the run ended, to the last bit: the hero's position and a digest of the saved store. A change
// that only does less leaves both exactly as they were.
void PrintOutcome(HeadlessGame& g, int level) {
    glm::vec3 hero(0.0f);
    for (const std::string& name : g.Game().Config().Scenes->Islands)
        if (engine::di::Container* island = game::GameScenes::SceneContainer(g.App(), name))
            if (auto collector = island->TryResolve<game::IHayCollector>()) hero = collector->Transform().Position();
    g.Prefs().Save();
    unsigned long long digest = 1469598103934665603ull;
    auto mix = [&](const std::string& text) {
        for (unsigned char ch : text) digest = (digest ^ ch) * 1099511628211ull;
    };
    // MOWLAND_BENCH_DUMP=PREFIX also writes the rows to PREFIX-<island>.txt, to compare runs by eye.
    std::ofstream dump;
    if (const char* prefix = std::getenv("MOWLAND_BENCH_DUMP"))
        dump.open(std::string(prefix) + "-" + std::to_string(level) + ".txt");
    size_t keys = 0;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(g.Prefs().File().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* rows = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, type, quote(value) FROM prefs ORDER BY key", -1, &rows, nullptr) ==
            SQLITE_OK)
            while (sqlite3_step(rows) == SQLITE_ROW) {
                ++keys;
                for (int i = 0; i < 3; ++i) {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(rows, i));
                    mix(std::string(text ? text : "") + "|");
                    if (dump) dump << (text ? text : "") << (i < 2 ? "|" : "\n");
                }
            }
        sqlite3_finalize(rows);
    }
    sqlite3_close(db);
    std::printf(
        "           end: island ready at frame %d, hero at (%a, %a, %a), saved store %zu keys, digest %016llx\n",
        g.LoadFrames(), static_cast<double>(hero.x), static_cast<double>(hero.y), static_cast<double>(hero.z), keys,
        digest);
}

void ScriptedRun(int level, int frames, const fs::path& script, bool prepareDrawing = false) {
    HeadlessGame g(level, script, true, prepareDrawing);
    const auto start = Clock::now();
    const double cpuStart = ThreadCpuMs();
    for (int i = 0; i < frames; ++i) g.Frame();
    const double cpu = ThreadCpuMs() - cpuStart;
    const double ms = Ms(Clock::now() - start);
    const double fps = frames / (ms / 1000.0);
    const double cpuFps = frames / (cpu / 1000.0);
    std::printf(
        "  Island%d  %6d frames  %8.0f ms  %8.0f frames/s  %6.1f x real time;  CPU %8.0f ms  %8.0f frames/s  "
        "%6.1f x%s\n",
        level, frames, ms, fps, fps / 60.0, cpu, cpuFps, cpuFps / 60.0, prepareDrawing ? "  (drawing prepared)" : "");
    PrintOutcome(g, level);
}

// Hay thrown up over the island's rectangle, away from the hero so nothing is picked up.
void SpawnHay(engine::ecs::World& w, const glm::vec3& hero, int count) {
    engine::ecs::Entity prefab = engine::ecs::Entity::Null();
    for (engine::ecs::Entity e : engine::ecs::EntityQuery(w).WithAll<game::ecs::HayPrefabComponent>().ToEntityArray())
        prefab = w.GetComponent<game::ecs::HayPrefabComponent>(e).Value;
    if (!w.Exists(prefab)) {
        std::fprintf(stderr, "bench: no hay template\n");
        std::exit(1);
    }
    unsigned seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 8) & 0xFFFF) / 65535.0f;
    };
    for (int i = 0; i < count;) {
        const glm::vec3 p(-18.0f + 36.0f * next(), 0.5f, 54.0f * next());
        if (glm::length(glm::vec2(p.x - hero.x, p.z - hero.z)) < 8.0f) continue;
        engine::ecs::Entity e = w.Instantiate(prefab);
        w.SetComponent<engine::ecs::Translation>(e, {p});
        if (w.HasComponent<game::ecs::HayComponent>(e))
            w.SetComponent<game::ecs::HayComponent>(e, {game::EGrass::Red});
        else
            w.AddComponent<game::ecs::HayComponent>(e, {game::EGrass::Red});
        w.AddComponent<game::ecs::LayingHayTag>(e);
        w.AddComponent<game::ecs::GridPositionComponent>(e);
        w.AddComponent<game::ecs::CollectBanComponent>(e, {0.5f});
        w.AddComponent<game::ecs::JumpHayComponent>(
            e, {true, glm::vec3(next() * 2 - 1, 4.0f + next() * 2, next() * 2 - 1), glm::vec3(0.0f), 2.0f});
        ++i;
    }
}

bool AnyPhysicsLeft(engine::ecs::World& w) {
    return !engine::ecs::EntityQuery(w)
                .WithAny<game::ecs::JumpHayComponent, game::ecs::StaticSpawnedHayComponent>()
                .IsEmpty();
}

void HayTable(const fs::path& script) {
    HeadlessGame g(8, fs::path(), true, true);
    (void)script;
    for (int i = 0; i < 120; ++i) g.Frame();
    auto world = g.Game().ProjectContainer().Resolve<engine::ecs::World>();
    // MOWLAND_BENCH_WORKERS=N runs the entity jobs on N worker threads instead of the game's choice.
    if (const char* workers = std::getenv("MOWLAND_BENCH_WORKERS")) world->Jobs().SetWorkerThreads(std::atoi(workers));
    std::printf("  (entity jobs on %d worker threads)\n", world->Jobs().WorkerThreads());
    engine::di::Container* island = game::GameScenes::SceneContainer(g.App(), g.Game().Config().Scenes->Islands.back());
    glm::vec3 hero(0.0f);
    if (island)
        if (auto collector = island->TryResolve<game::IHayCollector>()) hero = collector->Transform().Position();
    // MOWLAND_BENCH_FRAMES=1 also prints every settling frame's time, to see where the spikes are.
    const bool everyFrame = std::getenv("MOWLAND_BENCH_FRAMES") != nullptr;
    // Wall time, and the thread's CPU time: on a shared machine the second leaves out the waits
    // for a core.
    auto timeFrames = [&](int n, bool untilSettled) {
        std::vector<double> ms, cpu;
        for (int i = 0; i < n; ++i) {
            if (untilSettled && !AnyPhysicsLeft(*world)) break;
            const double c = ThreadCpuMs();
            const auto t = Clock::now();
            g.Frame();
            ms.push_back(Ms(Clock::now() - t));
            cpu.push_back(ThreadCpuMs() - c);
        }
        if (everyFrame && untilSettled) {
            for (std::size_t i = 0; i < ms.size(); ++i) std::printf("%s%.2f", i % 20 ? " " : "\n    ", ms[i]);
            std::printf("\n");
        }
        return std::pair(Summarise(std::move(ms)), Summarise(std::move(cpu)));
    };
    auto row = [](int hay, const char* phase, const std::pair<Times, Times>& t) {
        const auto& [wall, cpu] = t;
        std::printf("  %6d  %-9s %5d  %8.3f  %8.3f  %8.3f   %8.3f  %8.3f  %8.3f\n", hay, phase, wall.frames,
                    wall.median, wall.p99, wall.worst, cpu.median, cpu.p99, cpu.worst);
    };
    std::printf("     hay  phase    frames  median ms   p99 ms  worst ms   CPU: median     p99     worst\n");
    row(0, "settled", timeFrames(600, false));
    for (int hay : {10000, 50000}) {
        for (engine::ecs::Entity e :
             engine::ecs::EntityQuery(*world).WithAll<game::ecs::LayingHayTag>().ToEntityArray())
            world->DestroyEntity(e);
        g.Frame();
        SpawnHay(*world, hero, hay);
        row(hay, "settling", timeFrames(600, true));
        row(hay, "settled", timeFrames(300, false));
    }
}

// Counts the allocations of n frames on the main thread and on the others.
struct AllocationCount {
    int frames = 0;
    unsigned long long main = 0;    // the frame's thread, operator new and malloc
    unsigned long long fromC = 0;   // of those, malloc from the C libraries
    unsigned long long others = 0;  // other threads
    int framesAllocating = 0;       // frames whose main thread allocated at all
};

AllocationCount CountFrames(HeadlessGame& g, int n) {
    g_allocations = 0;
    g_otherAllocations = 0;
    g_cAllocations = 0;
    AllocationCount c;
    c.frames = n;
    g_counting = true;
    for (int i = 0; i < n; ++i) {
        const auto before = g_allocations.load();
        g.Frame();
        if (g_allocations.load() != before) ++c.framesAllocating;
    }
    g_counting = false;
    c.main = g_allocations.load();
    c.fromC = g_cAllocations.load();
    c.others = g_otherAllocations.load();
    return c;
}

void Allocations(const fs::path& script) {
    auto row = [](const char* what, const char* window, const AllocationCount& c) {
        const double n = c.frames;
        std::printf(
            "  Island8, %-22s %-18s %.3f allocations per frame (%.3f of them malloc), other threads %.3f;"
            " %d of %d frames allocated\n",
            what, window, c.main / n, c.fromC / n, c.others / n, c.framesAllocating, c.frames);
    };
    // After 600 frames of warm-up: the next 600 frames, then a longer look at rare work (banner
    // rotations, saves, buyers coming and going), 18,000 frames unless MOWLAND_BENCH_ALLOC_FRAMES
    // says otherwise.
    const char* frames = std::getenv("MOWLAND_BENCH_ALLOC_FRAMES");
    const int longer = frames && std::atoi(frames) > 0 ? std::atoi(frames) : 18000;
    char longWindow[32];
    std::snprintf(longWindow, sizeof longWindow, "next %d frames:", longer);
    {
        HeadlessGame g(8, script, true, true);
        for (int i = 0; i < 600; ++i) g.Frame();
        row("mowing and selling,", "next 600 frames:", CountFrames(g, 600));
        row("mowing and selling,", longWindow, CountFrames(g, longer));
    }
    // The first game is gone first: a game left standing unpumped is a hung main thread to its
    // SDK's watchdog, which then writes a report.
    HeadlessGame idle(8, fs::path(), true, true);
    for (int i = 0; i < 600; ++i) idle.Frame();
    row("hero standing still,", "next 600 frames:", CountFrames(idle, 600));
    row("hero standing still,", longWindow, CountFrames(idle, longer));
}

void Launch() {
    for (bool atOnce : {false, true}) {
        HeadlessGame g(1, fs::path(), atOnce);
        std::printf("  remote %-16s first island frame at frame %4d = %.2f s of game time (%.0f ms wall)\n",
                    atOnce ? "answers at once:" : "never answers:", g.LoadFrames(), g.LoadFrames() / 60.0,
                    g.LoadWallMs());
    }
}

}  // namespace

int main(int argc, char** argv) {
    // bench_game_speed [frames] [section...]: sections launch, run (run1, run8:
    // one island only), run-drawn, hay, alloc (default: all).
    t_mainThread = true;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (const char* trace = std::getenv("MOWLAND_BENCH_TRACE")) g_trace = std::atoi(trace);
    if (const char* others = std::getenv("MOWLAND_BENCH_TRACE_OTHERS")) g_traceOthers = std::atoi(others);
    if (g_trace > 0 || g_traceOthers > 0) {
        void* warm[2];
        backtrace(warm, 2);  // loads what backtrace needs before counting starts
    }
    const int frames = argc > 1 ? std::atoi(argv[1]) : 36000;
    std::vector<std::string> sections(argv + std::min(argc, 2), argv + argc);
    auto wants = [&](const char* s) {
        return sections.empty() || std::find(sections.begin(), sections.end(), s) != sections.end();
    };
    const fs::path script = WriteScript(frames + 4000);
    if (wants("launch")) {
        std::printf("Launch to the first island frame (splash %.1f s included):\n", 1.5);
        Launch();
    }
    if (wants("run") || wants("run1") || wants("run8")) {
        std::printf("Headless scripted mow-and-sell run, real physics, one thread:\n");
        if (!wants("run8") || wants("run")) ScriptedRun(1, frames, script);
        if (!wants("run1") || wants("run")) ScriptedRun(8, frames, script);
    }
    if (wants("run-drawn")) {
        std::printf("The same with the frame prepared for the null device (as a windowed run would):\n");
        ScriptedRun(1, frames, script, true);
        ScriptedRun(8, frames, script, true);
    }
    if (wants("hay")) {
        std::printf("Frame times on Island8 (everything but GL: null device, drawing prepared):\n");
        HayTable(script);
    }
    if (wants("alloc")) {
        std::printf("Heap allocations per steady frame (drawing prepared for the null device):\n");
        Allocations(script);
    }
    return 0;
}
