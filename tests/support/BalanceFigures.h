// The figures of a balance test's seeds, kept in files beside the test program. Each seed's case plays its
// seed and records what it measured; the goal's case, which judges a count over all the seeds, reads them
// back and plays itself any seed whose figures are missing or older than the test program or the game files
// the play depends on. The goal is then judged on the same figures the seeds' cases printed, whatever order
// the cases ran in, and the seeds are played once when the seeds' cases run first.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace zentest {

// The seeds every balance goal is judged over, each its own case: a clock value the play's re-seeds of
// the game's generator read on from.
struct TBalanceSeed {
    const char* Name;
    std::uint64_t Clock;
};
inline void PrintTo(const TBalanceSeed& seed, std::ostream* out) {
    *out << seed.Name;
}
inline constexpr TBalanceSeed kBalanceSeeds[] = {
    {"clock0", 0},           {"clock1", 1'000'003},    {"clock2", 77'777'777}, {"clock3", 4'100'000'019},
    {"clock4", 123'456'789}, {"clock5", 987'654'321},  {"clock6", 31'415'926}, {"clock7", 2'718'281'828},
    {"clock8", 555'555'555}, {"clock9", 3'000'000'017}};

class TBalanceFigures {
public:
    // `name` names the figures' file set; `inputs` are the files the play depends on.
    TBalanceFigures(std::string name, std::initializer_list<std::string> inputs)
        : name_(std::move(name)), stamp_(Stamp(inputs)) {}

    void Save(const std::string& seed, const std::vector<long>& figures) const {
        const std::filesystem::path path = PathOf(seed);
        const std::filesystem::path partial = path.string() + ".part";
        {
            std::ofstream out(partial);
            out << stamp_;
            for (long figure : figures) out << ' ' << figure;
            out << '\n';
        }
        std::error_code error;
        std::filesystem::rename(partial, path, error); // whole or not at all
    }

    std::optional<std::vector<long>> Load(const std::string& seed, std::size_t count) const {
        std::ifstream in(PathOf(seed));
        std::string stamp;
        if (!(in >> stamp) || stamp != stamp_) return std::nullopt;
        std::vector<long> figures(count);
        for (long& figure : figures)
            if (!(in >> figure)) return std::nullopt;
        return figures;
    }

    // The seed's figures as recorded, or as `play` measures them now (and then recorded).
    std::vector<long> LoadOrPlay(const std::string& seed, std::size_t count,
                                 const std::function<std::vector<long>()>& play) const {
        if (std::optional<std::vector<long>> known = Load(seed, count)) return *known;
        std::vector<long> figures = play();
        Save(seed, figures);
        return figures;
    }

private:
    // Beside the test program, wherever it is run from.
    std::filesystem::path PathOf(const std::string& seed) const {
        std::error_code error;
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
        return program.parent_path() / ("balance-" + name_ + "-" + seed + ".txt");
    }

    // The modification times of the program and of the inputs, in one word.
    static std::string Stamp(std::initializer_list<std::string> inputs) {
        std::ostringstream stamp;
        std::error_code error;
        stamp << Time(std::filesystem::read_symlink("/proc/self/exe", error));
        for (const std::string& input : inputs) stamp << '-' << Time(input);
        return stamp.str();
    }
    static std::int64_t Time(const std::filesystem::path& path) {
        std::error_code error;
        const auto time = std::filesystem::last_write_time(path, error);
        return error ? 0 : static_cast<std::int64_t>(time.time_since_epoch().count());
    }

    std::string name_;
    std::string stamp_;
};

} // namespace zentest
