#pragma once

#include <QtGlobal>

#include <algorithm>
#include <vector>

// The least and the middle of a run's samples, as the benches print them.
struct Figures
{
    qint64 min = 0;
    qint64 median = 0;
};

inline Figures figures(std::vector<qint64> samples)
{
    std::sort(samples.begin(), samples.end());
    if (samples.empty())
        return {};
    return {samples.front(), samples[samples.size() / 2]};
}
