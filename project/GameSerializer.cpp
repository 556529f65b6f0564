#include "project/GameSerializer.h"

#include "core/core_exceptions.h"
#include "core/error_lines.h"
#include "core/io_functions.h"
#include "core/path_functions.h"
#include "project/VarnholdProject.h"

#include <algorithm>
#include <iostream>
#include <stdexcept>

GameSerializer::GameSerializer(CVarnholdProject& project, void* owner) : owner_(owner), project_(project) {}

std::string GameSerializer::GetAsmFilePath(const CVarnholdProject& project, const std::string& file)
{
  if (project.ProjectTypeId != ProjectType::Asm)
    return {};
  return Paths::Combine({project.ProjectFolder, "asm", file});
}

void GameSerializer::LoadAsmBin(const std::string& file, int offset)
{
  if (project_.ProjectTypeId != ProjectType::Asm)
    throw wrongprojectype_exception(__FILE__, __LINE__, "GameSerializer::LoadAsmBin", project_, "asm");
  const std::string path = GetAsmFilePath(project_, file);
  std::vector<unsigned char> bytes;
  Io::load_binary(path, bytes);
  if (bytes.empty()) {
    const std::string message = "Not allowed to read from zero-length source binary file " + path;
    TV_ERROR_THROWN("GameSerializer::LoadAsmBin", message);
    throw std::runtime_error(message);
  }
  overwrite(project_.ROM, bytes, offset, static_cast<std::int64_t>(bytes.size()), 0);
}

void GameSerializer::SaveAsmBin(const std::string& file, int offset)
{
  if (project_.ProjectTypeId != ProjectType::Asm)
    throw wrongprojectype_exception(__FILE__, __LINE__, "GameSerializer::SaveAsmBin", project_, "asm");
  if (project_.ROM.empty()) {
    const std::string message =
        "Can't write assembly binary data into a zero-byte ROM buffer at offset " + std::to_string(offset);
    TV_ERROR_THROWN("GameSerializer::SaveAsmBin", message);
    throw std::invalid_argument(message);
  }
  const std::string path = GetAsmFilePath(project_, file);
  if (!Paths::IsFile(path)) {
    const std::string message = "Can't write assembly binary data file " + path;
    TV_ERROR_THROWN("GameSerializer::SaveAsmBin", message);
    throw std::runtime_error(message);
  }
  const std::uint32_t size = Paths::FileSize(path);
  if (size == 0) {
    const std::string message = "Not allowed to write to zero-length destination binary file " + path;
    TV_ERROR_THROWN("GameSerializer::SaveAsmBin", message);
    throw std::runtime_error(message);
  }
  // An include that reaches past the end of the image is refused before anything is written.
  const auto bytes = project_.GetRomBytes(offset, size);
  Io::save_binary(path, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

void overwrite(std::vector<unsigned char>& destination, const std::vector<unsigned char>& source,
               std::int64_t offset, std::int64_t count, std::int64_t start)
{
  const auto dsize = static_cast<std::int64_t>(destination.size());
  const auto ssize = static_cast<std::int64_t>(source.size());
  const bool fits = offset >= 0 && count >= 0 && offset <= dsize && count <= dsize - offset;
  const bool readable = start >= 0 && count >= 0 && start <= ssize && count <= ssize - start;
  if (!fits)
    std::cout << "overwrite() can't write " << count << " entries starting at " << offset << " since it contains "
              << dsize << " elements." << std::endl;
  else if (!readable)
    std::cout << "overwrite() can't read " << count << " entries starting at " << start
              << " since the source contains " << ssize << " elements." << std::endl;
  if (!fits || !readable)
    throw std::runtime_error("overwrite extends past the bounds of the vector");
  std::copy(source.begin() + start, source.begin() + start + count, destination.begin() + offset);
}
