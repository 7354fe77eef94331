// A stand-in for libFuzzer where the compiler has none (GCC builds): runs every seed file given
// (files or folders), then mutations of them from a fixed-seed generator, through the target's
// LLVMFuzzerTestOneInput until -runs or -max_total_time is reached. Takes libFuzzer's flag forms,
// so one command line serves both.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Run(const std::string& input) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

// Pieces that tend to find edges in numbers and text.
const char* const kTokens[] = {
    "0",    "-1",   "2147483647", "2147483648", "-2147483649", "9223372036854775807",  "1e300", "-1e39", "NaN",
    "null", "\"\"", "{}",         "[]",         "\\u0000",     "18446744073709551615", ",",     ":",     "\n"};

std::string Mutate(const std::string& seed, std::mt19937_64& rng) {
    std::string s = seed;
    const int steps = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < steps; ++i) {
        const std::size_t at = s.empty() ? 0 : rng() % (s.size() + 1);
        switch (rng() % 6) {
            case 0:  // flip a byte
                if (!s.empty()) s[at % s.size()] = static_cast<char>(rng());
                break;
            case 1:  // drop a run
                if (!s.empty()) s.erase(at % s.size(), 1 + rng() % 16);
                break;
            case 2:  // insert a token
                s.insert(at, kTokens[rng() % std::size(kTokens)]);
                break;
            case 3:  // cut short
                s.resize(at);
                break;
            case 4:  // repeat a run
                if (!s.empty()) {
                    const std::size_t from = at % s.size();
                    s.insert(at, s.substr(from, 1 + rng() % 32));
                }
                break;
            default:  // replace a digit run with a token
                if (const std::size_t d = s.find_first_of("0123456789", at); d != std::string::npos) {
                    const std::size_t end = s.find_first_not_of("0123456789.", d);
                    s.replace(d, (end == std::string::npos ? s.size() : end) - d, kTokens[rng() % std::size(kTokens)]);
                }
                break;
        }
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    long runs = -1;
    double maxSeconds = 10;
    std::vector<std::string> seeds;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("-runs=", 0) == 0) {
            runs = std::atol(a.c_str() + 6);
        } else if (a.rfind("-max_total_time=", 0) == 0) {
            maxSeconds = std::atof(a.c_str() + 16);
        } else if (a.rfind("-", 0) == 0) {
            continue;  // libFuzzer flags this driver does not have
        } else if (fs::is_directory(a)) {
            for (const auto& e : fs::recursive_directory_iterator(a))
                if (e.is_regular_file()) seeds.push_back(ReadAll(e.path()));
        } else if (fs::is_regular_file(a)) {
            seeds.push_back(ReadAll(a));
        }
    }
    if (seeds.empty()) seeds.emplace_back();
    for (const std::string& seed : seeds) Run(seed);

    std::mt19937_64 rng(0x6d6f776c616e64);
    const auto start = std::chrono::steady_clock::now();
    long done = 0;
    for (; runs < 0 || done < runs; ++done) {
        if (done % 64 == 0 &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= maxSeconds)
            break;
        Run(Mutate(seeds[rng() % seeds.size()], rng));
    }
    std::printf("fuzz driver: %zu seeds, %ld mutations, no finding\n", seeds.size(), done);
    return 0;
}
