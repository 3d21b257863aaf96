// lumo-tool: the designer and support command line.
#include <cstdio>
#include <iostream>

#include "LumoBuildConfig.h"
#include "core/GCryptPlayerPrefs.h"
#include "platform/Log.h"
#include "platform/Platform.h"
#include "tools/lumo-tool/Commands.h"

namespace {

// Printed on standard output for --help or a missing command, and on standard error after a bad
// option or an unknown command. Parse does not read this text: the options it accepts are the two
// sets in main, so a new option belongs in both places. Adjacent literals join into one string,
// which is why each line carries its own "\n".
const char* kUsage =
    "usage: lumo-tool COMMAND ... [--resources DIR]\n"
    "\n"
    "  crypt encrypt TEXT [--key K]      encrypt a text as the progress store does (Base64)\n"
    "  crypt decrypt BASE64 [--key K]    decrypt such a text\n"
    "  csv dump FILE                     parse a table file, print it as JSON\n"
    "  map show STAGE [--reward]         print the maps of a stage as JSON\n"
    "  map check                         check every map text, one line per problem\n"
    "  prefs list [--store FILE]         print every entry of the encrypted store\n"
    "  prefs get KEY [--store FILE]      print one entry\n"
    "  prefs set KEY VALUE [--store FILE]\n"
    "  prefs delete KEY [--store FILE]\n"
    "  profile show [--data-dir DIR | --store FILE]\n"
    "                                    the player's profile as the game loads it, as JSON\n"
    "  quests show [--data-dir DIR | --store FILE]\n"
    "                                    the player's quests: accepted (amount, need, done), completed\n"
    "  quests accept [--data-dir DIR]    accept the quests whose maps have a score, as the world map\n"
    "                                    does, save them and print them\n"
    "  sound list                        every cue path the game can ask for, \"ok\" or \"missing\"\n"
    "                                    and the path, one a line\n"
    "  astar --size W,H --from X,Y --to X,Y [--closed X,Y ...]\n"
    "                                    the board's pathfinder; prints {\"found\", \"path\"} as JSON\n"
    "  play STAGE [--reward] [--seed S] [--foot N] [--tap X,Y ...] [--use KIND:X,Y ...] [--items N]\n"
    "             [--bot [--max-turns N]]\n"
    "       [--data-dir DIR] [--engine] [--record FILE] [--events FILE] [--stats]\n"
    "                                    play a stage on its rules alone (--engine: through the whole\n"
    "                                    scene, headless), on DIR's profile; prints its state as JSON,\n"
    "                                    with the board's cells by row; --record writes the game as a\n"
    "                                    replay, --events what the rules did, one JSON line per event;\n"
    "                                    --stats prints the speed (simulated time, turns a second) on\n"
    "                                    standard error\n"
    "  replay FILE [--engine] [--data-dir DIR] [--stats]\n"
    "                                    play a recorded game again; prints what play prints\n"
    "  level solve STAGE [--reward] [--seeds K] [--budget N] [--boosters]\n"
    "                                    search seeds 1..K of a stage for a win (at most N states a\n"
    "                                    seed; --boosters: also the stage's boosters); prints one JSON\n"
    "                                    line: won, scores, stars per seed, the first seed's taps\n"
    "                                    (they replay with play --seed 1 --tap ...) and the built-in\n"
    "                                    player's win rate\n"
    "  level check-all [--seeds K] [--jobs J] [--json FILE] [--stages LIST] [--budget N]\n"
    "                                    the map check, the search and the built-in player on every\n"
    "                                    level with a map (LIST: 1-10,175,R1), J threads; a line per\n"
    "                                    level and a summary; exit 1 when a level is not proven on\n"
    "                                    every seed or a map has problems; --json writes it all and a\n"
    "                                    chart of the plain win rate per level (FILE with .png)\n"
    "  render sheet FILE.png [--scale S] [--group NAME|Field]\n"
    "                                    a contact sheet of the art with names and a sample field\n"
    "  render board STAGE FILE.png [--reward] [--map N] [--seed S]\n"
    "                                    the starting board of a stage's map, as a PNG\n"
    "  render popup NAME FILE.png [--language L] [--size WxH] [--gold N] [--hearts N]\n"
    "                                    a screen or popup over stage 1, as a PNG (NAME: see\n"
    "                                    render popup alone)\n"
    "  render still [STAGE] [--reward] [--scene NAME] [--frames N] [--size WxH] [--why]\n"
    "                                    frames a stage (or a scene) left alone draws after its\n"
    "                                    start, out of N (default 600); --why names what moved\n"
    "  tables show NAME [--id N]         a data table's records as JSON (Quest, Mission, Item,\n"
    "                                    StageItem, StageLock, WorldHistory)\n"
    "  tables fetch [--url BASE]         download the six tables from the data host; prints\n"
    "                                    {TABLE: {\"downloaded\", \"loaded\", \"records\"}} as JSON\n"
    "\n"
    "--resources DIR lays DIR over the game's resources: what exists there wins.\n";

}  // namespace

namespace lumo::tool {

// Returns the exit status as well as printing, so a caller can end with "return Fail(...)" in one
// step. It stands outside the unnamed namespace, so other files of the tool can link to it.
int Fail(const std::string& message) {
    std::cerr << "lumo-tool: " << message << "\n";
    return 1;
}

}  // namespace lumo::tool

// Settles the options that concern every command first (version, help, resource overlay, key),
// then hands over to one command, whose result becomes the exit status.
int main(int argc, char** argv) {
    using namespace lumo;
    Platform::KeepLargeBlocksApart();
    tool::ToolArgs args;
    std::string error;
    // One pair of sets serves every command, so Parse rejects a misspelt option but accepts one
    // that the chosen command has no use for. The first set takes a following word and the second
    // does not; an option put in the wrong set would either swallow the next word or leave its
    // value among the positional words.
    if (!args.Parse(argc, argv, {"--resources", "--key", "--store", "--data-dir", "--id", "--scale", "--group", "--size", "--from", "--to", "--closed", "--map", "--seed", "--foot", "--tap", "--use", "--items", "--max-turns", "--url", "--record", "--events", "--language", "--gold", "--hearts", "--frames", "--stars", "--score", "--stage", "--item", "--scene", "--seeds", "--budget", "--jobs", "--json", "--stages"}, {"--reward", "--help", "--version", "--bot", "--stats", "--engine", "--new-score", "--no-hearts", "--buy", "--why", "--completed", "--boosters"},
                    error)) {
        // The reason goes before the usage text, both on standard error, so standard output stays
        // empty when the command line is wrong.
        std::cerr << "lumo-tool: " << error << "\n" << kUsage;
        return 1;
    }
    // Tested before the help and the command, so "--version" wins over both and needs no
    // positional word.
    if (args.flag("--version")) {
        std::cout << "lumo-tool " << LUMO_VERSION << "\n";
        return 0;
    }
    // Past this block at least one positional word exists, which the lookup of the command below
    // depends on.
    if (args.flag("--help") || args.positional().empty()) {
        std::cout << kUsage;
        // The same text is a success when asked for and a failure when the command was left out,
        // so a script that forgets the command sees status 1.
        return args.flag("--help") ? 0 : 1;
    }
    // Set ahead of the overlay and the commands, so it is already in force while they run.
    Log::SetQuiet(true);
    // The overlay has to be in place before a command runs, or the command could read a resource
    // that DIR is meant to replace. A failure ends the run with the text that UseResourceOverlay
    // left in error.
    if (auto dir = args.value("--resources")) {
        if (!Platform::UseResourceOverlay(*dir, error)) return tool::Fail(error);
    }

    if (auto key = args.value("--key")) {
        // The size is counted in bytes, not characters: in UTF-8, 31 characters of which one takes
        // two bytes make 32 and pass. The check applies whichever command follows, and the key is
        // set before that command starts.
        if (key->size() != 32) return tool::Fail("--key must be 32 bytes long (it is " + std::to_string(key->size()) + ")");
        GCryptPlayerPrefs::SetKey(*key);
    }

    // Options may come before the command, because Parse has already taken them out: "--seed 3
    // play 5" leaves "play" and "5", so the command is "play". The group word stays at index 0 of
    // what the command receives, and the command's own words start at index 1.
    const std::string& group = args.positional()[0];
    if (group == "crypt") return tool::CryptCommand(args);
    if (group == "csv") return tool::CsvCommand(args);
    if (group == "map") return tool::MapCommand(args);
    if (group == "prefs") return tool::PrefsCommand(args);
    if (group == "profile") return tool::ProfileCommand(args);
    if (group == "quests") return tool::QuestsCommand(args);
    if (group == "sound") return tool::SoundCommand(args);
    if (group == "render") return tool::RenderCommand(args);
    if (group == "astar") return tool::AStarCommand(args);
    if (group == "play") return tool::PlayCommand(args);
    if (group == "replay") return tool::ReplayCommand(args);
    if (group == "level") return tool::LevelCommand(args);
    if (group == "tables") return tool::TablesCommand(args);
    // Reached only when no group above matched, since each match returns. The comparison is exact,
    // so "Play" ends here too.
    std::cerr << "lumo-tool: unknown command \"" << group << "\"\n" << kUsage;
    return 1;
}
