/*
 * Supplies one error category with a fixed text, kept as a single static object because error
 * codes compare categories by address.
 */
#include "asmio/stream_error.h"

#include <string>

namespace {
class StreamErrorCategory final : public std::error_category
{
public:
  const char* name() const noexcept override { return "iostream"; }
  std::string message(int) const override { return "iostream stream error"; }
};
} // namespace

const std::error_category& stream_error_category()
{
  static const StreamErrorCategory category;
  return category;
}
