// Runs a fuzz target once over each file named on the command line, or
// over each file inside a named folder.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/FuzzTarget.h"



int main(int argc, char** argv) {
    // Setup runs once before the first input, as libFuzzer does it.
    LLVMFuzzerInitialize(&argc, &argv);
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path p = argv[i];
        if (std::filesystem::is_directory(p)) {
            for (const auto& e : std::filesystem::recursive_directory_iterator(p))
                if (e.is_regular_file()) files.push_back(e.path());
        } else {
            // A missing path also lands here and ends the run with 1 when its turn comes to be
            // opened.
            files.push_back(p);
        }
    }
    // An empty folder also ends here, so a run that tested nothing does not count as success.
    if (files.empty()) {
        std::cerr << "usage: " << argv[0] << " FILE|FOLDER...  (no inputs found)\n";
        return 2;
    }
    // Folder iteration has no fixed order; sorting makes runs repeatable.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::cerr << file.string() << ": cannot read\n";
            return 1;
        }
        // The extra parentheses keep this from being parsed as a function declaration.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    std::cout << "ran " << files.size() << " inputs\n";
    return 0;
}
