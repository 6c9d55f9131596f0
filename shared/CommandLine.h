// How every program of the system splits its command line: blanks and tabs separate words,
// double quotes group and are dropped, and "\" is an ordinary character, so a quoted folder
// keeps its final "\" ("C:\My Themes\Sea\" is one word ending in "\").
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace CommandLine {

// The words of the whole command line, the program's path first. A pair of quotes with nothing
// between them ("") is an empty word.
std::vector<std::string> Split(std::string_view commandLine);

} // namespace CommandLine
