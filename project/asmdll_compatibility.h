#pragma once
// Which assembly library a source was prepared for. A library names the annotation dialect it
// reads (its asm type, from asmff1_getasmtype) and carries a version text, found in its file
// without loading it. An assembly folder records both in its marker file "<asm type>.asmtype"
// (section ASMTYPE, key ver). None of these throws: every failure is a false result and a text.
#include "core/pair_result.h"

#include <string>

class CVarnholdProject;
class LibraryHandle;

pair_result<std::string> GetDllAsmType(const std::string& library);
pair_result<std::string> GetFileVersionText(const std::string& file);
// True when the library loads and has all three exports.
bool IsAsmDll(const std::string& library);
bool IsAsmDll(const LibraryHandle& library);

std::string ReadAsmTypeVersion(const std::string& marker, const std::string& defaultValue);
void WriteAsmTypeVersion(const std::string& marker, const std::string& version);
pair_result<std::string> CompareAsmType(const std::string& marker, const std::string& asm_type,
                                        const std::string& version);

// Mode 0: the source is an assembly folder; mode 1: a zip archive of one.
pair_result<std::string> CheckAsmDllCompatibility(int mode, const std::string& source, const std::string& library);
pair_result<std::string> CheckAsmFolderCompatibility(const std::string& folder, const std::string& library);
pair_result<std::string> CheckAsmArchiveCompatibility(const std::string& archive, const std::string& library);
pair_result<std::string> CheckProjectAsmDll(const CVarnholdProject& project);

// Rewrites the marker of the project's assembly folder to the library's version, keeping the old
// marker as "<asm type>.v<old version>.asmtype". The source itself is not touched.
pair_result<std::string> CoerceAsmType(const std::string& project_file, const std::string& library);
pair_result<std::string> CoerceProjectAsmType(const CVarnholdProject& project);
