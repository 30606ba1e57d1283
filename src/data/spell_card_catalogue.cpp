// The compiled-in spell-card catalogue.
#include "data/spell_card_catalogue.h"

#include <array>

namespace mosaiq {

namespace {

// Answers lookups about spell cards from constant tables, with the card id as the common key. An
// id indexes the card list directly, while an owner and variant pair first goes through a grid
// that yields the id, after which the same by-id lookup runs. A pair without a card yields
// kNoCard, which the by-id lookups reject, so both routes report an absent card alike.
struct CardInfo {
    int owner;
    int variant;
    const char* name;
    TargetKind kind;
    bool lasting;
    const char* file_key;
    const char* text;
};

// A row's position is its card id, so the order must match the constants in namespace card: row 8
// is kBloodSiphon. Moving or inserting a row shifts the ids after it. Ids can't be computed from
// owner and variant, since owner 9 has four cards and the others two.
constexpr std::array<CardInfo, kCardCount> kCards{{
    {0, 0, "リーチ", TargetKind::kSelf, false, "reach", "リーチすることができる"},
    {0, 1, "ポン", TargetKind::kOneOther, false, "pon", "ポンすることができる"},
    {1, 0, "光輪結界 ～散～", TargetKind::kSelf, false, "kourin_san",
     "自分を含めた全員の\nスペルカード効果を\n全て無効化する"},
    {1, 1, "光輪結界 ～集～", TargetKind::kSelf, false, "kourin_shuu",
     "配牌前に宣言すると\nアオイの牌を\n3枚以上積み込む"},
    {2, 0, "シルトドリフト", TargetKind::kOneOther, false, "silt_drift",
     "ポンしたい牌が\n河牌に1枚でもあれば\nポンすることができる"},
    {2, 1, "タイルハーベスト", TargetKind::kSelf, true, "tile_harvest",
     "発動させたときに\n引いたツモ牌を\n最大3枚まで引き続ける"},
    {3, 0, "タイムピボット", TargetKind::kSelf, false, "time_pivot",
     "手牌と誰かの河牌を\n1枚入れ替えることが\nできる"},
    {3, 1, "スリーブトリック", TargetKind::kSelf, false, "sleeve_trick",
     "手牌の不要牌1枚を\n山に戻して\n追加で1枚ツモ牌する"},
    {4, 0, "ブラッドサイフォン", TargetKind::kSelf, true, "blood_siphon",
     "スペカを食らうことで\nそのスペルカードを\n吸収することができる"},
    {4, 1, "フェイトコール", TargetKind::kSelf, true, "fate_call",
     "リーチ宣言すると、\n必ず一発で\n当たり牌をツモる"},
    {5, 0, "サイレントタックス", TargetKind::kOneOther, true, "silent_tax",
     "牌を1つ捨てるごとに\n持ち点が-5される"},
    {5, 1, "万能の鍵", TargetKind::kSelf, false, "bannounokagi",
     "配牌直後に宣言すると\nﾂﾓ牌をｵｰﾙﾏｲﾃｨ牌に\n書き換えることができる"},
    {6, 0, "ストリングダンス", TargetKind::kOneOther, true, "string_dance",
     "指定した相手の牌を\nランダムに\n捨てさせることができる"},
    {6, 1, "パペットアイ", TargetKind::kAllOthers, false, "puppet_eye",
     "敵全員の手牌を覗き込み\n自分が当たり牌を\n持ってると教えてくれる"},
    {7, 0, "不退転", TargetKind::kSelf, true, "futaiten",
     "オープンリーチして、\n累積捨牌数×7%で\n当たり牌をツモる"},
    {7, 1, "ロックダウン", TargetKind::kSelf, true, "lockdown",
     "自分の河牌は\nポン/ロン/全スペカを\n受け付けなくなる"},
    {8, 0, "カタストロフ", TargetKind::kSelf, false, "catastrophe",
     "局を破壊する\n場に出ているスペカ等も\n全て破壊して強制流局"},
    {8, 1, "レインボウスナップ", TargetKind::kAllOthers, true, "rainbow_snap",
     "自分以外の全員の\nポン/ロンを破壊する"},
    {9, 0, "メランコリア", TargetKind::kOneOther, true, "melancholia",
     "鬱奏曲であがられた時の\n点数を1/2倍化する"},
    {9, 1, "ダブルホーン", TargetKind::kSelf, true, "double_horn",
     "躁奏曲であがった時の\n点数を2倍化する"},
    {9, 2, "ノイズカノン", TargetKind::kOneOther, true, "noise_canon",
     "不協和音で\nスペカ宣言を封じる"},
    {9, 3, "トリオフィナーレ", TargetKind::kAllOthers, true, "trio_finale",
     "ロカ・ミユ・セナの\nスペカを同時に出すと…"},
    {10, 0, "ダブルアップ・リーチ", TargetKind::kSelf, true, "doubleup_reach",
     "リーチ直後に使用することで、\nリーチを重ねがけすることができる"},
    {10, 1, "スナッチ・リーチ", TargetKind::kSelf, true, "snatch_reach",
     "リーチ直後に使用して勝利すると\n場に出ているスペカを\n全て取得することができる"},
}};

// Indexed by owner. The image paths append these words without a null check, so an owner used in
// the card list needs a real word here; the null entry belongs to owner 11, which has no cards.
constexpr std::array<const char*, kCardOwnerCount> kOwnerKeys{
    "common", "aoi", "kurumi", "tsubaki", "rosalie", "shiori",
    "nina",   "honoka", "elise", "orchid", "player", nullptr};

// Owner x variant grid of card ids, built from the card list.
constexpr std::array<std::array<CardId, kCardVariantCount>, kCardOwnerCount> make_grid() {
    std::array<std::array<CardId, kCardVariantCount>, kCardOwnerCount> grid{};
    // Zero is a valid card id, so the cells must start as kNoCard, or the gaps would read as card
    // 0.
    for (auto& row : grid) row.fill(kNoCard);
    // If two rows shared an owner and variant, the later id would win.
    for (CardId id = 0; id < kCardCount; ++id) grid[kCards[id].owner][kCards[id].variant] = id;
    return grid;
}
constexpr auto kGrid = make_grid();

bool valid_card(CardId id) { return id >= 0 && id < kCardCount; }

}  // namespace

CardId SpellCardCatalogue::card_of(int owner, int variant) const {
    if (owner < 0 || owner >= kCardOwnerCount || variant < 0 || variant >= kCardVariantCount) {
        return kNoCard;
    }
    // A pair within range can still be a gap: (9, 2) gives 20, but (0, 2) gives kNoCard.
    return kGrid[owner][variant];
}

bool SpellCardCatalogue::owner_of(CardId id, int& owner, int& variant) const {
    // Checked before either output is written, so a rejected id can't leave just one of them
    // changed.
    if (!valid_card(id)) return false;
    owner = kCards[id].owner;
    variant = kCards[id].variant;
    return true;
}

const char* SpellCardCatalogue::card_name_by_id(CardId id) const {
    return valid_card(id) ? kCards[id].name : nullptr;
}

const char* SpellCardCatalogue::card_name_of(int owner, int variant) const {
    return card_name_by_id(card_of(owner, variant));
}

const char* SpellCardCatalogue::card_text_by_id(CardId id) const {
    return valid_card(id) ? kCards[id].text : nullptr;
}

const char* SpellCardCatalogue::card_text_of(int owner, int variant) const {
    return card_text_by_id(card_of(owner, variant));
}

TargetKind SpellCardCatalogue::target_kind_by_id(CardId id) const {
    // The fallback has its own value because zero already means kSelf.
    return valid_card(id) ? kCards[id].kind : TargetKind::kNone;
}

TargetKind SpellCardCatalogue::target_kind_of(int owner, int variant) const {
    return target_kind_by_id(card_of(owner, variant));
}

bool SpellCardCatalogue::lasting_by_id(CardId id) const {
    return valid_card(id) && kCards[id].lasting;
}

bool SpellCardCatalogue::lasting_of(int owner, int variant) const {
    // False covers both a card that does not last and a pair without a card; card_of tells them
    // apart.
    return lasting_by_id(card_of(owner, variant));
}

const char* SpellCardCatalogue::owner_key(int owner) {
    // Owner 11 passes the range check and gets its nullptr from the table itself.
    return owner >= 0 && owner < kCardOwnerCount ? kOwnerKeys[owner] : nullptr;
}

const char* SpellCardCatalogue::file_key(CardId id) {
    return valid_card(id) ? kCards[id].file_key : nullptr;
}

std::string SpellCardCatalogue::card_image_path(CardId id) {
    if (!valid_card(id)) return {};
    // Starting from a std::string makes each + join text; two plain character pointers could not
    // be added. Id 8 has owner 4, which gives "graphic\spel_card_rosalie_blood_siphon.png".
    return std::string("graphic\\spel_card_") + kOwnerKeys[kCards[id].owner] + "_" +
           kCards[id].file_key + ".png";
}

std::string SpellCardCatalogue::icon_image_path(CardId id) {
    // An empty path also means the card exists but does not last: id 12 gives
    // "graphic\spel_icon_nina_string_dance.png", while id 2 gives an empty string.
    if (!valid_card(id) || !kCards[id].lasting) return {};
    return std::string("graphic\\spel_icon_") + kOwnerKeys[kCards[id].owner] + "_" +
           kCards[id].file_key + ".png";
}

}  // namespace mosaiq
