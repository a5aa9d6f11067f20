// One paint of the text view showing 1 MiB of minified JavaScript (a single
// line of 1 MiB, shown as rows of up to 64 KiB), without and with word
// wrap: "cold" setting the text and painting it (nothing laid out before),
// "warm" painting the same screen again. The target is a paint under 16 ms.
#include "viewer/TTextView.h"

#include <QApplication>
#include <QPixmap>
#include <benchmark/benchmark.h>
#include <string>

namespace {

using karvelo::TTextView;

const std::string& MinifiedScript() {
    static const std::string text = [] {
        std::string s;
        for (int i = 0; s.size() < (1u << 20); ++i)
            s += "function f" + std::to_string(i) + "(a,b){return a+b*" + std::to_string(i) +
                 "};var x" + std::to_string(i) + "=f" + std::to_string(i) + "(1,2); ";
        s.resize(1u << 20);
        return s;
    }();
    return text;
}

void Paint(benchmark::State& state, bool wrap, bool cold) {
    TTextView view;
    view.resize(1000, 700);
    view.SetWordWrap(wrap);
    const std::string& text = MinifiedScript();
    view.SetText(text.data(), int64_t(text.size()));
    QPixmap target(view.viewport()->size());
    view.viewport()->render(&target); // lays out the first screen
    for (auto _ : state) {
        if (cold) // setting the text also lays out the last screen
            view.SetText(text.data(), int64_t(text.size()));
        view.viewport()->render(&target);
    }
}

void BM_PaintNoWrapCold(benchmark::State& state) {
    Paint(state, false, true);
}
void BM_PaintNoWrapWarm(benchmark::State& state) {
    Paint(state, false, false);
}
void BM_PaintWrapCold(benchmark::State& state) {
    Paint(state, true, true);
}
void BM_PaintWrapWarm(benchmark::State& state) {
    Paint(state, true, false);
}

BENCHMARK(BM_PaintNoWrapCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintNoWrapWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintWrapCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintWrapWarm)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
