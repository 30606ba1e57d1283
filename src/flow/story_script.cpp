// The story's words: every line the chapters, the ending and the staff roll show.
#include "flow/story_script.h"

#include "audio/music_manager.h"

namespace flow {
namespace {

using view::StoryLine;
// Holds the story's fixed words and the table that ties each chapter to its stage, music,
// opponents and scene. A scene is an array of lines, each with a speaker, an optional name and the
// text, where "\n" breaks the line. The functions at the end hand out references and spans into
// this constant data, so what they return stays valid for the whole run.
constexpr int kNarration = view::kNarration;
// These numbers serve both as speakers and as opponents. kPlayer has to equal the kProtagonist of
// the flow and of the scene controller; otherwise the player's own lines would put the player on
// the right as a partner.
constexpr int kAoi = 1, kKurumi = 2, kTsubaki = 3, kRosalie = 4, kShiori = 5, kNina = 6,
              kHonoka = 7, kElise = 8, kOrchid = 9, kPlayer = 10;

// The array's length follows from its entries, so a page can be added without changing a count.
// The opening page is narrated, which means it shows nobody on the stage.
constexpr std::array kShrine{
    StoryLine{kNarration, "", "春の終わり。長い石段をのぼりきると、\n朱い鳥居の向こうで誰かが牌を並べていた。"},
    StoryLine{kAoi, "", "ようこそ、榊神社へ。\n……あら、牌を見るのは初めてですか？"},
    StoryLine{kPlayer, "", "は、はい。九人の顔が描かれた牌……\nここで打たせてもらえると聞いて来ました。"},
    StoryLine{kAoi, "", "ふふ、ちょうど卓がひとつ空いていたところです。\n八枚持って、一枚引いて、一枚捨てる。それだけですよ。"},
    StoryLine{kKurumi, "", "お供えの野菜を届けに来たら、新しい子がいる！\n一緒に打とうよ。手加減はしないけどね！"},
    StoryLine{kTsubaki, "", "ふふ、種も仕掛けもございません。\n……今日のところは、ですけれど。"},
    StoryLine{kAoi, "", "はじめての一局です。三位以内に入れたら合格にしましょう。\n光輪の加護がありますように。"},
};

// The second string names who is talking when one speaker number covers several people: kOrchid is
// a trio, and here ミユ and ロカ each have a line.
constexpr std::array kGate{
    StoryLine{kNarration, "", "ツバキに手渡された招待状を持って、黒鷺館の門の前に立つ。\n夜風に、どこからか楽器の音がまじっていた。"},
    StoryLine{kHonoka, "", "止まれ！　黒鷺館の門はこのホノカが守っている。\n招待状があろうと、腕を見るまでは一歩も通さない！"},
    StoryLine{kPlayer, "", "腕、ですか……？\n牌なら、神社で少し打てるようになりました。"},
    StoryLine{kOrchid, "ミユ", "わーい、新しいお客さん！　ねえねえ、一曲どう？\n卓の上で、だけどね！"},
    StoryLine{kOrchid, "ロカ", "……門の前で待たされて、もう三曲目。\n退屈で、少しさみしい。"},
    StoryLine{kNina, "", "この子がね、あなたの手牌を見てみたいって言ってるの。\n……いい？"},
    StoryLine{kHonoka, "", "決まりだ。ここにいる私たちの顔で「七色大好き」をそろえて、\n三位以内に入ってみせろ。そうしたら門を開けてやる！"},
};

// The last pages state the quota in words, and it has to agree with the goal text in kChapters:
// second place or better with 「黒鷺館」.
constexpr std::array kHall{
    StoryLine{kNarration, "", "重い扉の奥は、燭台の灯りだけが揺れる大広間だった。"},
    StoryLine{kRosalie, "", "ようこそ、黒鷺館へ。わたくしが当主のロザリーですわ。\nあの門番を抜けてくるなんて、少しは骨があるようね。"},
    StoryLine{kTsubaki, "", "お連れしましたよ、お嬢様。\nほら、懐中時計の針もちょうど夜会の時刻です。"},
    StoryLine{kElise, "", "あたしエリーゼ！　見てて、歓迎の虹を出すから……\nあっ、シャンデリアが！"},
    StoryLine{kRosalie, "", "……エリーゼ、後で片付けなさい。\nさて、館の名を持つ役「黒鷺館」であがり、二位以内に入ること。"},
    StoryLine{kRosalie, "", "それが、わたくしの夜会の作法ですわ。"},
    StoryLine{kPlayer, "", "わかりました。\nこの館の三人の顔をそろえればいいんですね。"},
};

constexpr std::array kBadLuck{
    StoryLine{kNarration, "", "翌朝。昨夜のシャンデリアの請求書を持って、\nなぜか神社まで追いかけてくる人がいた。"},
    StoryLine{kShiori, "", "シオリと申します。取り立てに参りました。\n壊れたシャンデリアの修理代、関係者全員に等しく請求いたします。"},
    StoryLine{kElise, "", "ご、ごめんなさいっ！\n厄払いしてもらおうと思って、神社まで来たのに……"},
    StoryLine{kKurumi, "", "あはは、朝から大騒ぎだね。\n厄日って、きっとこういう日のことを言うんだよ。"},
    StoryLine{kShiori, "", "では、こうしましょう。「今日は厄日」であがって二位以内なら、\nあなたの分は免除します。規則ですので。"},
    StoryLine{kPlayer, "", "厄日の役で厄を払う……\n縁起がいいのか悪いのか、わからなくなってきました。"},
};

// The only chapter that asks for first place. It plays on stage 3, the same as kEndingStage, so
// the ending follows in the same setting.
constexpr std::array kTeaParty{
    StoryLine{kNarration, "", "収穫祭の夜。クルミの家には焼きたてのパイの香りと、\n最後の卓が待っていた。"},
    StoryLine{kKurumi, "", "来てくれたんだね！　今夜はお茶会で、\n一年でいちばん大事な勝負の日なんだ。"},
    StoryLine{kShiori, "", "免除の手続きは済ませました。\nですが、この卓の勝負は別勘定です。"},
    StoryLine{kNina, "", "この子たちも、ずっとあなたを見てたの。\nいちばん強いのは誰か、知りたいんだって。"},
    StoryLine{kKurumi, "", "九人の顔がそろった牌で一番になった人が、今年の「打ち手」。\n一位だよ、一位以外はだめ！"},
    StoryLine{kNina, "", "それから、わたしたち三人の顔で「魔女っ娘」。\n魔法みたいに、そろえてみせて。"},
    StoryLine{kPlayer, "", "榊神社から黒鷺館まで、ここまで来たんです。\n最後まで打ちます！"},
};

// Not part of kChapters: the flow fetches it through ending_scene once the last chapter is
// cleared.
constexpr std::array kEnding{
    StoryLine{kNarration, "", "最後の牌が倒れると、窓の外で収穫祭の花火が上がった。"},
    StoryLine{kKurumi, "", "すごい、本当に一位だ！\n今年の打ち手は、あなたに決まりだね！"},
    StoryLine{kAoi, "", "石段で迷っていた人が、ここまで来るなんて。\n……光輪も、少しうれしそうです。"},
    StoryLine{kRosalie, "", "ふん、認めてさしあげますわ。\n次の夜会にも、必ずいらっしゃい。"},
    StoryLine{kHonoka, "", "門はいつでも開けておく！\n……まあ、次に来たときも腕試しはするけどな！"},
    StoryLine{kElise, "", "お祝いの虹、今度こそ成功させるね！\n……たぶん！"},
    StoryLine{kPlayer, "", "みんなと打てて、本当によかった。\nまた、卓を囲みましょう！"},
};

// The position is the chapter number, which is also the digit saved in the progress file and the
// match's battle_kind, so reordering entries changes what existing files mean. A sixth chapter
// needs kProgressChapters raised along with kChapterCount, or mark_cleared would ignore number 5.
constexpr std::array<Chapter, kChapterCount> kChapters{{
    {"第一章　榊神社の新入り", "３位以内", 0, audio::kMusicStorySakakiShrine,
     {kAoi, kKurumi, kTsubaki}, kShrine},
    {"第二章　門番は通さない", "３位以内・「七色大好き」", 1, audio::kMusicStoryKurosagiGate,
     {kHonoka, kNina, kOrchid}, kGate},
    {"第三章　黒鷺館の夜会", "２位以内・「黒鷺館」", 2, audio::kMusicStoryKurosagiHall,
     {kRosalie, kElise, kTsubaki}, kHall},
    {"第四章　今日は厄日", "２位以内・「今日は厄日」", 0, audio::kMusicStorySakakiShrine,
     {kKurumi, kElise, kShiori}, kBadLuck},
    {"最終章　クルミ邸のお茶会", "１位・「魔女っ娘」", 3, audio::kMusicStoryKurumiHouse,
     {kNina, kKurumi, kShiori}, kTeaParty},
}};

// The game's own credits.
constexpr std::array<std::string_view, 44> kStaffRoll{
    "モザイク ～九人の打ち手～",
    "",
    "― 登場人物 ―",
    "主人公",
    "アオイ　榊神社の巫女",
    "クルミ　畑と収穫の娘",
    "ツバキ　黒鷺館の手品師",
    "ロザリー　黒鷺館の当主",
    "シオリ　取り立て人",
    "ニナ　人形つかい",
    "ホノカ　黒鷺館の門番",
    "エリーゼ　虹と災いの魔女",
    "オーキッド　ロカ・ミユ・セナの三人楽団",
    "",
    "― 舞台 ―",
    "榊神社　黒鷺館 門　黒鷺館　クルミ邸",
    "",
    "― 企画・プログラム ―",
    "The Mosaiq developers",
    "",
    "― 絵 ―",
    "The Mosaiq developers",
    "SVG の原画から librsvg と cairo で描画",
    "",
    "― 音楽・効果音 ―",
    "The Mosaiq developers",
    "譜面から mosaiq-assetgen が合成、LAME で MP3 に",
    "",
    "― 書体 ―",
    "IPAP明朝（IPAフォント）",
    "",
    "― 使用ライブラリ ―",
    "SDL2　SDL2_image　SDL2_mixer　SDL2_ttf",
    "PhysicsFS　fontconfig　librsvg　cairo　pango",
    "LAME　GoogleTest　Google Benchmark",
    "",
    "― テストプレイ ―",
    "オートパイロットとモンキーのみなさん",
    "",
    "",
    "遊んでくれたあなたに、ありがとう。",
    "",
    "",
    "おしまい",
};

}  // namespace

bool valid_chapter(int number) { return number >= 0 && number < kChapterCount; }

// The fallback keeps the index in range: both -1 and 5 give chapter 0. Callers that must tell a
// bad number apart ask valid_chapter first.
const Chapter& chapter(int number) {
    return kChapters[static_cast<std::size_t>(valid_chapter(number) ? number : 0)];
}

std::span<const view::StoryLine> ending_scene() { return kEnding; }

// The array's size is written out: an extra line does not compile until the size is raised, while
// a removed one leaves an empty entry, shown as a gap, at the end.
std::span<const std::string_view> staff_roll() { return kStaffRoll; }

}  // namespace flow
