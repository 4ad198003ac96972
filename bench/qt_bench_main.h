// The main() of a benchmark program that draws: offscreen unless told otherwise, the game's font,
// then Google Benchmark's own start and end.
#pragma once

#include <QApplication>
#include <QFont>
#include <benchmark/benchmark.h>

namespace kurpalotti {

inline int RunDrawingBenchmarks(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace kurpalotti
