/*
 * Hands the standard streams to RunSaveTool, whose result becomes the exit status.
 */
#include "SaveTool.h"

#include <iostream>

int main(int argc, char** argv) {
    // Starting at argv + 1 drops the program name.
    return RunSaveTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
