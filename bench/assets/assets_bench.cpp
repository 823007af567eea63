// What a page load costs the scheme handler: the main bundle served from the held bytes, and
// decompressed anew per request as a table that may hold nothing does, beside a plain copy of the
// same bytes; and the stored against the served sizes.

#include "assets/asset_request.hpp"
#include "assets/program_assets.hpp"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <regex>
#include <string>

namespace {

using vorn::assets::EmbeddedAssetTable;

// The table is built on the first call, which main makes before any benchmark runs, so its
// construction is never timed. Later calls share this one instance and whatever it has kept by
// then.
EmbeddedAssetTable const& table()
{
    static const EmbeddedAssetTable instance(vorn::assets::program_asset_data());
    return instance;
}

// The key of the bundle the page shell loads.
std::string const& main_bundle()
{
    // The shell is fetched and searched once. A missing shell, or one whose script tag has other
    // attributes or another attribute order, gives an empty key, which main refuses.
    static const std::string key = [] {
        auto shell = table().get("/index.html");
        std::string html = shell ? std::string(shell->begin(), shell->end()) : std::string();
        std::smatch match;
        return std::regex_search(html, match, std::regex(R"re(<script type="module" crossorigin src="([^"]+)")re")) ? match[1].str()
                                                                                                                    : std::string();
    }();
    return key;
}

void report_sizes()
{
    std::size_t stored = 0, served = 0;
    std::printf("%-36s %12s %12s %7s\n", "asset", "stored", "served", "ratio");
    for (auto const& asset : table().assets()) {
        stored += asset.compressed.size();
        served += asset.size;
        // The key is printed by its length, so it need not end in a NUL. A ratio of 0.250 means
        // 1000 served bytes are stored as 250.
        std::printf("%-36.*s %12zu %12zu %7.3f\n", static_cast<int>(asset.key.size()), asset.key.data(), asset.compressed.size(), asset.size,
            static_cast<double>(asset.compressed.size()) / static_cast<double>(asset.size));
    }
    std::printf("%-36s %12zu %12zu %7.3f\n\n", "all eight", stored, served, static_cast<double>(stored) / static_cast<double>(served));
}

void serve_main_bundle(benchmark::State& state)
{
    auto const& key = main_bundle();
    for (auto _ : state) {
        auto answer = vorn::assets::serve_asset_request(table(), key);
        benchmark::DoNotOptimize(answer);
    }
    // Throughput counts the served size, not the compressed one, so it compares directly with
    // copy_main_bundle. The result of find is used unchecked because main has already made sure
    // the table contains the key.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(table().find(key)->size));
}
BENCHMARK(serve_main_bundle)->Unit(benchmark::kMicrosecond);

void serve_main_bundle_unheld(benchmark::State& state)
{
    // Static, because the library may call this function several times while it settles the
    // iteration count, and the table should be built only once. The 0 lets it hold no decompressed
    // bytes.
    static const EmbeddedAssetTable unheld(vorn::assets::program_asset_data(), 0);
    auto const& key = main_bundle();
    for (auto _ : state) {
        auto answer = vorn::assets::serve_asset_request(unheld, key);
        benchmark::DoNotOptimize(answer);
    }
}
BENCHMARK(serve_main_bundle_unheld)->Unit(benchmark::kMicrosecond);

void serve_page_shell(benchmark::State& state)
{
    for (auto _ : state) {
        auto answer = vorn::assets::serve_asset_request(table(), "/");
        benchmark::DoNotOptimize(answer);
    }
}
BENCHMARK(serve_page_shell)->Unit(benchmark::kMicrosecond);

void find_main_bundle(benchmark::State& state)
{
    auto const& key = main_bundle();
    for (auto _ : state)
        benchmark::DoNotOptimize(table().find(key));
}
BENCHMARK(find_main_bundle);

// The floor: handing out the bundle's bytes as if they were stored plain.
void copy_main_bundle(benchmark::State& state)
{
    // Fetched before the loop, so decompression stays out of the timing. The early return below
    // also keeps the later uses of plain from reading an empty result.
    auto plain = table().get(main_bundle());
    if (!plain) {
        state.SkipWithError("main bundle does not decompress");
        return;
    }
    for (auto _ : state) {
        // A fresh vector per iteration, so the floor includes allocating and freeing the memory as
        // well as copying.
        std::vector<std::uint8_t> copy(plain->begin(), plain->end());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(plain->size()));
}
BENCHMARK(copy_main_bundle)->Unit(benchmark::kMicrosecond);

}

int main(int argc, char** argv)
{
    // This must come before the benchmarks run, since they look up the key without checking the
    // result.
    if (main_bundle().empty() || !table().contains(main_bundle())) {
        std::fprintf(stderr, "the embedded page shell names no main bundle of the table\n");
        return 1;
    }
    std::printf("main bundle %s\n\n", main_bundle().c_str());
    report_sizes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
