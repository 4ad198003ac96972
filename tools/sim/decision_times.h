// How long decisions took: the count, the longest, and the median read from a histogram of
// 1 % wide bins, so that a run of any length keeps its times without allocating.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

namespace kurpalotti::sim {

class DecisionTimes {
public:
    void Add(double ms) {
        ++count_;
        if (ms > max_) max_ = ms;
        ++bins_[Bin(ms)];
    }
    long count() const { return count_; }
    double max() const { return max_; }
    // The middle time, to within 1 %; 0 when no decision was timed.
    double Median() const {
        long seen = 0;
        for (int b = 0; b < kBins; ++b) {
            seen += bins_[b];
            if (2 * seen >= count_ && count_ > 0) return std::min(max_, Middle(b));
        }
        return 0;
    }

private:
    static constexpr double kLowest = 1e-4;  // ms: shorter times share the first bin
    static constexpr double kStep = 1.01;
    static constexpr int kBins = 2100;  // up to about 100 s
    static int Bin(double ms) {
        if (ms <= kLowest) return 0;
        const int b = 1 + static_cast<int>(std::log(ms / kLowest) / std::log(kStep));
        return b < kBins ? b : kBins - 1;
    }
    // The geometric middle of a bin.
    static double Middle(int b) { return b == 0 ? kLowest : kLowest * std::pow(kStep, b - 0.5); }

    long count_ = 0;
    double max_ = 0;
    std::array<long, kBins> bins_{};
};

}  // namespace kurpalotti::sim
