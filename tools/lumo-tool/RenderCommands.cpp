// lumo-tool render sheet FILE.png: a contact sheet of the art with names, and
// a sample field (an L-shaped patch of board tiles with a river and a few
// pieces) so that joins and styles can be judged side by side.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/GValueParse.h"
#include "platform/Headless.h"
#include "platform/Platform.h"
#include "platform/Screen.h"
#include "platform/Sprite.h"
#include "stage/LumoBlockManager.h"
#include "stage/LumoConfig.h"
#include "stage/LumoMapData.h"
#include "stage/LumoStageManager.h"
#include "worldmap/GameComponents.h"
#include "tools/lumo-tool/Commands.h"

namespace lumo::tool {
namespace {

// The art folders, in the order the sheet shows them.
const char* const kGroups[] = {"Block", "Item", "Board", "Character", "Terrain", "Monster",
                               "Obstacle", "Boss", "Fx", "Notify", "UI"};

// The sheet's x runs from -360 to 360 with 0 in the middle. Eight columns make a cell 90 units
// wide, which leaves 20 units between neighbouring pictures at the 70-unit limit.
constexpr float kWidth = 720;       // design units across the sheet
constexpr int kColumns = 8;
constexpr float kCell = kWidth / kColumns;
constexpr float kArtBox = 70;       // the largest side a picture is shown at
// RenderSheet puts a picture 40 and its name 94 units below the top of its row, so those two
// offsets have to change together with this height.
constexpr float kRowHeight = 118;
constexpr float kHeading = 56;
constexpr float kFieldCell = LumoConfig::BLOCK_WIDTH;  // a board cell

struct Art {
    std::string name;  // "Block/Block-1"
    Vec2 size;         // natural size
};

// The natural size of an SVG from its viewBox (else width/height).
std::optional<Vec2> SvgSize(const std::string& text) {
    // Reads one number starting at `at` and leaves `at` just behind it, so repeated calls walk
    // through a list. Spaces and commas before the number are skipped; anything else that is not a
    // digit, dot or minus gives nullopt. Exponents are not part of a number here: "1e3" stops at
    // the "e".
    auto number = [](const std::string& s, size_t& at) -> std::optional<float> {
        while (at < s.size() && (s[at] == ' ' || s[at] == ',')) ++at;
        size_t end = at;
        while (end < s.size() && (std::isdigit(static_cast<unsigned char>(s[end])) || s[end] == '.' || s[end] == '-')) ++end;
        if (end == at) return std::nullopt;
        auto v = GValueParse::TryFloat(s.substr(at, end - at));
        at = end;
        return v;
    };
    if (auto p = text.find("viewBox=\""); p != std::string::npos) {
        // The 9 is the length of the text searched for, up to and including its opening quote.
        size_t at = p + 9;
        // Declarators in one declaration are initialised from left to right, so the calls take the
        // values in order although each one moves `at`: "0 0 64 32" gives w = 64 and h = 32.
        auto x = number(text, at), y = number(text, at), w = number(text, at), h = number(text, at);
        // The origin only has to parse, but both sides must be above zero, because RenderSheet
        // divides by the larger one.
        if (x && y && w && h && *w > 0 && *h > 0) return Vec2{*w, *h};
    }
    return std::nullopt;
}

// Walks both strings in step. Where both stand at a digit, the whole runs of digits are compared
// as numbers, otherwise single characters are. "Monster-2" and "Monster-10" agree up to the dash,
// then 2 < 10 decides, where a plain comparison would put "1" before "2". A run of digits has to
// fit a long long, since std::stoll throws beyond that.
bool NaturalLess(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
            size_t ie = i, je = j;
            while (ie < a.size() && std::isdigit(static_cast<unsigned char>(a[ie]))) ++ie;
            while (je < b.size() && std::isdigit(static_cast<unsigned char>(b[je]))) ++je;
            const long long x = std::stoll(a.substr(i, ie - i)), y = std::stoll(b.substr(j, je - j));
            // Runs of equal value but different length, such as "01" and "1", count as the same
            // and the walk goes on behind both.
            if (x != y) return x < y;
            i = ie;
            j = je;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    // One string is used up here, and the one with less left sorts first: "Key" before "Key-2".
    // Two used-up strings give false, as the strict ordering std::sort requires.
    return a.size() - i < b.size() - j;
}

// A picture whose size cannot be found is reported on stderr and dropped, so every entry returned
// has a positive size. An empty result makes RenderSheet skip the group along with its heading.
std::vector<Art> ListArt(const std::string& group) {
    std::vector<Art> out;
    // Listed names keep extensions other than the text ones.
    for (const std::string& path : Platform::Resources().List("Art/" + group)) {
        // The length is tested first because size() - 4 is unsigned and would wrap around for a
        // shorter path.
        if (path.size() < 4 || path.compare(path.size() - 4, 4, ".svg") != 0) continue;
        auto text = Platform::Resources().Read(path);
        auto size = text ? SvgSize(*text) : std::nullopt;
        if (!size) {
            std::cerr << "lumo-tool: " << path << ": no viewBox, left out\n";
            continue;
        }
        // Drops "Art/" in front and ".svg" behind, 8 characters in all: "Art/Block/Block-1.svg"
        // has 21, and the 13 kept are "Block/Block-1", the form in which Sprite::image is given
        // its pictures here.
        out.push_back({path.substr(4, path.size() - 8), *size});
    }
    // Numbers in names sort by value: Monster-2 before Monster-10.
    std::sort(out.begin(), out.end(), [](const Art& a, const Art& b) { return NaturalLess(a.name, b.name); });
    return out;
}

// The position is relative to the parent and y grows upwards, so places further down the page have
// smaller values. A higher depth draws over a lower one. RenderBoard passes a null parent for its
// background.
GameObject* Picture(Engine& engine, GameObject* parent, const std::string& image, Vec2 at, Vec2 size, int depth) {
    GameObject* go = engine.CreateObject(image, parent);
    go->localPosition(Vec3{at.x, at.y, 0});
    Sprite* s = go->AddComponent<Sprite>();
    s->image(image);
    s->size(size);
    s->depth(depth);
    return go;
}

// Text wraps to at most two lines within `box`. Its depth of 50 lies above the depths the sheet
// gives its pictures, which end at 15 for the sample field's lowest row.
void Text(Engine& engine, GameObject* parent, const std::string& text, Vec2 at, Vec2 box, int fontSize, bool bold,
          TextAlign align = TextAlign::Center) {
    GameObject* go = engine.CreateObject("Label", parent);
    go->localPosition(Vec3{at.x, at.y, 0});
    Label* l = go->AddComponent<Label>();
    l->text(text);
    l->size(box);
    l->m_nFontSize = fontSize;
    l->m_IsBold = bold;
    l->m_eAlign = align;
    l->m_IsWrap = true;
    l->m_nMaxLines = 2;
    l->color(Color{0.29f, 0.17f, 0.23f, 1});
    l->depth(50);
}

// An L-shaped field (a 6 x 6 board without its top-right 3 x 2 corner) drawn
// the way the board draws it: a tile on every grid corner named by the four
// cells around it, a checkerboard of decorations, then pieces.
float SampleField(Engine& engine, GameObject* root, float top) {
    const int w = 6, h = 6;
    // Coordinates off the board count as outside, which lets the tile loop ask about column -1 or
    // row 6 without checks of its own. Row 0 is the top row, so y < 2 cuts the corner at the top.
    auto inField = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && !(x >= 3 && y < 2); };
    const float left = -w * kFieldCell / 2;
    GameObject* field = engine.CreateObject("Field", root);
    field->localPosition(Vec3{left, top, 0});
    auto cellCentre = [](int x, int y) { return Vec2{(x + 0.5f) * kFieldCell, -(y + 0.5f) * kFieldCell}; };
    // The loops include w and h because tiles sit on corners, not cells: 6 x 6 cells have 7 x 7
    // corners, and each tile reaches half a cell into its four neighbours.
    for (int Y = 0; Y <= h; ++Y)
        for (int X = 0; X <= w; ++X) {
            // The digits stand for the upper left, upper right, lower left and lower right cell.
            // Corner (0, 0) touches the field only at its lower right and gives Tile_0001; corner
            // (3, 2), at the inner bend, lacks only its upper right cell and gives Tile_1011.
            const std::string name = std::string("Board/Tile_") + (inField(X - 1, Y - 1) ? "1" : "0") +
                                     (inField(X, Y - 1) ? "1" : "0") + (inField(X - 1, Y) ? "1" : "0") +
                                     (inField(X, Y) ? "1" : "0");
            Picture(engine, field, name, Vec2{X * kFieldCell, -Y * kFieldCell}, Vec2{kFieldCell, kFieldCell}, 0);
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (inField(x, y) && (x + y) % 2 == 0)
                Picture(engine, field, "Board/Tile_Deco", cellCentre(x, y), Vec2{kFieldCell, kFieldCell}, 1);
    // A river down column 3 (rows 2..5) with a bridge, the knight on a path,
    // blocks elsewhere; lower rows draw over upper ones.
    std::vector<std::vector<std::string>> pieces(h, std::vector<std::string>(w));
    // Indexed as [y][x]. The empty names at the end of the first two rows match the corner cut out
    // by inField; a name put there would be drawn outside the field, since the loop below tests
    // only the name.
    const char* const rows[6][6] = {
        {"Block/Block-1", "Block/Block-2", "Item/Key", "", "", ""},
        {"Block/Block-3", "Monster/Monster-1-Idle-1", "Block/Block-4", "", "", ""},
        {"Board/FootStep", "Board/FootStep", "Block/Block-5", "Terrain/River-Top", "Block/Block-6", "Character/Princess-Idle-1"},
        {"Character/Knight-Idle-1", "Board/FootStep", "Block/Block-7", "Terrain/River-Center", "Block/Block-8", "Block/Block-9"},
        {"Block/Block-10", "Block/Block-Log", "Item/Log", "Terrain/Bridge-V", "Obstacle/Obstacle-Break-1", "Block/Block-1"},
        {"Block/Block-2", "Block/Block-Coin", "Block/Block-3", "Terrain/River-Bottom", "Item/Coin", "Block/Block-4"},
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (*rows[y][x]) Picture(engine, field, rows[y][x], cellCentre(x, y), Vec2{kFieldCell, kFieldCell}, 10 + y);
    // The height used, which the caller takes off its own y to go on below the field.
    return h * kFieldCell;
}

// An empty `only` means the sample field and every group, "Field" alone means just the sample, and
// other entries pick groups by name. `y` is a cursor that moves down the page: each part draws
// relative to it and then lowers it by the space taken, so the final value also tells how tall the
// page must be.
int RenderSheet(const std::string& file, float scale, const std::vector<std::string>& only) {
    HeadlessRunner runner;
    Engine& engine = runner.engine();
    GameObject* root = engine.CreateObject("Sheet");
    // Lay everything out from y = 0 downwards, then centre it.
    float y = -24;
    Text(engine, root, "Lumo art", Vec2{0, y}, Vec2{kWidth - 40, 40}, 30, true);
    y -= 40;
    const bool fieldOnly = only.size() == 1 && only[0] == "Field";
    if (only.empty() || fieldOnly) {
        Text(engine, root, "Sample field", Vec2{0, y - 20}, Vec2{kWidth - 40, 30}, 22, true);
        y -= 44;
        y -= SampleField(engine, root, y) + 30;
    }
    // The sample counts as one picture only when it is shown alone, so that it passes the check
    // for an empty sheet below. On a full sheet the total counts art files only.
    int shown = fieldOnly ? 1 : 0;
    for (const char* group : fieldOnly ? std::vector<const char*>{} : std::vector<const char*>(std::begin(kGroups), std::end(kGroups))) {
        if (!only.empty() && std::find(only.begin(), only.end(), group) == only.end()) continue;
        const std::vector<Art> art = ListArt(group);
        if (art.empty()) continue;
        Text(engine, root, group, Vec2{0, y - kHeading / 2}, Vec2{kWidth - 40, 34}, 24, true, TextAlign::Left);
        y -= kHeading;
        for (size_t i = 0; i < art.size(); ++i) {
            const int col = static_cast<int>(i % kColumns);
            // Steps down before each new row except the first. With ten pictures that happens
            // once, at i = 8, and `y` is left at the top of the last row; the height of that row
            // is taken off after the loop.
            if (col == 0 && i > 0) y -= kRowHeight;
            // Centres of the columns: column 0 lies at -360 + 45 = -315 and column 7 at 315.
            const float cx = -kWidth / 2 + (col + 0.5f) * kCell;
            // Shrinks but never enlarges: a 140 x 70 picture gets k = 0.5 and is shown at 70 x 35,
            // while a 32 x 32 one keeps its size.
            const float k = std::min(1.0f, kArtBox / std::max(art[i].size.x, art[i].size.y));
            Picture(engine, root, art[i].name, Vec2{cx, y - 40}, art[i].size * k, 10);
            // Long names may break after "_" and "-" (a zero-width space marks the place).
            std::string name;
            for (char c : art[i].name.substr(art[i].name.find('/') + 1)) {
                name += c;
                if (c == '_' || c == '-') name += "\u200B";
            }
            Text(engine, root, name, Vec2{cx, y - 94}, Vec2{kCell - 4, 34}, 12, false);
            ++shown;
        }
        y -= kRowHeight + 16;
    }
    if (shown == 0) return Fail("no art found under Art/" + (only.empty() ? std::string() : only[0] + "/"));
    // `y` is negative by now, so -y is the height used. A short sheet is filled up to the
    // proportions of the design screen.
    const float height = std::max(-y, Screen::kDesignHeight * kWidth / Screen::kDesignWidth);
    // Lifts everything by half the height, so that the layout's y = 0 becomes the top edge of a
    // page centred on the origin.
    root->localPosition(Vec3{0, height / 2, 0});
    const int pw = static_cast<int>(std::lround(kWidth * scale)), ph = static_cast<int>(std::lround(height * scale));
    std::string error;
    runner.Step();
    // A parchment-coloured page, like the popups the art sits on.
    if (!runner.SaveFrame(file, error, pw, ph, Color{0.99f, 0.95f, 0.85f, 1})) return Fail(error);
    std::cout << "wrote " << file << " (" << pw << "x" << ph << ", " << shown << " pictures)\n";
    return 0;
}

// The starting board of a stage's map, built by the board code itself, on
// the meadow background.
int RenderBoard(int stage, bool reward, int mapNumber, std::uint64_t seed, const std::string& file) {
    RegisterGameComponents();  // the stage's and the HUD's components
    LumoMapError mapError;
    std::vector<LumoMapData> maps = LumoMapData::LoadMap(stage, reward, &mapError);
    // This check has to come before maps[0] is touched. An empty list is a load failure explained
    // by mapError, whereas a first map of width 0 means the stage has no such map and gets its own
    // message.
    if (maps.empty()) return Fail("cannot load stage " + std::to_string(stage) + ": " + mapError.ToString());
    if (maps[0].width() == 0) return Fail(LumoMapData::NoMapMessage(stage, reward));
    // Map numbers count from 1 for the user; the index below subtracts 1, which this range check
    // keeps within the list.
    if (mapNumber < 1 || mapNumber > static_cast<int>(maps.size()))
        return Fail("stage " + std::to_string(stage) + " has " + std::to_string(maps.size()) + " map" +
                    (maps.size() == 1 ? "" : "s") + "; --map must be from 1 to " + std::to_string(maps.size()));
    HeadlessRunner runner(seed);
    Engine& engine = runner.engine();
    Picture(engine, nullptr, "UI/Background_Meadow", Vec2{0, 0}, Vec2{720, 1280}, -10);
    LumoMapData& map = maps[static_cast<size_t>(mapNumber - 1)];
    const int w = map.width(), h = map.height();
    std::string error;
    // Sized and placed as the stage scene lays out its board on the design screen.
    GameObject* blocks = engine.CreateObject("Blocks");
    GameObject* go = engine.Instantiate("Prefabs_v2/BlockManager", blocks, &error);
    if (!go) return Fail(error);
    auto* board = go->GetComponent<LumoBlockManager>();
    if (!board) return Fail("Prefabs_v2/BlockManager has no LumoBlockManager");
    // The board's rules draw its pieces from their own source, seeded as asked.
    LumoModelRandom random(seed);
    std::int32_t uid = 0;
    LumoBoardEnv env{random, uid};
    LumoBoardModel model;
    // The model is filled from the map before the board takes it over, since the board builds what
    // it shows from the model and not from the map.
    model.Load(map, env);
    board->Load(model);
    LumoStageLayout::For({Screen::kDesignWidth, Screen::kDesignHeight}, {}, w, h).Place(blocks, go->localPosition(), w, h);
    runner.RunSeconds(1.5);  // the pieces' entrance animations have played
    if (!runner.SaveFrame(file, error, 720, 1280)) return Fail(error);
    std::cout << "wrote " << file << " (stage " << stage << (reward ? " reward" : "") << ", map " << mapNumber << " of "
              << maps.size() << ", " << w << "x" << h << ", seed " << seed << ")\n";
    return 0;
}

}  // namespace

// The word after the command picks the kind of picture. A sheet needs three words and a board
// four; with fewer, the call falls through to the usage text. Options of these two are parsed
// here, before a runner is built, while popup and still receive the arguments whole and read their
// own.
int RenderCommand(const ToolArgs& args) {
    const auto& p = args.positional();
    if (p.size() >= 3 && p[1] == "sheet") {
        float scale = 1;
        if (auto s = args.value("--scale")) {
            auto v = GValueParse::TryFloat(*s);
            // The limits keep the image between 180 and 2880 pixels wide, as the sheet is 720
            // units across.
            if (!v || *v < 0.25f || *v > 4) return Fail("--scale needs a number from 0.25 to 4");
            scale = *v;
        }
        std::vector<std::string> only;
        if (auto g = args.value("--group")) {
            // "Field" is not an art folder and is therefore tested apart. The string_view makes
            // std::find compare the text of the names; two plain char pointers would be compared
            // by address.
            if (*g != "Field" && std::find(std::begin(kGroups), std::end(kGroups), std::string_view(*g)) == std::end(kGroups)) {
                std::string known;
                for (const char* group : kGroups) known += std::string(group) + ", ";
                return Fail("--group " + *g + ": no such group of art; the groups are " + known + "and Field");
            }
            only.push_back(*g);
        }
        return RenderSheet(p[2], scale, only);
    }
    if (p.size() >= 4 && p[1] == "board") {
        auto stage = GValueParse::TryInteger<int>(p[2]);
        if (!stage) return Fail("render board needs a stage number");
        // Only the form of the number is checked here; RenderBoard checks its range once it knows
        // how many maps the stage has.
        int mapNumber = 1;
        if (auto m = args.value("--map")) {
            auto n = GValueParse::TryInteger<int>(*m);
            if (!n) return Fail("--map needs a map number");
            mapNumber = *n;
        }
        // A fixed default, so that runs without --seed all start from the same one.
        std::uint64_t seed = 1;
        if (auto s = args.value("--seed")) {
            auto n = GValueParse::TryInteger<std::uint64_t>(*s);
            if (!n) return Fail("--seed needs a number");
            seed = *n;
        }
        return RenderBoard(*stage, args.flag("--reward"), mapNumber, seed, p[3]);
    }
    if (p.size() >= 2 && p[1] == "popup") return RenderPopup(args);
    if (p.size() >= 2 && p[1] == "still") return RenderStill(args);
    return Fail("usage: lumo-tool render sheet FILE.png [--scale S] [--group NAME|Field]\n"
                "       lumo-tool render board STAGE FILE.png [--reward] [--map N] [--seed S]\n"
                "       lumo-tool render popup NAME FILE.png [--language L] [--size WxH] ...\n"
                "       lumo-tool render still [STAGE] [--reward] [--scene NAME] [--frames N] [--size WxH] [--why]");
}

}  // namespace lumo::tool
