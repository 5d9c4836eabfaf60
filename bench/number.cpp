// SPDX-License-Identifier: GPL-3.0-or-later
// Reading whole numbers against the standard library's own reading of the
// same inputs, std::from_chars (given the digits after a hexadecimal
// prefix, which it does not know). Prints Google Benchmark's table, then
// each reading's time over from_chars's.
//
//     build/bench/bench/bench_number [--benchmark_min_time=0.2] [--benchmark_repetitions=5]

#include <exercise.h>
#include <number.h>

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A table of named input sets is built before main starts, and main registers three timing loops
// for each set, handing each loop a pointer into that table. The runs report to a Ratios object,
// which prints the usual table and files each time under its benchmark's name. After the last run
// main rebuilds those names to look the times up, so the prefixes used in its two loops have to
// stay the same.
struct Input {
    std::string text;
    // What from_chars is given, and in which base.
    std::string digits;
    int base = 10;
};

std::vector<Input> decimal(std::vector<std::string> texts)
{
    std::vector<Input> inputs;
    // An empty text is fine here, since text[0] is then the terminating NUL. "+1234567" becomes
    // "1234567", while "-999999" keeps its sign, which from_chars accepts.
    for (auto& text : texts) {
        // from_chars takes no "+" and no leading spaces.
        std::string digits = text[0] == '+' ? text.substr(1) : text;
        inputs.push_back({ std::move(text), std::move(digits), 10 });
    }
    return inputs;
}

std::vector<Input> targets()
{
    std::vector<std::string> texts;
    for (int i = 0; i <= exercise::largestTarget; ++i)
        texts.push_back(std::to_string(i));
    return decimal(std::move(texts));
}

// Being const, the map never moves its vectors, so the pointers main registers stay good.
// "$FFFFFFFF" reads as -1 in readNumber, while from_chars finds FFFFFFFF out of range for a signed
// 32-bit value.
const std::map<std::string, std::vector<Input>> sets {
    { "targets 0-" + std::to_string(exercise::largestTarget), targets() },
    { "decimal to the limits",
        decimal({ "2147483647", "-2147483648", "+1234567", "0007", "-999999", "65535" }) },
    { "hexadecimal, every prefix",
        { { "$1F", "1F", 16 },
            { "x1F", "1F", 16 },
            { "X1f", "1f", 16 },
            { "0x7FFFFFFF", "7FFFFFFF", 16 },
            { "0XFFFF", "FFFF", 16 },
            { "$FFFFFFFF", "FFFFFFFF", 16 } } },
    { "not numbers",
        { { "?", "?", 10 },
            { "abc", "abc", 10 },
            { "7 ", "7 ", 10 },
            { "", "", 10 },
            { "- 7", "- 7", 10 },
            { "2147483648", "2147483648", 10 } } },
};

// For the texts that are not numbers, the time includes throwing and catching the ConversionError.
void readNumber(benchmark::State& state, const std::vector<Input>* inputs)
{
    for (auto _ : state)
        for (const Input& input : *inputs) {
            std::int32_t value = 0;
            try {
                value = exercise::readNumber(input.text);
            } catch (const exercise::ConversionError&) {
                value = -1;
            }
            benchmark::DoNotOptimize(value);
        }
    // One iteration is a pass over the whole set: 1000 iterations over 6 inputs count as 6000
    // items.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(inputs->size()));
}

// No exception is thrown here, so on bad texts this times the parsing alone.
void isWholeNumber(benchmark::State& state, const std::vector<Input>* inputs)
{
    for (auto _ : state)
        for (const Input& input : *inputs)
            benchmark::DoNotOptimize(exercise::isWholeNumber(input.text));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(inputs->size()));
}

void fromChars(benchmark::State& state, const std::vector<Input>* inputs)
{
    for (auto _ : state)
        for (const Input& input : *inputs) {
            std::int32_t value = 0;
            const char* end = input.digits.data() + input.digits.size();
            const auto result = std::from_chars(input.digits.data(), end, value, input.base);
            // Success needs both tests: for "7 " from_chars reports no error but stops at the
            // space, short of the end.
            benchmark::DoNotOptimize(result.ec == std::errc() && result.ptr == end);
            benchmark::DoNotOptimize(value);
        }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(inputs->size()));
}

// Keeps each benchmark's time per input, for the ratios: with
// --benchmark_repetitions the median of the repetitions, which comes as an
// aggregate named with a "_median" suffix; otherwise its one run.
class Ratios : public benchmark::ConsoleReporter {
public:
    // A median wins over a single run. A name that was never reported makes at() throw
    // std::out_of_range.
    double nanoseconds(const std::string& name) const
    {
        const auto median = medians_.find(name);
        return median != medians_.end() ? median->second : runs_.at(name);
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            // run_name lacks the aggregate suffix, so a median gets the same key as its
            // repetitions.
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Iteration)
                runs_[name] = run.GetAdjustedRealTime();
            else if (run.aggregate_name == "median")
                medians_[name] = run.GetAdjustedRealTime();
        }
        // The base class still has to see the runs, or the console table would not be printed.
        ConsoleReporter::ReportRuns(runs);
    }

private:
    std::map<std::string, double> runs_;
    std::map<std::string, double> medians_;
};

} // namespace

int main(int argc, char** argv)
{
    for (const auto& [name, inputs] : sets) {
        benchmark::RegisterBenchmark(("from_chars/" + name).c_str(), fromChars, &inputs);
        benchmark::RegisterBenchmark(("readNumber/" + name).c_str(), readNumber, &inputs);
        benchmark::RegisterBenchmark(("isWholeNumber/" + name).c_str(), isWholeNumber, &inputs);
    }
    benchmark::Initialize(&argc, argv);
    Ratios reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%-28s %12s %14s\n", "over from_chars", "readNumber", "isWholeNumber");
    for (const auto& [name, inputs] : sets) {
        // Both times cover a pass over the same set, so its size cancels out: 150 over 100 prints
        // as 1.50x.
        const double floor = reporter.nanoseconds("from_chars/" + name);
        std::printf("%-28s %11.2fx %13.2fx\n",
            name.c_str(),
            reporter.nanoseconds("readNumber/" + name) / floor,
            reporter.nanoseconds("isWholeNumber/" + name) / floor);
    }
    benchmark::Shutdown();
    return 0;
}
