#pragma once
// The error code of a failed stream operation, whose text reads "iostream stream error".
#include <ios>
#include <system_error>

const std::error_category& stream_error_category();
inline std::error_code make_stream_error()
{
  return {static_cast<int>(std::io_errc::stream), stream_error_category()};
}
