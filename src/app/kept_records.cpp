// The kept records: their folder, names, rotation and the writer of a run's file.
#include "app/kept_records.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "selfplay/self_play.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// An unset, empty or relative value all come back as "", so callers need only test for empty. The
// result is therefore either "" or a path starting with a slash.
std::string absolute_env(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && v[0] == '/' ? std::string(v) : std::string();
}

// YYYYMMDD-HHMMSS[-N].jsonl: the stamp, and N (1 for none); false for another name.
bool parse_name(const std::string& name, std::string& stamp, long& n) {
    constexpr std::size_t kStamp = 15;
    constexpr std::string_view kExt = ".jsonl";
    // At least 21 characters (15 for the stamp, 6 for the extension) are needed: this keeps the
    // indexing below in range and the length of `rest` from wrapping below zero.
    if (name.size() < kStamp + kExt.size() || !name.ends_with(kExt)) return false;
    for (std::size_t i = 0; i < kStamp; ++i) {
        const bool digit = name[i] >= '0' && name[i] <= '9';
        // Index 8 is the dash between date and time. Only the shape is checked, so a stamp of
        // impossible digits such as month 99 still passes.
        if (i == 8 ? name[i] != '-' : !digit) return false;
    }
    stamp = name.substr(0, kStamp);
    const std::string rest = name.substr(kStamp, name.size() - kStamp - kExt.size());
    n = 1;
    if (rest.empty()) return true;
    // What is left must be a dash and one to six digits, which also keeps the number well within a
    // long: "-12" gives 12, while "-" alone or "-1234567" is refused.
    if (rest.size() < 2 || rest.size() > 7 || rest[0] != '-') return false;
    for (std::size_t i = 1; i < rest.size(); ++i) {
        if (rest[i] < '0' || rest[i] > '9') return false;
    }
    n = std::strtol(rest.c_str() + 1, nullptr, 10);
    return true;
}

// Makes each missing folder of the path private.
bool make_private_folder(const fs::path& folder, std::string& error) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return true;
    const fs::path parent = folder.parent_path();
    // Parents are made first, by recursion. The root is its own parent, so the comparison with
    // `folder` is what ends the climb there.
    if (!parent.empty() && parent != folder && !make_private_folder(parent, error)) return false;
    // create_directory also returns false when the folder already exists, so the second check
    // accepts one that another process made in the meantime.
    if (!fs::create_directory(folder, ec) && !fs::is_directory(folder)) {
        error = "cannot create " + folder.string() + ": " + ec.message();
        return false;
    }
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    return true;
}

}  // namespace

// An empty result means there is nowhere to keep records; newest_kept_record and
// KeptRecord::open_file both test for it.
std::string records_folder() {
    std::string base = absolute_env("XDG_DATA_HOME");
    if (base.empty()) {
        const std::string home = absolute_env("HOME");
        if (home.empty()) return {};
        base = home + "/.local/share";
    }
    return base + "/mosaiq/records";
}

// Gives the paths from oldest to newest, an order that pruning and newest_kept_record rely on. A
// folder that is missing or can't be read sets `ec` at once, so the list is empty rather than an
// error.
std::vector<std::string> kept_records(const std::string& folder) {
    struct Entry {
        std::string stamp;
        long n;
        std::string path;
    };
    std::vector<Entry> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string stamp;
        long n = 0;
        // Files with other names are left out here, which also means pruning can never delete
        // them.
        if (!it->is_regular_file(ec) || !parse_name(it->path().filename().string(), stamp, n))
            continue;
        found.push_back({stamp, n, it->path().string()});
    }
    // N is compared as a number because text order would put "-10" before "-2". The name without a
    // suffix counts as 1 and so sorts ahead of "-2" from the same second.
    std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
        return a.stamp != b.stamp ? a.stamp < b.stamp : a.n < b.n;
    });
    std::vector<std::string> out;
    out.reserve(found.size());
    for (Entry& e : found) out.push_back(std::move(e.path));
    return out;
}

std::string newest_kept_record(const std::string& folder) {
    if (folder.empty()) return {};
    const std::vector<std::string> all = kept_records(folder);
    return all.empty() ? std::string() : all.back();
}

std::string kept_record_name(const std::string& folder, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string stem = folder + "/" + stamp;
    std::string path = stem + ".jsonl";
    std::error_code ec;
    // The suffix starts at 2, since the plain name stands for 1. The search ends at "-9999", which
    // is returned even if taken; the exclusive open in open_file then reports the failure.
    for (int n = 2; fs::exists(path, ec) && n < 10000; ++n) path = stem + "-" + std::to_string(n) + ".jsonl";
    return path;
}

bool prune_kept_records(const std::string& folder, int keep, std::string& error) {
    const std::vector<std::string> all = kept_records(folder);
    const std::size_t limit = static_cast<std::size_t>(std::max(keep, 0));
    // Deletes from the oldest end: with 5 files and a limit of 3, only i = 0 and 1 go. Adding to
    // `i` instead of subtracting from the size avoids unsigned wrap when there are fewer files
    // than the limit.
    for (std::size_t i = 0; i + limit < all.size(); ++i) {
        std::error_code ec;
        // remove returns false without an error when the file is already gone, and that is not a
        // failure.
        if (!fs::remove(all[i], ec) && ec) {
            error = "cannot remove the old record " + all[i] + ": " + ec.message();
            return false;
        }
    }
    return true;
}

KeptRecord::KeptRecord(std::string folder, std::time_t started, std::uint32_t run_seed)
    : folder_(std::move(folder)), started_(started), run_seed_(run_seed) {}

KeptRecord::~KeptRecord() { flush(); }

// Pruning comes before the new file is created, so the run's own file is never among those counted
// or removed.
bool KeptRecord::open_file() {
    if (folder_.empty()) {
        open_error_ = "no folder for the kept records (neither XDG_DATA_HOME nor HOME is set)";
        return false;
    }
    if (!make_private_folder(folder_, open_error_)) return false;
    // Room for this run's file among the newest.
    if (!prune_kept_records(folder_, kKeptRecordLimit - 1, open_error_)) return false;
    const std::string path = kept_record_name(folder_, started_);
    // Made private before the writer opens it; the writer keeps the mode.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // O_EXCL makes the open fail if the name was taken since kept_record_name looked, so an
    // existing record is never overwritten.
    if (fd < 0) {
        open_error_ = "cannot write the kept record " + path + ": " +
                      std::error_code(errno, std::generic_category()).message();
        return false;
    }
    ::close(fd);
    writer_ = match::MatchRecordWriter::open(path, run_seed_, open_error_);
    if (!writer_) return false;
    path_ = path;
    return true;
}

// Null before the file is opened, after a failed open and once the writer has failed. Every
// handler below goes through this, so events are then dropped without disturbing the match.
match::MatchRecordWriter* KeptRecord::live() {
    return writer_ && writer_->ok() ? writer_.get() : nullptr;
}

// An open error is reported ahead of a writer error; "" means neither has happened.
std::string KeptRecord::failure() const {
    if (!open_error_.empty()) return open_error_ + " (this run's matches are not kept)";
    if (writer_ && !writer_->ok()) return writer_->error() + " (the rest of this run is not kept)";
    return {};
}

void KeptRecord::flush() {
    if (match::MatchRecordWriter* w = live()) w->flush();
}

// The file is opened at the first set-up, so a run without matches leaves none behind. A recorded
// open error stops further attempts. The count goes up even when nothing is being written, and it
// must do so before the seed is derived from it.
void KeptRecord::on_setup() {
    ++matches_;
    if (!writer_ && open_error_.empty()) open_file();
    if (match::MatchRecordWriter* w = live()) w->set_match_seed(match::match_seed(run_seed_, matches_));
}

// This handler and those after it pass their arguments on unchanged and keep no state of their
// own.
void KeptRecord::on_match(int battle_kind, int stage, const std::array<int, 4>& characters,
                          const std::array<std::array<int, mosaiq::kCardCount>, 4>& decks) {
    if (auto* w = live()) w->on_match(battle_kind, stage, characters, decks);
}
void KeptRecord::on_hand(int cycle, int hand, int dealer, const std::array<int, 4>& points, int pot,
                         std::span<const mosaiq::CardId> played) {
    if (auto* w = live()) w->on_hand(cycle, hand, dealer, points, pot, played);
}
void KeptRecord::on_dealt(int seat, std::span<const mosaiq::TileId> hand) {
    if (auto* w = live()) w->on_dealt(seat, hand);
}
void KeptRecord::on_draw(int seat, mosaiq::TileId tile, int left, match::DrawSource source) {
    if (auto* w = live()) w->on_draw(seat, tile, left, source);
}
void KeptRecord::on_discard(int seat, mosaiq::TileId tile, int index, int charge) {
    if (auto* w = live()) w->on_discard(seat, tile, index, charge);
}
void KeptRecord::on_reach(int seat, bool double_reach, int index) {
    if (auto* w = live()) w->on_reach(seat, double_reach, index);
}
void KeptRecord::on_pon(int seat, int from, mosaiq::TileId tile, int index) {
    if (auto* w = live()) w->on_pon(seat, from, tile, index);
}
void KeptRecord::on_broken(int seat, match::BrokenCall call, int from) {
    if (auto* w = live()) w->on_broken(seat, call, from);
}
void KeptRecord::on_card(int seat, mosaiq::CardId card, std::span<const int> targets,
                         std::span<const int> absorbed_by, std::optional<match::RiverPlace> river) {
    if (auto* w = live()) w->on_card(seat, card, targets, absorbed_by, river);
}
void KeptRecord::on_expire(int seat, mosaiq::CardId card) {
    if (auto* w = live()) w->on_expire(seat, card);
}
void KeptRecord::on_swap(int seat, int index, mosaiq::TileId out, mosaiq::TileId in,
                         match::SwapSource source, std::optional<match::RiverPlace> river) {
    if (auto* w = live()) w->on_swap(seat, index, out, in, source, river);
}
void KeptRecord::on_win(int seat, int from, const std::array<mosaiq::TileId, 9>& held,
                        const std::array<mosaiq::TileId, 9>& tiles, std::string_view yaku,
                        int value) {
    if (auto* w = live()) w->on_win(seat, from, held, tiles, yaku, value);
}
void KeptRecord::on_settle(const match::SettleEvent& settle) {
    if (auto* w = live()) w->on_settle(settle);
}
void KeptRecord::on_exhaustive(const std::array<int, 4>& points, int pot) {
    if (auto* w = live()) w->on_exhaustive(points, pot);
}
void KeptRecord::on_collect(int seat, std::span<const mosaiq::CardId> cards) {
    if (auto* w = live()) w->on_collect(seat, cards);
}
// The writer stays open after a match ends, so the next on_setup carries on in the same file and
// one run gives one record.
void KeptRecord::on_end(const std::array<int, 4>& points, int placing, bool quota_met) {
    if (auto* w = live()) w->on_end(points, placing, quota_met);
}

}  // namespace app
