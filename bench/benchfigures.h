#pragma once

#include <algorithm>

// The least, the middle and the largest of a run's samples, as the benches print them.
template <typename T>
struct Figures
{
    T min = T();
    T median = T();
    T max = T();
};

// Any container of samples (std::vector, QVector); none gives zeros.
template <typename Samples>
Figures<typename Samples::value_type> figures(Samples samples)
{
    std::sort(samples.begin(), samples.end());
    if (samples.empty())
        return {};
    return {samples.front(), samples[samples.size() / 2], samples.back()};
}
