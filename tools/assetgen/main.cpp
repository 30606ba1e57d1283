// mosaiq-assetgen: builds the data set (graphic/, sound/, music/, data/, other/) from assets/.
#include "cache.h"
#include "canvas.h"
#include "job.h"
#include "text_util.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: mosaiq-assetgen --assets DIR --out DIR [--cache FILE] [--jobs N]\n"
                 "                       [--contact-sheet FILE.png] [--review FILE.png]\n"
                 "                       [--force] [--list]\n");
}

// The pictures set their Japanese text in IPAPMincho; without it fontconfig would quietly pick
// another face, so say so once.
void check_font() {
    FcPattern* want = FcNameParse(reinterpret_cast<const FcChar8*>("IPAPMincho"));
    if (!want) return;
    // Fontconfig expects both substitutions to be applied to a pattern before it is matched.
    FcConfigSubstitute(nullptr, want, FcMatchPattern);
    FcDefaultSubstitute(want);
    FcResult result = FcResultNoMatch;
    // A match normally returns the nearest installed font instead of failing, so only comparing
    // the family name shows whether the wanted one is there.
    FcPattern* got = FcFontMatch(nullptr, want, &result);
    FcChar8* family = nullptr;
    const bool ok = got && FcPatternGetString(got, FC_FAMILY, 0, &family) == FcResultMatch && family &&
                    std::strcmp(reinterpret_cast<const char*>(family), "IPAPMincho") == 0;
    if (!ok)
        std::fprintf(stderr, "mosaiq-assetgen: warning: font IPAPMincho not found (Debian package fonts-ipafont-mincho); "
                             "Japanese text will be set in %s\n", family ? reinterpret_cast<const char*>(family) : "another face");
    // `family` points into this pattern, so the warning has to be printed before it is destroyed.
    if (got) FcPatternDestroy(got);
    FcPatternDestroy(want);
}

// Hash of the running tool, so a changed generator regenerates what it makes.
std::uint64_t self_hash() {
    // Linux exposes the running executable under this path. If it cannot be read the hash is 0,
    // and staleness then rests on recipes and inputs alone.
    auto bytes = assetgen::read_text("/proc/self/exe");
    return bytes ? assetgen::fnv1a(*bytes) : 0;
}

}  // namespace

// Collects the jobs, picks the stale ones, runs them on a pool of threads, then saves the cache
// and draws the optional sheets. Exit status is 0 on success, 1 when an input or output fails and
// 2 for bad arguments.
int main(int argc, char** argv) {
    assetgen::Context ctx;
    std::string cache_path;
    std::string sheet_path;
    std::string review_path;
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of one thread.
    unsigned jobs_wanted = std::max(1u, std::thread::hardware_concurrency());
    bool force = false;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the value after an option and moves `i` past it, so the loop does not read the
        // value as an option too.
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--assets") ctx.assets = next();
        else if (a == "--out") ctx.out = next();
        else if (a == "--cache") cache_path = next();
        else if (a == "--contact-sheet") sheet_path = next();
        else if (a == "--jobs") jobs_wanted = static_cast<unsigned>(std::max(1, std::atoi(next().c_str())));
        else if (a == "--review") review_path = next();
        else if (a == "--force") force = true;
        else if (a == "--list") list = true;
        else {
            std::fprintf(stderr, "mosaiq-assetgen: unknown argument %s\n", a.c_str());
            usage();
            return 2;
        }
    }
    // Listing returns before anything is written and so needs no output folder, but the picture
    // jobs still read from the assets folder.
    if (ctx.assets.empty() || (ctx.out.empty() && !list)) {
        usage();
        return 2;
    }

    std::vector<assetgen::Job> jobs;
    assetgen::add_table_jobs(jobs);
    if (!assetgen::add_picture_jobs(jobs, ctx.assets)) return 1;
    assetgen::add_effect_jobs(jobs);
    assetgen::add_music_jobs(jobs);
    if (list) {
        for (const auto& j : jobs) std::printf("%s%s%s\n", j.output.c_str(), j.size.empty() ? "" : "\t", j.size.c_str());
        return 0;
    }
    // The default sits beside the data root, not in it, so the cache does not become part of the
    // data set.
    if (cache_path.empty()) cache_path = ctx.out + "/../assetgen-cache.txt";

    const auto started = std::chrono::steady_clock::now();
    assetgen::Cache cache(cache_path);
    if (!force) cache.load();
    const std::uint64_t tool = self_hash();

    // Work out which outputs are stale before starting any work.
    std::vector<std::pair<std::size_t, std::uint64_t>> todo;
    bool inputs_ok = true;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const auto& j = jobs[i];
        // Each call continues from the previous hash, so the result covers the tool, the recipe,
        // the output name, and the name and content of each input. A change in one of them makes
        // the output stale.
        std::uint64_t h = assetgen::fnv1a(j.recipe, tool);
        h = assetgen::fnv1a(j.output, h);
        for (const auto& in : j.inputs) {
            auto bytes = assetgen::read_text(ctx.assets + "/" + in);
            if (!bytes) {
                std::fprintf(stderr, "%s/%s: cannot read (needed for %s)\n", ctx.assets.c_str(),
                             in.c_str(), j.output.c_str());
                // Carries on after a missing input so that one run reports all of them; the run
                // stops after the loop, before any output is touched.
                inputs_ok = false;
                continue;
            }
            h = assetgen::fnv1a(in, h);
            h = assetgen::fnv1a(*bytes, h);
        }
        const std::string path = ctx.out + "/" + j.output;
        // The file must exist as well, so an output deleted by hand is made again even though its
        // hash still matches.
        if (!cache.up_to_date(j.output, h) || !std::filesystem::exists(path)) todo.emplace_back(i, h);
    }
    if (!inputs_ok) return 1;
    if (!todo.empty()) check_font();
    // Costly jobs go first: a music track at cost 40 started last would keep one thread busy while
    // the others sit idle. The stable sort keeps jobs of equal cost in their listed order.
    std::stable_sort(todo.begin(), todo.end(),
                     [&](const auto& a, const auto& b) { return jobs[a.first].cost > jobs[b.first].cost; });

    std::atomic<std::size_t> next{0};
    std::atomic<int> failures{0};
    std::mutex print;
    auto worker = [&] {
        // The atomic increment hands each index to exactly one worker, and a worker leaves once
        // its index is past the end.
        for (std::size_t k = next++; k < todo.size(); k = next++) {
            const auto& j = jobs[todo[k].first];
            const std::string path = ctx.out + "/" + j.output;
            assetgen::make_parent_dirs(path);
            bool ok = j.run(ctx, path);
            // Removes what a failed job may have half written, so the existence test finds the
            // output stale on the next run.
            if (!ok) std::filesystem::remove(path);
            if (ok) {
                // Several workers can get here at once, and the print lock is not held, so record
                // must cope with concurrent calls.
                cache.record(j.output, todo[k].second);
            } else {
                std::lock_guard lock(print);
                std::fprintf(stderr, "mosaiq-assetgen: failed to generate %s\n", j.output.c_str());
                ++failures;
            }
        }
    };
    {
        // The jthreads join when this block closes. All results are therefore in before the
        // failures are read and the cache is saved.
        std::vector<std::jthread> pool;
        for (unsigned t = 0; t < jobs_wanted; ++t) pool.emplace_back(worker);
    }
    // Copied before the sheets can add failures of their own, so the summary subtracts only failed
    // jobs: 10 stale with 2 failed prints 8 generated.
    const int job_failures = failures.load();
    const double generated =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Saved even after failures, so the jobs that succeeded need not run again.
    if (!cache.save()) std::fprintf(stderr, "mosaiq-assetgen: cannot write %s\n", cache_path.c_str());

    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    bool pictures_changed = std::any_of(todo.begin(), todo.end(), [&](const auto& t) {
        return jobs[t.first].output.rfind("graphic/", 0) == 0;
    });
    if (!sheet_path.empty() && (pictures_changed || !std::filesystem::exists(sheet_path))) {
        std::vector<std::string> pictures;
        for (const auto& j : jobs)
            if (j.output.rfind("graphic/", 0) == 0) pictures.push_back(j.output);
        if (!assetgen::write_contact_sheet(ctx.out, pictures, sheet_path)) {
            std::fprintf(stderr, "mosaiq-assetgen: cannot write the contact sheet %s\n", sheet_path.c_str());
            ++failures;
        }
    }
    if (!review_path.empty() && (pictures_changed || !std::filesystem::exists(review_path)) &&
        !assetgen::write_review_sheet(ctx.out, review_path)) {
        std::fprintf(stderr, "mosaiq-assetgen: cannot write the review mock-ups %s\n", review_path.c_str());
        ++failures;
    }
    const double secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("mosaiq-assetgen: %zu of %zu files out of date, %zu generated, %d failed, in %.2f s (%.2f s with the contact sheet)\n",
                todo.size(), jobs.size(), todo.size() - static_cast<std::size_t>(job_failures), job_failures, generated, secs);
    return failures == 0 ? 0 : 1;
}
