/*
 * Collects the numbers that the stage code reads for board movement, scoring, delays, prices and
 * level ranges. They are compile-time constants without any state, so a changed value takes effect
 * only after everything that includes them is rebuilt. The score constants have two readers that
 * must agree: ClearBlock pays them out during play, and MostScore adds them up to judge whether a
 * map's stars can be reached. Two members are functions: WidthIndex turns a board width into a
 * table index, and key() fetches its string from the preference store at run time.
 */
#pragma once
// The game's tuning values. Tables indexed by board width use width - 6.
#include <array>
#include <string>

namespace lumo {

// A plain aggregate, which lets the constants below be constexpr and written as brace lists in the
// order r, g, b, a.
struct LumoColor {
    float r, g, b, a;
};

struct LumoVec3 {
    float x, y, z;
};

// Used through its static members only, so no object is needed. The constexpr members are
// implicitly inline and need no definition in a source file.
struct LumoConfig {
    // Board and pieces
    static constexpr int BLOCK_WIDTH = 74;
    static constexpr int BLOCK_HEIGHT = 74;
    static constexpr int BLOCK_INIT_DEPTH = 10;
    static constexpr float BLOCK_START_POS_X = 0.0f;
    static constexpr float BLOCK_START_POS_Y = 0.0f;
    // Read through WidthIndex: width 6 takes entry 0 (490), width 7 entry 1 (430), and widths 8 to
    // 10 all get 380. A width of 5 is held at entry 0 and one of 12 at entry 4.
    static constexpr std::array<float, 5> BLOCK_SPEED = {490, 430, 380, 380, 380};
    // Must stay as long as BLOCK_SPEED, because WidthIndex limits its result by the size of that
    // table alone.
    static constexpr std::array<float, 5> BLOCK_ACC_SPEED = {90, 860, 760, 760, 760};
    static constexpr float BLOCK_DELETE_DELAY = 0.05f;
    // ReSortWalk stops at the first equal neighbour, which fits a count of 2, but it does not read
    // this constant. Another value here would leave that search unchanged.
    static constexpr int BLOCK_CONNECT_COUNT = 2;
    static constexpr float BLOCK_LINKED_GAP = 600.0f;
    // Flights (the bosses' shots, the pill, items flying to the knight) are
    // worked out in world units of this many design pixels.
    static constexpr float WORLD_UNIT_PIXELS = 600.0f;

    // Turn cycle, timing and display
    static constexpr float NOTIFICATION_DELAY = 1.0f;
    static constexpr float LEVELFAIL_DELAY = 0.05f;
    static constexpr float DELAY_SUCCESS_SELECT_INIT = 0.3f;
    static constexpr float DELAY_SUCCESS_SELECT_STEP = 0.2f;
    static constexpr float MIN_DELAY_SUCCESS_SELECT_STEP = 0.05f;
    // In seconds. RevealFootsteps waits this long before each chosen step, so the delays add up
    // along the road.
    static constexpr float MOVE_PLAYER_FOOT_DELAY = 0.05f;
    static constexpr float UI_GUIDEICON_PROGRESSBAR_SPEED = 1.0f;
    static constexpr float DELAY_POPUP_LEVEL_CLEAR = 0.2f;
    static constexpr int PLAYER_FOOT_COUNT = 3;

    // Scores
    static constexpr std::array<int, 10> SCORE_BLOCK = {7, 8, 8, 10, 10, 7, 8, 7, 7, 8};
    // Indexed by the distance of a map code from Obstacle_Break_1, so entry 0 belongs to that code
    // and the order must follow the enum.
    static constexpr std::array<int, 10> SCORE_OBSTACLE = {200, 150, 300, 200, 150, 300, 200, 150, 300, 150};
    static constexpr int SCORE_LOG = 40;
    // The highest score of a single piece, above the 10 of the best colour and the 40 of a log.
    // MostScore therefore counts 50 for each piece, and raising this value raises the limit for
    // star thresholds.
    static constexpr int SCORE_COIN = 50;
    // MostScore counts this for a torch cell as well as for a key cell.
    static constexpr int SCORE_KEY = 500;
    static constexpr int SCORE_MONSTER_KILL = 800;
    // Counted once for each map of a stage, so a chain of three maps adds 900.
    static constexpr int SCORE_NEXT_STAGE = 300;
    // Multiplies the best piece score for each move left on the last map: 50 * 20 = 1000 points a
    // move.
    static constexpr float SCORE_RATE_SUCCESS = 20.0f;
    static constexpr float SCORE_RATE_SUMMON = 0.1f;
    static constexpr float SCORE_RATE_WIZARD = 0.1f;

    // Moves, monsters, allies and boosters
    static constexpr int BUY_INC_MOVE = 5;
    static constexpr int PRICE_INC_MOVE = 10;
    static constexpr int MONSTER_ATTACK_MIN = 4;
    static constexpr int MONSTER_ATTACK_MAX = 7;
    static constexpr int MONSTER_ATTACK_MOVE_RATE = 50;
    static constexpr int SUMMON_MAX_ATTACK_COUNT = 4;
    static constexpr float FELLOW_ATTACK_SPEED = 1.0f;
    static constexpr float BOSS_ATTACK_SPEED = 1.0f;
    static constexpr float MOVE_TO_PLAYER_SPEED = 1.0f;
    static constexpr LumoColor ITEM_USE_BLOCK_COLOR = {0.5f, 0.5f, 0.5f, 1.0f};
    static constexpr LumoColor ITEM_USE_BLOCK_COLOR_RESTORE = {1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr int ITEM_SLEEP_COUNT = 3;
    static constexpr int ITEM_SUMMON_ATTACK_COUNT = 1;
    static constexpr float DELAY_STOP_ITEM_SLEEP = 0.04f;
    static constexpr float DELAY_ON_ITEM_BREAK = 0.04f;

    // Bosses and the escorted princess
    static constexpr int MINIMAL_DAMAGE = 1;
    static constexpr int MAX_DAMAGE = 3;
    static constexpr int MBOSS_PATTERN_MOVE_DELAY = 10;
    static constexpr int MBOSS_PATTERN_STAY_DELAY = 50;
    static constexpr int MBOSS_PATTERN_BLOCK_DELAY = 100;
    static constexpr int MBOSS_BLOCKCHANGE_MIN_NUM = 3;
    static constexpr int MBOSS_BLOCKCHANGE_MAX_NUM = 5;
    static constexpr int BOSS_PATTERN_STAY_DELAY = 95;
    static constexpr int BOSS_PATTERN_MOVE_DELAY = 5;
    static constexpr int BOSS_FLY_PATTERN_STAY_DELAY = 90;
    static constexpr int BOSS_FLY_PATTERN_MOVE_DELAY = 10;
    static constexpr int BOSS_FLY_COUNT_MIN_NUM = 3;
    static constexpr int BOSS_FLY_COUNT_MAX_NUM = 5;
    static constexpr int PRINCESS_ATTACK_DAMAGE = 1;

    // Profile, hearts and shop
    static constexpr int DEFAULT_GOLD = 30;
    static constexpr int DEFAULT_HEART = 3;
    static constexpr int MAX_HEART = 3;
    static constexpr int DEFAULT_STAR = 0;
    static constexpr int TIME_HEART_CHARGE = 480;
    static constexpr int FREE_HEART_AMOUNT = 1;
    static constexpr int DAILY_GIFT_GOLD = 3;
    static constexpr int BUY_HEART1_AMOUNT = 1;
    static constexpr int BUY_HEART1_BONUS = 0;
    // The three purchases cost the same per paid heart: 4 for 1, 12 for 3 and 20 for 5. Only the
    // bonus differs.
    static constexpr int BUY_HEART1_GOLD_QTY = 4;
    static constexpr int BUY_HEART3_AMOUNT = 3;
    static constexpr int BUY_HEART3_BONUS = 1;
    // Equals the bonus as a share of all hearts received: 1 of 3 + 1 is 25 percent. It is a
    // separate number, so it has to be changed together with the amounts.
    static constexpr int BUY_HEART3_BONUSPercent = 25;
    static constexpr int BUY_HEART3_GOLD_QTY = 12;
    static constexpr int BUY_HEART5_AMOUNT = 5;
    static constexpr int BUY_HEART5_BONUS = 4;
    // The same share: 4 of 5 + 4 is 44.4 percent, cut to 44.
    static constexpr int BUY_HEART5_BONUSPercent = 44;
    static constexpr int BUY_HEART5_GOLD_QTY = 20;
    static constexpr int FIRSTFOOTCOUNT_VIA_STAR = 1;
    static constexpr int FIRSTFOOTCOUNT_VIA_GOLD = 2;
    static constexpr int DEFAULT_UPGRADE_COUNT = 3;
    static constexpr int BUY_FOOT_STAR = 25;
    static constexpr int BUY_FOOT_GOLD = 15;
    static constexpr int KnightGuideMax = 5;
    static constexpr bool BOSS_MAP_CLEAR_CHECK = false;
    static constexpr bool PRINCESS_LAST_MAP_CLEAR = false;
    static constexpr bool MERCHANT_LAST_MAP_CLEAR = false;

    // World map, loading and progression
    static constexpr int STAGE_UNLOCK_GOLD = 30;
    static constexpr int LOCKSTAGE_COUNT = 14;
    static constexpr int SEA_LV_START = 80;
    static constexpr int SEA_LV_END = 101;
    static constexpr int SEA_LV_START_WORLD7 = 310;
    static constexpr int SEA_LV_END_WORLD7 = 334;
    static constexpr float NAVI_WORLDMAP_MOVE_SPEED = 0.5f;
    static constexpr float DELAY_WORLDMAP_LEVEL_ACTIVE = 0.1f;
    static constexpr float MAX_WORLDMAP_MOVE_TIME = 3.0f;
    static constexpr float MOVE_CAMERA_TO_PLAYER = 0.5f;
    static constexpr float LOADING_PROGRESS_SPEED = 2.0f;
    static constexpr float LOADING_MIN_DELAY = 1.0f;
    static constexpr float DELAY_WORLDMAP_NEXT_LEVEL = 0.1f;
    static constexpr float DELAY_WORLDMAP_AUTO_POPUP = 0.1f;
    static constexpr LumoVec3 NAVI_WORLDMAP_GAP = {4, 0, 0};
    static constexpr LumoVec3 NAVI_WORLDMAP_OPEN_GAP = {59, 0, 0};
    static constexpr int FAIRY_COUNT = 5;
    static constexpr int REWARD_MAP_COUNT = 12;
    // The tables below spell out their own length of 7, so changing this value does not resize
    // them.
    static constexpr int WORLD_GET_NUM = 7;
    static constexpr std::array<int, 7> WORLD_MAX_STAGE = {60, 118, 175, 219, 250, 300, 380};
    static constexpr std::array<int, 7> WORLD_MAX_NUM = {63, 122, 181, 227, 259, 311, 392};
    static constexpr std::array<int, 7> WORLD_ALL_NUM = {63, 59, 59, 46, 29, 52, 81};
    static constexpr int LAST_MERCHANT_LEVEL = 280;
    static constexpr int LAST_LEVEL_PLAY = 300;

    // Sound
    static constexpr float volumeBGM = 0.9f;
    static constexpr float volumeEVS = 0.4f;
    static constexpr float volumeFXS = 1.0f;

    // Level editor
    static constexpr float DELAY_POINT_CREATE = 0.05f;
    static constexpr float DELAY_POINT_DESTROY = 0.05f;
    static constexpr float DELAY_LOAD_POINT_CREATE = 0.05f;

    // The encrypted store's pass phrase (a build setting).
    static const std::string& key();

    // Index of a board-width table (BLOCK_SPEED, BLOCK_ACC_SPEED): width - 6,
    // held inside the table for widths outside 6..10.
    static int WidthIndex(int boardWidth);
};

}  // namespace lumo
