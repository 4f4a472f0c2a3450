// The VIP rich text over long service texts: coloured runs, placeholders,
// full-width punctuation and stray tags, at 4 KB and 64 KB, so that the
// cost per byte can be compared (the conversion is one pass).
#include <benchmark/benchmark.h>

#include <string>

#include "panels/vip/VipRichText.h"

namespace {

std::string serviceText(std::size_t bytes) {
    const std::string piece =
        "Bônus de <font color='#ffcc00'>{num}%</font> no ouro\xEF\xBC\x8C" "experiência<font color=\"#9fe6a0\">dobrada"
        "</font>&nbsp;<b>hoje</b> 1 < 2 & mais\xE3\x80\x82 ";
    std::string out;
    while (out.size() < bytes) out += piece;
    out.resize(bytes);
    return out;
}

void BM_VipRichText(benchmark::State& state) {
    const std::string text = serviceText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(qz::vipRichText(text, "30"));
    state.SetBytesProcessed(static_cast<long long>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_VipRichText)->Arg(4096)->Arg(65536)->Unit(benchmark::kMicrosecond);

}  // namespace
