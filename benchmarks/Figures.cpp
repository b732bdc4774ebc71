// Turns Google Benchmark JSON results into the figure lines ./bench ends with:
//   figure NAME VALUE UNIT target TARGET ok|over
// usage: bench_figures TARGETS_FILE RESULT.json...
// TARGETS_FILE lines: FIGURE_NAME BENCHMARK_NAME UNIT TARGET   ('#' starts a comment)
// A TARGET of "-" marks a figure shown for comparison only (another program's
// time, say): it is printed with "target -" and is never over.
// A value is the median of the repetitions; a benchmark that reports a counter
// named "value" gives that instead of its time (for figures that are not times).

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_figures TARGETS_FILE RESULT.json...\n");
        return 2;
    }
    std::map<std::string, double> nanoseconds;
    std::map<std::string, double> values;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i]);
        auto json = nlohmann::json::parse(in, nullptr, false);
        if (json.is_discarded() || !json.contains("benchmarks")) {
            std::fprintf(stderr, "bench_figures: cannot read %s\n", argv[i]);
            continue;
        }
        for (auto& b : json["benchmarks"]) {
            std::string name = b.value("run_name", b.value("name", ""));
            std::string aggregate = b.value("aggregate_name", "");
            if (!aggregate.empty() && aggregate != "median")
                continue;
            if (aggregate.empty() && nanoseconds.contains(name))
                continue;
            std::string unit = b.value("time_unit", "ns");
            double scale = unit == "us" ? 1e3 : unit == "ms" ? 1e6 : unit == "s" ? 1e9 : 1;
            nanoseconds[name] = b.value("real_time", 0.0) * scale;
            if (b.contains("value"))
                values[name] = b["value"].get<double>();
        }
    }
    std::ifstream targets(argv[1]);
    std::string line;
    int over = 0;
    while (std::getline(targets, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string figure, benchmark, unit, target_text;
        if (!(fields >> figure >> benchmark >> unit >> target_text))
            continue;
        bool reference = target_text == "-";
        double target = reference ? 0 : std::strtod(target_text.c_str(), nullptr);
        double value = 0;
        if (values.contains(benchmark)) {
            value = values[benchmark];
        } else if (nanoseconds.contains(benchmark)) {
            value = nanoseconds[benchmark] / (unit == "us" ? 1e3 : unit == "ms" ? 1e6 : unit == "s" ? 1e9 : 1);
        } else {
            std::printf("figure %s missing %s target %s over\n", figure.c_str(), unit.c_str(), target_text.c_str());
            ++over;
            continue;
        }
        if (reference) {
            std::printf("figure %s %.4g %s target - ok\n", figure.c_str(), value, unit.c_str());
            continue;
        }
        bool ok = value <= target;
        over += ok ? 0 : 1;
        std::printf("figure %s %.4g %s target %g %s\n", figure.c_str(), value, unit.c_str(), target, ok ? "ok" : "over");
    }
    return over == 0 ? 0 : 1;
}
