#pragma once
// Projects made at test time from the fixture generator's output: the synthetic ROM with its
// values, palette and tables, and the annotated prototype with its zip.
#include <string>
#include <vector>

namespace Generated {

// Runs a program with arguments in a folder; its output goes to "<folder>/tool.log". Returns the
// exit code.
int RunTool(const std::vector<std::string>& args, const std::string& folder);

// Generates the ROM and the prototype (game.nes, game.values, game.pal, game.*.tbl, asm/, asm.zip) into the
// folder with seed 1.
void Generate(const std::string& out);

void CopyTree(const std::string& from, const std::string& to);

// A project titled `title` in `folder` from generated output in `generated`. A ROM project
// gets Title.work.nes and Title.rom.clean (the generated ROM); an assembly project gets the
// asm folder, Title.revert.zip (the generated zip) and Title.work.nes. Both get the values, the
// palette, the tables, Title.revert.values and the remaining files the project names. The
// publish path is *PRJ*/Title.nes. Returns the project file's path.
std::string MakeProject(const std::string& generated, const std::string& folder, const std::string& title,
                        bool assembly);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

} // namespace Generated
